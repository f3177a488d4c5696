#include "FormEdit.h"
#include "FormFileList.h"
#include "MainWindowFixture.h"
#include "MessagesTestSupport.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RSettingsStream.h"
#include "TestFiles.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

namespace {

const QStringList kNames = {QStringLiteral("/tmp/one/a.bin"), QStringLiteral("/tmp/two/b.txt")};

class FileListDialog : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        // The remembered size is the process's: another case that showed the dialog left its own.
        fSavedOptions = TFormFileList::fOptions;
        TFormFileList::fOptions = TFormFileListOptions();
        Build();
        fDialog = fWindow->AllocateFileListDialog();
        ASSERT_TRUE(fDialog);
    }

    void TearDown() override
    {
        TFormFileList::fAnswer = nullptr;
        MainWindowFixture::TearDown();
        TFormFileList::fOptions = fSavedOptions;
    }

    // The texts of the buttons a user sees, in the order the box shows them.
    static QStringList VisibleButtons(TFormFileList* dialog)
    {
        QList<QPushButton*> shown;
        for (QAbstractButton* b : dialog->ButtonBox->buttons())
            if (!b->isHidden())
                shown.append(static_cast<QPushButton*>(b));
        std::sort(shown.begin(), shown.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        QStringList texts;
        for (QPushButton* b : shown)
            texts << b->text();
        return texts;
    }

    static bool RowHasBox(TFormFileList* dialog, int row)
    {
        return dialog->TreeFiles->topLevelItem(row)->data(0, Qt::CheckStateRole).isValid();
    }

    TFormFileList* fDialog = nullptr;
    TFormFileListOptions fSavedOptions;
};

struct ModeCase
{
    int mode;
    const char* title;
    const char* messageStart;
    QStringList buttons; // sorted: the platform decides their order
    bool boxes;
    bool option;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.mode;
}

class FileListDialogMode : public FileListDialog, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(FileListDialogMode, ShowsTheModesTextsButtonsAndBoxes)
{
    const ModeCase& c = GetParam();
    // A dialog used before in another mode must not keep anything of it.
    fDialog->Setup(c.mode == 101 ? 105 : 101, {QStringLiteral("/x/old.bin")}, QStringLiteral("old warning"));
    fDialog->CheckOption->setChecked(true);
    fDialog->Setup(c.mode, kNames, QString());
    fDialog->show();

    EXPECT_EQ(fDialog->windowTitle(), QString::fromLatin1(c.title));
    EXPECT_TRUE(fDialog->LabelMessage->text().startsWith(QLatin1String(c.messageStart)));
    QStringList buttons = VisibleButtons(fDialog);
    buttons.sort();
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(fDialog->CheckAll->isVisible(), c.boxes);
    EXPECT_EQ(fDialog->CheckAll->isChecked(), true);
    EXPECT_EQ(fDialog->CheckOption->isVisible(), c.option);
    EXPECT_FALSE(fDialog->CheckOption->isChecked());
    if (c.option) {
        EXPECT_EQ(fDialog->CheckOption->text(), QStringLiteral("Always Keep for Later"));
    }
    EXPECT_FALSE(fDialog->LabelWarning->isVisible());

    ASSERT_EQ(fDialog->TreeFiles->topLevelItemCount(), 2);
    const QTreeWidgetItem* row = fDialog->TreeFiles->topLevelItem(1);
    EXPECT_EQ(row->text(0), QStringLiteral("b.txt"));
    EXPECT_EQ(row->text(1), QStringLiteral("/tmp/two/"));
    EXPECT_EQ(row->data(0, Qt::UserRole).toString(), kNames[1]);
    EXPECT_TRUE(row->data(0, Qt::ToolTipRole).toString().contains(QLatin1String("b.txt")));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(RowHasBox(fDialog, i), c.boxes);
        // A double click toggles a box where there is one and changes nothing elsewhere.
        emit fDialog->TreeFiles->itemDoubleClicked(fDialog->TreeFiles->topLevelItem(i), 0);
        EXPECT_EQ(RowHasBox(fDialog, i), c.boxes);
    }
    EXPECT_EQ(fDialog->GetSelectedFiles(), QStringList());

    // Escape cancels in every mode.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(fDialog, &escape);
    EXPECT_FALSE(fDialog->isVisible());
    EXPECT_EQ(fDialog->result(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , FileListDialogMode,
    ::testing::Values(
        ModeCase{100, "Restore Open Files", "The following files could not be reopened:", {"&Close"}, false, false},
        ModeCase{101,
                 "Save Changes",
                 "The following files have been modified. Choose which files to save:",
                 {"&Cancel", "&Discard All", "&Keep All for Later", "&Save"},
                 true,
                 true},
        ModeCase{103,
                 "Repository - File Replacements",
                 "This new version of Zyq Editor now stores templates and scripts in a repository.",
                 {"&Close"},
                 false,
                 false},
        ModeCase{105,
                 "Deleted Files",
                 "The following files have been deleted on disk. Choose which files to close:",
                 {"&Close", "&Ignore All"},
                 true,
                 false}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return "Mode" + std::to_string(info.param.mode); });

// A user's answer, one step a letter: N clear every box, R toggle the first row, K tick "Always Keep for Later",
// then the buttons: A the activate button, D discard, L keep for later, C the close button.
struct ButtonCase
{
    const char* name;
    int mode;
    const char* steps;
    int result;
    QStringList errors;
    QStringList selected;
    int alwaysKeep;
};

void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileListDialogButtons : public FileListDialog, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(FileListDialogButtons, CloseOnlyWhenTheRulesAllow)
{
    const ButtonCase& c = GetParam();
    BoxCloser closer;
    TFormFileList::fAnswer = [&](TFormFileList* dialog) {
        const std::string steps = c.steps;
        for (size_t i = 0; i < steps.size(); ++i) {
            ASSERT_TRUE(dialog->isVisible()) << "closed before step " << i;
            switch (steps[i]) {
            case 'N':
                dialog->CheckAll->click();
                break;
            case 'R':
                emit dialog->TreeFiles->itemDoubleClicked(dialog->TreeFiles->topLevelItem(0), 1);
                break;
            case 'K':
                dialog->CheckOption->setChecked(true);
                break;
            case 'A':
                dialog->ActivateButton()->click();
                break;
            case 'D':
                dialog->DiscardButton()->click();
                break;
            case 'L':
                dialog->KeepForLaterButton()->click();
                break;
            case 'C':
                dialog->CloseButton()->click();
                break;
            }
        }
        EXPECT_FALSE(dialog->isVisible()) << "still open after the last step";
    };
    fDialog->Setup(c.mode, kNames, QString());
    EXPECT_EQ(fDialog->exec(), c.result);
    QStringList errors;
    for (const SeenBox& box : closer.seen)
        errors << box.text;
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(fDialog->GetSelectedFiles(), c.selected);
    EXPECT_EQ(fDialog->GetAlwaysKeepForLater(), c.alwaysKeep);
}

const QString kKeepRule = QStringLiteral(
    "Error: When option 'Always Keep for Later' is enabled, the button 'Keep All for Later' must be clicked.");

INSTANTIATE_TEST_SUITE_P(
    , FileListDialogButtons,
    ::testing::Values(
        ButtonCase{"SaveTheTickedOnes", 101, "RA", 1, {}, {kNames[1]}, 0},
        ButtonCase{"SaveNoneRefused",
                   101,
                   "NAD",
                   TFormFileList::kDiscardAll,
                   {QStringLiteral("Error: No files were chosen to save.")},
                   {},
                   0},
        ButtonCase{"KeepAllWithNoneTicked", 101, "NL", TFormFileList::kKeepAllForLater, {}, {}, 0},
        ButtonCase{"CancelWithAllTicked", 101, "C", 0, {}, kNames, 0},
        ButtonCase{"AlwaysKeepRefusesTheOthers",
                   101,
                   "KADCL",
                   TFormFileList::kKeepAllForLater,
                   {kKeepRule, kKeepRule, kKeepRule},
                   kNames,
                   1},
        ButtonCase{"CloseNoneRefused", 105, "NAC", 0, {QStringLiteral("Error: No files were chosen to close.")}, {}, 0},
        ButtonCase{"CloseTheTickedOnes", 105, "RA", 1, {}, {kNames[1]}, 0},
        ButtonCase{"RestoreListOnlyCloses", 100, "A", 1, {}, {}, 0},
        ButtonCase{"RepositoryListOnlyCloses", 103, "A", 1, {}, {}, 0}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(FileListDialog, EscapeCancelsAlsoWhileAlwaysKeepIsTicked)
{
    fDialog->Setup(101, kNames, QString());
    TFormFileList::fAnswer = [](TFormFileList* dialog) {
        dialog->CheckOption->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    EXPECT_EQ(fDialog->exec(), 0);
}

TEST_F(FileListDialog, WithoutKeepingForLaterSavingOffersSaveDiscardAndCancel)
{
    fDialog->Setup(101, kNames, QString());
    fDialog->SetKeepForLaterOffered(false);
    fDialog->show();
    QStringList buttons = VisibleButtons(fDialog);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&Cancel", "&Discard All", "&Save"}));
    EXPECT_FALSE(fDialog->CheckOption->isVisible());
    EXPECT_EQ(fDialog->GetAlwaysKeepForLater(), 0);
    fDialog->hide();

    // The next question of the kind offers it again.
    fDialog->Setup(101, kNames, QString());
    fDialog->show();
    EXPECT_TRUE(fDialog->KeepForLaterButton()->isVisible());
    EXPECT_TRUE(fDialog->CheckOption->isVisible());
}

TEST_F(FileListDialog, ARowClickShowsTheDocumentOnlyWhenSaving)
{
    QSignalSpy selected(fDialog, &TFormFileList::fileSelected);
    for (int mode : {100, 101, 103, 105}) {
        fDialog->Setup(mode, kNames, QString());
        fDialog->show();
        QTreeWidget* tree = fDialog->TreeFiles;
        const QRect row = tree->visualItemRect(tree->topLevelItem(1));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        fDialog->hide();
    }
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), kNames[1]);
}

TEST_F(FileListDialog, ARowClickBringsThatDocumentForward)
{
    TestDir dir;
    std::vector<std::unique_ptr<RFile>> files;
    std::vector<TFormEdit*> documents;
    QStringList names;
    for (const char* name : {"a.bin", "b.bin"}) {
        names << dir.Write(QString::fromLatin1(name), QByteArray(8, 'x'));
        files.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        ASSERT_EQ(files.back()->Open(names.back(), 0), 0);
        documents.push_back(fWindow->CreateEditWindow(files.back().get(), true));
    }
    ASSERT_EQ(gEdit, documents[1]);
    EXPECT_EQ(fWindow->AllocateFileListDialog(), fDialog);

    fDialog->Setup(101, names, QString());
    emit fDialog->TreeFiles->itemClicked(fDialog->TreeFiles->topLevelItem(0), 0);
    EXPECT_EQ(gEdit, documents[0]);

    // The window deletes its documents' files as it goes.
    for (std::unique_ptr<RFile>& file : files)
        (void)file.release();
    MainWindowFixture::TearDown();
}

TEST_F(FileListDialog, AWarningShowsUnderTheList)
{
    fDialog->Setup(105, kNames, QStringLiteral("Some files are on a drive that is gone."));
    fDialog->show();
    EXPECT_TRUE(fDialog->LabelWarning->isVisible());
    EXPECT_EQ(fDialog->LabelWarning->text(), QStringLiteral("Some files are on a drive that is gone."));
    EXPECT_GT(fDialog->LabelWarning->y(), fDialog->TreeFiles->geometry().bottom());
}

// The block: width, height and the two column widths, four 32-bit integers.
QByteArray Block(int width, int height, int file, int path)
{
    MemStream out;
    for (int value : {width, height, file, path})
        R_WriteInt(value, out.f());
    return out.Bytes();
}

TEST_F(FileListDialog, OptionBlockFrom8016)
{
    // Before 8016 there is no block: nothing is read and the defaults stay.
    {
        MemStream in(Block(600, 300, 90, 80));
        TFormFileListOptions options;
        EXPECT_EQ(options.ReadOptions(in.f(), 8015), 0);
        EXPECT_EQ(std::ftell(in.f()), 0);
        EXPECT_EQ(options.width, 0);
        EXPECT_EQ(options.columnWidths[0], 175);
        EXPECT_EQ(options.columnWidths[1], -1);
    }
    {
        MemStream in(Block(600, 300, 90, 80));
        TFormFileListOptions options;
        EXPECT_EQ(options.ReadOptions(in.f(), 8016), 0);
        EXPECT_EQ(std::ftell(in.f()), 16);
        EXPECT_EQ(options.width, 600);
        EXPECT_EQ(options.height, 300);
        EXPECT_EQ(options.columnWidths[0], 90);
        EXPECT_EQ(options.columnWidths[1], 80);
    }
    {
        MemStream in(Block(600, 300, 90, 80).left(10));
        TFormFileListOptions options;
        EXPECT_LT(options.ReadOptions(in.f(), 17013), 0);
    }
}

TEST_F(FileListDialog, RemembersItsSizeAndColumnsFromTheFirstShowing)
{
    // Before any showing the remembered values are written as they are.
    {
        MemStream out;
        ASSERT_EQ(TFormFileList::fOptions.WriteOptions(out.f(), 17013), 0);
        EXPECT_EQ(out.Bytes(), Block(0, 0, 175, -1));
    }
    fDialog->Setup(101, kNames, QString());
    fDialog->show();
    const QHeaderView* header = fDialog->TreeFiles->header();
    EXPECT_EQ(header->sectionSize(0), 175);
    // "Path" takes the rest of the view.
    EXPECT_EQ(header->sectionPosition(1) + header->sectionSize(1), fDialog->TreeFiles->viewport()->width());
    fDialog->resize(640, 320);
    fDialog->hide();

    MemStream out;
    ASSERT_EQ(TFormFileList::fOptions.WriteOptions(out.f(), 17013), 0);
    EXPECT_EQ(out.Bytes(), Block(640, 320, 175, header->sectionSize(1)));
    EXPECT_GT(header->sectionSize(1), 0);
}

} // namespace
