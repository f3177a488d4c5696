#pragma once

#include <QMimeData>

class RClipboardGeneric;

// What the system clipboard receives for slot 0 or the primary selection (slot 10): a promise whose text is
// rendered from the slot only when another program asks for it. Owned by the system clipboard; the clipboard
// manager detaches it before it goes, after which it carries no data. Main thread.
class RLazyMimeData : public QMimeData
{
public:
    static const QString kBinaryFormat; // "application/zyqeditor-binary": this program's own data, no bytes
    static const QString kTextFormat;   // "text/plain"

    RLazyMimeData(RClipboardGeneric* clipboard, int slot);

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

    int GetSlot() const { return fSlot; }
    void Detach() { fClipboard = nullptr; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    RClipboardGeneric* fClipboard;
    const int fSlot;
};
