#include "RFile.h"
#include "RMessages.h"
#include "RUndoStack.h"

#include <memory>

int RFile::InsertTempFile(RFile* scratch, Rint64 start, Rint64 size, int undoType)
{
    std::unique_ptr<RFile> owned(scratch);
    if (!scratch)
        return -89;
    const Rint64 count = scratch->GetSize();
    if (count != size && !CanInsertBytes()) {
        R_ShowError(count > size
                        ? QStringLiteral("Could not perform conversion since bytes cannot be inserted into the file.")
                        : QStringLiteral("Could not perform conversion since bytes cannot be deleted from the file."));
        return -89;
    }
    if (CheckReadOnly(1))
        return -89;
    // Replacing bytes by as many others leaves a file of fixed size (a drive) its size.
    const int skipCheck = count == size ? 1 : 0;
    bool edited = false;
    if (size > 0) {
        if (DeleteBytes(start, size, 0, skipCheck) <= 0)
            return -89;
        edited = true;
    }
    if (count > 0) {
        Rint64 inserted = -1;
        if (count > 1024) {
            inserted = InsertFromFile(start, count, scratch, 0, skipCheck);
        } else {
            unsigned char bytes[1024];
            if (scratch->ReadBytes(0, count, bytes, 1) == count)
                inserted = InsertBytes(start, count, bytes, -1, 0, skipCheck);
        }
        if (inserted != count) {
            // Give the deleted bytes back.
            if (edited) {
                MarkUndoEndRecord(-1);
                Undo();
            }
            return -89;
        }
        edited = true;
    }
    if (edited) {
        // A type names an operation of its own family: one that only deleted keeps the delete's name.
        int type = undoType != 0 ? undoType : -1;
        if (type != -1 && fUndoStack && !fUndoStack->CheckTypeValid(type))
            type = -1;
        MarkUndoEndRecord(type);
    }
    return 0;
}
