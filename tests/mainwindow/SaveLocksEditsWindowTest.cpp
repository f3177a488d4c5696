#include "REditZyq.h"
#include "SaveWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <random>

namespace {

const QString kSavingWarning = QStringLiteral("Could not edit file while it is being saved.");

std::vector<uint8_t> Bytes(const QByteArray& bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> Document(TFormEdit* window)
{
    RFile* file = window->GetFile();
    std::vector<uint8_t> bytes(size_t(file->GetSize()));
    if (!bytes.empty())
        file->ReadBytes(0, file->GetSize(), bytes.data(), 0);
    return bytes;
}

// Keys pressed while a save writes reach the editor through the events the save lets run; none may change the
// document, so that what the save writes, what the window shows and what the file holds stay the same bytes.
class SaveLocksEditsWindow : public SaveWindowFixture
{
protected:
    QWidget* FocusEditor(TFormEdit* window)
    {
        fFrame->show();
        fFrame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fFrame));
        window->GetMainEditor()->setFocus();
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    }
    bool Starred() const { return fWindow->windowTitle().endsWith(QLatin1Char('*')); }
};

TEST_F(SaveLocksEditsWindow, KeysDuringASaveChangeNothingInEitherMode)
{
    struct Case
    {
        const char* name;
        bool insertMode;
        int size; // large enough for an insert at the start to be saved by replacing the file
    };
    const Case cases[] = {
        {"overwrite mode, saved through the journal", false, 256 * 1024},
        {"insert mode, saved by replacing the file", true, 256 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(c.size));
        TFormEdit* window = Open(name);
        ASSERT_TRUE(window);
        QWidget* focus = FocusEditor(window);
        ASSERT_TRUE(focus);
        if (bool(window->GetInsertMode()) != c.insertMode)
            fWindow->ActionEditInsert->trigger();
        ASSERT_EQ(c.insertMode, bool(window->GetInsertMode()));
        QTest::keyClicks(focus, QStringLiteral("42"));
        ASSERT_TRUE(Starred());
        const std::vector<uint8_t> saved = Document(window);
        ASSERT_EQ(saved.size(), size_t(c.size) + (c.insertMode ? 1 : 0));

        // Something to paste, and something to redo.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        fWindow->ActionEditUndo->trigger();
        fWindow->ActionEditRedo->trigger();
        ASSERT_TRUE(saved == Document(window));

        QStringList during;
        bool typed = false;
        fIO.onWrite = [&] {
            if (typed)
                return;
            typed = true;
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ABCD"));
            during << Status();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            fWindow->ActionEditUndo->trigger();
            during << Status();
            fWindow->ActionEditRedo->trigger();
            during << Status();
            fWindow->ActionEditPaste->trigger();
            during << Status();
        };
        EXPECT_EQ(0, fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0));
        fIO.onWrite = nullptr;
        EXPECT_TRUE(typed);
        for (const QString& status : during) {
            EXPECT_EQ(kSavingWarning, status);
        }
        EXPECT_TRUE(saved == Document(window));
        EXPECT_TRUE(saved == Bytes(ReadAll(name)));
        EXPECT_FALSE(window->GetFile()->IsModified());
        EXPECT_FALSE(Starred());
        EXPECT_EQ(QStringLiteral("Saved '") + name + QStringLiteral("'."), Status());

        // Once saved, keys edit again and the mark comes back.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("C"));
        EXPECT_FALSE(saved == Document(window));
        EXPECT_TRUE(Starred());
        fWindow->MainSaveClose()->CloseFile(window->GetFile(), true, false);
    }
}

// Edits, saves, undos and redos in a random order, checked after every step against a byte vector and its own
// history: the document always holds the model's bytes, and whenever it is not marked modified the file on disk
// holds them too.
class SaveLocksEditsModel : public SaveLocksEditsWindow
{
};

TEST_F(SaveLocksEditsModel, TheMarkAndTheHistoryStayTrueToTheDisk)
{
    const QString name = fDir.Write(QStringLiteral("m.bin"), Counting(3000));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    std::vector<std::vector<uint8_t>> states{Bytes(Counting(3000))};
    size_t current = 0;
    std::mt19937 random(17);
    auto edited = [&](std::vector<uint8_t> next) {
        states.resize(current + 1);
        states.push_back(std::move(next));
        ++current;
    };
    for (int step = 0; step < 240; ++step) {
        const int op = int(random() % 7);
        SCOPED_TRACE(testing::Message() << "step " << step << " op " << op);
        std::vector<uint8_t> model = states[current];
        const Rint64 size = Rint64(model.size());
        const Rint64 at = size > 0 ? Rint64(random() % Ruint64(size)) : 0;
        const unsigned char byte = static_cast<unsigned char>(random());
        switch (op) {
        case 0: // change a byte
            if (size == 0)
                break;
            ASSERT_EQ(1, file->ChangeBytes(at, 1, &byte, 0, 1));
            model[size_t(at)] = byte;
            edited(model);
            break;
        case 1: { // insert a few bytes
            const std::vector<uint8_t> bytes(1 + random() % 40, byte);
            ASSERT_EQ(Rint64(bytes.size()), file->InsertBytes(at, Rint64(bytes.size()), bytes.data(), 0, 1));
            model.insert(model.begin() + at, bytes.begin(), bytes.end());
            edited(model);
            break;
        }
        case 2: { // delete a few bytes
            if (size < 100)
                break;
            const Rint64 count = std::min<Rint64>(1 + random() % 30, size - at);
            ASSERT_EQ(count, file->DeleteBytes(at, count, 1));
            model.erase(model.begin() + at, model.begin() + at + count);
            edited(model);
            break;
        }
        case 3: // undo
            EXPECT_EQ(current > 0 ? 1 : 0, file->Undo());
            current -= current > 0 ? 1 : 0;
            break;
        case 4: // redo
            EXPECT_EQ(current + 1 < states.size() ? 1 : 0, file->Redo());
            current += current + 1 < states.size() ? 1 : 0;
            break;
        default: { // save, with an edit tried while it writes
            bool tried = false;
            fIO.onWrite = [&] {
                if (tried || file->GetSize() == 0)
                    return;
                tried = true;
                EXPECT_GT(0, file->ChangeBytes(0, 1, &byte, 0, 1));
                EXPECT_EQ(0, file->Undo());
            };
            EXPECT_EQ(0, fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0));
            fIO.onWrite = nullptr;
            EXPECT_FALSE(file->IsModified());
            EXPECT_TRUE(states[current] == Bytes(ReadAll(name)));
            break;
        }
        }
        ASSERT_TRUE(states[current] == Document(window));
        EXPECT_EQ(file->IsModified() != 0, fWindow->windowTitle().endsWith(QLatin1Char('*')));
        if (!file->IsModified()) {
            ASSERT_TRUE(states[current] == Bytes(ReadAll(name)));
        }
    }
}

} // namespace
