#pragma once

// Shared by the recovery tests: the engine with a recovery manager over a temporary recovery folder.

#include "EditFixture.h"
#include "RRecoveryEntry.h"
#include "RRecoveryManager.h"
#include "RThreadRecovery.h"
#include "RUndoRecord.h"
#include "TurnEvents.h"

#include <QDeadlineTimer>
#include <QFile>
#include <memory>
#include <utility>

class RecoveryFixture : public EditFixture
{
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        fManager = std::make_unique<RRecoveryManager>();
        fManager->ReadDirectory(fDir.Path(QStringLiteral("recovery")));
    }
    void TearDown() override
    {
        fManager.reset();
        EditFixture::TearDown();
    }

    void CloseFile(RFile* file)
    {
        std::erase_if(fFiles, [file](const std::unique_ptr<RFile>& f) { return f.get() == file; });
    }

    RRecoveryEntry* Entry(RFile* file) { return static_cast<RRecoveryEntry*>(fManager->LocateEntry(file, 1)); }

    // Opens the document and replays the recovery file on it, whatever its kind: the result and the document.
    std::pair<int, RFile*> ReplayOn(const QString& document, const QString& recovery)
    {
        RFile* target = OpenFile(document);
        std::unique_ptr<RRecoveryEntry> entry(RRecoveryManager::ScanFile(recovery));
        if (!entry)
            return {-1000, target};
        entry->fFile = target;
        const int result = fManager->ReplayEntry(entry.get());
        entry->fFile = nullptr;
        return {result, target};
    }

    static QByteArray Contents(const QString& path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    static const unsigned char* U(const QByteArray& bytes)
    {
        return reinterpret_cast<const unsigned char*>(bytes.constData());
    }

    // Undo steps: the newest record of each operation has a status other than 255.
    static int UndoSteps(RFile* file)
    {
        int steps = 0;
        for (const RUndoRecord* r = file->GetUndoStack()->GetUndoList(); r; r = r->next)
            steps += r->status != 255 ? 1 : 0;
        return steps;
    }

    // Turns the event loop until done() holds; false after a generous deadline, which only a hang reaches.
    static bool WaitFor(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(60000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            TurnEvents();
        }
        return true;
    }

    std::unique_ptr<RRecoveryManager> fManager;
};
