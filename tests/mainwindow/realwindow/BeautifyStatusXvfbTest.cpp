// Format > Beautify in the program under a virtual X server beside its twin: Ctrl+Shift+B shows the dialog as the
// twin draws its own for the same C file ("C/C++" selected, "&Beautify" focused); Enter reports "Beautified code."
// and Beautify Again on the formatted file "No changes were made. Code already beautified.", each on the status bar
// as the twin draws it.

#include "PanelsProgramFixture.h"

namespace {

using namespace realwindow;

class BeautifyXvfbStatus : public PanelsProgramFixture
{
};

TEST_F(BeautifyXvfbStatus, DialogLooksAsTheTwinsAndResultsShowOnTheStatusBar)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("f.c"), "int main(int argc,char**argv){\nif(argc>1){return 1;}\n"
                                                             "return 0;}\n"));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_FALSE(Start(display, {QStringLiteral("f.c")}, QStringLiteral("f.c")).isEmpty());
    ASSERT_NO_FATAL_FAILURE(StartTwin({QStringLiteral("f.c")}));
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";
    const auto shoot = [&] { return Shot(display, QStringLiteral("beautify-status.png")); };

    // The dialog as the twin draws its own for the same document.
    Focus(display);
    const QString id = NewWindowAfter(display, {QStringLiteral("ctrl+shift+b")});
    ASSERT_FALSE(id.isEmpty()) << "Ctrl+Shift+B showed no dialog: " << ProgramReport();
    ASSERT_TRUE(WaitForKeyboard(display, id));
    EXPECT_EQ(WindowName(display, id), QStringLiteral("Beautify"));
    const ProgramTwin::Box drawn = ProgramTwin::DrawnBox([&] { fTwin.Window()->ActionFormatBeautify->trigger(); });
    ProgramTwin::ExpectWindowAlike([&] { return Shot(display, QStringLiteral("beautify-dialog.png")); }, id, display,
                                   drawn, QStringLiteral("&Beautify"), "the Beautify dialog");

    // Enter keeps the preview and says so; Beautify Again finds nothing left to do.
    Keys(display, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(id); }, kStepMs));
    fTwin.ExpectStatus(shoot, QStringLiteral("Beautified code."));
    ASSERT_FALSE(HasFatalFailure());
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+shift+y")});
    fTwin.ExpectStatus(shoot, QStringLiteral("No changes were made. Code already beautified."));
}

} // namespace
