// The Shortcuts page in the program itself on a virtual X server: Tools > Options, "Shortcuts", File > Save gets
// Ctrl+Alt+S pressed into "Press Shortcut:", OK; the new key then saves a modified document and Ctrl+S no longer
// does; Help > "View Sh&ortcut List..." opens the list. The Tab and Down presses that lead there come from a dialog
// built in this process over the same configuration.

#include "FormHotkeyList.h"
#include "FormOptions.h"
#include "OptionsProgramUnderX.h"
#include "ProgramTwin.h"
#include "RConfig.h"
#include "RHotkeyLineEdit.h"
#include "ui_FormOptionsKeyboard.h"

#include <QTest>
#include <QTreeWidget>

namespace {

using namespace realwindow;

class ShortcutsXvfb : public OptionsProgramUnderX
{
protected:
    void WriteConfiguration()
    {
        const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
        gConfig->Write();
        const std::unique_ptr<TFormOptions> measured = MeasuringDialog();
        TFormOptions& dialog = *measured;
        fOkPlace = OkPlace(dialog);
        fToGroups = TabsBetween(&dialog, dialog.ButtonOK, dialog.ListGroups);
        dialog.ShowGroup(TFormOptions::kPageKeyboard);
        fToTree = TabsBetween(&dialog, dialog.ListGroups, dialog.fKeyboardPage->TreeHotkeyActions);
        // Down from wherever the focus put the current item, to File > Save.
        for (int n = 0; n < 100 && fDowns < 0; ++n) {
            const QTreeWidgetItem* item = dialog.fKeyboardPage->TreeHotkeyActions->currentItem();
            if (item && item->data(0, Qt::WhatsThisRole).toString() == u"ActionFileSave")
                fDowns = n;
            else
                QTest::keyClick(dialog.fKeyboardPage->TreeHotkeyActions, Qt::Key_Down);
        }
        fToField = TabsBetween(&dialog, dialog.fKeyboardPage->TreeHotkeyActions, dialog.fKeyboardPage->EditShortcut);
        dialog.hide();
        for (int count : {fToGroups, fToTree, fDowns, fToField})
            ASSERT_GE(count, 0);
    }

    QRect fOkPlace; // the OK button in the dialog
    int fToGroups = -1;
    int fToTree = -1;
    int fDowns = -1;
    int fToField = -1;
};

} // namespace

TEST_F(ShortcutsXvfb, NewSaveKeySavesTheOldOneNoLongerAndTheListShowsIt)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration();
    ASSERT_FALSE(HasFatalFailure());

    const QByteArray bytes("abcdefgh\n");
    ProgramTwin twin;
    StartBesideTwin(twin, QStringLiteral("save.txt"), bytes);
    ASSERT_FALSE(HasFatalFailure());

    Focus(fDisplay);
    QString dialog = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+t"), QStringLiteral("o")});
    ASSERT_FALSE(dialog.isEmpty()) << ProgramReport();
    ASSERT_TRUE(WaitForOkFocus(dialog, fOkPlace, QStringLiteral("shortcuts-opened.png")));
    PressTabs(fToGroups);
    Keys(fDisplay, QStringList(TFormOptions::kPageKeyboard, QStringLiteral("Down")));
    PressTabs(fToTree);
    if (fDowns > 0)
        Keys(fDisplay, QStringList(fDowns, QStringLiteral("Down")));
    PressTabs(fToField);
    Keys(fDisplay, {QStringLiteral("ctrl+alt+s")});
    EXPECT_FALSE(Shot(fDisplay, QStringLiteral("shortcuts-page.png")).isNull());
    // Out of the field, which takes every key, then OK by its mnemonic.
    Keys(fDisplay, {QStringLiteral("Tab"), QStringLiteral("alt+o")});
    ASSERT_TRUE(WindowClosed(dialog)) << "OK did not close the dialog";

    // Ctrl+S no longer saves; Ctrl+Alt+S does.
    const QString path = Work(QStringLiteral("save.txt"));
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("ctrl+Home")});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("X")}, fDisplay);
    const QString changed = QStringLiteral("Zyq Editor - ") + path + QLatin1Char('*');
    ASSERT_TRUE(WaitForTitle(fDisplay, changed)) << Title(fDisplay).toStdString();
    Keys(fDisplay, {QStringLiteral("ctrl+s")});
    // Once a menu opened after Ctrl+S shows, the program has handled it.
    const QString menu = OpenMenu(fDisplay, QStringLiteral("alt+f"));
    ASSERT_FALSE(menu.isEmpty());
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(WindowGone(fDisplay, menu));
    EXPECT_EQ(ReadFile(path), bytes) << "Ctrl+S still saved";
    EXPECT_EQ(Title(fDisplay), changed) << "Ctrl+S still saved";
    Keys(fDisplay, {QStringLiteral("ctrl+alt+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(path).contains('X'); }, kStepMs)) << "Ctrl+Alt+S did not save";

    // Help > View Shortcut List.
    Focus(fDisplay);
    const QString list = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+h"), QStringLiteral("o")});
    ASSERT_FALSE(list.isEmpty()) << "Help > View Shortcut List showed no dialog";
    ASSERT_TRUE(WaitForKeyboard(fDisplay, list));
    EXPECT_EQ(WindowName(fDisplay, list).trimmed(), QStringLiteral("Shortcut List"));
    EXPECT_FALSE(Shot(fDisplay, QStringLiteral("shortcuts-list.png")).isNull());
    Keys(fDisplay, {QStringLiteral("Escape")});
    EXPECT_TRUE(WindowClosed(list));

    // Its "&Edit..." closes it and opens the options on the Shortcuts page.
    Focus(fDisplay);
    const QString again = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+h"), QStringLiteral("o")});
    ASSERT_FALSE(again.isEmpty());
    ASSERT_TRUE(WaitForKeyboard(fDisplay, again));
    const QString options = NewWindowAfter(fDisplay, {QStringLiteral("alt+e")});
    ASSERT_FALSE(options.isEmpty()) << "Edit... opened no options dialog";
    EXPECT_TRUE(WindowClosed(again));
    ASSERT_TRUE(WaitForKeyboard(fDisplay, options));
    EXPECT_FALSE(Shot(fDisplay, QStringLiteral("shortcuts-edit.png")).isNull());
    Keys(fDisplay, {QStringLiteral("Escape")});
    EXPECT_TRUE(WindowClosed(options));

    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}
