// The modified-files dialog on its own: its two modes, the choice codes its boxes and buttons give, the "Always"
// texts, and its remembered size and columns.

#include "FormModified.h"
#include "MainWindowFixture.h"
#include "MessagesTestSupport.h"
#include "RListUInt64.h"
#include "RSettingsStream.h"
#include "TestFiles.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

const QStringList kNames = {QStringLiteral("/tmp/one/a.bin"), QStringLiteral("/tmp/two/b.txt")};

class ModifiedDialogFixture : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        Build();
        fDialog = fWindow->AllocateModifiedDialog();
        ASSERT_TRUE(fDialog);
        ASSERT_EQ(fWindow->AllocateModifiedDialog(), fDialog);
    }

    void TearDown() override
    {
        TFormModified::fAnswer = nullptr;
        MainWindowFixture::TearDown();
    }

    static QStringList VisibleButtons(TFormModified* dialog)
    {
        QStringList texts;
        for (QAbstractButton* b : dialog->ButtonBox->buttons())
            if (!b->isHidden())
                texts << b->text();
        texts.sort();
        return texts;
    }

    static bool HasBox(TFormModified* dialog, int row, int column)
    {
        return dialog->TreeFiles->topLevelItem(row)->data(column, Qt::CheckStateRole).isValid();
    }

    QStringList AlwaysTexts() const
    {
        QStringList texts;
        for (int i = 0; i < fDialog->TreeFiles->topLevelItemCount(); ++i)
            texts << fDialog->TreeFiles->topLevelItem(i)->text(2);
        return texts;
    }

    static std::vector<int> Codes(const RListUInt64& list)
    {
        std::vector<int> codes;
        for (int i = 0; i < list.GetCount(); ++i)
            codes.push_back(int(list.Get(i)));
        return codes;
    }

    TFormModified* fDialog = nullptr;
};

struct ModeCase
{
    int mode;
    const char* title;
    const char* message;
    QStringList buttons; // sorted
    bool checkAll;
    bool checkAlways;
    bool reloadBoxes;
    QStringList texts;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.mode;
}

class ModifiedDialogMode : public ModifiedDialogFixture, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(ModifiedDialogMode, ShowsTheModesTextsButtonsAndBoxes)
{
    const ModeCase& c = GetParam();
    RListUInt64 remembered;
    remembered.Add(1);
    remembered.Add(2);
    // Nothing of a showing in the other mode stays.
    fDialog->Setup(c.mode == 100 ? 101 : 100, {QStringLiteral("/x/old.bin")}, &remembered, QStringLiteral("old"));
    fDialog->Setup(c.mode, kNames, &remembered, QString());
    fDialog->show();

    EXPECT_EQ(fDialog->windowTitle(), QString::fromLatin1(c.title));
    EXPECT_EQ(fDialog->LabelMessage->text(), QString::fromLatin1(c.message));
    EXPECT_EQ(VisibleButtons(fDialog), c.buttons);
    EXPECT_EQ(fDialog->CheckAll->isVisible(), c.checkAll);
    EXPECT_TRUE(fDialog->CheckAlways->isVisible());
    EXPECT_EQ(fDialog->CheckAlways->isChecked(), c.checkAlways);
    EXPECT_FALSE(fDialog->LabelWarning->isVisible());
    EXPECT_EQ(fDialog->focusWidget(), fDialog->TreeFiles);

    ASSERT_EQ(fDialog->TreeFiles->topLevelItemCount(), 2);
    const QTreeWidgetItem* row = fDialog->TreeFiles->topLevelItem(1);
    EXPECT_EQ(row->text(0), QStringLiteral("b.txt"));
    EXPECT_EQ(row->text(1), QStringLiteral("/tmp/two/"));
    EXPECT_EQ(row->data(0, Qt::UserRole).toString(), kNames[1]);
    EXPECT_TRUE(row->data(0, Qt::ToolTipRole).toString().contains(QLatin1String("b.txt")));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(HasBox(fDialog, i, 0), c.reloadBoxes);
        EXPECT_TRUE(HasBox(fDialog, i, 2));
        EXPECT_EQ(fDialog->TreeFiles->topLevelItem(i)->checkState(2), c.checkAlways ? Qt::Checked : Qt::Unchecked);
    }
    EXPECT_EQ(AlwaysTexts(), c.texts);
    EXPECT_EQ(fDialog->GetSelectedFiles(), c.reloadBoxes ? kNames : QStringList());

    QTest::keyClick(fDialog, Qt::Key_Escape);
    EXPECT_FALSE(fDialog->isVisible());
    EXPECT_EQ(fDialog->result(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , ModifiedDialogMode,
    ::testing::Values(ModeCase{100,
                               "Reload Modified Files",
                               "The following files have been modified on disk. Choose which files to reload:",
                               {"&Help", "&Ignore All", "&Reload"},
                               true,
                               false,
                               true,
                               {"Always Reload", "Always Reload"}},
                      // The remembered choices, not the boxes, give the texts.
                      ModeCase{101,
                               "Manage Reloading Modified Files",
                               "Choose which files to automatically reload or ignore when modified on disk:",
                               {"&Cancel", "&Help", "&OK"},
                               false,
                               true,
                               false,
                               {"Always Reload", "Always Ignore"}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return "Mode" + std::to_string(info.param.mode); });

// A user's answer, one step a letter: N click the reload "all" box, L click the "Always" box above the list,
// R double-click the first row, A tick the first row's "Always" box; then a the activate button, c the close button.
struct StatusCase
{
    const char* name;
    int mode;
    const char* steps;
    int result;
    QStringList errors;
    std::vector<int> codes;
    QStringList selected;
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class ModifiedDialogStatus : public ModifiedDialogFixture, public ::testing::WithParamInterface<StatusCase>
{
};

TEST_P(ModifiedDialogStatus, CodesFollowTheBoxesAndHowTheDialogClosed)
{
    const StatusCase& c = GetParam();
    RListUInt64 status;
    status.Add(2);
    status.Add(2);
    BoxCloser closer;
    TFormModified::fAnswer = [&](TFormModified* dialog) {
        const std::string steps = c.steps;
        for (size_t i = 0; i < steps.size(); ++i) {
            ASSERT_TRUE(dialog->isVisible()) << "closed before step " << i;
            QTreeWidgetItem* first = dialog->TreeFiles->topLevelItem(0);
            switch (steps[i]) {
            case 'N':
                dialog->CheckAll->click();
                break;
            case 'L':
                dialog->CheckAlways->click();
                break;
            case 'R':
                emit dialog->TreeFiles->itemDoubleClicked(first, 1);
                break;
            case 'A':
                first->setCheckState(2, Qt::Checked);
                break;
            case 'a':
                dialog->ActivateButton()->click();
                break;
            case 'c':
                dialog->CloseButton()->click();
                break;
            }
        }
        EXPECT_FALSE(dialog->isVisible()) << "still open after the last step";
    };
    fDialog->Setup(c.mode, kNames, &status, QString());
    const int result = fDialog->exec();
    EXPECT_EQ(result, c.result);
    QStringList errors;
    for (const SeenBox& box : closer.seen)
        errors << box.text;
    EXPECT_EQ(errors, c.errors);
    RListUInt64 codes;
    codes.Add(99); // replaced, not appended to
    fDialog->GetStatus(&codes, c.mode == 101 || result == 0 ? 1 : 0);
    EXPECT_EQ(Codes(codes), c.codes);
    EXPECT_EQ(fDialog->GetSelectedFiles(), c.selected);
}

const QString kNoneChosen = QStringLiteral("Error: No files were chosen to reload.");

INSTANTIATE_TEST_SUITE_P(
    , ModifiedDialogStatus,
    ::testing::Values(StatusCase{"ReloadAllThisTime", 100, "a", 1, {}, {3, 3}, kNames},
                      StatusCase{"ReloadAllAlways", 100, "La", 1, {}, {1, 1}, kNames},
                      StatusCase{"BothTickedThenIgnoreAll", 100, "Lc", 0, {}, {4, 4}, kNames},
                      StatusCase{"NoneChosenIsRefused", 100, "Nac", 0, {kNoneChosen}, {4, 4}, {}},
                      // An unticked row with "Always" ticked reads "Always Ignore", however the dialog closes.
                      StatusCase{"IgnoreAlwaysWhenAccepted", 100, "RAa", 1, {}, {2, 3}, {kNames[1]}},
                      StatusCase{"IgnoreAlwaysWhenIgnoringAll", 100, "RAc", 0, {}, {2, 4}, {kNames[1]}},
                      StatusCase{"ManageKeepsAll", 101, "a", 1, {}, {2, 2}, {}},
                      StatusCase{"ManageForgetsTheClearedRow", 101, "Ra", 1, {}, {4, 2}, {}},
                      StatusCase{"ManageWithEveryBoxClearedIsAccepted", 101, "La", 1, {}, {4, 4}, {}}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

using ModifiedDialog = ModifiedDialogFixture;

TEST_F(ModifiedDialog, AlwaysTextsFollowTheReloadBoxesOnlyWhenReloading)
{
    RListUInt64 status;
    status.SetCount(2);
    fDialog->Setup(100, kNames, &status, QStringLiteral("A warning."));
    fDialog->show();
    EXPECT_TRUE(fDialog->LabelWarning->isVisible());
    EXPECT_EQ(fDialog->LabelWarning->text(), QStringLiteral("A warning."));
    fDialog->CheckAll->click();
    EXPECT_EQ(AlwaysTexts(), (QStringList{"Always Ignore", "Always Ignore"}));
    // A box ticked by mouse changes its own row's text at once.
    fDialog->TreeFiles->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(AlwaysTexts(), (QStringList{"Always Ignore", "Always Reload"}));
    emit fDialog->TreeFiles->itemDoubleClicked(fDialog->TreeFiles->topLevelItem(0), 0);
    EXPECT_EQ(AlwaysTexts(), (QStringList{"Always Reload", "Always Reload"}));
    fDialog->hide();

    // Managing: the remembered choice decides, whatever the box.
    status.Set(0, 2);
    status.Set(1, 1);
    fDialog->Setup(101, kNames, &status, QString());
    fDialog->show();
    fDialog->CheckAlways->click();
    emit fDialog->TreeFiles->itemDoubleClicked(fDialog->TreeFiles->topLevelItem(1), 0);
    EXPECT_EQ(AlwaysTexts(), (QStringList{"Always Ignore", "Always Reload"}));
    EXPECT_EQ(fDialog->TreeFiles->topLevelItem(0)->checkState(2), Qt::Unchecked);
    EXPECT_EQ(fDialog->TreeFiles->topLevelItem(1)->checkState(2), Qt::Checked);
}

// The block: width, height and the three column widths, five 32-bit integers.
QByteArray Block(int width, int height, int file, int path, int always)
{
    MemStream out;
    for (int value : {width, height, file, path, always})
        R_WriteInt(value, out.f());
    return out.Bytes();
}

TEST_F(ModifiedDialog, OptionBlockFrom13000)
{
    struct Case
    {
        int version;
        int bytes;
        int result;
        long consumed;
        int width;
        int columns[3];
    };
    const Case cases[] = {
        {12999, 20, 0, 0, 0, {175, 210, -1}},
        {13000, 20, 0, 20, 600, {90, 80, 70}},
        {17013, 12, -1, -1, 0, {175, 210, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        MemStream in(Block(600, 300, 90, 80, 70).left(c.bytes));
        TFormModifiedOptions options;
        EXPECT_EQ(options.ReadOptions(in.f(), c.version), c.result);
        if (c.consumed >= 0) {
            EXPECT_EQ(std::ftell(in.f()), c.consumed);
        }
        EXPECT_EQ(options.width, c.width);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(options.columnWidths[i], c.columns[i]);
        }
    }
}

TEST_F(ModifiedDialog, RemembersItsSizeAndFirstColumnsFromTheFirstShowing)
{
    {
        MemStream out;
        ASSERT_EQ(TFormModified::fOptions.WriteOptions(out.f(), 17013), 0);
        EXPECT_EQ(out.Bytes(), Block(0, 0, 175, 210, -1));
    }
    fDialog->Setup(100, kNames, nullptr, QString());
    fDialog->show();
    const QHeaderView* header = fDialog->TreeFiles->header();
    EXPECT_EQ(header->sectionSize(0), 175);
    EXPECT_EQ(header->sectionSize(1), 210);
    // "Always" takes the rest of the view.
    EXPECT_EQ(header->sectionPosition(2) + header->sectionSize(2), fDialog->TreeFiles->viewport()->width());
    EXPECT_GT(header->sectionSize(2), 0);
    fDialog->resize(700, 350);
    fDialog->TreeFiles->header()->resizeSection(0, 120);
    fDialog->hide();

    MemStream out;
    ASSERT_EQ(TFormModified::fOptions.WriteOptions(out.f(), 17013), 0);
    EXPECT_EQ(out.Bytes(), Block(700, 350, 120, 210, -1));
}

} // namespace
