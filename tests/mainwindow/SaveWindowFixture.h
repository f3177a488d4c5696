#pragma once

// The main window with documents over real files in a scratch folder, the engine's I/O counted and failing on
// demand, and the window's own recovery manager over a scratch recovery folder when a test asks for it.

#include "OpenWindowFixture.h"
#include "RConfig.h"
#include "RFileIO.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RRecoveryEntry.h"
#include "RRecoveryManager.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>

// Counts writes and makes chosen calls fail, the way a full disk or a locked folder would.
class SaveIO : public RFileIO
{
public:
    int Open(const char* path, int flags, int mode) override
    {
        const bool writing = (flags & (O_WRONLY | O_RDWR)) != 0;
        if (writing && failOpenFor.size() && QByteArray(path).contains(failOpenFor)) {
            errno = EACCES;
            return -1;
        }
        if (!writing && failReadOpenFor.size() && QByteArray(path).contains(failReadOpenFor)) {
            errno = EACCES;
            return -1;
        }
        return RFileIO::Open(path, flags, mode);
    }
    Rint64 PWrite(int fd, const void* buffer, Rint64 count, Rint64 offset) override
    {
        ++writes;
        if (onWrite)
            onWrite();
        if (failWrites) {
            errno = ENOSPC;
            return -1;
        }
        return RFileIO::PWrite(fd, buffer, count, offset);
    }
    Rint64 CopyFileRange(int from, Rint64 fromOffset, int to, Rint64 toOffset, Rint64 count) override
    {
        ++writes;
        if (onWrite)
            onWrite();
        if (failWrites) {
            errno = ENOSPC;
            return -1;
        }
        return RFileIO::CopyFileRange(from, fromOffset, to, toOffset, count);
    }
    int FTruncate(int fd, Rint64 size) override
    {
        if (failTruncate) {
            errno = EIO;
            return -1;
        }
        return RFileIO::FTruncate(fd, size);
    }
    int Unlink(const char* path) override
    {
        if (failUnlink) {
            errno = EACCES;
            return -1;
        }
        return RFileIO::Unlink(path);
    }

    int writes = 0;
    std::function<void()> onWrite;
    QByteArray failOpenFor;
    QByteArray failReadOpenFor;
    bool failWrites = false;
    bool failTruncate = false;
    bool failUnlink = false;
};

inline QByteArray Counting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i);
    return bytes;
}

class SaveWindowFixture : public OpenWindowFixture
{
protected:
    void SetUp() override
    {
        OpenWindowFixture::SetUp();
        // The application makes these at start-up; writes report through them.
        if (!RProgress::FindProgress()) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        R_SetFileIO(&fIO);
        // The save and close questions are checked as a window without recovery asks them; tests of keeping
        // changes install the window's manager (UseRecovery).
        fWindow->fRecoveryManager = nullptr;
    }
    void TearDown() override
    {
        fWindow->fRecoveryManager = nullptr;
        R_SetFileIO(nullptr);
        OpenWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    TFormEdit* Open(const QString& name, bool readOnly = false)
    {
        TFormEdit* window = nullptr;
        fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, readOnly, 0, true, true, nullptr, -1, -1, -1, -1, 1,
                                              -1, &window);
        return window;
    }
    static void Poke(TFormEdit* window, Rint64 position, unsigned char byte)
    {
        window->GetFile()->ChangeBytes(position, 1, &byte, 0, 1);
    }
    // New documents start empty: their first byte is inserted.
    static void Type(TFormEdit* window, unsigned char byte) { window->GetFile()->InsertBytes(0, 1, &byte, 0, 1); }

    // The keep-for-later paths need a recovery manager: the window's own, over a recovery folder of this test,
    // writing only when asked (no auto-recovery) and seeing a disk with room.
    void UseRecovery(const QString& folder = QString())
    {
        RRecoveryManager* manager = Recovery();
        manager->SetInterval(0);
        manager->fDiskFree = [](const QString&) { return Ruint64(1) << 40; };
        manager->ReadDirectory(folder.isEmpty() ? fDir.Path(QStringLiteral("recovery")) : folder);
        fWindow->fRecoveryManager = manager;
    }
    RRecoveryManager* Recovery() const { return fWindow->fRecoveryOwner.get(); }
    // The recorded names of the manager's entries of the kind that have a recovery file, oldest first.
    QStringList RecoveryNames(int kind) const
    {
        QStringList names;
        Recovery()->SortRecordsByTime();
        for (int i = 0; i < Recovery()->GetNumEntries(); ++i) {
            const RRecoveryEntry* entry = Recovery()->GetEntry(i);
            if (entry->fKind == kind && !entry->fRecoveryFilename.isEmpty() && QFile::exists(entry->fRecoveryFilename))
                names << entry->fFilename;
        }
        return names;
    }
    QStringList Kept() const { return RecoveryNames(RRecoveryManager::kKindKept); }
    // Recovery data of an unmodified file, as a crash between writing it and an undo leaves it: one edit written to
    // an auto-recovery file, then undone. The recovery file's name.
    QString StaleRecovery(TFormEdit* window)
    {
        RFile* file = window->GetFile();
        Poke(window, 0, 0x5a);
        auto* entry = static_cast<RRecoveryEntry*>(Recovery()->LocateEntry(file, 1));
        EXPECT_EQ(0, Recovery()->WriteEntry(entry, RRecoveryManager::kKindAuto));
        file->Undo();
        EXPECT_FALSE(file->IsModified());
        return entry->fRecoveryFilename;
    }
    SaveIO fIO;
    bool fOwnProgress = false;
};
