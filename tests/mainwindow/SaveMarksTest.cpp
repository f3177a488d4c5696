// The modified mark follows the disk: edits, saves, saves the user cancels, undos and redos in a random order, and
// after every step the mark is set exactly when the document's bytes differ from the file's. Every edit writes a
// byte value used nowhere else, so that two states of the history never hold the same bytes by chance.

#include "SaveWindowFixture.h"

#include <random>

namespace {

class SaveMarks : public SaveWindowFixture
{
protected:
    static std::vector<uint8_t> Bytes(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }
    static std::vector<uint8_t> Document(RFile* file)
    {
        std::vector<uint8_t> bytes(size_t(file->GetSize()));
        if (!bytes.empty())
            file->ReadBytes(0, file->GetSize(), bytes.data(), 0);
        return bytes;
    }
    bool Starred(TFormEdit* window) const { return window->windowTitle().endsWith(QLatin1Char('*')); }
};

TEST_F(SaveMarks, TheMarkIsSetExactlyWhenTheDocumentDiffersFromTheDisk)
{
    // Bytes below 0x80; the edits write 0x80 and up, each value once.
    QByteArray original(2000, '\0');
    for (int i = 0; i < original.size(); ++i)
        original[i] = char(i % 0x80);
    const QString name = fDir.Write(QStringLiteral("m.bin"), original);
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    std::vector<std::vector<uint8_t>> states{Bytes(original)};
    size_t current = 0;
    int nextValue = 0x80;
    std::mt19937 random(108);
    auto edited = [&](std::vector<uint8_t> next) {
        states.resize(current + 1);
        states.push_back(std::move(next));
        ++current;
    };
    for (int step = 0; step < 160 && nextValue < 0x100; ++step) {
        const int op = int(random() % 6);
        SCOPED_TRACE(testing::Message() << "step " << step << " op " << op);
        std::vector<uint8_t> model = states[current];
        const Rint64 at = Rint64(random() % Ruint64(model.size()));
        const auto value = static_cast<unsigned char>(nextValue);
        const QByteArray diskBefore = ReadAll(name);
        switch (op) {
        case 0: // change a byte
            ASSERT_EQ(1, file->ChangeBytes(at, 1, &value, 0, 1));
            model[size_t(at)] = value;
            ++nextValue;
            edited(model);
            break;
        case 1: // insert a byte
            ASSERT_EQ(1, file->InsertBytes(at, 1, &value, 0, 1));
            model.insert(model.begin() + at, value);
            ++nextValue;
            edited(model);
            break;
        case 2: // undo
            EXPECT_EQ(current > 0 ? 1 : 0, file->Undo());
            current -= current > 0 ? 1 : 0;
            break;
        case 3: // redo
            EXPECT_EQ(current + 1 < states.size() ? 1 : 0, file->Redo());
            current += current + 1 < states.size() ? 1 : 0;
            break;
        case 4: // save
            EXPECT_EQ(0, fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0));
            break;
        default: { // a save the user cancels while it writes
            if (!file->IsModified())
                break;
            fIO.onWrite = [] {
                if (RProgress* progress = RProgress::FindProgress())
                    progress->cancelState = 1;
            };
            EXPECT_EQ(-90, fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0));
            fIO.onWrite = nullptr;
            EXPECT_EQ(QStringLiteral("Save cancelled."), Status());
            EXPECT_TRUE(diskBefore == ReadAll(name));
            break;
        }
        }
        ASSERT_TRUE(states[current] == Document(file));
        const bool differs = states[current] != Bytes(ReadAll(name));
        EXPECT_EQ(differs, file->IsModified() != 0);
        EXPECT_EQ(differs, Starred(window));
    }
}

} // namespace
