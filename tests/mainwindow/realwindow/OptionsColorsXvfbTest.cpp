// The Theme/Colors page in the program itself on a virtual X server: View > Theme > "&Customize..." opens the
// options dialog on that page; the "Editor" row's background picker, its popup's "More Colors..." and the colour
// dialog's HTML field given #102030 repaint the open document's empty area (probed at the twin's editor) in that
// colour at once, Escape puts the old colour back, the same change and OK keep it, "Export..." writes a theme file
// that this process reads back with the new colour, and the next start of the program shows it. The places clicked
// come from the same dialog, popup and colour dialog built in this process over the same configuration.

#include "FormColorPicker.h"
#include "FormOptions.h"
#include "GrabProbe.h"
#include "OptionsProgramUnderX.h"
#include "RColorPicker.h"
#include "REditZyq.h"
#include "ROptionsColorsPage.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"

#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using namespace realwindow;

const QRgb kChosen = qRgb(0x10, 0x20, 0x30);

// The colour behind the rectangle, without alpha.
QRgb EmptyAreaColour(const QImage& shot, const QRect& area)
{
    return GrabProbe::Background(shot, area) | 0xFF000000u;
}

// Where the clicks go, each relative to the window it lies in.
struct Places
{
    QPoint firstRow;  // in the options dialog
    QPoint picker;    // in the options dialog, once "Editor" was typed into the tree
    QPoint more;      // in the popup
    QRect html;       // the HTML field in the colour dialog
    QPoint ok;        // in the options dialog
    QPoint exportAt;  // "Export..." in the options dialog
    QSize dialogSize; // of the options dialog
    QRect editorRow;  // the "Editor" row's name once typed, in the options dialog
    QRect pageRow;    // the current page's row in the page list, in the options dialog
};

class OptionsColorsXvfb : public OptionsProgramUnderX
{
protected:
    static Places Measure()
    {
        Places places;
        const std::unique_ptr<TFormOptions> measured = MeasuringDialog(QSize(), TFormOptions::kPageColors);
        TFormOptions& dialog = *measured;
        places.dialogSize = dialog.size();
        QTreeWidget* tree = dialog.TreeColors;
        QTreeWidgetItem* first = tree->topLevelItem(0);
        // On the row's text: its other columns hold pickers, which open at a click.
        places.firstRow = tree->viewport()->mapTo(
            &dialog, QPoint(tree->columnViewportPosition(0) + 40, tree->visualItemRect(first).center().y()));
        tree->setFocus(Qt::MouseFocusReason);
        tree->setCurrentItem(first);
        QTest::keyClicks(tree, QStringLiteral("Editor"));
        Settle(&dialog);
        RColorPicker* picker = dialog.ColorsPage().ColorPickerAt(tree->currentItem(), 2);
        if (!picker || tree->currentItem()->text(0) != QLatin1String("Editor"))
            return places;
        places.picker = picker->mapTo(&dialog, picker->rect().center());
        const QRect row = tree->visualItemRect(tree->currentItem());
        places.editorRow = QRect(tree->viewport()->mapTo(&dialog, QPoint(tree->columnViewportPosition(0), row.top())),
                                 QSize(tree->columnWidth(0), row.height()));
        QListWidget* pages = dialog.ListGroups;
        places.pageRow = QRect(pages->viewport()->mapTo(&dialog, pages->visualItemRect(pages->currentItem()).topLeft()),
                               pages->visualItemRect(pages->currentItem()).size());
        places.ok = dialog.ButtonOK->mapTo(&dialog, dialog.ButtonOK->rect().center());
        places.exportAt = dialog.ButtonExport->mapTo(&dialog, dialog.ButtonExport->rect().center());

        TFormColorPicker popup(nullptr, Qt::Popup);
        popup.Setup(QPoint(0, 0), picker->allowNone, picker);
        popup.show();
        QRect more;
        popup.GetItemRect(TFormColorPicker::kItemMore, &more);
        places.more = popup.PaintBox->mapTo(&popup, more.center());
        popup.hide();

        std::unique_ptr<QColorDialog> colours(TFormColorPicker::CreateColorDialog(QColor(Qt::white), nullptr, false));
        colours->show();
        (void)QTest::qWaitForWindowExposed(colours.get());
        for (QLineEdit* edit : colours->findChildren<QLineEdit*>()) {
            if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                places.html = PlaceIn(colours.get(), edit);
        }
        return places;
    }

    // Pixels of the chosen colour in the main window outside the options dialog.
    int ChosenPixels(const QString& name, const QRect& dialog) { return ChosenPixels(Grab(name), dialog); }
    int ChosenPixels(const QImage& shot, const QRect& dialog)
    {
        int count = 0;
        const QRect window = fWindowRect.intersected(shot.rect());
        for (int y = window.top(); y <= window.bottom(); y += 2) {
            for (int x = window.left(); x <= window.right(); x += 2) {
                if (!dialog.contains(x, y) && shot.pixel(x, y) == kChosen)
                    ++count;
            }
        }
        return count;
    }

    // The main window on the screen's top left at a size that leaves room around the dialog, activated by a click
    // (without a window manager it takes shortcuts only then).
    void PlaceWindow()
    {
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("windowmove"), QStringLiteral("--sync"), fWindowId, QStringLiteral("0"),
              QStringLiteral("0")},
             fDisplay);
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("windowsize"), QStringLiteral("--sync"), fWindowId, QStringLiteral("1200"),
              QStringLiteral("900")},
             fDisplay);
        WaitFor([&] { return Geometry(fDisplay) == QRect(0, 0, 1200, 900); }, kStepMs);
        fWindowRect = Geometry(fDisplay);
        ClickAt(fDisplay, fWindowRect.topLeft() + QPoint(400, 300));
        Focus(fDisplay);
    }

    // Opens the page by its menu entry; the dialog's window, or empty.
    QString OpenColours()
    {
        Focus(fDisplay);
        const QStringList before = VisibleWindows(fDisplay);
        Keys(fDisplay, {QStringLiteral("alt+v"), QStringLiteral("m"), QStringLiteral("c")});
        if (!WaitFor([&] { return !FindNamed(fDisplay, QStringLiteral("Options")).isEmpty(); }, kStepMs))
            return QString();
        const QString id = FindNamed(fDisplay, QStringLiteral("Options"));
        WaitForKeyboard(fDisplay, id);
        fOptionsId = id;
        return id;
    }

    // The picker, "More Colors..." and #102030 in the colour dialog's HTML field.
    void ChooseColour(const Places& places, const QRect& dialog)
    {
        ASSERT_TRUE(ClickAt(fDisplay, dialog.topLeft() + places.firstRow));
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fOptionsId},
             fDisplay);
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("Editor")},
             fDisplay);
        // A busy program moves to the typed row late; a click before it lands on another row's picker. The row is
        // there once it wears the selection's colour, as the current page's row of the page list does.
        const QRect row = places.editorRow.translated(dialog.topLeft());
        const QRect page = places.pageRow.translated(dialog.topLeft());
        const QImage shot =
            ShotUntil([&] { return Grab(QStringLiteral("options-colors-editor-row.png")); },
                      [&](const QImage& s) { return GrabProbe::Background(s, row) == GrabProbe::Background(s, page); });
        ASSERT_EQ(GrabProbe::Background(shot, row), GrabProbe::Background(shot, page))
            << "the tree did not go to the Editor row";
        // The popup is a window of its own; a click before it shows lands on the dialog under it.
        const QStringList beforePopup = VisibleWindows(fDisplay);
        ASSERT_TRUE(ClickAt(fDisplay, dialog.topLeft() + places.picker));
        const QString popup = NewWindowSince(fDisplay, beforePopup);
        ASSERT_FALSE(popup.isEmpty()) << "no colour popup from the picker";
        Grab(QStringLiteral("options-colors-popup.png"));
        ASSERT_TRUE(ClickAt(fDisplay, Geometry(fDisplay, popup).topLeft() + places.more));
        ASSERT_TRUE(WaitFor([&] { return !FindNamed(fDisplay, QStringLiteral("Select Color")).isEmpty(); }, kStepMs))
            << ProgramReport();
        const QString colours = FindNamed(fDisplay, QStringLiteral("Select Color"));
        ASSERT_TRUE(ClickToFocus(colours, places.html, QStringLiteral("options-colors-html.png")));
        Keys(fDisplay, {QStringLiteral("ctrl+a")});
        Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("#102030")}, fDisplay);
        Keys(fDisplay, {QStringLiteral("Return")});
        ASSERT_TRUE(WaitFor([&] { return FindNamed(fDisplay, QStringLiteral("Select Color")).isEmpty(); }, kStepMs));
    }

    QString fOptionsId;
};

} // namespace

TEST_F(OptionsColorsXvfb, CustomizeEditsTheEditorColourLiveCancelPutsItBackAndOkKeepsIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    Places places;
    {
        const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
        gConfig->Write();
        TFormColorPicker::InstallFactory();
    }
    ProgramTwin twin;
    StartBesideTwin(twin, QStringLiteral("c.txt"), "colours\n");
    ASSERT_FALSE(HasFatalFailure());
    // Measured once the twin gave this process the program's fonts and style, so that its rows lie as the program's.
    places = Measure();
    ASSERT_FALSE(places.picker.isNull()) << "the tree did not go to the Editor row";
    ASSERT_FALSE(places.html.isEmpty());
    fWindowRect = Geometry(fDisplay);
    const REditZyq* editor = gEdit->GetMainEditor();
    ASSERT_NE(editor, nullptr);
    // The empty area under the one line of text, left of the mini map, as the twin's editor lays it out.
    const int textBottom = 3 * editor->fontMetrics().height();
    const QRect area = twin.OnScreen(
        editor, QRect(editor->GetAddressWidth() + 20, textBottom, editor->width() / 3, editor->height() - textBottom));

    // The change shows at once; Escape puts the theme back.
    QString options = OpenColours();
    ASSERT_FALSE(options.isEmpty()) << ProgramReport();
    QRect dialog = Geometry(fDisplay, options);
    EXPECT_EQ(dialog.size(), places.dialogSize);
    // Its part above the dialog.
    QRect empty = area;
    empty.setBottom(qMin(area.bottom(), dialog.top() - 4));
    ASSERT_GE(empty.height(), 8) << "the dialog covers the empty area";
    const QImage before = Grab(QStringLiteral("options-colors-before.png"));
    EXPECT_NE(EmptyAreaColour(before, empty), kChosen);
    EXPECT_LT(ChosenPixels(before, dialog), 50);
    ChooseColour(places, dialog);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WaitFor(
        [&] { return EmptyAreaColour(Grab(QStringLiteral("options-colors-live.png")), empty) == kChosen; }, kStepMs));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), options}, fDisplay);
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(WaitFor([&] { return FindNamed(fDisplay, QStringLiteral("Options")).isEmpty(); }, kStepMs));
    EXPECT_TRUE(
        WaitFor([&] { return EmptyAreaColour(Grab(QStringLiteral("options-colors-cancelled.png")), empty) != kChosen; },
                kStepMs));
    EXPECT_LT(ChosenPixels(QStringLiteral("options-colors-cancelled.png"), QRect()), 50);

    // The same change and OK keep it, also in the next run.
    options = OpenColours();
    ASSERT_FALSE(options.isEmpty()) << ProgramReport();
    dialog = Geometry(fDisplay, options);
    ChooseColour(places, dialog);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ClickAt(fDisplay, dialog.topLeft() + places.ok));
    ASSERT_TRUE(WaitFor([&] { return FindNamed(fDisplay, QStringLiteral("Options")).isEmpty(); }, kStepMs));
    EXPECT_TRUE(WaitFor(
        [&] { return EmptyAreaColour(Grab(QStringLiteral("options-colors-ok.png")), empty) == kChosen; }, kStepMs));

    // "Export..." writes the theme, which a process of its own reads back: this one.
    options = OpenColours();
    ASSERT_FALSE(options.isEmpty()) << ProgramReport();
    dialog = Geometry(fDisplay, options);
    const QString themeFile = Work(QStringLiteral("exported.ztm"));
    ASSERT_TRUE(ClickAt(fDisplay, dialog.topLeft() + places.exportAt));
    ASSERT_TRUE(WaitFor([&] { return !FindNamed(fDisplay, QStringLiteral("Export Theme")).isEmpty(); }, kStepMs))
        << ProgramReport();
    const QString save = FindNamed(fDisplay, QStringLiteral("Export Theme"));
    WaitForKeyboard(fDisplay, save);
    EnterPath(fDisplay, save, themeFile);
    // Read once the program has written it whole, up to its end tag and that tag's number (a cut file would be
    // refused with a box).
    const auto whole = [&] {
        const QByteArray bytes = ReadFile(themeFile);
        return bytes.size() >= 8 && bytes.mid(bytes.size() - 8, 4) == "%EOF";
    };
    ASSERT_TRUE(WaitFor(whole, kStepMs)) << ReadFile(themeFile).size() << " bytes without the end tag";
    {
        RTheme read;
        ASSERT_EQ(read.Import(themeFile), 0);
        read.ChangeTheme(QStringLiteral("Custom"), 1, 0);
        EXPECT_EQ(read.GetColor(RSlot::EditorBack), 0x302010);
    }
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), options}, fDisplay);
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(WaitFor([&] { return FindNamed(fDisplay, QStringLiteral("Options")).isEmpty(); }, kStepMs));

    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+f"), QStringLiteral("x")});
    ASSERT_TRUE(fProgram.waitForFinished(kStepMs)) << ProgramReport();
    fOut += fProgram.readAllStandardOutput();
    const QByteArray errors = fProgram.readAllStandardError();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    EXPECT_FALSE(errors.contains("QObject::") || errors.contains("QLayout") || errors.contains("QWidget::"))
        << errors.toStdString();
    ASSERT_TRUE(StartAgain(fDisplay, QStringLiteral("c.txt"))) << ProgramReport();
    PlaceWindow();
    EXPECT_TRUE(WaitFor([&] { return ChosenPixels(QStringLiteral("options-colors-next-start.png"), QRect()) > 5000; },
                        kStepMs));
}
