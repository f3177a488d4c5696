#pragma once

#include "RTypes.h"

#include <QString>
#include <QStringList>
#include <array>

class QWidget;
class RFile;
class RFileViewBase;

// The clipboard manager: eleven slots, each holding its bytes in a clipboard file (purpose 1) that shares blocks
// with the file they were copied from, so a copy of any size costs no byte copies. Slot 0 is the system clipboard,
// 1 to 9 the user clipboards, 10 the primary selection; only 0 and 10 are offered to other programs, and only as a
// promise rendered when asked (RClipboardGeneric). The main window owns the one instance (RClipboardFactory).
//
// Threads: main thread only (asserted in debug builds). The slot files are owned here.
class RClipboard
{
public:
    enum
    {
        kSlotCount = 11,
        kSystemSlot = 0,
        kSelectionSlot = 10
    };

    struct Slot
    {
        int fileID = -1;                       // in gFileList; -1 while the slot has no file
        int copyFormat = 0;                    // export format the bytes were copied as, -1 plain bytes
        int charSet = -1;                      // id of the bytes' character set
        int byteOrder = 0;                     // 0 little-endian, 1 big-endian
        int textFlag = 0;                      // 1 when copied from a text view
        double column = 0;                     // a column selection's column value
        int conversionFormat = -1;             // export format applied when rendered for other programs, -1 none
        RFileViewBase* sourceWindow = nullptr; // not owned; cleared by RemoveEdit
    };

    explicit RClipboard(QWidget* parent);
    // Deletes the slot files; the file engine must still be running.
    virtual ~RClipboard();
    RClipboard(const RClipboard&) = delete;
    RClipboard& operator=(const RClipboard&) = delete;

    // Whether the system clipboard (selection for slot 10) still holds this program's data: 1 or 0.
    virtual int CheckLocalDataOnClipboard(int slot) = 0;
    virtual void SynchronizeClipboard() {}
    // The formats offered on the system clipboard (the selection while the current slot is 10); the argument is
    // not consulted.
    virtual QStringList ListAvailableFormats(int slot) = 0;
    // Records what the caller has just put into the current slot's file; 0.
    virtual int PromiseClipboardData(int copyFormat, RFileViewBase* window, int charSet, int byteOrder, int textFlag,
                                     double column, int conversionFormat);
    // The current slot for a paste: its file (not handed over), size, character set, byte order and column, and
    // the format "application/zyqeditor-binary"; data stays null here. 0.
    virtual int ReadClipboardData(unsigned char** data, RFile** file, Rint64* size, int* charSet, int* byteOrder,
                                  double* column, QString& format);
    // At exit: leaves slot 0 on the system clipboard as plain text when the rules allow. -1 when slot 0 has no
    // file, else 0.
    virtual int CopyDataToClipboardOnExit();
    virtual int CopyAllDataToClipboard() { return 0; }
    virtual int RenderClipboardData(unsigned int format, void* data)
    {
        (void)format;
        (void)data;
        return 0;
    }
    virtual RFileViewBase* GetSelectionOwner() { return nullptr; }
    virtual void SetSelectionOwner(RFileViewBase* window) { (void)window; }
    virtual void ReadSelectionOwnerData() {}

    int GetCurrentSlot() const { return fCurrent; }
    void SetCurrentSlot(int slot);
    const Slot& GetSlot(int slot) const { return fSlots[size_t(slot)]; }
    // The slot's file, or null.
    RFile* GetSlotFile(int slot) const;

    // The current slot's file, made empty on first use.
    RFile* GetCurrentClipboardFile();
    void ClearAllClipboards();
    // A document window closes: no slot may refer to it, nor may it stay the selection owner.
    void RemoveEdit(RFileViewBase* window);
    // Before all files close together: copies into the clipboard files every block they share with other files
    // (past the cache limit into the swap file), so that closing those files finds nothing to copy. 0.
    static int UnlinkClipboards();

    // Decodes size bytes of text in an import format, from the start of source or else from data, into a new
    // temporary file that the caller deletes; null after a status warning.
    RFile* ClipboardImportData(RFile* source, const unsigned char* data, int size, int importFormat);
    // Turns the bytes of file (or else size bytes of data) into a new buffer for a copy or paste: exported through
    // the window in exportFormat (-1 none), decoded from importFormat (-1 none), else converted from one character
    // set and byte order to another (-1 sets leave the bytes as they are). At most 0x7FFFFFFF bytes. Returns the
    // buffer with its length in *outSize, which the caller releases with free(); null when there is nothing or after
    // a status warning.
    unsigned char* ClipboardConvertData(int exportFormat, RFile* file, const unsigned char* data, Rint64 size,
                                        int importFormat, Rint64* outSize, int fromCharSet, int fromByteOrder,
                                        int toCharSet, int toByteOrder, RFileViewBase* window);

    static constexpr Rint64 kMaxConvertSize = 0x7FFFFFFF;
    // From this size on, slot 0 is left on the system clipboard at exit only with the exit option.
    static constexpr Rint64 kLargeExitSize = 0x400000;

protected:
    // Debug builds check that the caller is on the main thread.
    static void AssertMainThread();
    Slot& CurrentSlot() { return fSlots[size_t(fCurrent)]; }
    QWidget* GetParent() const { return fParent; }

private:
    int fCurrent = 0;
    std::array<Slot, kSlotCount> fSlots;
    QWidget* fParent;
};
