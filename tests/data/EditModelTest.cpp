#include "DataEngineFixture.h"
#include "RSaveJournal.h"
#include "RUndoStack.h"

#include <QDir>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One user operation as the model sees it: at pos, removed was replaced by inserted.
struct ModelOp
{
    Rint64 pos;
    Bytes removed;
    Bytes inserted;
    uint8_t modifiedBefore;
};

class ByteEditsModel : public EngineFixture
{
protected:
    Bytes ReadFile(RFile* file, Rint64 position, Rint64 count)
    {
        Bytes out(size_t(std::max<Rint64>(count, 0)));
        if (count > 0) {
            EXPECT_EQ(count, file->ReadBytes(position, count, out.data(), 0));
        }
        return out;
    }

    // Overwrites the bytes both sides share, so that the megabyte behind the edit moves once, or not at all when the
    // sizes match (the sanitizer's memmove goes a byte at a time).
    static void Replace(Bytes& model, Rint64 pos, size_t removeCount, const Bytes& insert)
    {
        const size_t common = std::min(removeCount, insert.size());
        const auto at = model.begin() + pos;
        std::copy_n(insert.begin(), common, at);
        if (removeCount > common)
            model.erase(at + Rint64(common), at + Rint64(removeCount));
        else
            model.insert(at + Rint64(common), insert.begin() + Rint64(common), insert.end());
    }

    // Random edits, undo and redo of a file, each step checked against a byte vector; with saveEvery above 0 the
    // file is also saved in place (as the main window does it) every saveEvery steps.
    void Run(int steps, int saveEvery);
};

void ByteEditsModel::Run(int steps, int saveEvery)
{
    const Rint64 initialSize = 1 << 20;
    const QByteArray initial = RandomBytes(initialSize, 11);
    RFile* file = OpenBytes(QStringLiteral("model.bin"), initial);
    RFile* big = OpenBytes(QStringLiteral("big.bin"), RandomBytes(0x6000, 12));
    RFile* small = OpenBytes(QStringLiteral("small.bin"), RandomBytes(10, 13));
    std::unique_ptr<RFile> scratch(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    gCache->SetMemLimit(1 << 20);
    const int indexRepairs = RFile::GetBlockIndexRepairs();

    Bytes model(initial.begin(), initial.end());
    const Bytes original = model;
    std::vector<ModelOp> undo, redo;
    uint8_t modified = 0;
    std::mt19937 random(21);
    auto pick = [&](Rint64 limit) { return limit <= 0 ? Rint64(0) : Rint64(random() % Ruint64(limit + 1)); };
    auto position = [&](Rint64 size) {
        const int edge = random() % 8;
        return edge == 0 ? Rint64(0) : edge == 1 ? size : pick(size);
    };
    auto count = [&]() {
        const int kind = random() % 20;
        return kind == 0 ? Rint64(0x5000) : kind == 1 ? Rint64(0x9000) : kind == 2 ? Rint64(0) : 1 + pick(63);
    };
    auto randomBytes = [&](Rint64 n) {
        Bytes b(static_cast<size_t>(n));
        for (auto& c : b)
            c = uint8_t(random());
        return b;
    };
    auto record = [&](Rint64 pos, size_t removeCount, const Bytes& insert) {
        ModelOp op{pos, Bytes(model.begin() + pos, model.begin() + pos + Rint64(removeCount)), insert, 0};
        op.modifiedBefore = modified;
        modified = 1;
        Replace(model, pos, removeCount, insert);
        undo.push_back(std::move(op));
        redo.clear();
    };

    int saves = 0;
    for (int step = 0; step < steps; ++step) {
        if (saveEvery > 0 && step % saveEvery == saveEvery - 1) {
            SCOPED_TRACE(testing::Message() << "save at step " << step);
            ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
            file->ClearEditStack();
            ASSERT_EQ(0, file->ReopenFile(0));
            ASSERT_EQ(0, file->IsModified());
            ASSERT_EQ(model, ReadFile(file, 0, file->GetSize()));
            ASSERT_EQ(QStringList{QStringLiteral("model.bin")},
                      QDir(fDir.Path(QString()))
                          .entryList({QStringLiteral("model*"), QStringLiteral(".zyq*")}, QDir::Files | QDir::Hidden));
            // Every state the history goes back to now differs from the file on disk.
            for (ModelOp& op : undo)
                op.modifiedBefore = 1;
            for (ModelOp& op : redo)
                op.modifiedBefore = 1;
            modified = 0;
            ++saves;
        }
        const Rint64 size = Rint64(model.size());
        int what = random() % 9;
        if (size > initialSize + initialSize / 4 && (what == 1 || what == 3 || what == 4))
            what = 2; // keeps the file near its first size, so that the model stays cheap
        Rint64 pos = position(size);
        Rint64 n = count();
        Rint64 touched = pos;
        SCOPED_TRACE(testing::Message() << "step " << step << " op " << what << " pos " << pos << " n " << n);
        switch (what) {
        case 0: { // change, with bytes or a fill; fills also long ones from inside one piece to inside another
            const bool fill = random() % 3 == 0;
            if (fill && random() % 2)
                n = 1 + pick(0x30000);
            const uint8_t value = uint8_t(random());
            const Rint64 clipped = std::min(n, size - pos);
            const Bytes b = fill ? Bytes(size_t(std::max<Rint64>(clipped, 0)), value) : randomBytes(n);
            const Rint64 got = file->ChangeBytes(pos, n, fill ? nullptr : b.data(), fill ? value : -1, 1);
            if (pos >= size || n <= 0) {
                ASSERT_EQ(-1, got);
                break;
            }
            ASSERT_EQ(clipped, got);
            record(pos, size_t(clipped), Bytes(b.begin(), b.begin() + clipped));
            break;
        }
        case 1: { // insert, with bytes or a fill; long fills become fill blocks inside pieces
            const bool fill = random() % 3 == 0;
            if (fill && random() % 3 == 0)
                n = 0x8001 + pick(0x20000);
            const uint8_t value = uint8_t(random());
            const Bytes b = fill ? Bytes(size_t(n), value) : randomBytes(n);
            const Rint64 got = file->InsertBytes(pos, n, fill ? nullptr : b.data(), fill ? value : -1, 1);
            if (n <= 0) {
                ASSERT_EQ(-1, got);
                break;
            }
            ASSERT_EQ(n, got);
            record(pos, 0, b);
            break;
        }
        case 2: { // delete
            const Rint64 got = file->DeleteBytes(pos, n, 1);
            if (pos >= size || n <= 0) {
                ASSERT_EQ(-1, got);
                break;
            }
            ASSERT_EQ(std::min(n, size - pos), got);
            record(pos, size_t(got), Bytes());
            break;
        }
        case 3: { // insert another file, large (shared blocks) or small (copied bytes)
            RFile* other = random() % 2 ? big : small;
            const Bytes b = ReadFile(other, 0, other->GetSize());
            ASSERT_EQ(other->GetSize(), file->InsertFromFile(pos, other->GetSize(), other, 1));
            record(pos, 0, b);
            n = other->GetSize();
            break;
        }
        case 4: { // copy a range out and insert it elsewhere
            const Rint64 from = pick(size);
            const Rint64 got = file->CopyToFile(from, n, scratch.get(), 1);
            if (from >= size || n <= 0) {
                ASSERT_EQ(-1, got);
                break;
            }
            ASSERT_EQ(std::min(n, size - from), got);
            const Bytes b(model.begin() + from, model.begin() + from + got);
            ASSERT_EQ(got, file->InsertFromFile(pos, got, scratch.get(), 1));
            record(pos, 0, b);
            n = got;
            break;
        }
        case 5: { // a replace made of a delete and an insert, closed as one operation
            if (pos >= size || n <= 0)
                break;
            const Rint64 clipped = std::min(n, size - pos);
            const Bytes b = randomBytes(clipped);
            ASSERT_EQ(clipped, file->DeleteBytes(pos, clipped, 0));
            ASSERT_EQ(clipped, file->InsertBytes(pos, clipped, b.data(), -1, 0));
            file->MarkUndoEndRecord(12);
            record(pos, size_t(clipped), b);
            break;
        }
        case 6:
        case 7: { // undo
            const int result = file->Undo();
            if (undo.empty()) {
                ASSERT_EQ(0, result);
                break;
            }
            ASSERT_EQ(1, result);
            ModelOp op = std::move(undo.back());
            undo.pop_back();
            Replace(model, op.pos, op.inserted.size(), op.removed);
            ASSERT_EQ(op.modifiedBefore, file->IsModified());
            modified = op.modifiedBefore;
            touched = op.pos;
            n = Rint64(std::max(op.inserted.size(), op.removed.size()));
            redo.push_back(std::move(op));
            break;
        }
        case 8: { // redo
            const int result = file->Redo();
            if (redo.empty()) {
                ASSERT_EQ(0, result);
                break;
            }
            ASSERT_EQ(1, result);
            ModelOp op = std::move(redo.back());
            redo.pop_back();
            Replace(model, op.pos, op.removed.size(), op.inserted);
            ASSERT_EQ(1, file->IsModified());
            modified = 1;
            touched = op.pos;
            n = Rint64(std::max(op.inserted.size(), op.removed.size()));
            undo.push_back(std::move(op));
            break;
        }
        }
        ASSERT_EQ(Rint64(model.size()), file->GetSize());
        ExpectValidList(file);
        if (HasFatalFailure())
            return;
        // The scratch file was filled by the copy out and shares its blocks with the edited file.
        ASSERT_EQ("", scratch->CheckIntegrity());
        // The bytes around the edit every step; everything now and then.
        const Rint64 from = std::clamp<Rint64>(touched - 16, 0, Rint64(model.size()));
        const Rint64 to = std::clamp<Rint64>(touched + std::max<Rint64>(n, 0) + 16, 0, Rint64(model.size()));
        ASSERT_EQ(Bytes(model.begin() + from, model.begin() + to), ReadFile(file, from, to - from));
        if (step % 500 == 499) {
            ASSERT_EQ(model, ReadFile(file, 0, file->GetSize()));
        }
    }
    ASSERT_EQ(model, ReadFile(file, 0, file->GetSize()));
    const Bytes final = model;
    const uint8_t finalModified = file->IsModified();

    while (file->Undo()) {
    }
    EXPECT_EQ(saves > 0 ? 1 : 0, file->IsModified());
    ASSERT_EQ(original, ReadFile(file, 0, file->GetSize()));
    // Back to the last state: a run that ended in undos keeps further redo steps past it.
    for (size_t i = 0; i < undo.size(); ++i)
        ASSERT_EQ(1, file->Redo());
    EXPECT_EQ(finalModified, file->IsModified());
    ASSERT_EQ(final, ReadFile(file, 0, file->GetSize()));
    ExpectValidList(file);
    // Every edit kept the position index in step with the list by itself.
    EXPECT_EQ(indexRepairs, RFile::GetBlockIndexRepairs());
    EXPECT_EQ(saveEvery > 0 ? steps / saveEvery : 0, saves);
}

TEST_F(ByteEditsModel, RandomEditsUndoAndRedoMatchAVectorModel)
{
    Run(20000, 0);
}

TEST_F(ByteEditsModel, RandomEditsWithSavesInPlaceMatchAVectorModel)
{
    RSaveJournal::SetFallbackFolder(fDir.Path(QString()));
    Run(12000, 2500);
    RSaveJournal::SetFallbackFolder(QString());
}

} // namespace
