#pragma once

#include "RClipboard.h"

#include <QClipboard>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <vector>

class RClipboardPort;
class RLazyMimeData;

// The clipboard manager over the system clipboard, reached through a port (the application's QClipboard in the
// program). Slots 0 and 10 are offered to other programs as a promise that renders the slot as UTF-8 text when,
// and only if, one asks, and not beyond the configured limit. Main thread only.
class RClipboardGeneric : public RClipboard
{
public:
    // With no port, the application's QClipboard; a port given stays the caller's and must outlive the manager.
    explicit RClipboardGeneric(QWidget* parent, RClipboardPort* port = nullptr);
    // Withdraws the promises still on the system clipboard: nothing may render from a manager that is gone.
    ~RClipboardGeneric() override;

    int CheckLocalDataOnClipboard(int slot) override;
    QStringList ListAvailableFormats(int slot) override;
    int PromiseClipboardData(int copyFormat, RFileViewBase* window, int charSet, int byteOrder, int textFlag,
                             double column, int conversionFormat) override;
    // For data of another program: a copy of its bytes in *data (released with free()) with a guessed character
    // set, UTF-16 (4) or UTF-8 (20), byte order 0. The format asked for defaults to "text/plain"; formats of the
    // Windows MIME bridge are not read. 0.
    int ReadClipboardData(unsigned char** data, RFile** file, Rint64* size, int* charSet, int* byteOrder,
                          double* column, QString& format) override;
    int CopyAllDataToClipboard() override;
    RFileViewBase* GetSelectionOwner() override { return fSelectionOwner; }
    void SetSelectionOwner(RFileViewBase* window) override { fSelectionOwner = window; }
    void ReadSelectionOwnerData() override;

    // The slot rendered as UTF-8 text (a byte array), or an empty variant when there is nothing or it is over the
    // limit. Called by the promise when another program asks.
    QVariant RetrieveData(int slot);

    RClipboardPort* GetPort() const { return fPort; }

    // A hex view's column copy, rows of width bytes back to back (from file, else from bytes), with a line break in
    // the character set between the rows: what a text takes as one line per row. False after a status warning when
    // the bytes cannot be had.
    static bool ColumnRowsWithBreaks(RFile* file, const unsigned char* bytes, Rint64 size, Rint64 width, int charSet,
                                     int byteOrder, std::vector<unsigned char>& rows);

private:
    static QClipboard::Mode ModeOf(int slot)
    {
        return slot == kSelectionSlot ? QClipboard::Selection : QClipboard::Clipboard;
    }

    std::unique_ptr<RClipboardPort> fOwnPort;
    RClipboardPort* fPort;
    RFileViewBase* fSelectionOwner = nullptr;
    // The promises this manager placed, while the system clipboard keeps them: [0] clipboard, [1] selection.
    QPointer<RLazyMimeData> fPromises[2];
};
