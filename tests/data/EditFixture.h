#pragma once

// Shared by the edit and undo tests: the engine fixture with a fake main window that records status messages.

#include "DataEngineFixture.h"
#include "MessagesTestSupport.h"
#include "RUndoStack.h"

#include <vector>

// A disk file whose source kind the test may set.
class KindFile : public RFileUnix
{
public:
    explicit KindFile(int type) : RFileUnix(type) {}
    void SetSourceKind(int kind) { fSourceKind = kind; }
};

class EditFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        R_SetMainWindowLink(&fWindow);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        R_SetMainWindowLink(nullptr);
        EngineFixture::TearDown();
    }

    std::vector<uint8_t> Read(RFile* file)
    {
        std::vector<uint8_t> out(size_t(file->GetSize()));
        if (!out.empty()) {
            EXPECT_EQ(file->GetSize(), file->ReadBytes(0, file->GetSize(), out.data(), 0));
        }
        return out;
    }
    static std::vector<uint8_t> ToVector(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

    // The status warnings shown since the last call.
    QStringList Warnings()
    {
        QCoreApplication::sendPostedEvents();
        QStringList texts;
        for (const auto& call : fWindow.calls) {
            if (call.what == QStringLiteral("warning"))
                texts << call.text;
        }
        fWindow.calls.clear();
        return texts;
    }

    static std::vector<Rint64> Sizes(RFile* file)
    {
        std::vector<Rint64> sizes;
        RBlock* block = file->GetFirstBlock();
        do {
            sizes.push_back(block->size);
            block = block->next;
        } while (block != file->GetFirstBlock());
        return sizes;
    }

    FakeMainWindow fWindow;
};
