// The Edit As page in the program itself on a virtual X server. View > Edit As > "&View Edit As List..." opens the
// options dialog on the Edit As page with the open document's profile ("&Hex" for a .bin file) selected; its line
// width set to 8 by keys and OK, the program's hex view shows 8 bytes per row: the second row's cells, found at the
// twin's editor once the twin's profile has the same width, show bytes 8 to 15. On the Character Sets page a click on
// the "A" of "ASCII+ANSI" asks to copy the set, "&Copy" makes "ASCII+ANSICust1" and the chooser, given U+263A,
// remaps the byte; after OK the copy's key switches the document to it and the "A" cell shows the smiley as the
// twin draws it with the same set, also after the copy's ID went from 1000 to 1200. Then Tools > Options, Editor
// page, "Manage New File Types...", New, its Edit As cell set to Hex with a double click and keys, OK and OK: the
// key the configuration gives "New File1" (a File > New entry of that name takes it) makes a document that shows
// the hex view's first row as the twin's does. The Tab presses and the places clicked come from dialogs built in
// this process over the same configuration.

#include "FormInsertSymbol.h"
#include "FormOptions.h"
#include "FormOptionsNewFiles.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "GrabProbe.h"
#include "OptionsProgramUnderX.h"
#include "ProgramTwin.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RCharSetViewer.h"
#include "RCodecs.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "REditZyq.h"
#include "RHotkey.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RNewFileOptions.h"
#include "RTheme.h"

#include <QImage>
#include <QKeySequence>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace realwindow;

// The key of the File > New entry to come; xdotool presses it as ctrl+alt+shift+F9.
const QKeySequence kNewFileKey(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F9);
// And the key of the character set copy to come, ctrl+alt+shift+F10.
const QKeySequence kCopyKey(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F10);
const QString kCopyName = QStringLiteral("ASCII+ANSICust1");

class OptionsEditAsXvfb : public OptionsProgramUnderX
{
protected:
    void WriteConfiguration()
    {
        const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
        for (const auto& [name, kind, key] :
             {std::tuple{QStringLiteral("New File1"), int(TFormOptions::kListNewFileType), kNewFileKey},
              std::tuple{kCopyName, int(TFormOptions::kListCharSet), kCopyKey}}) {
            auto* hotkey = new RHotkey;
            hotkey->name = name;
            hotkey->type = kind;
            hotkey->keys = key.toString(QKeySequence::NativeText);
            gConfig->fHotkeys.Add(hotkey);
        }
        fNewFileCount = gConfig->fNewFileOptions.GetCount();
        gConfig->Write();

        // The dialog as the command leaves it: the Edit As page, the hex profile selected, OK focused.
        TFormOptions dialog(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        dialog.Setup();
        dialog.ShowGroup(TFormOptions::kPageInterfaces);
        dialog.SelectSubgroup(TFormOptions::kPageInterfaces, QStringLiteral("&Hex"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        (void)QTest::qWaitForWindowActive(&dialog);
        Settle(&dialog);
        ASSERT_TRUE(dialog.EditInterfaceLinefeeds->isEnabled());
        fOkPlace = OkPlace(dialog);
        fWidthPlace = PlaceIn(&dialog, dialog.EditInterfaceLinefeeds);
        dialog.ButtonOK->setFocus(Qt::OtherFocusReason);
        for (int n = 1; n < 200 && fToWidth < 0; ++n) {
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            if (dialog.focusWidget() == dialog.EditInterfaceLinefeeds)
                fToWidth = n;
        }
        fToGroups = TabsBetween(&dialog, dialog.ButtonOK, dialog.ListGroups);
        dialog.ShowGroup(TFormOptions::kPageEditor);
        fToManage = TabsBetween(&dialog, dialog.ListGroups, dialog.ButtonManageNewFileTypes);
        dialog.ShowGroup(TFormOptions::kPageCharacterSets);
        fToCharSets = TabsBetween(&dialog, dialog.ListGroups, dialog.ListCharSets);
        // A custom set's ID field takes the focus; the copy to come is one.
        dialog.ButtonCharSetNew->click();
        fToCharSetID = TabsBetween(&dialog, dialog.ListCharSets, dialog.EditCharSetID);
        dialog.hide();
        ASSERT_GT(fToWidth, 0);
        ASSERT_GT(fToGroups, 0);
        ASSERT_GT(fToManage, 0);
        ASSERT_GT(fToCharSets, 0);
        ASSERT_GT(fToCharSetID, 0);

        // The chooser, where its code field is clicked.
        fChooser = std::make_unique<TFormInsertSymbol>(nullptr, Qt::Dialog);

        // The new file types dialog: from the table (which has the focus) to New, and the new row's Edit As cell.
        fNewFiles = std::make_unique<TFormOptionsNewFiles>(nullptr, Qt::Dialog);
        RList syntaxes;
        fNewFiles->Setup(&gConfig->fNewFileOptions, &gConfig->fInterfaces, &gConfig->fTemplates, &syntaxes);
        fNewFiles->show();
        QApplication::setActiveWindow(fNewFiles.get());
        (void)QTest::qWaitForWindowActive(fNewFiles.get());
        fToNew = TabsBetween(fNewFiles.get(), fNewFiles->GetTree(), fNewFiles->findChild<QPushButton*>("ButtonNew"));
        ASSERT_GT(fToNew, 0);
        fNewFiles->on_ButtonNew_clicked();
        fNewFiles->hide();
    }

    // The "A" of the character set page's chart, with the set at row on show, in a dialog of the size given.
    QPoint ChartCell(const QSize& size, int row, int code)
    {
        TFormOptions dialog(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        dialog.Setup();
        dialog.ShowGroup(TFormOptions::kPageCharacterSets);
        dialog.SetSelectedItem(TFormOptions::kListCharSet, row);
        dialog.resize(size);
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
        QCoreApplication::sendPostedEvents();
        RCharSetViewer* viewer = dialog.CharSetViewer->GetViewer();
        QRect cell;
        viewer->GetItemRect(cell, code);
        const QPoint point = viewer->mapTo(&dialog, cell.center());
        dialog.hide();
        return point;
    }

    // Where the new file types dialog of the size given has its OK and New buttons and the new row's Edit As cell.
    struct NewFilesPlaces
    {
        QRect ok;
        QRect add;
        QRect cell;
    };
    NewFilesPlaces NewFilesAt(const QSize& size)
    {
        fNewFiles->resize(size);
        fNewFiles->show();
        QCoreApplication::sendPostedEvents();
        QTreeWidget* tree = fNewFiles->GetTree();
        const QRect cell = tree->visualRect(tree->model()->index(fNewFileCount, 1));
        const NewFilesPlaces places{PlaceIn(fNewFiles.get(), fNewFiles->ButtonOK),
                                    PlaceIn(fNewFiles.get(), fNewFiles->findChild<QPushButton*>("ButtonNew")),
                                    cell.translated(tree->viewport()->mapTo(fNewFiles.get(), QPoint(0, 0)))};
        fNewFiles->hide();
        return places;
    }

    // Whether the cell (on the screen) is filled with the selection's blue across its middle: the row is current and
    // no editor lies over the cell.
    static bool ShowsSelected(const QImage& shot, const QRect& cell)
    {
        const QRect inside = cell & shot.rect();
        int marked = 0;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = shot.pixel(x, inside.center().y());
            marked += qBlue(p) > 120 && qBlue(p) - qRed(p) > 60 ? 1 : 0;
        }
        return !inside.isEmpty() && marked > inside.width() / 2;
    }

    QRect fOkPlace;    // the OK button in the options dialog
    QRect fWidthPlace; // the line width field on the Edit As page
    int fToWidth = -1;
    int fToGroups = -1;
    int fToManage = -1;
    int fToNew = -1;
    int fToCharSets = -1;
    int fToCharSetID = -1;
    int fNewFileCount = 0;
    std::unique_ptr<TFormInsertSymbol> fChooser;
    std::unique_ptr<TFormOptionsNewFiles> fNewFiles;
};

} // namespace

TEST_F(OptionsEditAsXvfb, LineWidthFromTheViewMenuReachesTheOpenDocument)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration();
    ASSERT_FALSE(HasFatalFailure());

    QByteArray bytes;
    for (int i = 0; i < 64; ++i)
        bytes.append(char(0x30 + i));
    ProgramTwin twin;
    StartBesideTwin(twin, QStringLiteral("rows.bin"), bytes);
    ASSERT_FALSE(HasFatalFailure());
    // The cursor and its row's tint go to the last row, away from the rows probed.
    Keys(fDisplay, {QStringLiteral("ctrl+End")});

    REditZyq* editor = gEdit->GetMainEditor();
    ASSERT_EQ(editor->GetDataWidth(), 16);
    ASSERT_TRUE(gEdit->GetInterface()->IsHexInterface());

    // View > Edit As > View Edit As List...: the Edit As page on the document's profile; the width field by Tab.
    Focus(fDisplay);
    const QString dialog =
        NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+v"), QStringLiteral("d"), QStringLiteral("v")});
    ASSERT_FALSE(dialog.isEmpty()) << "View > Edit As showed no dialog" << ProgramReport();
    ASSERT_TRUE(WaitForOkFocus(dialog, fOkPlace, QStringLiteral("options-editas-opened.png")));
    Keys(fDisplay, QStringList(fToWidth, QStringLiteral("Tab")));
    // A Tab the program lost would put the width into another field, and the document would keep its 16 bytes.
    ASSERT_TRUE(ShowsFocusFrame(dialog, fWidthPlace, QStringLiteral("options-editas-width-focus.png")))
        << "the Tab presses did not reach the line width field";
    Keys(fDisplay, {QStringLiteral("ctrl+a")});
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("8")}, fDisplay),
        QString());
    EXPECT_FALSE(Grab(QStringLiteral("options-editas-width.png")).isNull());
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(dialog); }, kStepMs))
        << "OK did not close the dialog";

    // The twin takes the same width; the program's second row then shows what the twin's does.
    RInterface* profile = gEdit->GetInterface();
    profile->fBytesPerLine = 8;
    gEdit->ApplyInterface(1);
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return editor->GetDataWidth() == 8; }));
    const double digits = editor->GetCharWidthForArea(0) * editor->GetCharsPerByteLeft();
    const int left = editor->GetAddressWidth() + int(editor->GetXPositions(0)[0]);
    const int right = editor->GetAddressWidth() + int(editor->GetXPositions(0)[7] + digits);
    const QRect secondRow(left, editor->RowToPixel(1), right - left, editor->GetRowHeight());
    const auto shoot = [&] { return Grab(QStringLiteral("options-editas-rows.png")); };
    twin.ExpectDrawnAlike(shoot, editor, secondRow, "bytes 8 to 15 on the second row");

    // Character Sets: the second set of the list, ASCII+ANSI, and a click on its "A".
    Focus(fDisplay);
    const QString sets = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+t"), QStringLiteral("o")});
    ASSERT_FALSE(sets.isEmpty()) << "Tools > Options showed no dialog" << ProgramReport();
    ASSERT_TRUE(WaitForOkFocus(sets, fOkPlace, QStringLiteral("options-editas-sets-opened.png")));
    Keys(fDisplay, QStringList(fToGroups, QStringLiteral("Tab")));
    Keys(fDisplay, {QStringLiteral("Home")});
    Keys(fDisplay, QStringList(TFormOptions::kPageCharacterSets, QStringLiteral("Down")));
    Keys(fDisplay, QStringList(fToCharSets, QStringLiteral("Tab")));
    Keys(fDisplay, {QStringLiteral("Home"), QStringLiteral("Down")});
    const QRect setsPlace = Geometry(fDisplay, sets);
    const QPoint letter = setsPlace.topLeft() + ChartCell(setsPlace.size(), 1, 0x41);
    const QStringList beforeCopy = VisibleWindows(fDisplay);
    ASSERT_TRUE(ClickAt(fDisplay, letter));
    // The pointer over the chart shows the cell's tool tip, a window of its own that may come before the question:
    // the question is the new window that takes the keyboard.
    const QString question = NewWindowWithKeyboard(fDisplay, beforeCopy);
    ASSERT_FALSE(question.isEmpty()) << "the click asked nothing\n"
                                     << ScreenReport(fDisplay, QStringLiteral("options-editas-copy-question.png"));
    EXPECT_FALSE(Grab(QStringLiteral("options-editas-copy-question.png")).isNull());
    const QStringList beforeChooser = VisibleWindows(fDisplay);
    Keys(fDisplay, {QStringLiteral("Return")});
    const QString chooser = NewWindowWithKeyboard(fDisplay, beforeChooser);
    ASSERT_FALSE(chooser.isEmpty()) << "no symbol chooser after Copy" << ProgramReport();
    ASSERT_TRUE(WaitForKeyboard(fDisplay, chooser));
    // The code field by a click, once the program shows it with the focus: the keys after it go there.
    ASSERT_TRUE(ClickToFocus(chooser, CodeFieldOf(*fChooser, Geometry(fDisplay, chooser).size()),
                             QStringLiteral("options-editas-code.png")));
    Keys(fDisplay, {QStringLiteral("ctrl+a")});
    ASSERT_EQ(Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("263A")},
                   fDisplay),
              QString());
    EXPECT_FALSE(Grab(QStringLiteral("options-editas-chooser.png")).isNull());
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(chooser); }, kStepMs))
        << "Select did not close the chooser";
    EXPECT_FALSE(Grab(QStringLiteral("options-editas-copy.png")).isNull());
    Keys(fDisplay, {QStringLiteral("alt+o")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(sets); }, kStepMs))
        << "OK did not close the options";

    // The copy's key shows the document in it; the twin takes a copy of its own with the same byte.
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("ctrl+alt+shift+F10")});
    RCharSet* ansi = gCharSetList->FindCharSetByID(1);
    ASSERT_NE(ansi, nullptr);
    RCharSet* copy = ansi->Copy();
    copy->CreateCustom(ansi, 1000);
    copy->fName = kCopyName;
    copy->SetTableItem(0x41, 0x263A);
    gCharSetList->GetList().Add(copy);
    RCharSet::RefreshList();
    gEdit->SetCharSetID(1000);
    gEdit->ApplyInterface(1);
    const int aByte = 0x41 - 0x30;
    const double charWidth = editor->GetCharWidthForArea(1) * editor->GetCharsPerByteRight();
    const QRect aCell(editor->GetAddressWidth() + int(editor->GetXPositions(1)[aByte % 8]),
                      editor->RowToPixel(aByte / 8), int(charWidth), editor->GetRowHeight());
    const auto shootChar = [&] { return Grab(QStringLiteral("options-editas-smiley.png")); };
    twin.ExpectDrawnAlike(shootChar, editor, aCell, "U+263A in place of the A");

    // The copy, the last set of the list, renumbered from 1000 to 1200: the Edit As the document shows it through
    // follows, and so does the document.
    Focus(fDisplay);
    const QString renumber = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+t"), QStringLiteral("o")});
    ASSERT_FALSE(renumber.isEmpty()) << "Tools > Options showed no dialog" << ProgramReport();
    ASSERT_TRUE(WaitForOkFocus(renumber, fOkPlace, QStringLiteral("options-editas-renumber-opened.png")));
    Keys(fDisplay, QStringList(fToGroups, QStringLiteral("Tab")));
    Keys(fDisplay, QStringList(fToCharSets, QStringLiteral("Tab")));
    Keys(fDisplay, {QStringLiteral("End")});
    Keys(fDisplay, QStringList(fToCharSetID, QStringLiteral("Tab")));
    Keys(fDisplay, {QStringLiteral("ctrl+a")});
    ASSERT_EQ(Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("1200")},
                   fDisplay),
              QString());
    EXPECT_FALSE(Grab(QStringLiteral("options-editas-renumber.png")).isNull());
    Keys(fDisplay, {QStringLiteral("alt+o")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(renumber); }, kStepMs))
        << "OK did not close the options";
    copy->fID = 1200;
    RCharSet::RefreshList();
    gEdit->SetCharSetID(1200);
    gEdit->ApplyInterface(1);
    twin.ExpectDrawnAlike(shootChar, editor, aCell, "U+263A in place of the A after the new ID");

    // Tools > Options opens on the page shown last; the page list leads to the Editor page and its button.
    Focus(fDisplay);
    const QString options = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+t"), QStringLiteral("o")});
    ASSERT_FALSE(options.isEmpty()) << "Tools > Options showed no dialog" << ProgramReport();
    ASSERT_TRUE(WaitForOkFocus(options, fOkPlace, QStringLiteral("options-editas-options-opened.png")));
    Keys(fDisplay, QStringList(fToGroups, QStringLiteral("Tab")));
    Keys(fDisplay, {QStringLiteral("Home"), QStringLiteral("Down")});
    Keys(fDisplay, QStringList(fToManage, QStringLiteral("Tab")));

    const QString newFiles = NewWindowAfter(fDisplay, {QStringLiteral("space")});
    ASSERT_FALSE(newFiles.isEmpty()) << "Manage New File Types showed no dialog" << ProgramReport();
    const QRect placed = Geometry(fDisplay, newFiles);
    const NewFilesPlaces places = NewFilesAt(placed.size());
    ASSERT_TRUE(TakesKeyboard(fDisplay, newFiles, places.ok, QStringLiteral("options-editas-newfiles-opened.png")));
    Keys(fDisplay, QStringList(fToNew, QStringLiteral("Tab")));
    ASSERT_TRUE(ShowsFocusFrame(newFiles, places.add, QStringLiteral("options-editas-newfiles-new.png")))
        << "the Tab presses did not reach New";
    Keys(fDisplay, {QStringLiteral("space")});
    // New makes its row current; a double click on the row's Edit As cell opens the cell's list over it, "h" picks
    // Hex there and Return puts it into the cell, the list closing. Each key goes once the screen shows the step
    // before it done.
    const QRect cell = places.cell.translated(placed.topLeft());
    const auto cellShows = [&](bool selected, const char* what) {
        const QImage shot = ShotUntil([&] { return Grab(QStringLiteral("options-editas-newfiles-cell.png")); },
                                      [&](const QImage& image) { return ShowsSelected(image, cell) == selected; });
        EXPECT_TRUE(!shot.isNull() && ShowsSelected(shot, cell) == selected) << what;
        return !shot.isNull() && ShowsSelected(shot, cell) == selected;
    };
    ASSERT_TRUE(cellShows(true, "New made no current row"));
    ASSERT_TRUE(ClickAt(fDisplay, cell.center(), 1, 2));
    ASSERT_TRUE(cellShows(false, "the double click opened no list in the Edit As cell"));
    Keys(fDisplay, {QStringLiteral("h"), QStringLiteral("Return")});
    ASSERT_TRUE(cellShows(true, "Return did not close the Edit As cell's list"));
    EXPECT_FALSE(Grab(QStringLiteral("options-editas-newfiles.png")).isNull());
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(newFiles); }, kStepMs))
        << "OK did not close the new file types";
    Keys(fDisplay, {QStringLiteral("alt+o")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(options); }, kStepMs))
        << "OK did not close the options";

    // The entry's key makes the document; the twin makes its own from the same entry.
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("ctrl+alt+shift+F9")});
    TFormEdit* before = gEdit;
    const RInterface* hex = gConfig->FindInterface(QStringLiteral("&Hex"));
    ASSERT_NE(hex, nullptr);
    gConfig->fNewFileOptions.Add(new RNewFileOptions(QStringLiteral("New File1"), hex->fID, 0));
    twin.Window()->MainDocumentNew()->ActivateNewFile(QStringLiteral("New File1"));
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return gEdit && gEdit != before; }));
    ASSERT_TRUE(gEdit->GetInterface() && gEdit->GetInterface()->IsHexInterface());
    REditZyq* created = gEdit->GetMainEditor();
    const QRect firstRow(0, created->RowToPixel(0), created->GetAddressWidth(), created->GetRowHeight());
    const auto shootNew = [&] { return Grab(QStringLiteral("options-editas-newfile.png")); };
    twin.ExpectDrawnAlike(shootNew, created, firstRow, "the new hex document's first address");

    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}
