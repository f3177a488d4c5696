// Small commands in the program itself on a virtual X server, with a configuration this test writes through the
// program's twin: Alt+C turns a selection into a column selection and back (the X clipboard holds the column's
// bytes, then the plain selection's; the toolbar's button and the Select menu's entry show the mode), twenty times
// in a row and without a selection; a right click on an entry of the Templates or Scripts menu offers its edit
// pop-up, which opens the entry's file; the template results header's refresh button runs the template again and
// its offset menu's Clear Offset runs it from the start; a script held at a breakpoint greys the results grid's
// Clear; the Visualize panel's handle follows the editor and its scroll bar scrolls it. Where buttons, entries,
// cells and docks lie comes from the twin (ProgramTwin.h); the pictures stay in the grab folder.

#include "FormEdit.h"
#include "FormOutput.h"
#include "FormVisualize.h"
#include "GrabProbe.h"
#include "ProgramTwin.h"
#include "RDockHeader.h"
#include "REditZyq.h"
#include "RMiniMap.h"
#include "RScript.h"
#include "RScrollBarEdit.h"
#include "RTableView.h"
#include "RTemplate.h"
#include "RTemplateGrid.h"

#include <QDockWidget>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

using namespace realwindow;

// Bytes the X clipboard carries as they are, so that a copy's text shows which bytes were selected.
QByteArray Printable(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('0' + i % 64);
    return bytes;
}

class FrameLeftoversXvfb : public ProgramUnderX
{
protected:
    // Both the program and its twin get k.bin, v.bin, a configured template and script, and open names; the
    // twin writes the configuration the program then reads.
    bool Prepare(bool templateRunsOnOpen = false, const QStringList& names = {QStringLiteral("k.bin")})
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            ADD_FAILURE() << "the twin needs an X server (run through ctest, which starts one)";
            return false;
        }
        fTwinFolder = fSandbox.filePath(QStringLiteral("twin"));
        if (!QDir().mkpath(fTwinFolder))
            return false;
        for (const QString& folder : {Work(QString()), fTwinFolder + QLatin1Char('/')})
            for (const auto& [name, bytes] :
                 {std::pair{"k.bin", Printable(1024)}, std::pair{"v.bin", Printable(8192)},
                  std::pair{"poke.zsc", QByteArray("int poked = 1;\npoked = 2;\npoked = 3;\n")},
                  std::pair{"hdr.bt", QByteArray("Printf(\"ran at %s from %d\\n\", GetCurrentTime(\"hh:mm:ss.zzz\"), "
                                                 "OffsetGetStart());\nuchar first;\n")}}) {
                QFile file(folder + QLatin1String(name));
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                    return false;
            }
        UseSandboxFolders();
        fTwin.Start(fTwinFolder, names);
        if (HasFatalFailure())
            return false;
        auto* record = new RTemplate;
        record->fName = QStringLiteral("Hdr");
        record->fFilename = Work(QStringLiteral("hdr.bt"));
        record->fFileMask = templateRunsOnOpen ? QStringLiteral("*.bin") : QStringLiteral("*.none");
        record->fRunOnLoad = templateRunsOnOpen ? 1 : 0;
        gConfig->fTemplates.Add(record);
        auto* script = new RScript;
        script->name = QStringLiteral("Poke");
        script->fileName = Work(QStringLiteral("poke.zsc"));
        script->runOnLoad = 0;
        script->mask = QStringLiteral("*.none");
        gConfig->fScripts.Add(script);
        gConfig->fCheckOnlyOne = 0;
        gConfig->fFirstRun = 0;
        gConfig->Write();
        fTwin.Window()->UpdateMenuTemplates(1);
        fTwin.Window()->UpdateMenuScripts(1);

        fDisplay = StartServer();
        if (fDisplay.isEmpty()) {
            ADD_FAILURE() << "Xvfb did not report its display";
            return false;
        }
        if (!StartOn(fDisplay, names))
            return false;
        if (!fTwin.Place(fWindowId, fDisplay)) {
            ADD_FAILURE() << "the program's window is not the twin's size";
            return false;
        }
        return true;
    }

    QSet<QRgb> Colours(const QString& shot, const QRect& band)
    {
        const QImage image = Shot(fDisplay, shot).convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> colours;
        const QRect inside = band & image.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                colours.insert(image.pixel(x, y));
        return colours;
    }

    // Opens the menu by its keys, right-clicks the twin's entry of that tool tip in it and chooses the pop-up's
    // one entry.
    void EditFromMenu(const QString& keys, QMenu* twinMenu, const QString& entryName)
    {
        QAction* entry = nullptr;
        for (QAction* action : twinMenu->actions())
            if (action->toolTip() == entryName)
                entry = action;
        ASSERT_TRUE(entry) << "the twin's menu lacks " << entryName.toStdString();
        twinMenu->ensurePolished();
        const QPoint inMenu = twinMenu->actionGeometry(entry).center();

        Focus(fDisplay);
        const QStringList before = VisibleWindows(fDisplay);
        Keys(fDisplay, {keys});
        const QString menu = NewWindowSince(fDisplay, before);
        ASSERT_FALSE(menu.isEmpty()) << "the menu did not open";
        QThread::msleep(300);
        const QPoint at = Geometry(fDisplay, menu).topLeft() + inMenu;
        const QStringList withMenu = VisibleWindows(fDisplay);
        ASSERT_TRUE(ClickAt(fDisplay, at, 3));
        const QString popup = NewWindowSince(fDisplay, withMenu);
        ASSERT_FALSE(popup.isEmpty()) << "no pop-up at the entry";
        QThread::msleep(300);
        const QRect shown = Geometry(fDisplay, popup);
        Shot(fDisplay, QStringLiteral("frame-leftovers-popup.png"));
        EXPECT_LE((shown.topLeft() - at).manhattanLength(), 4) << "the pop-up shows at the pointer";
        ASSERT_TRUE(ClickAt(fDisplay, shown.center(), 1));
        EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(menu); }, kStepMs))
            << "the menu stayed open";
    }

    // The rows of two pictures of one size that differ anywhere.
    static QList<int> RowsThatDiffer(const QImage& a, const QImage& b)
    {
        QList<int> rows;
        if (a.size() != b.size())
            return rows;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    rows << y;
                    break;
                }
        return rows;
    }

    // How strongly the darkest or brightest ink of the rows stands out from their background.
    static int Contrast(const QImage& image, int top, int bottom)
    {
        return GrabProbe::Contrast(image, QRect(0, top, image.width(), bottom - top + 1));
    }

    // Pixels that differ between two pictures inside the rectangle.
    static int Changed(const QImage& before, const QImage& after, const QRect& band)
    {
        int count = 0;
        const QRect inside = band & before.rect() & after.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                count += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
        return count;
    }

    // The keys bring the dock's panel forward in the program where the twin shows it after its own command.
    void ShowsDock(const QStringList& keys, QAction* twinAction, QDockWidget* twinDock, const QString& shot)
    {
        // Hidden, or behind another panel's tab: its contents do not show.
        const auto inFront = [&] {
            QDockWidget* front = nullptr;
            return twinDock->isVisible() &&
                   (fTwin.Window()->MainDocks()->TabifiedDockWidgets(twinDock, &front).isEmpty() || front == twinDock);
        };
        ASSERT_FALSE(inFront()) << twinDock->windowTitle().toStdString() << " shows from the start";
        twinAction->trigger();
        ASSERT_TRUE(ProgramTwin::WaitFor(inFront));
        QTest::qWait(200);
        QWidget* panel = twinDock->widget() ? twinDock->widget() : twinDock;
        const QRect band = fTwin.OnScreen(panel, panel->rect());
        Focus(fDisplay);
        const QImage before = Shot(fDisplay, shot + QStringLiteral("-before.png"));
        Keys(fDisplay, keys);
        EXPECT_TRUE(WaitFor(
            [&] { return Changed(before, Shot(fDisplay, shot + QStringLiteral(".png")), band) > band.width() * 4; },
            kStepMs))
            << twinDock->windowTitle().toStdString() << " did not show";
    }

    // The twin opened k.bin before the record existed: it runs the template by hand to lay out its header.
    void RunTwinTemplate()
    {
        ASSERT_TRUE(gEdit);
        gEdit->SetActiveTemplate(Work(QStringLiteral("hdr.bt")));
        fTwin.Window()->RunTemplate(0, 0);
        ASSERT_TRUE(ProgramTwin::WaitFor([&] {
            return !fTwin.Window()->IsCompileQueued() && !fTwin.Window()->IsCompileRunning() && FormOutput &&
                   FormOutput->GetOutput().contains(QStringLiteral("ran"));
        }));
    }

    // Template runs leave the Output panel where it is: View > Output Windows > Output brings it forward, in the
    // twin and in the program. A point of the program's screen inside the panel's text.
    QPoint ShowOutput()
    {
        fTwin.Window()->MainDocks()->ShowDockWidget(fTwin.Window()->DockOutput);
        QTextEdit* edit = FormOutput->OutputEdit;
        EXPECT_TRUE(ProgramTwin::WaitFor([&] { return edit->isVisible(); })) << "the Output panel is not in front";
        QTest::qWait(200);
        Focus(fDisplay);
        Keys(fDisplay, {QStringLiteral("alt+v"), QStringLiteral("o"), QStringLiteral("o")});
        return fTwin.OnScreen(edit->viewport(), edit->viewport()->rect()).center();
    }

    // Right-clicks the point; the pop-up window that comes, empty when none did.
    QString PopupAt(const QPoint& at)
    {
        const QStringList before = VisibleWindows(fDisplay);
        return ClickAt(fDisplay, at, 3) ? NewWindowSince(fDisplay, before) : QString();
    }

    // What the Output panel shows, as its "Copy A&ll" puts it on the X clipboard; each run clears the panel.
    QString OutputText(const QPoint& output)
    {
        const QString menu = PopupAt(output);
        if (menu.isEmpty())
            return QString();
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), menu}, fDisplay);
        Keys(fDisplay, {QStringLiteral("l"), QStringLiteral("Return")});
        WaitFor([&] { return !VisibleWindows(fDisplay).contains(menu); }, kStepMs);
        return ClipboardText(fDisplay);
    }

    // The time the run printed.
    static QString RanIn(const QString& text)
    {
        const QRegularExpressionMatch line = QRegularExpression(QStringLiteral("ran at ([0-9:.]+)")).match(text);
        return line.hasMatch() ? line.captured(1) : QString();
    }
    QString RanAt(const QPoint& output) { return RanIn(OutputText(output)); }

    // Right-clicks the point and takes the picture of the pop-up menu that comes, then closes it; null when none
    // came.
    QImage MenuAt(const QPoint& at, const QString& shot)
    {
        const QString menu = PopupAt(at);
        if (menu.isEmpty())
            return QImage();
        QThread::msleep(300);
        const QImage image = Shot(fDisplay, shot).convertToFormat(QImage::Format_RGB32).copy(Geometry(fDisplay, menu));
        Keys(fDisplay, {QStringLiteral("Escape")});
        WaitFor([&] { return !VisibleWindows(fDisplay).contains(menu); }, kStepMs);
        return image;
    }

    // The picture of the twin's entry in the menu the keys open, closed again.
    QImage EntryOf(const QStringList& keys, QMenu* twinMenu, QAction* entry, const QString& shot)
    {
        twinMenu->ensurePolished();
        const QRect inMenu = twinMenu->actionGeometry(entry);
        Focus(fDisplay);
        const QString menu = NewWindowAfter(fDisplay, keys);
        if (menu.isEmpty())
            return QImage();
        QThread::msleep(300);
        const QImage image = Shot(fDisplay, shot)
                                 .convertToFormat(QImage::Format_RGB32)
                                 .copy(inMenu.translated(Geometry(fDisplay, menu).topLeft()));
        Keys(fDisplay, {QStringLiteral("Escape")});
        WaitFor([&] { return !VisibleWindows(fDisplay).contains(menu); }, kStepMs);
        return image;
    }

    ProgramTwin fTwin;
    QString fDisplay;
    QString fTwinFolder;
};

TEST_F(FrameLeftoversXvfb, AltCConvertsTheSelectionAndCopiesColumns)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(Prepare());
    QToolBar* bar = fTwin.Window()->ToolBarView;
    QWidget* button = bar->widgetForAction(fTwin.Window()->ActionSelectColumnMode);
    ASSERT_TRUE(button && button->isVisible()) << "the View toolbar shows Column Mode";
    const QRect onScreen = fTwin.OnScreen(button, button->rect().adjusted(2, 2, -2, -2));
    // The first 100 bytes, and as a column the first four bytes of the seven rows the selection touches; a copy
    // holds them as hex text or as they are, by the copy settings.
    const QByteArray bytes = Printable(1024);
    const QByteArray plain = bytes.left(100);
    QByteArray columns;
    for (int row = 0; row < 7; ++row)
        columns += bytes.mid(row * 16, 4);
    QString copied;
    const auto copy = [&] {
        Keys(fDisplay, {QStringLiteral("ctrl+c")});
        copied = ClipboardText(fDisplay);
        const QStringList tokens = copied.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const bool hex = !tokens.isEmpty() && std::all_of(tokens.begin(), tokens.end(),
                                                          [](const QString& token) { return token.size() == 2; });
        return hex ? QByteArray::fromHex(tokens.join(QString()).toLatin1())
                   : copied.toLatin1().replace('\n', QByteArray()).replace('\r', QByteArray());
    };

    // Six rows down and four bytes on; a key lost on the way is sent again.
    Keys(fDisplay, {QStringLiteral("ctrl+Home"), QStringLiteral("shift+Down"), QStringLiteral("shift+Down"),
                    QStringLiteral("shift+Down"), QStringLiteral("shift+Down"), QStringLiteral("shift+Down"),
                    QStringLiteral("shift+Down"), QStringLiteral("shift+Right"), QStringLiteral("shift+Right"),
                    QStringLiteral("shift+Right"), QStringLiteral("shift+Right")});
    ASSERT_TRUE(WaitFor(
        [&] {
            const QByteArray got = copy();
            if (got.size() < plain.size() && plain.startsWith(got))
                Keys(fDisplay, {QStringLiteral("shift+Right")});
            return got == plain;
        },
        kStepMs))
        << copied.toStdString();
    const QSet<QRgb> off = Colours(QStringLiteral("frame-leftovers-off.png"), onScreen);
    // The Select menu's entry, drawn with its check mark or without.
    const auto entry = [&](const QString& shot) {
        return EntryOf({QStringLiteral("alt+s")}, fTwin.Window()->MenuSelect, fTwin.Window()->ActionSelectColumnMode,
                       shot);
    };
    const QImage entryOff = entry(QStringLiteral("frame-leftovers-entry-off.png"));
    ASSERT_FALSE(entryOff.isNull()) << "the Select menu did not open";

    Keys(fDisplay, {QStringLiteral("alt+c")});
    EXPECT_TRUE(WaitFor([&] { return copy() == columns; }, kStepMs)) << copied.toStdString();
    EXPECT_NE(Colours(QStringLiteral("frame-leftovers-on.png"), onScreen), off) << "the button shows no check";
    EXPECT_NE(entry(QStringLiteral("frame-leftovers-entry-on.png")), entryOff) << "the menu entry shows no check";

    Keys(fDisplay, {QStringLiteral("alt+c")});
    EXPECT_TRUE(WaitFor([&] { return copy() == plain; }, kStepMs)) << copied.toStdString();
    EXPECT_EQ(Colours(QStringLiteral("frame-leftovers-off-again.png"), onScreen), off);
    EXPECT_EQ(entry(QStringLiteral("frame-leftovers-entry-off-again.png")), entryOff);

    // Held down: twenty switches end where they began, mode and selection agreeing.
    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty << QStringLiteral("alt+c");
    Keys(fDisplay, twenty);
    EXPECT_TRUE(WaitFor([&] { return copy() == plain; }, kStepMs)) << copied.toStdString();
    EXPECT_EQ(Colours(QStringLiteral("frame-leftovers-twenty.png"), onScreen), off);

    // Without a selection only the mode switches: the clipboard keeps the last copy.
    Keys(fDisplay, {QStringLiteral("ctrl+Home"), QStringLiteral("alt+c")});
    EXPECT_TRUE(
        WaitFor([&] { return Colours(QStringLiteral("frame-leftovers-bare-on.png"), onScreen) != off; }, kStepMs))
        << "the button shows no check";
    EXPECT_EQ(copy(), plain) << copied.toStdString();
    Keys(fDisplay, {QStringLiteral("alt+c")});
    EXPECT_TRUE(
        WaitFor([&] { return Colours(QStringLiteral("frame-leftovers-bare-off.png"), onScreen) == off; }, kStepMs));
}

TEST_F(FrameLeftoversXvfb, MenuEntryPopupsOpenTheEntriesFiles)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(Prepare());
    const QString data = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("k.bin"));
    const QString source = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("hdr.bt"));
    const QString script = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("poke.zsc"));

    EditFromMenu(QStringLiteral("alt+l"), fTwin.Window()->MenuTemplates, QStringLiteral("Hdr"));
    EXPECT_TRUE(WaitForTitle(fDisplay, source)) << Title(fDisplay).toStdString();

    // A second time the open document is only brought forward.
    Keys(fDisplay, {QStringLiteral("ctrl+Tab")});
    ASSERT_TRUE(WaitForTitle(fDisplay, data)) << Title(fDisplay).toStdString();
    EditFromMenu(QStringLiteral("alt+l"), fTwin.Window()->MenuTemplates, QStringLiteral("Hdr"));
    EXPECT_TRUE(WaitForTitle(fDisplay, source)) << Title(fDisplay).toStdString();
    Keys(fDisplay, {QStringLiteral("ctrl+Tab")});
    EXPECT_TRUE(WaitForTitle(fDisplay, data)) << "still two documents: " << Title(fDisplay).toStdString();

    EditFromMenu(QStringLiteral("alt+i"), fTwin.Window()->MenuScripts, QStringLiteral("Poke"));
    EXPECT_TRUE(WaitForTitle(fDisplay, script)) << Title(fDisplay).toStdString();

    // A place on no entry (a separator) offers nothing.
    QMenu* templates = fTwin.Window()->MenuTemplates;
    templates->ensurePolished();
    QAction* separator = nullptr;
    for (QAction* action : templates->actions())
        if (action->isSeparator() && action->isVisible() && !separator)
            separator = action;
    ASSERT_TRUE(separator);
    const QPoint inMenu = templates->actionGeometry(separator).center();
    Focus(fDisplay);
    const QString menu = OpenMenu(fDisplay, QStringLiteral("alt+l"));
    ASSERT_FALSE(menu.isEmpty()) << "the Templates menu did not open";
    QThread::msleep(300);
    const QStringList withMenu = VisibleWindows(fDisplay);
    ASSERT_TRUE(ClickAt(fDisplay, Geometry(fDisplay, menu).topLeft() + inMenu, 3));
    const QString extra = NewWindowSince(fDisplay, withMenu, 1000);
    Shot(fDisplay, QStringLiteral("frame-leftovers-no-entry.png"));
    EXPECT_TRUE(extra.isEmpty()) << "a pop-up on a separator: " << WindowName(fDisplay, extra).toStdString();
    Keys(fDisplay, {QStringLiteral("Escape")});
}

TEST_F(FrameLeftoversXvfb, ViewWatchesAndVisualizeShowTheirDocks)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(Prepare());
    TFormZyqEd* twin = fTwin.Window();
    ShowsDock({QStringLiteral("alt+g"), QStringLiteral("w")}, twin->ActionDebugViewWatches, twin->DockWatches,
              QStringLiteral("frame-leftovers-watches"));
    ShowsDock({QStringLiteral("alt+v"), QStringLiteral("i"), QStringLiteral("s")}, twin->ActionViewVisualize,
              twin->DockVisualize, QStringLiteral("frame-leftovers-visualize"));
}

TEST_F(FrameLeftoversXvfb, ResultsHeaderRefreshRunsTheTemplateAgain)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(Prepare(true));
    ASSERT_NO_FATAL_FAILURE(RunTwinTemplate());
    QToolButton* refresh = gEdit->DockHeader->refreshButton();
    ASSERT_TRUE(refresh && refresh->isVisible()) << "the twin's header has no refresh button";
    QPoint output;
    ASSERT_NO_FATAL_FAILURE(output = ShowOutput());
    // The Output panel takes its room first: the header sits where the panel left it.
    const QPoint button = fTwin.OnScreen(refresh, refresh->rect()).center();

    QString first;
    ASSERT_TRUE(WaitFor([&] { return !(first = RanAt(output)).isEmpty(); }, kStepMs))
        << "the run on opening printed nothing";
    ASSERT_TRUE(ClickAt(fDisplay, button, 1));
    QString second;
    EXPECT_TRUE(WaitFor([&] { return !(second = RanAt(output)).isEmpty() && second != first; }, kStepMs))
        << "ran at " << first.toStdString() << ", then " << second.toStdString() << "; clicked " << button.x() << ","
        << button.y();
}

// The editor menu's Run Template at Offset takes the cursor's 0x100; the header's offset menu's "C&lear Offset" and F5
// then run from 0, where the first result row's Start cell reads as the twin's run from 0 draws it.
TEST_F(FrameLeftoversXvfb, ClearOffsetFromTheHeaderRunsFromTheStart)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(Prepare(true));
    ASSERT_NO_FATAL_FAILURE(RunTwinTemplate());
    TFormEdit* twin = gEdit;
    RTableView* grid = twin->GetGrid()->GetView();
    ASSERT_TRUE(grid->model() && grid->model()->rowCount() >= 1);
    QPoint output;
    ASSERT_NO_FATAL_FAILURE(output = ShowOutput());
    REditZyq* editor = twin->GetMainEditor();
    const QPoint inEditor = fTwin.OnScreen(editor, editor->rect()).center();
    const QRect startCell =
        fTwin.OnScreen(grid->viewport(), grid->visualRect(grid->model()->index(0, 2)).adjusted(2, 2, -2, -2));
    const QImage twinShot = fTwin.Frame()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto readsAsTheTwin = [&](const QString& shot) {
        const QImage image = Shot(fDisplay, shot).convertToFormat(QImage::Format_RGB32);
        int differ = 0;
        for (int y = startCell.top(); y <= startCell.bottom(); ++y)
            for (int x = startCell.left(); x <= startCell.right(); ++x)
                differ += GrabProbe::Differs(image.pixel(x, y), twinShot.pixel(QPoint(x, y) - fTwin.Origin()), 40);
        return differ <= startCell.width() * startCell.height() / 20;
    };
    QString text;
    ASSERT_TRUE(WaitFor([&] { return (text = OutputText(output)).contains(QStringLiteral(" from 0")); }, kStepMs))
        << text.toStdString();
    EXPECT_TRUE(readsAsTheTwin(QStringLiteral("frame-leftovers-offset-open.png"))) << "the twin lays out otherwise";
    // The header shows its offset menu only for a run at an offset: the twin runs there too to lay it out.
    twin->SetTemplateStart(0x100, QStringLiteral("0x100"));
    ASSERT_NO_FATAL_FAILURE(RunTwinTemplate());
    QToolButton* menuButton = twin->DockHeader->menuButton();
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return menuButton->isVisible(); }))
        << "the twin's header has no offset menu";

    // A click gives the editor the keyboard; the cursor then goes to 0x100 (sixteen rows of sixteen bytes), and
    // the editor's menu, opened by the keyboard's menu key, runs the template there.
    ASSERT_TRUE(ClickAt(fDisplay, inEditor, 1));
    QStringList down{QStringLiteral("ctrl+Home")};
    for (int row = 0; row < 16; ++row)
        down << QStringLiteral("Down");
    Keys(fDisplay, down);
    const QString editorMenu = NewWindowAfter(fDisplay, {QStringLiteral("Menu")});
    ASSERT_FALSE(editorMenu.isEmpty()) << "the editor's menu did not open";
    const QString chooser = NewWindowAfter(fDisplay, {QStringLiteral("f")});
    ASSERT_FALSE(chooser.isEmpty()) << "no template chooser";
    ASSERT_TRUE(WaitForKeyboard(fDisplay, chooser));
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(chooser); }, kStepMs));
    EXPECT_TRUE(WaitFor([&] { return (text = OutputText(output)).contains(QStringLiteral(" from 256")); }, kStepMs))
        << text.toStdString();
    EXPECT_FALSE(readsAsTheTwin(QStringLiteral("frame-leftovers-offset-0x100.png"))) << "the row starts at 0";

    const QStringList before = VisibleWindows(fDisplay);
    ASSERT_TRUE(ClickAt(fDisplay, fTwin.OnScreen(menuButton, menuButton->rect()).center(), 1));
    const QString menu = NewWindowSince(fDisplay, before);
    ASSERT_FALSE(menu.isEmpty()) << "the header's menu did not open";
    Shot(fDisplay, QStringLiteral("frame-leftovers-offset-menu.png"));
    Keys(fDisplay, {QStringLiteral("l")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(menu); }, kStepMs));
    EXPECT_TRUE(WaitFor([&] { return (text = OutputText(output)).contains(QStringLiteral(" from 0")); }, kStepMs))
        << text.toStdString();
    const QString cleared = RanAt(output);
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("F5")});
    EXPECT_TRUE(WaitFor(
        [&] {
            text = OutputText(output);
            return text.contains(QStringLiteral(" from 0")) && RanIn(text) != cleared;
        },
        kStepMs))
        << text.toStdString();
    EXPECT_TRUE(WaitFor([&] { return readsAsTheTwin(QStringLiteral("frame-leftovers-offset-cleared.png")); }, kStepMs))
        << "the first row does not start at 0";
}

// Select > Column Mode and View > Mini Map apply to a document: with the last one closed they are drawn greyed.
TEST_F(FrameLeftoversXvfb, DocumentEntriesGreyWithoutADocument)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(Prepare());
    TFormZyqEd* window = fTwin.Window();
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}, fDisplay);
    struct Entry
    {
        const char* name;
        QStringList keys;
        QMenu* menu;
        QAction* action;
    };
    const Entry entries[] = {
        {"column-mode", {QStringLiteral("alt+s")}, window->MenuSelect, window->ActionSelectColumnMode},
        {"mini-map", {QStringLiteral("alt+v")}, window->MenuView, window->MenuMiniMap->menuAction()}};
    QList<QImage> with;
    for (const Entry& entry : entries) {
        with << EntryOf(entry.keys, entry.menu, entry.action,
                        QStringLiteral("frame-leftovers-%1-with.png").arg(QLatin1String(entry.name)));
        ASSERT_FALSE(with.last().isNull()) << entry.name;
    }

    ASSERT_TRUE(gEdit);
    window->MainSaveClose()->CloseFile(static_cast<REditPage*>(gEdit), true, false, false);
    ASSERT_TRUE(ProgramTwin::WaitFor([] { return gEditList.isEmpty(); }));
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("ctrl+w")});
    ASSERT_TRUE(WaitForTitle(fDisplay, QStringLiteral("Zyq Editor"))) << Title(fDisplay).toStdString();
    for (int i = 0; i < 2; ++i) {
        const Entry& entry = entries[i];
        const QImage without = EntryOf(entry.keys, entry.menu, entry.action,
                                       QStringLiteral("frame-leftovers-%1-without.png").arg(QLatin1String(entry.name)));
        ASSERT_EQ(without.size(), with[i].size()) << entry.name;
        EXPECT_LT(Contrast(without, 0, without.height() - 1) + 60, Contrast(with[i], 0, with[i].height() - 1))
            << entry.name << " is not greyed without a document";
    }
}

// A script stopped at a breakpoint: Debug > View Watches shows the Watch dock, and the data document's results
// grid offers "C&lear" greyed in its right-click menu (the menu's last entry, drawn fainter than before the run)
// until Continue ends the run.
TEST_F(FrameLeftoversXvfb, ClearIsGreyedInTheGridMenuWhileTheDebuggerHoldsARun)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(Prepare(true, {QStringLiteral("k.bin"), QStringLiteral("poke.zsc")}));
    TFormZyqEd* window = fTwin.Window();
    TFormEdit* data = nullptr;
    for (TFormEdit* edit : gEditList)
        if (edit->GetFilename().endsWith(QStringLiteral("/k.bin")))
            data = edit;
    ASSERT_TRUE(data);
    window->SelectFile(static_cast<REditPage*>(data), 1);
    ASSERT_NO_FATAL_FAILURE(RunTwinTemplate());
    RTableView* grid = data->GetGrid()->GetView();
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return grid->isVisible() && grid->model()->rowCount() >= 1; }));
    const auto inGrid = [&] {
        return fTwin.OnScreen(grid->viewport(), grid->visualRect(grid->model()->index(0, 0))).center();
    };
    const QString dataTitle = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("k.bin"));
    const QString scriptTitle = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("poke.zsc"));
    const auto toggleDocument = [&](const QString& title) {
        Focus(fDisplay);
        Keys(fDisplay, {QStringLiteral("ctrl+Tab")});
        return WaitForTitle(fDisplay, title);
    };

    ASSERT_TRUE(toggleDocument(dataTitle)) << Title(fDisplay).toStdString();
    const QImage idle = MenuAt(inGrid(), QStringLiteral("frame-leftovers-grid-menu-idle.png"));
    ASSERT_FALSE(idle.isNull()) << "no menu on the grid";

    // A breakpoint on the script's second line, then Debug > Start Debugging.
    ASSERT_TRUE(toggleDocument(scriptTitle)) << Title(fDisplay).toStdString();
    Keys(fDisplay, {QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("F9"), QStringLiteral("alt+g"),
                    QStringLiteral("a")});
    ShowsDock({QStringLiteral("alt+g"), QStringLiteral("w")}, window->ActionDebugViewWatches, window->DockWatches,
              QStringLiteral("frame-leftovers-held-watches"));

    ASSERT_TRUE(toggleDocument(dataTitle)) << Title(fDisplay).toStdString();
    QImage held;
    QList<int> rows;
    EXPECT_TRUE(WaitFor(
        [&] {
            held = MenuAt(inGrid(), QStringLiteral("frame-leftovers-grid-menu-held.png"));
            rows = RowsThatDiffer(idle, held);
            return held.size() == idle.size() && !rows.isEmpty();
        },
        kStepMs))
        << "the grid's menu looks as before the run";
    if (!rows.isEmpty()) {
        EXPECT_GE(rows.first(), idle.height() - 40) << "more than the last entry changed: row " << rows.first();
        EXPECT_LT(Contrast(held, rows.first(), rows.last()) + 60, Contrast(idle, rows.first(), rows.last()))
            << "Clear is not drawn greyed";
    }

    // Debug > Continue from the script ends the run: the menu is as before it.
    ASSERT_TRUE(toggleDocument(scriptTitle)) << Title(fDisplay).toStdString();
    Keys(fDisplay, {QStringLiteral("alt+g"), QStringLiteral("c")});
    ASSERT_TRUE(toggleDocument(dataTitle)) << Title(fDisplay).toStdString();
    QImage ended;
    EXPECT_TRUE(WaitFor(
        [&] {
            ended = MenuAt(inGrid(), QStringLiteral("frame-leftovers-grid-menu-ended.png"));
            return ended.size() == idle.size() && RowsThatDiffer(idle, ended).isEmpty();
        },
        kStepMs))
        << "Clear stays greyed after the run";
}

// View > Visualize: Ctrl+End in the editor moves the panel's handle from the rectangle the twin's mini map gives
// for the first rows to the one it gives for the last, and dragging the panel's scroll bar to the top brings the
// editor back to the first rows.
TEST_F(FrameLeftoversXvfb, VisualizeFollowsTheEditorAndItsScrollBarScrollsIt)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(Prepare(false, {QStringLiteral("v.bin")}));
    TFormZyqEd* window = fTwin.Window();
    ShowsDock({QStringLiteral("alt+v"), QStringLiteral("i"), QStringLiteral("s")}, window->ActionViewVisualize,
              window->DockVisualize, QStringLiteral("frame-leftovers-visualize"));
    ASSERT_TRUE(FormVisualize && gEdit);
    RMiniMap* map = FormVisualize->MiniMap;
    REditZyq* editor = gEdit->GetMainEditor();
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return map->isVisible() && map->GetHandleRect().isValid(); }));
    const QRect first = fTwin.OnScreen(map, map->GetHandleRect());
    // Addresses of rows 2 to 7, which the cursor's row does not mark.
    const QRect addresses =
        fTwin.OnScreen(editor, QRect(0, editor->RowToPixel(2), editor->GetAddressWidth(), 6 * editor->GetRowHeight()));
    // The handle lights up under the pointer: it stays away.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}, fDisplay);
    Focus(fDisplay);
    QThread::msleep(300);
    const QImage atTop = Shot(fDisplay, QStringLiteral("frame-leftovers-visualize-top.png"));

    // The editor scrolls smoothly: the handle's place is read once it rests.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QRect resting;
    ASSERT_TRUE(ProgramTwin::WaitFor([&] {
        const QRect now = map->GetHandleRect();
        const bool rests = now == resting && now.top() > now.height();
        resting = now;
        QTest::qWait(300);
        return rests;
    }));
    const QRect last = fTwin.OnScreen(map, map->GetHandleRect());
    ASSERT_FALSE(last.intersects(first)) << "the file is too short for the handle to move";
    Keys(fDisplay, {QStringLiteral("ctrl+End")});
    QImage atEnd;
    EXPECT_TRUE(WaitFor(
        [&] {
            atEnd = Shot(fDisplay, QStringLiteral("frame-leftovers-visualize-end.png"));
            return Changed(atTop, atEnd, last) > last.width() && Changed(atTop, atEnd, first) > first.width();
        },
        kStepMs))
        << "the handle did not move to " << last.y() << ".." << last.bottom() << " from " << first.y() << ".."
        << first.bottom() << " (map at " << fTwin.OnScreen(map, map->rect()).y() << ")";
    EXPECT_GT(Changed(atTop, atEnd, addresses), 0) << "the editor did not scroll";

    // The slider, at the bottom now, dragged above the bar's top.
    RScrollBarEdit* bar = FormVisualize->ScrollBarRight;
    ASSERT_TRUE(bar->isEnabled() && bar->maximum() > 0);
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const QRect slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    ASSERT_TRUE(slider.isValid());
    const QPoint from = fTwin.OnScreen(bar, slider).center();
    const QPoint to = fTwin.OnScreen(bar, QRect(slider.center().x(), -40, 1, 1)).topLeft();
    const auto move = [&](const QPoint& at) {
        return QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                           QString::number(at.y()),     QStringLiteral("sleep"),  QStringLiteral("0.1")};
    };
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   move(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} + move((from + to) / 2) +
                       move(to) + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")},
                   fDisplay),
              QString());
    EXPECT_TRUE(WaitFor(
        [&] {
            return Changed(atTop, Shot(fDisplay, QStringLiteral("frame-leftovers-visualize-dragged.png")), addresses) ==
                   0;
        },
        kStepMs))
        << "the editor is not back at its first rows after the drag from " << from.x() << "," << from.y();
}

} // namespace
