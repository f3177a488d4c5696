// The Edit menu through the catalogue's actions: Undo and Redo with their texts (also after a script's edit on the
// interpreter thread), the insert mode, Insert Date/Time and Color, Set File Size, Insert and Overwrite Bytes, the
// clipboard slots and the copied texts. The range dialog and Paste Special are answered from a timer while they
// run; the colour picker by a double.

#include "ChildPeak.h"
#include "ExecuteFixture.h"
#include "FormPasteSpecial.h"
#include "FormSelect.h"
#include "RCache.h"
#include "RClipboard.h"
#include "RColor.h"
#include "REditZyq.h"
#include "RFileUnix.h"
#include "RStatusBar.h"
#include "RStatusLabel.h"
#include "RTableView.h"
#include "RUndoStack.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Answers the real colour dialog while it runs and records what it was offered: accepts chosenColor, or cancels
// for -1.
class DialogDouble : public QObject
{
public:
    DialogDouble()
    {
        connect(&fTimer, &QTimer::timeout, this, [this] {
            QColorDialog* dialog = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<QColorDialog*>(window); shown && shown->isVisible())
                    dialog = shown;
            if (!dialog || dialog == fAnswered)
                return;
            fAnswered = dialog;
            colorsOffered.push_back(R_MakeRColor(dialog->currentColor()));
            if (chosenColor == -1) {
                dialog->reject();
            } else {
                dialog->setCurrentColor(R_MakeQColor(chosenColor));
                dialog->accept();
            }
        });
        fTimer.start(5);
    }

    int chosenColor = -1;
    std::vector<int> colorsOffered;

private:
    QTimer fTimer;
    QPointer<QColorDialog> fAnswered;
};

// Answers the real modal dialogs from a timer while they run: records how each range dialog and Paste Special
// was prepared, then fills the range dialog's fields and presses OK (or Cancel), and cancels Paste Special.
class ModalAnswerer : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString start;
        QString size;
        QStringList pasteTypes;
    };
    struct Answer
    {
        QString start;
        QString size;
        QString value;
        bool accept = true;
    };

    ModalAnswerer()
    {
        fTimer.setInterval(10);
        QObject::connect(&fTimer, &QTimer::timeout, this, [this] { Poll(); });
        fTimer.start();
    }

    Answer answer;
    std::vector<Seen> seen;

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* range = qobject_cast<TFormSelect*>(modal); range && range->isVisible()) {
            seen.push_back(
                {range->windowTitle(), range->ComboStart->currentText(), range->ComboSize->currentText(), {}});
            if (!answer.accept) {
                range->reject();
                return;
            }
            range->ComboStart->setEditText(answer.start);
            range->ComboSize->setEditText(answer.size);
            range->EditValueHex->setText(answer.value);
            range->Perform();
            // A refused answer would leave the dialog open: it must not hang the test.
            if (range->isVisible())
                range->reject();
        } else if (auto* paste = qobject_cast<TFormPasteSpecial*>(modal); paste && paste->isVisible()) {
            QStringList rows;
            for (int i = 0; i < paste->ListSpecial->count(); ++i)
                rows << paste->ListSpecial->item(i)->text();
            seen.push_back({paste->windowTitle(), {}, {}, rows});
            paste->reject();
        }
    }

    QTimer fTimer;
};

// A file whose source kind the test sets, as a drive or a process would have.
class KindFile : public RFileUnix
{
public:
    KindFile() : RFileUnix(RFile::kDocument) {}
    void SetSourceKind(int kind) { fSourceKind = kind; }
};

QByteArray Bytes(RFile* file)
{
    QByteArray bytes(int(file->GetSize()), '\0');
    if (!bytes.isEmpty())
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0);
    return bytes;
}

} // namespace

class EditCommandsFixture : public ExecuteFixture
{
protected:
    void SetUp() override { ExecuteFixture::SetUp(); }

    void TearDown() override
    {
        REditCommands::fInsertClock = nullptr;
        // The window deletes the files its documents show as it goes.
        for (std::unique_ptr<KindFile>& file : fOwnFiles) {
            if (!file->GetViews().empty())
                (void)file.release();
        }
        ExecuteFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fOwnFiles.clear();
    }

    // A document over a file of the given source kind, made current.
    TFormEdit* OpenKind(int kind, const QByteArray& bytes)
    {
        fOwnFiles.push_back(std::make_unique<KindFile>());
        KindFile* file = fOwnFiles.back().get();
        EXPECT_EQ(0, file->Create(QStringLiteral("/docs/kind.bin"), 0));
        file->InsertBytes(0, bytes.size(), reinterpret_cast<const uchar*>(bytes.constData()), 0, -1);
        file->SetSourceKind(kind);
        return fWindow->CreateEditWindow(file, true);
    }

    void Trigger(QAction* action)
    {
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        action->trigger();
        QCoreApplication::processEvents();
    }

    QString Field(int index) const { return fWindow->Status()->GetStatusLabel(index)->text(); }

    DialogDouble fDialogs;
    ModalAnswerer fAnswer;
    std::vector<std::unique_ptr<KindFile>> fOwnFiles;
};

// ---- Undo and Redo ----

class UndoMenu : public EditCommandsFixture
{
};

TEST_F(UndoMenu, TypedStepIsNamedAndUndoneToAnEmptyList)
{
    fFrame->show();
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    TFormEdit* window = Open(QStringLiteral("a.bin"), Counting(8));
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    EXPECT_FALSE(fWindow->ActionEditUndo->isEnabled());
    EXPECT_FALSE(fWindow->ActionEditRedo->isEnabled());
    window->GetMainEditor()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
    ASSERT_EQ(Bytes(file).at(0), char(0x42));

    const QString name = RUndoStack::GetOpName(file->GetUndoStack()->GetLastUndoType());
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(fWindow->ActionEditUndo->isEnabled());
    EXPECT_EQ(fWindow->ActionEditUndo->text(), QStringLiteral("&Undo ") + name);
    EXPECT_EQ(fWindow->ActionEditUndo->toolTip(), QStringLiteral("Undo ") + name + QStringLiteral(" (Ctrl+Z)"));
    EXPECT_FALSE(fWindow->ActionEditRedo->isEnabled());

    // Ctrl+Z until nothing is left: the action stops itself.
    for (int presses = 0; presses < 10 && file->GetUndoStack()->GetUndoList(); ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_FALSE(file->GetUndoStack()->GetUndoList());
    EXPECT_EQ(Bytes(file).at(0), char(0));
    uchar shown = 0xff;
    RColor foreground = 0;
    RColor background = 0;
    window->EditorGetHexData(0, 1, &shown, &foreground, &background);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(fWindow->ActionEditUndo->isEnabled());
    EXPECT_EQ(fWindow->ActionEditUndo->text(), QStringLiteral("&Undo "));
    EXPECT_EQ(fWindow->ActionEditUndo->toolTip(), QStringLiteral("Undo  (Ctrl+Z)"));
    EXPECT_TRUE(fWindow->ActionEditRedo->isEnabled());
    EXPECT_EQ(fWindow->ActionEditRedo->text(), QStringLiteral("&Redo ") + name);

    for (int presses = 0; presses < 10 && file->GetUndoStack()->GetRedoList(); ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Bytes(file).at(0), char(0x42));
    EXPECT_TRUE(fWindow->ActionEditUndo->isEnabled());
    EXPECT_FALSE(fWindow->ActionEditRedo->isEnabled());
}

TEST_F(UndoMenu, SwitchingDocumentsFollowsTheActiveFile)
{
    TFormEdit* edited = Open(QStringLiteral("a.bin"), Counting(8));
    const uchar byte = 7;
    ASSERT_EQ(edited->GetFile()->ChangeBytes(0, 1, &byte, 0, 1), 1);
    EXPECT_TRUE(fWindow->ActionEditUndo->isEnabled());
    TFormEdit* clean = Open(QStringLiteral("b.bin"), Counting(8));
    ASSERT_TRUE(clean);
    EXPECT_FALSE(fWindow->ActionEditUndo->isEnabled());
    fWindow->SelectFile(edited, 0);
    EXPECT_TRUE(fWindow->ActionEditUndo->isEnabled());
}

// A script's edit on the interpreter thread reaches the actions only through the queued signal.
TEST_F(UndoMenu, ScriptEditRefreshesThroughTheQueuedSignal)
{
    TFormEdit* data = Open(QStringLiteral("s.bin"), Counting(16));
    ASSERT_TRUE(data);
    QSignalSpy updates(fWindow, &TFormZyqEd::onEditorUpdate);
    const QString script = Source(QStringLiteral("w.zsc"), "int i;\n"
                                                           "for (i = 0; i < 16; i++)\n"
                                                           "    WriteUByte(i, 0x42);\n");
    ASSERT_EQ(Queue(1, data, script), 0);
    ASSERT_TRUE(WaitIdle());
    QCoreApplication::processEvents();
    EXPECT_GE(updates.count(), 1);
    EXPECT_EQ(Bytes(data->GetFile()), QByteArray(16, char(0x42)));
    EXPECT_TRUE(fWindow->ActionEditUndo->isEnabled());
    EXPECT_EQ(fWindow->ActionEditUndo->text(), QStringLiteral("&Undo Script"));
}

// ---- The insert mode ----

class EditCommandsInsertMode : public EditCommandsFixture
{
};

TEST_F(EditCommandsInsertMode, EachKindOfViewKeepsItsOwnMode)
{
    EXPECT_EQ(fWindow->EditCommands()->InsertMode(1), 0);
    EXPECT_EQ(fWindow->EditCommands()->InsertMode(0), 1);
    TFormEdit* text = Open(QStringLiteral("a.txt"), QByteArray("some text\nmore\n"));
    TFormEdit* hex = Open(QStringLiteral("h.bin"), Counting(64));
    ASSERT_TRUE(text && hex);
    ASSERT_TRUE(hex->HasHexInterface());
    ASSERT_TRUE(text->HasTextInterface());
    EXPECT_EQ(Field(RStatusBar::kStatusInsert), QStringLiteral("OVR"));

    Trigger(fWindow->ActionEditInsert);
    EXPECT_EQ(fWindow->EditCommands()->InsertMode(1), 1);
    EXPECT_EQ(fWindow->EditCommands()->InsertMode(0), 1);
    EXPECT_EQ(Field(RStatusBar::kStatusInsert), QStringLiteral("INS"));
    EXPECT_EQ(hex->GetMainEditor()->GetOptions().fInsertMode, 1);

    // The text view's toggle leaves the hex mode and the hex view's cursor alone.
    fWindow->SelectFile(text, 0);
    Trigger(fWindow->ActionEditInsert);
    EXPECT_EQ(fWindow->EditCommands()->InsertMode(0), 0);
    EXPECT_EQ(fWindow->EditCommands()->InsertMode(1), 1);
    EXPECT_EQ(Field(RStatusBar::kStatusInsert), QStringLiteral("OVR"));
    EXPECT_EQ(text->GetMainEditor()->GetOptions().fInsertMode, 0);
    EXPECT_EQ(hex->GetMainEditor()->GetOptions().fInsertMode, 1);

    fWindow->SelectFile(hex, 0);
    Trigger(fWindow->ActionEditInsert);
    EXPECT_EQ(fWindow->EditCommands()->InsertMode(1), 0);
    EXPECT_EQ(text->GetMainEditor()->GetOptions().fInsertMode, 0);
    EXPECT_EQ(hex->GetMainEditor()->GetOptions().fInsertMode, 0);
    EXPECT_EQ(Field(RStatusBar::kStatusInsert), QStringLiteral("OVR"));
}

// ---- Insert Date/Time ----

struct DateCase
{
    const char* name;
    int charSet; // -1 keeps the document's own
    int bigEndian;
    QByteArray expected;
};

void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditCommandsDate : public EditCommandsFixture, public ::testing::WithParamInterface<DateCase>
{
};

TEST_P(EditCommandsDate, InsertsTheClockInTheDocumentsCharacterSet)
{
    const DateCase& c = GetParam();
    REditCommands::fInsertClock = [] { return QDateTime(QDate(2024, 1, 5), QTime(15, 7)); };
    // Names in the format come out the same whatever the user's locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray original = Counting(4);
    TFormEdit* window = Open(QStringLiteral("d.bin"), original);
    ASSERT_TRUE(window);
    if (c.charSet >= 0)
        window->SetCharSetID(c.charSet);
    window->SetEndian(c.bigEndian);

    Trigger(fWindow->ActionEditInsertDateTime);
    QLocale::setDefault(saved);
    EXPECT_EQ(Bytes(window->GetFile()), c.expected + original);
    EXPECT_EQ(fWindow->ActionEditUndo->text(), QStringLiteral("&Undo Insert Date"));
    Trigger(fWindow->ActionEditUndo);
    EXPECT_EQ(Bytes(window->GetFile()), original);
}

QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    for (QChar ch : text) {
        const char low = char(ch.unicode() & 0xff);
        const char high = char(ch.unicode() >> 8);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(EditCommands, EditCommandsDate,
                         ::testing::Values(DateCase{"Default", -1, 0, QByteArray("3:07 PM 1/5/2024")},
                                           DateCase{"Utf16Little", 4, 0,
                                                    Utf16(QStringLiteral("3:07 PM 1/5/2024"), false)},
                                           DateCase{"Utf16Big", 4, 1, Utf16(QStringLiteral("3:07 PM 1/5/2024"), true)}),
                         [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

// ---- Insert Color ----

struct ColorCase
{
    const char* name;
    const char* format;
    int chosen; // -1 cancels the dialog
    const char* inserted;
};

void PrintTo(const ColorCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditCommandsColor : public EditCommandsFixture, public ::testing::WithParamInterface<ColorCase>
{
};

TEST_P(EditCommandsColor, FormatsTheChosenColour)
{
    const ColorCase& c = GetParam();
    gConfig->fInsertColorFormat = QString::fromLatin1(c.format);
    gConfig->fLastInsertedColor = 0x0a0b0c;
    fDialogs.chosenColor = c.chosen;
    const QByteArray original = Counting(3);
    TFormEdit* window = Open(QStringLiteral("c.bin"), original);
    ASSERT_TRUE(window);

    Trigger(fWindow->ActionEditInsertColor);
    ASSERT_EQ(fDialogs.colorsOffered, std::vector<int>{0x0a0b0c});
    EXPECT_EQ(Bytes(window->GetFile()), QByteArray(c.inserted) + original);
    if (c.chosen == -1) {
        EXPECT_EQ(gConfig->fLastInsertedColor, 0x0a0b0c);
        EXPECT_FALSE(window->GetFile()->GetUndoStack()->GetUndoList());
    } else {
        EXPECT_EQ(gConfig->fLastInsertedColor, c.chosen);
        EXPECT_EQ(fWindow->ActionEditUndo->text(), QStringLiteral("&Undo Insert Color"));
    }
}

// Red 0x12, green 0x34, blue 0x56: red sits in the low byte.
INSTANTIATE_TEST_SUITE_P(EditCommands, EditCommandsColor,
                         ::testing::Values(ColorCase{"Hash", "#RRGGBB", 0x563412, "#123456"},
                                           ColorCase{"LowerCaseStaysAsWritten", "rrggbb", 0x563412, "rrggbb"},
                                           ColorCase{"Reversed", "BBGGRR", 0x563412, "563412"},
                                           ColorCase{"TrailingSingleR", "RRGGBBR", 0x563412, "123456R"},
                                           ColorCase{"PairsAfterOddStart", "RRRGB", 0x563412, "12RGB"},
                                           ColorCase{"Cancelled", "#RRGGBB", -1, ""}),
                         [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

// ---- Set File Size ----

struct SizeCase
{
    const char* name;
    Rint64 newSize;
    QByteArray expected;
    const char* verb; // null: the size stays
    Rint64 count;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditCommandsFileSize : public EditCommandsFixture, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(EditCommandsFileSize, ChangesTheEndAsOneStep)
{
    const SizeCase& c = GetParam();
    const QByteArray original("\x01\x02\x03\x04", 4);
    TFormEdit* window = Open(QStringLiteral("s.bin"), original);
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    fAnswer.answer = {QString(), QString::number(c.newSize), QStringLiteral("AA")};

    Trigger(fWindow->ActionEditSetFileSize);
    ASSERT_EQ(fAnswer.seen.size(), 1u);
    EXPECT_EQ(fAnswer.seen[0].title, QStringLiteral("Set File Size"));
    EXPECT_EQ(fAnswer.seen[0].size, QStringLiteral("4"));
    EXPECT_EQ(Bytes(file), c.expected);
    if (!c.verb) {
        EXPECT_EQ(Status(), QStringLiteral("File size not changed."));
        EXPECT_FALSE(file->GetUndoStack()->GetUndoList());
        EXPECT_FALSE(fWindow->ActionEditUndo->isEnabled());
        return;
    }
    EXPECT_EQ(Status(), RFile::OpMessage(c.verb, c.count, 0));
    EXPECT_EQ(fWindow->ActionEditUndo->text(), QStringLiteral("&Undo Set End of File"));
    Trigger(fWindow->ActionEditUndo);
    EXPECT_EQ(Bytes(file), original);
    EXPECT_FALSE(file->GetUndoStack()->GetUndoList());
}

INSTANTIATE_TEST_SUITE_P(EditCommands, EditCommandsFileSize,
                         ::testing::Values(SizeCase{"Same", 4, QByteArray("\x01\x02\x03\x04", 4), nullptr, 0},
                                           SizeCase{"Grow", 7, QByteArray("\x01\x02\x03\x04\xaa\xaa\xaa", 7),
                                                    "Inserted", 3},
                                           SizeCase{"Shrink", 1, QByteArray("\x01", 1), "Deleted", 3},
                                           SizeCase{"Empty", 0, QByteArray(), "Deleted", 4}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// ---- Fixed-size sources refuse before any dialog ----

struct FixedCase
{
    const char* name;
    int kind;
    QAction* Ui_FormZyqEd::*action;
    const char* error;
};

void PrintTo(const FixedCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditCommandsFixedSize : public EditCommandsFixture, public ::testing::WithParamInterface<FixedCase>
{
};

TEST_P(EditCommandsFixedSize, ShowsTheErrorWithoutADialog)
{
    const FixedCase& c = GetParam();
    TFormEdit* window = OpenKind(c.kind, Counting(8));
    ASSERT_TRUE(window);
    CloseBoxes();
    Trigger(fWindow->*c.action);
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts()[0].endsWith(QString::fromLatin1(c.error))) << BoxTexts()[0].toStdString();
    EXPECT_TRUE(fAnswer.seen.empty());
    EXPECT_EQ(window->GetFile()->GetSize(), 8);
}

INSTANTIATE_TEST_SUITE_P(
    EditCommands, EditCommandsFixedSize,
    ::testing::Values(FixedCase{"SizeOfLogicalDrive", RFile::kLogicalDrive, &Ui_FormZyqEd::ActionEditSetFileSize,
                                "Cannot change the size of a drive."},
                      FixedCase{"SizeOfPhysicalDrive", RFile::kPhysicalDrive, &Ui_FormZyqEd::ActionEditSetFileSize,
                                "Cannot change the size of a drive."},
                      FixedCase{"SizeOfProcess", RFile::kProcess, &Ui_FormZyqEd::ActionEditSetFileSize,
                                "Cannot change the size of a process."},
                      FixedCase{"InsertIntoDrive", RFile::kLogicalDrive, &Ui_FormZyqEd::ActionEditInsertBytes,
                                "Cannot insert bytes into a drive. The drive size is fixed."},
                      FixedCase{"InsertIntoProcess", RFile::kProcess, &Ui_FormZyqEd::ActionEditInsertBytes,
                                "Cannot insert bytes into a process."}),
    [](const ::testing::TestParamInfo<FixedCase>& info) { return std::string(info.param.name); });

// ---- Insert and Overwrite Bytes ----

class EditCommandsBytes : public EditCommandsFixture
{
};

TEST_F(EditCommandsBytes, OverwriteIsPreparedFromTheSelectionOrTheCursor)
{
    TFormEdit* window = Open(QStringLiteral("o.bin"), Counting(16));
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    window->SetCursor(5, 0, -1, 0, -1);
    fAnswer.answer.accept = false;
    Trigger(fWindow->ActionEditOverwriteBytes);
    ASSERT_EQ(fAnswer.seen.size(), 1u);
    EXPECT_EQ(fAnswer.seen[0].title, QStringLiteral("Overwrite Bytes"));
    EXPECT_EQ(fAnswer.seen[0].start, QStringLiteral("5"));
    EXPECT_EQ(Bytes(file), Counting(16));

    // A range past the end is refused by the dialog and changes nothing.
    window->SetSelection(2, 3, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    CloseBoxes();
    fAnswer.answer = {QStringLiteral("14"), QStringLiteral("6"), QStringLiteral("EE")};
    Trigger(fWindow->ActionEditOverwriteBytes);
    ASSERT_EQ(fAnswer.seen.size(), 2u);
    EXPECT_EQ(fAnswer.seen[1].start, QStringLiteral("2"));
    EXPECT_EQ(fAnswer.seen[1].size, QStringLiteral("3"));
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts()[0].endsWith(QStringLiteral("Selection is past the end of the file.")));
    EXPECT_EQ(Bytes(file), Counting(16));

    fAnswer.answer = {QStringLiteral("14"), QStringLiteral("2"), QStringLiteral("EE")};
    Trigger(fWindow->ActionEditOverwriteBytes);
    ASSERT_EQ(fAnswer.seen.size(), 3u);
    QByteArray expected = Counting(16);
    expected[14] = char(0xee);
    expected[15] = char(0xee);
    EXPECT_EQ(Bytes(file), expected);
    EXPECT_EQ(window->GetSelStart(), 14);
    EXPECT_EQ(window->GetSelSize(), 2);
    EXPECT_EQ(Status(), RFile::OpMessage("Overwrote", 2, 0));
    EXPECT_EQ(fWindow->ActionEditUndo->text(), QStringLiteral("&Undo Overwrite Bytes"));
}

// Overwrite Bytes over 3 GiB of an 8 GiB fill, from inside one piece to inside another, cuts those pieces: the
// document reads the fill, undoes in one step, and the peak memory of the command rises by less than 64 MiB.
class FillChangeCommand : public EditCommandsFixture
{
protected:
    static constexpr Rint64 kGiB = Rint64(1) << 30;
    static constexpr Rint64 kStart = kGiB + 5;

    TFormEdit* OpenFill()
    {
        TFormEdit* window = OpenKind(RFile::kDiskFile, Counting(16));
        if (window)
            window->GetFile()->InsertBytes(8, 8 * kGiB, nullptr, 0, -1);
        return window;
    }

    void Overwrite()
    {
        fAnswer.answer = {QString::number(kStart), QString::number(3 * kGiB), QStringLiteral("A5")};
        Trigger(fWindow->ActionEditOverwriteBytes);
    }

    static int ByteAt(RFile* file, Rint64 position)
    {
        unsigned char byte = 0;
        return file->ReadBytes(position, 1, &byte, 0) == 1 ? byte : -1;
    }
};

TEST_F(FillChangeCommand, OverwriteBytesOverGigabytesOfFillCutsItsPieces)
{
    gCache->SetMemLimit(512ll << 20);
    TFormEdit* window = OpenFill();
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    const Rint64 cached = gCache->GetBytesInMemory();
    Overwrite();
    ASSERT_EQ(1u, fAnswer.seen.size());
    EXPECT_EQ(0xA5, ByteAt(file, kStart));
    EXPECT_EQ(0xA5, ByteAt(file, kStart + 3 * kGiB - 1));
    EXPECT_EQ(0, ByteAt(file, kStart + 3 * kGiB));
    EXPECT_EQ(0, ByteAt(file, kStart - 1));
    EXPECT_EQ(window->GetSelSize(), 3 * kGiB);
    EXPECT_LT(file->GetBlockCount(), 8);
    EXPECT_LE(gCache->GetBytesInMemory(), cached + (1 << 20));
    Trigger(fWindow->ActionEditUndo);
    EXPECT_EQ(0, ByteAt(file, kStart));
    EXPECT_EQ(16 + 8 * kGiB, file->GetSize());
}

TEST_F(FillChangeCommand, OverwriteBytesOverGigabytesOfFillRaisesThePeakByLessThan64MiB)
{
    TFormEdit* window = OpenFill();
    ASSERT_TRUE(window);
    const long long growth = ChildPeakGrowth([&] {
        gCache->SetMemLimit(512ll << 20);
        Overwrite();
        return ByteAt(window->GetFile(), kStart + 3 * kGiB - 1) == 0xA5;
    });
    ASSERT_GE(growth, 0) << "the child failed";
    EXPECT_LT(growth, 64ll << 20);
}

TEST_F(EditCommandsBytes, InsertStartsAtTheCursor)
{
    TFormEdit* window = Open(QStringLiteral("i.bin"), Counting(4));
    ASSERT_TRUE(window);
    window->SetCursor(2, 0, -1, 0, -1);
    fAnswer.answer = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("77")};
    Trigger(fWindow->ActionEditInsertBytes);
    ASSERT_EQ(fAnswer.seen.size(), 1u);
    EXPECT_EQ(fAnswer.seen[0].title, QStringLiteral("Insert Bytes"));
    EXPECT_EQ(fAnswer.seen[0].start, QStringLiteral("2"));
    EXPECT_EQ(Bytes(window->GetFile()), QByteArray("\x00\x77\x77\x01\x02\x03", 6));
    EXPECT_EQ(fWindow->ActionEditUndo->text(), QStringLiteral("&Undo Insert Bytes"));
}

// ---- Clipboards and copied texts ----

class EditCommandsClipboard : public EditCommandsFixture
{
};

TEST_F(EditCommandsClipboard, CopyInAResultsGridCopiesTheCell)
{
    fFrame->show();
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    TFormEdit* window = Open(QStringLiteral("g.bin"), Counting(16));
    ASSERT_TRUE(window);
    window->SetSelection(0, 4, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    auto* grid = new RTableView(fWindow);
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("cell text")));
    grid->setModel(&model);
    grid->setCurrentIndex(model.index(0, 0));
    grid->show();
    grid->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grid);

    Trigger(fWindow->ActionEditCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("cell text"));
    EXPECT_FALSE(fWindow->fClipboard->GetSlotFile(0));
    delete grid;
}

TEST_F(EditCommandsClipboard, SlotActionMakesItCurrentAndChecked)
{
    Trigger(fWindow->ActionEditClipboard3);
    EXPECT_EQ(fWindow->fClipboard->GetCurrentSlot(), 3);
    EXPECT_TRUE(fWindow->ActionEditClipboard3->isChecked());
    EXPECT_FALSE(fWindow->ActionEditClipboardWindows->isChecked());
    EXPECT_EQ(Field(RStatusBar::kStatusClipboard), QStringLiteral("3"));

    Trigger(fWindow->ActionEditClipboardWindows);
    EXPECT_EQ(fWindow->fClipboard->GetCurrentSlot(), 0);
    EXPECT_TRUE(fWindow->ActionEditClipboardWindows->isChecked());
    EXPECT_FALSE(fWindow->ActionEditClipboard3->isChecked());
}

// Each slot's own action makes that slot current, and only its action shows the check.
TEST_F(EditCommandsClipboard, EverySlotActionMakesItsOwnSlotCurrent)
{
    QAction* const actions[] = {fWindow->ActionEditClipboardWindows, fWindow->ActionEditClipboard1,
                                fWindow->ActionEditClipboard2,       fWindow->ActionEditClipboard3,
                                fWindow->ActionEditClipboard4,       fWindow->ActionEditClipboard5,
                                fWindow->ActionEditClipboard6,       fWindow->ActionEditClipboard7,
                                fWindow->ActionEditClipboard8,       fWindow->ActionEditClipboard9};
    // From the last to the first, so that no slot is current before its own action runs.
    for (int slot = 9; slot >= 0; --slot) {
        SCOPED_TRACE(actions[slot]->objectName().toStdString());
        Trigger(actions[slot]);
        EXPECT_EQ(fWindow->fClipboard->GetCurrentSlot(), slot);
        for (int other = 0; other < 10; ++other)
            EXPECT_EQ(actions[other]->isChecked(), other == slot) << other;
    }
}

TEST_F(EditCommandsClipboard, ClearEmptiesEverySlot)
{
    fWindow->SetClipboardIndex(2);
    RFile* slot = fWindow->fClipboard->GetCurrentClipboardFile();
    const uchar byte = 1;
    ASSERT_EQ(slot->InsertBytes(0, 1, &byte, 0, -1), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("something"));

    Trigger(fWindow->ActionEditClipboardClear);
    EXPECT_EQ(Status(), QStringLiteral("Cleared all clipboards."));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    RFile* after = fWindow->fClipboard->GetSlotFile(2);
    EXPECT_TRUE(!after || after->GetSize() == 0);
}

struct CopiedTextCase
{
    const char* name;
    QAction* Ui_FormZyqEd::*action;
    // The text expected on the clipboard, from the window as it stands.
    std::function<QString(TFormZyqEd*, TFormEdit*)> text;
    bool reported;
};

void PrintTo(const CopiedTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditCommandsCopiedText : public EditCommandsFixture, public ::testing::WithParamInterface<CopiedTextCase>
{
};

TEST_P(EditCommandsCopiedText, PutsTheTextOnTheSystemClipboard)
{
    const CopiedTextCase& c = GetParam();
    TFormEdit* window = Open(QStringLiteral("p.bin"), Counting(300));
    ASSERT_TRUE(window);
    window->SetCursor(0x123, 0, -1, 0, -1);
    fWindow->ShowStatusMessage(QStringLiteral("earlier"), 0);
    const QString expected = c.text(fWindow, window);
    ASSERT_FALSE(expected.isEmpty());

    Trigger(fWindow->*c.action);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_EQ(Status(), c.reported ? QStringLiteral("Copied '") + expected + QStringLiteral("' to the clipboard.")
                                   : QStringLiteral("earlier"));
}

INSTANTIATE_TEST_SUITE_P(
    EditCommands, EditCommandsCopiedText,
    ::testing::Values(CopiedTextCase{"FilePath", &Ui_FormZyqEd::ActionEditCopyFilePath,
                                     [](TFormZyqEd*, TFormEdit* edit) { return edit->GetFilename(); }, false},
                      CopiedTextCase{"Size", &Ui_FormZyqEd::ActionEditCopySize,
                                     [](TFormZyqEd* w, TFormEdit*) { return w->Status()->GetStatusBarSizeText(); },
                                     true},
                      CopiedTextCase{"Position", &Ui_FormZyqEd::ActionEditCopyPosition,
                                     [](TFormZyqEd* w, TFormEdit*) {
                                         QString prefix;
                                         return w->Status()->GetStatusBarPositionText(prefix);
                                     },
                                     true}),
    [](const ::testing::TestParamInfo<CopiedTextCase>& info) { return std::string(info.param.name); });

// A Copy As format and the Paste From format that reads it: the bytes copied come back in another document.
struct RoundTripCase
{
    const char* name;
    QAction* Ui_FormZyqEd::*copy;
    QAction* Ui_FormZyqEd::*paste;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditCommandsRoundTrip : public EditCommandsFixture, public ::testing::WithParamInterface<RoundTripCase>
{
};

TEST_P(EditCommandsRoundTrip, PastesBackTheBytesItsFormatCopied)
{
    const RoundTripCase& c = GetParam();
    // Bytes a wrong format would not give back: high bits, a zero and a run longer than a line of some formats.
    QByteArray bytes = Counting(40);
    bytes[3] = char(0xff);
    bytes[7] = char(0x80);
    TFormEdit* source = Open(QStringLiteral("copied.bin"), bytes);
    ASSERT_TRUE(source);
    source->SetSelection(0, bytes.size(), 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    QGuiApplication::clipboard()->clear();
    Trigger(fWindow->*c.copy);
    const QString text = QGuiApplication::clipboard()->text();
    ASSERT_FALSE(text.isEmpty());

    TFormEdit* target = Open(QStringLiteral("pasted.bin"), QByteArray());
    ASSERT_TRUE(target);
    ASSERT_EQ(gEdit, target);
    Trigger(fWindow->*c.paste);
    EXPECT_EQ(Bytes(target->GetFile()), bytes) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EditCommands, EditCommandsRoundTrip,
    ::testing::Values(
        RoundTripCase{"HexText", &Ui_FormZyqEd::ActionEditCopyAsHexText, &Ui_FormZyqEd::ActionEditPasteFromHexText},
        RoundTripCase{"DecText", &Ui_FormZyqEd::ActionEditCopyAsDecText, &Ui_FormZyqEd::ActionEditPasteFromDecText},
        RoundTripCase{"BinaryText", &Ui_FormZyqEd::ActionEditCopyAsBinaryText,
                      &Ui_FormZyqEd::ActionEditPasteFromBinaryText},
        RoundTripCase{"CCode", &Ui_FormZyqEd::ActionEditCopyAsCCode, &Ui_FormZyqEd::ActionEditPasteFromSourceCode},
        RoundTripCase{"Intel8", &Ui_FormZyqEd::ActionEditCopyAsIntel8, &Ui_FormZyqEd::ActionEditPasteFromIntel},
        RoundTripCase{"S19", &Ui_FormZyqEd::ActionEditCopyAsS19, &Ui_FormZyqEd::ActionEditPasteFromMotorola},
        RoundTripCase{"Base64", &Ui_FormZyqEd::ActionEditCopyAsBase64, &Ui_FormZyqEd::ActionEditPasteFromBase64},
        RoundTripCase{"Uuencode", &Ui_FormZyqEd::ActionEditCopyAsUuencode, &Ui_FormZyqEd::ActionEditPasteFromUuencode}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST_F(EditCommandsClipboard, PasteSpecialOffersTheClipboardsTypes)
{
    TFormEdit* window = Open(QStringLiteral("ps.bin"), Counting(4));
    ASSERT_TRUE(window);
    QGuiApplication::clipboard()->clear();
    CloseBoxes();
    Trigger(fWindow->ActionEditPasteSpecial);
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts()[0].endsWith(QStringLiteral("No data on the clipboard to paste.")))
        << BoxTexts()[0].toStdString();
    EXPECT_TRUE(fAnswer.seen.empty());

    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    Trigger(fWindow->ActionEditPasteSpecial);
    ASSERT_EQ(fAnswer.seen.size(), 1u);
    EXPECT_EQ(fAnswer.seen[0].title, QStringLiteral("Paste Special"));
    EXPECT_TRUE(fAnswer.seen[0].pasteTypes.contains(QStringLiteral("text/plain")));
    // Cancelled: nothing pasted.
    EXPECT_EQ(Bytes(window->GetFile()), Counting(4));
}
