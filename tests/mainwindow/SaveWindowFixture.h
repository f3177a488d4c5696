#pragma once

// The main window with documents over real files in a scratch folder, the engine's I/O counted and failing on
// demand, and a recovery manager a test may register.

#include "OpenWindowFixture.h"
#include "RConfig.h"
#include "RFileIO.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RRecoveryHook.h"
#include "RRecoveryLink.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <map>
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

// Keeps changes "for later" by recording them; each kept file gets an active entry, as a written recovery file
// would give it.
class TestRecoveryManager : public RRecoveryHook
{
public:
    ~TestRecoveryManager() override
    {
        // Files that outlive the test must not call back into a manager that is gone.
        for (RFile* file : RFile::GetOpenFiles()) {
            if (file->GetRecoveryEntry() && file->GetRecoveryEntry()->fManager == this)
                file->SetRecoveryEntry(nullptr);
        }
    }
    void CloseFile(RFile* file) override { file->SetRecoveryEntry(nullptr); }
    int RecoverChanges(RFile*, int) override { return 0; }
    void RemoveRecovery(RFile* file) override
    {
        removed.append(file->GetName());
        if (RRecoveryLink* entry = file->GetRecoveryEntry())
            entry->fHasRecovery = 0;
    }
    RRecoveryLink* LocateEntry(RFile* file, int) override { return file->GetRecoveryEntry(); }
    int CheckFileTooBigToSave(RFile*, int) override { return fits; }
    int KeepChangesForLater(RFile* file) override
    {
        if (keepResult < 0)
            return keepResult;
        kept.append(file->GetName());
        auto& entry = entries[file];
        if (!entry)
            entry = std::make_unique<RRecoveryLink>();
        entry->fManager = this;
        entry->fHasRecovery = 1;
        entry->fState = 3;
        file->SetRecoveryEntry(entry.get());
        return keepResult;
    }
    QString GetRecoveryDir() const override { return dir; }

    int fits = 0;
    int keepResult = 0;
    QString dir = QStringLiteral("/tmp/");
    QStringList kept;
    QStringList removed;
    std::map<RFile*, std::unique_ptr<RRecoveryLink>> entries;
};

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
        // changes install a manager (UseRecovery, or the window's own).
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
        fWindow->OpenFile(true, name, nullptr, readOnly, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, &window);
        return window;
    }
    static void Poke(TFormEdit* window, Rint64 position, unsigned char byte)
    {
        window->GetFile()->ChangeBytes(position, 1, &byte, 0, 1);
    }
    // New documents start empty: their first byte is inserted.
    static void Type(TFormEdit* window, unsigned char byte) { window->GetFile()->InsertBytes(0, 1, &byte, 0, 1); }

    // The keep-for-later paths need a recovery manager.
    void UseRecovery() { fWindow->fRecoveryManager = &fRecovery; }

    TestRecoveryManager fRecovery;
    SaveIO fIO;
    bool fOwnProgress = false;
};
