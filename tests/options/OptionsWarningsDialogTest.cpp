#include "FormOptionsWarnings.h"
#include "OptionsFixture.h"

#include <QTimer>

namespace {

class OptionsWarningsDialog : public ::testing::Test
{
protected:
    TFormOptionsWarnings fDialog{nullptr, Qt::Dialog};

    QTreeWidget* Tree() { return fDialog.GetTree(); }
    void Tick(int row, bool on) { Tree()->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    unsigned int Mask()
    {
        unsigned int mask = 0x12345678u;
        fDialog.GetWarnings(&mask);
        return mask;
    }
};

} // namespace

TEST_F(OptionsWarningsDialog, SevenRowsInOrderUnderOneHeader)
{
    EXPECT_EQ(fDialog.windowTitle(), QStringLiteral("Configure Warnings"));
    EXPECT_EQ(Tree()->headerItem()->text(0), QStringLiteral("Warnings"));
    const char* const rows[] = {
        "Empty structure/union.",
        "String was automatically expanded.",
        "Variable not generated since array size is zero.",
        "Optimizing array of structures may cause incorrect results.",
        "Popup: This template is defining a large number of variables...",
        "Popup: Template has detected that optimizing an array of structures may cause incorrect results...",
        "Popup: Expanding this node may use a significant amount of time and memory...",
    };
    ASSERT_EQ(Tree()->topLevelItemCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Tree()->topLevelItem(i)->text(0), QLatin1String(rows[i]));
}

TEST_F(OptionsWarningsDialog, RowsFollowTheirBitsAndOkSetsEveryBitNoRowClears)
{
    const struct
    {
        unsigned int mask;
        int untick; // -1: none
        int untickToo;
        unsigned int result;
    } cases[] = {
        {0u, -1, -1, 0xFFFFFF80u},        {0xFFFFFFFFu, -1, -1, 0xFFFFFFFFu}, {0xFFFFFFFFu, 4, -1, 0xFFFFFFEFu},
        {0xFFFFFFFFu, 0, 6, 0xFFFFFFBEu}, {0x7Fu, -1, -1, 0xFFFFFFFFu},       {0x15u, -1, -1, 0xFFFFFF95u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(fDialog.Setup(c.mask), 0);
        for (int row = 0; row < 7; ++row)
            EXPECT_EQ(Tree()->topLevelItem(row)->checkState(0) == Qt::Checked, (c.mask & (1u << row)) != 0) << row;
        for (const int row : {c.untick, c.untickToo}) {
            if (row >= 0)
                Tick(row, false);
        }
        EXPECT_EQ(Mask(), c.result);
    }
}

TEST_F(OptionsWarningsDialog, OkAcceptsCancelRejectsAndHelpShowsTheCompilingTopic)
{
    fDialog.Setup(0xFFFFFFFFu);
    QTimer::singleShot(0, &fDialog, [this] { fDialog.ButtonOK->click(); });
    EXPECT_EQ(fDialog.exec(), QDialog::Accepted);
    QTimer::singleShot(0, &fDialog, [this] {
        Tick(2, false);
        fDialog.ButtonCancel->click();
    });
    EXPECT_EQ(fDialog.exec(), QDialog::Rejected);
    // Setup puts every tick back before the next run.
    fDialog.Setup(0xFFFFFFFFu);
    EXPECT_EQ(Mask(), 0xFFFFFFFFu);

    RecordingHelpViewer viewer;
    fDialog.ButtonHelp->click();
    fDialog.findChild<QAction*>(QStringLiteral("ActionHelp"))->trigger();
    EXPECT_EQ(viewer.Topics(2), (QStringList{QStringLiteral("OptionsCompiling"), QStringLiteral("OptionsCompiling")}));
    EXPECT_EQ(fDialog.findChild<QAction*>(QStringLiteral("ActionHelp"))->shortcut(), QKeySequence(Qt::Key_F1));
}
