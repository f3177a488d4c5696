// The Hex Editor page in the program itself on a virtual X server. With a hex document open, Tools > Options,
// "    Hex Editor", "Use Lowercase Hex" ticked by keys and OK: the cell of the byte 0xAB shows what the twin draws
// once it takes lowercase hex too; the dialog opened again (on the page shown last) and the box unticked, the
// cell matches the twin's uppercase again. On the Text Editor page, "Change Whitespace Symbols...", the Tabs
// button and U+2022 typed into the symbol chooser: after Cancel of the symbols dialog the text document showing
// whitespace draws its tab as the twin does with the default arrow; after OK, as the twin does with U+2022. On the
// Fonts page the default hex font set to 14 points in the font dialog: the open hex document's rows take the height
// the twin's take with that font. The Tab presses and the places clicked come from dialogs built in this process
// over the same configuration.

#include "FormInsertSymbol.h"
#include "FormOptions.h"
#include "FormOptionsWhitespace.h"
#include "OptionsProgramUnderX.h"
#include "RCharSetList.h"
#include "REditZyq.h"
#include "RFontDialog.h"
#include "RInterface.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QTest>
#include <climits>

namespace {

using namespace realwindow;

class OptionsPagesXvfb : public OptionsProgramUnderX
{
protected:
    void WriteConfiguration()
    {
        const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
        gConfig->lowercaseHex = 0;
        // Text documents show their whitespace.
        for (int i = 0; i < gConfig->fInterfaces.GetCount(); ++i) {
            auto* profile = static_cast<RInterface*>(gConfig->fInterfaces.Get(i));
            if (!profile->IsHexInterface())
                profile->fShowWhitespace = 1;
        }
        // The probed text file opens as text whatever detection makes of its few bytes.
        RInterface* text = gConfig->FindInterface(QStringLiteral("&Text"));
        ASSERT_NE(text, nullptr);
        text->fFileMask = QStringLiteral("*.txt");
        gConfig->Write();

        const std::unique_ptr<TFormOptions> measured = MeasuringDialog(QSize(), TFormOptions::kPageHexEditor);
        TFormOptions& dialog = *measured;
        fOkPlace = OkPlace(dialog);
        fToGroups = TabsBetween(&dialog, dialog.ButtonOK, dialog.ListGroups);
        fToLowercase = TabsBetween(&dialog, dialog.ListGroups, dialog.CheckLowercaseHexEditor);
        dialog.ShowGroup(TFormOptions::kPageFonts);
        fToHexFont = TabsBetween(&dialog, dialog.ListGroups, dialog.ButtonFontDefaultHex);
        ASSERT_GT(fToHexFont, 0);
        dialog.ShowGroup(TFormOptions::kPageTextEditor);
        fToWhitespace = TabsBetween(&dialog, dialog.ListGroups, dialog.ButtonWhitespaceChange);
        dialog.hide();
        ASSERT_GT(fToGroups, 0);
        ASSERT_GT(fToLowercase, 0);
        ASSERT_GT(fToWhitespace, 0);

        // The symbols dialog, where the Tabs button is clicked.
        fSymbols = std::make_unique<TFormOptionsWhitespace>(nullptr, Qt::Dialog);
        int defaults[10] = {};
        RConfig::GetDefaultWhitespaceCharacters(defaults);
        fSymbols->Setup(defaults, gConfig->fHexFont, nullptr);

        // The chooser, where its code field is clicked.
        fChooser = std::make_unique<TFormInsertSymbol>(nullptr, Qt::Dialog);
    }

    // Tools > Options, and with a page (not -1) the page list walked there; options receives the dialog's window.
    void OpenOptions(int page, QString& options)
    {
        Focus(fDisplay);
        options = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+t"), QStringLiteral("o")});
        ASSERT_FALSE(options.isEmpty()) << "Tools > Options showed no dialog" << ProgramReport();
        ASSERT_TRUE(WaitForOkFocus(options, fOkPlace, QStringLiteral("options-pages-opened.png")));
        Keys(fDisplay, QStringList(fToGroups, QStringLiteral("Tab")));
        if (page >= 0) {
            Keys(fDisplay, {QStringLiteral("Home")});
            Keys(fDisplay, QStringList(page, QStringLiteral("Down")));
        }
    }

    // OK of the options dialog; without a window manager the keyboard is first given back to it.
    void CloseOptions(const QString& options)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), options}, fDisplay);
        ASSERT_TRUE(WaitForKeyboard(fDisplay, options));
        Keys(fDisplay, {QStringLiteral("alt+o")});
        ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(options); }, kStepMs))
            << "OK did not close the options";
    }

    // The program printed no warning and still runs; then it is stopped.
    void ExpectQuietAndStop()
    {
        fOut += fProgram.readAllStandardOutput();
        EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
        EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();
        fProgram.terminate();
        fProgram.waitForFinished(kStepMs);
    }

    // Tools > Options, Text Editor, "Change Whitespace Symbols...", the Tabs symbol typed as U+2022 in the chooser,
    // then the symbols dialog closed with the key given and the options with OK.
    void ChangeTabSymbol(const QString& closeSymbols, const char* grab)
    {
        QString options;
        OpenOptions(TFormOptions::kPageTextEditor, options);
        ASSERT_FALSE(HasFatalFailure());
        Keys(fDisplay, QStringList(fToWhitespace, QStringLiteral("Tab")));
        const QString symbols = NewWindowAfter(fDisplay, {QStringLiteral("space")});
        ASSERT_FALSE(symbols.isEmpty()) << "no whitespace symbols dialog" << ProgramReport();
        ASSERT_TRUE(WaitForKeyboard(fDisplay, symbols));
        const QRect placed = Geometry(fDisplay, symbols);
        const QStringList beforeChooser = VisibleWindows(fDisplay);
        ASSERT_TRUE(ClickAt(fDisplay, placed.topLeft() + TabsButton(placed.size())));
        const QString chooser = NewWindowSince(fDisplay, beforeChooser);
        ASSERT_FALSE(chooser.isEmpty()) << "no symbol chooser" << ProgramReport();
        ASSERT_TRUE(WaitForKeyboard(fDisplay, chooser));
        // The chooser keeps the field that had the focus from one run to the next: the code field is clicked.
        const QRect chooserPlace = Geometry(fDisplay, chooser);
        ASSERT_TRUE(ClickToFocus(chooser, CodeFieldOf(*fChooser, chooserPlace.size()),
                                 QStringLiteral("options-pages-code.png")));
        Keys(fDisplay, {QStringLiteral("ctrl+a")});
        ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                       {QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("2022")}, fDisplay),
                  QString());
        Keys(fDisplay, {QStringLiteral("Return")});
        ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(chooser); }, kStepMs))
            << "Select did not close the chooser";
        EXPECT_FALSE(Grab(QLatin1String(grab)).isNull());
        // Without a window manager the keyboard does not go back to the symbols dialog by itself.
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), symbols}, fDisplay);
        ASSERT_TRUE(WaitForKeyboard(fDisplay, symbols));
        Keys(fDisplay, {closeSymbols});
        ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(symbols); }, kStepMs))
            << "the symbols dialog stayed open";
        CloseOptions(options);
    }

    // Opens Tools > Options, toggles "Use Lowercase Hex" and presses OK; firstTime walks the page list there.
    void ToggleLowercase(bool firstTime, const char* grab)
    {
        QString options;
        OpenOptions(firstTime ? int(TFormOptions::kPageHexEditor) : -1, options);
        ASSERT_FALSE(HasFatalFailure());
        Keys(fDisplay, QStringList(fToLowercase, QStringLiteral("Tab")));
        Keys(fDisplay, {QStringLiteral("space")});
        EXPECT_FALSE(Grab(QLatin1String(grab)).isNull());
        CloseOptions(options);
    }

    // The centre of the Tabs button in a symbols dialog of the size given, in the dialog's coordinates.
    QPoint TabsButton(const QSize& size)
    {
        fSymbols->resize(size);
        fSymbols->show();
        QCoreApplication::sendPostedEvents();
        QWidget* button = fSymbols->GetSymbolButton(1);
        const QPoint point = button->mapTo(fSymbols.get(), button->rect().center());
        fSymbols->hide();
        return point;
    }

    // The point size field of a font dialog of the size given (the rightmost field of its top row), in the
    // dialog's coordinates, empty when there is none; font receives what the dialog makes of the hex font there.
    static QRect FontSizeField(const QSize& size, QFont* font)
    {
        // The program's dialog opens on the family that draws the font (RFontDialog), the one it preselects.
        QFontDialog fonts(RFontDialog::Installed(gConfig->fHexFont));
        fonts.resize(size);
        fonts.show();
        QCoreApplication::sendPostedEvents();
        *font = fonts.currentFont();
        QPoint best(-1, INT_MAX);
        QRect place;
        for (QLineEdit* edit : fonts.findChildren<QLineEdit*>()) {
            const QPoint centre = edit->mapTo(&fonts, edit->rect().center());
            if (centre.y() < best.y() - 4 || (std::abs(centre.y() - best.y()) <= 4 && centre.x() > best.x())) {
                best = centre;
                place = PlaceIn(&fonts, edit);
            }
        }
        fonts.hide();
        return place;
    }

    std::unique_ptr<TFormOptionsWhitespace> fSymbols;
    std::unique_ptr<TFormInsertSymbol> fChooser;
    QRect fOkPlace; // the OK button in the dialog
    int fToGroups = -1;
    int fToLowercase = -1;
    int fToWhitespace = -1;
    int fToHexFont = -1;
};

} // namespace

TEST_F(OptionsPagesXvfb, LowercaseHexReachesTheOpenHexDocument)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration();
    ASSERT_FALSE(HasFatalFailure());

    QByteArray bytes(64, char(0x11));
    // On the second row, away from where the twin's cursor stays.
    constexpr int kAt = 17;
    bytes[kAt] = char(0xAB);
    ProgramTwin twin;
    StartBesideTwin(twin, QStringLiteral("digits.bin"), bytes);
    ASSERT_FALSE(HasFatalFailure());
    // The cursor and its row's tint go to the last row, away from the cell probed.
    Keys(fDisplay, {QStringLiteral("ctrl+End")});

    REditZyq* editor = gEdit->GetMainEditor();
    ASSERT_TRUE(gEdit->GetInterface()->IsHexInterface());
    const double digits = editor->GetCharWidthForArea(0) * editor->GetCharsPerByteLeft();
    const int columns = editor->GetDataWidth();
    ASSERT_GT(columns, kAt % 16);
    const QRect cell(editor->GetAddressWidth() + int(editor->GetXPositions(0)[kAt % columns]),
                     editor->RowToPixel(kAt / columns), int(digits), editor->GetRowHeight());
    const auto shoot = [&] { return Grab(QStringLiteral("options-pages-hex-cell.png")); };
    twin.ExpectDrawnAlike(shoot, editor, cell, "AB before the change");

    ToggleLowercase(true, "options-pages-lowercase-on.png");
    ASSERT_FALSE(HasFatalFailure());
    gConfig->lowercaseHex = 1;
    gEdit->ApplyEditorConfig();
    twin.ExpectDrawnAlike(shoot, editor, cell, "ab after Use Lowercase Hex");

    ToggleLowercase(false, "options-pages-lowercase-off.png");
    ASSERT_FALSE(HasFatalFailure());
    gConfig->lowercaseHex = 0;
    gEdit->ApplyEditorConfig();
    twin.ExpectDrawnAlike(shoot, editor, cell, "AB again after unticking");

    ExpectQuietAndStop();
}

TEST_F(OptionsPagesXvfb, AWhitespaceSymbolChosenIsDrawnAfterOkNotAfterCancel)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration();
    ASSERT_FALSE(HasFatalFailure());

    ProgramTwin twin;
    StartBesideTwin(twin, QStringLiteral("tabs.txt"), QByteArray("first\na\tb\nlast\n"));
    ASSERT_FALSE(HasFatalFailure());
    // The cursor and its row's tint go to the last row, away from the row probed.
    Keys(fDisplay, {QStringLiteral("ctrl+End")});

    REditZyq* editor = gEdit->GetMainEditor();
    ASSERT_FALSE(gEdit->GetInterface()->IsHexInterface());
    ASSERT_EQ(gEdit->GetInterface()->fShowWhitespace, 1);
    // The "a" and the tab's symbol after it, small enough that another symbol shows as a difference.
    const int left = editor->GetAddressWidth();
    const int letter = QFontMetrics(editor->font()).horizontalAdvance(QLatin1Char('a'));
    const QRect row(left, editor->RowToPixel(1), 8 * letter, editor->GetRowHeight());
    const auto shoot = [&] { return Grab(QStringLiteral("options-pages-tab-row.png")); };

    ChangeTabSymbol(QStringLiteral("Escape"), "options-pages-symbols-cancel.png");
    ASSERT_FALSE(HasFatalFailure());
    twin.ExpectDrawnAlike(shoot, editor, row, "the default arrow after Cancel");

    ChangeTabSymbol(QStringLiteral("alt+o"), "options-pages-symbols-ok.png");
    ASSERT_FALSE(HasFatalFailure());
    int symbols[10] = {};
    gConfig->GetShowWhitespaceCharacters(symbols, 1);
    symbols[1] = 0x2022;
    gConfig->SetShowWhitespaceCharacters(symbols);
    gEdit->ApplyInterface(1);
    gEdit->On_InvalidateAll(1);
    twin.ExpectDrawnAlike(shoot, editor, row, "U+2022 for the tab after OK");

    ExpectQuietAndStop();
}

TEST_F(OptionsPagesXvfb, AHexFontOfFourteenPointsChangesTheOpenDocumentsRowHeight)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration();
    ASSERT_FALSE(HasFatalFailure());

    ProgramTwin twin;
    StartBesideTwin(twin, QStringLiteral("rows.bin"), QByteArray(96, char(0x5A)));
    ASSERT_FALSE(HasFatalFailure());
    Keys(fDisplay, {QStringLiteral("ctrl+End")});
    REditZyq* editor = gEdit->GetMainEditor();
    const int rowHeight = editor->GetRowHeight();

    QString options;
    OpenOptions(TFormOptions::kPageFonts, options);
    ASSERT_FALSE(HasFatalFailure());
    Keys(fDisplay, QStringList(fToHexFont, QStringLiteral("Tab")));
    const QString fonts = NewWindowAfter(fDisplay, {QStringLiteral("space")});
    ASSERT_FALSE(fonts.isEmpty()) << "no font dialog" << ProgramReport();
    ASSERT_TRUE(WaitForKeyboard(fDisplay, fonts));
    const QRect placed = Geometry(fDisplay, fonts);
    QFont chosen;
    const QRect sizeField = FontSizeField(placed.size(), &chosen);
    ASSERT_FALSE(sizeField.isEmpty());
    ASSERT_TRUE(ClickToFocus(fonts, sizeField, QStringLiteral("options-pages-font-size.png")));
    Keys(fDisplay, {QStringLiteral("ctrl+a")});
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("14")}, fDisplay),
        QString());
    EXPECT_FALSE(Grab(QStringLiteral("options-pages-font-dialog.png")).isNull());
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(fonts); }, kStepMs))
        << "the font dialog stayed open";
    CloseOptions(options);
    ASSERT_FALSE(HasFatalFailure());

    // The twin takes the same font; the rows below the twin's cursor row then match the program's.
    chosen.setPointSize(14);
    gConfig->fHexFont = chosen;
    twin.Window()->ApplyOptions(0);
    gEdit->ApplyInterface(1);
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return editor->GetRowHeight() > rowHeight; }));
    const int left = editor->GetAddressWidth();
    const QRect rows(left, editor->RowToPixel(1), std::min(400, editor->width() - left),
                     editor->RowToPixel(3) - editor->RowToPixel(1));
    const auto shoot = [&] { return Grab(QStringLiteral("options-pages-font-rows.png")); };
    twin.ExpectDrawnAlike(shoot, editor, rows, "rows 1 and 2 in the 14-point hex font");

    ExpectQuietAndStop();
}
