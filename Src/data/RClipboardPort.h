#pragma once

#include <QClipboard>

class QMimeData;

// The system clipboard as the clipboard manager uses it: the real one is the application's QClipboard, tests put
// a stand-in in its place. Main thread only.
class RClipboardPort
{
public:
    virtual ~RClipboardPort() = default;

    // Takes ownership of data; null clears the clipboard of that mode.
    virtual void SetMimeData(QMimeData* data, QClipboard::Mode mode) = 0;
    // The data on the clipboard of that mode, owned by the clipboard; null when there is none.
    virtual const QMimeData* GetMimeData(QClipboard::Mode mode) = 0;
    // Whether the data on the clipboard of that mode was placed there by this program.
    virtual bool Owns(QClipboard::Mode mode) = 0;
    // Whether the platform has a primary selection.
    virtual bool SupportsSelection() = 0;
};
