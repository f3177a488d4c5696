// The Hex Editor page in the program itself on a virtual X server. With a hex document open, Tools > Options,
// "    Hex Editor", "Use Lowercase Hex" ticked by keys and OK: the cell of the byte 0xAB shows what the twin draws
// once it takes lowercase hex too; the dialog opened again (on the page shown last) and the box unticked, the
// cell matches the twin's uppercase again. The Tab presses come from a dialog built in this process over the same
// configuration.

#include "FormOptions.h"
#include "OptionsProgramUnderX.h"
#include "REditZyq.h"
#include "RInterface.h"

#include <QTest>

namespace {

using namespace realwindow;

class OptionsPagesXvfb : public OptionsProgramUnderX
{
protected:
    void WriteConfiguration()
    {
        const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
        gConfig->lowercaseHex = 0;
        gConfig->Write();

        TFormOptions dialog(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        dialog.Setup();
        dialog.ShowGroup(TFormOptions::kPageHexEditor);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        (void)QTest::qWaitForWindowActive(&dialog);
        fToGroups = TabsBetween(&dialog, dialog.ButtonOK, dialog.ListGroups);
        fToLowercase = TabsBetween(&dialog, dialog.ListGroups, dialog.CheckLowercaseHexEditor);
        dialog.hide();
        ASSERT_GT(fToGroups, 0);
        ASSERT_GT(fToLowercase, 0);
    }

    // Opens Tools > Options, toggles "Use Lowercase Hex" and presses OK; firstTime walks the page list there.
    void ToggleLowercase(bool firstTime, const char* grab)
    {
        Focus(fDisplay);
        const QString options = NewWindowAfter(fDisplay, {QStringLiteral("alt+t"), QStringLiteral("o")});
        ASSERT_FALSE(options.isEmpty()) << "Tools > Options showed no dialog" << ProgramReport();
        ASSERT_TRUE(WaitForKeyboard(fDisplay, options));
        Keys(fDisplay, QStringList(fToGroups, QStringLiteral("Tab")));
        if (firstTime) {
            Keys(fDisplay, {QStringLiteral("Home")});
            Keys(fDisplay, QStringList(TFormOptions::kPageHexEditor, QStringLiteral("Down")));
        }
        Keys(fDisplay, QStringList(fToLowercase, QStringLiteral("Tab")));
        Keys(fDisplay, {QStringLiteral("space")});
        EXPECT_FALSE(Grab(QLatin1String(grab)).isNull());
        Keys(fDisplay, {QStringLiteral("alt+o")});
        ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(options); }, kStepMs))
            << "OK did not close the options";
    }

    int fToGroups = -1;
    int fToLowercase = -1;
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

    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}
