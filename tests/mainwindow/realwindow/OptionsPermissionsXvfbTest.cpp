// The Permissions page in the program itself on a virtual X server, driven by keys. The template reader.bt opens
// another file, and its own permission record allows it to read other files. Tools > Options, Permissions, "Deny
// all Templates from reading other files" ticked and OK: F5 on the template is refused, and the run's error
// question names the missing permission; the box unticked again, F5 opens the other file. The Tab presses come
// from a dialog built in this process over the same configuration. With a text document, View > Syntax > "All
// Syntaxes (Tree-sitter)" > "View Installed Syntaxes..." takes its keys with syntax highlighting on and off, and the
// dialog it opens shows the Syntax page as the twin's dialog on that page draws it.

#include "OptionsProgramUnderX.h"
#include "RInterface.h"
#include "RTemplatePermissions.h"

#include <QFile>

namespace {

using namespace realwindow;

class OptionsPermissionsXvfb : public OptionsProgramUnderX
{
protected:
    void WriteConfiguration()
    {
        const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
        RConfig::ClearTemplatePermissions(gConfig->fTemplatePermissions);
        auto* record = new RTemplatePermissions;
        record->fFilename = Work(QStringLiteral("reader.bt"));
        record->fPermissions = 0x1;
        gConfig->fTemplatePermissions.Add(record);
        gConfig->fDefaultPermissions = 0;
        // A run's error asks whether to debug: the question stays, so that the refusal shows.
        gConfig->fCompileErrorAction = 0;
        gConfig->Write();

        const std::unique_ptr<TFormOptions> dialog = MeasuringDialog();
        dialog->ShowGroup(TFormOptions::kPagePermissions);
        fOkPlace = OkPlace(*dialog);
        fToGroups = TabsBetween(dialog.get(), dialog->ButtonOK, dialog->ListGroups);
        fToDenyRead = TabsBetween(dialog.get(), dialog->ListGroups, dialog->CheckPermissionDenyRead);
        dialog->hide();
        ASSERT_GT(fToGroups, 0);
        ASSERT_GT(fToDenyRead, 0);
    }

    void WriteWork(const QString& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(Work(QString())));
        QFile file(Work(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Tools > Options on the Permissions page, the "Deny Read" box toggled and OK.
    void ToggleDenyRead()
    {
        Focus(fDisplay);
        const QString options = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+t"), QStringLiteral("o")});
        ASSERT_FALSE(options.isEmpty()) << "Tools > Options showed no dialog" << ProgramReport();
        ASSERT_TRUE(WaitForOkFocus(options, fOkPlace, QStringLiteral("options-permissions-opened.png")));
        Keys(fDisplay, QStringList(fToGroups, QStringLiteral("Tab")));
        Keys(fDisplay, {QStringLiteral("Home")});
        Keys(fDisplay, QStringList(int(TFormOptions::kPagePermissions), QStringLiteral("Down")));
        Keys(fDisplay, QStringList(fToDenyRead, QStringLiteral("Tab")));
        Keys(fDisplay, {QStringLiteral("space")});
        Grab(QStringLiteral("options-permissions-page.png"));
        Keys(fDisplay, {QStringLiteral("alt+o")});
        ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(options); }, kStepMs))
            << "OK did not close the options";
    }

    // F5 on the template: the file chooser it may show takes s.bin, its only entry, with Return. Then the window
    // the run shows within ms, or empty. Windows mapped before (an earlier run's) do not count.
    QString RunTemplate(int ms)
    {
        Focus(fDisplay);
        QStringList before = VisibleWindows(fDisplay);
        Keys(fDisplay, {QStringLiteral("F5")});
        const QString chooser = NewWindowSince(fDisplay, before, 3000);
        if (chooser.isEmpty())
            return NewWindowSince(fDisplay, before, ms);
        Grab(QStringLiteral("options-permissions-chooser.png"));
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), chooser}, fDisplay);
        Keys(fDisplay, {QStringLiteral("Return")});
        // The chooser may stay mapped while the run's question is up.
        before << chooser;
        return NewWindowSince(fDisplay, before, ms);
    }

    // Whether a document of that window title is open: the tabs are walked with Ctrl+Tab.
    bool DocumentOpen(const QString& title, int documents)
    {
        Focus(fDisplay);
        for (int i = 0; i < documents; ++i) {
            const QString before = Title(fDisplay);
            if (before == title)
                return true;
            Keys(fDisplay, {QStringLiteral("ctrl+Tab")});
            WaitFor([&] { return Title(fDisplay) != before; }, 2000);
        }
        return Title(fDisplay) == title;
    }

    // The entry is reached by its mnemonics, which a disabled entry does not take; the dialog's title and the page's
    // own check box must look as in the twin's dialog on the Syntax page. The list of syntaxes is left out: the
    // twin runs without the program's.
    void SyntaxListOpensSyntaxPage(int highlighting)
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the twin's dialog needs an X server (run through ctest, which starts one)";
        {
            const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
            // The document opens as text whatever detection makes of its few bytes: the Syntax menu is only there.
            RInterface* text = gConfig->FindInterface(QStringLiteral("&Text"));
            ASSERT_NE(text, nullptr);
            text->fFileMask = QStringLiteral("*.txt");
            gConfig->fSyntaxHighlighting = highlighting;
            gConfig->Write();
        }
        ProgramTwin twin;
        StartBesideTwin(twin, QStringLiteral("notes.txt"), QByteArray("notes\n"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(gEdit, nullptr);
        ASSERT_FALSE(gEdit->GetInterface()->IsHexInterface());

        // The View menu's own popups may still be up when the windows are listed: they are not the dialog.
        const QString options = NewWindowAfterMenu(
            fDisplay, {QStringLiteral("alt+v"), QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("v")});
        if (options.isEmpty())
            Grab(QStringLiteral("options-syntax-list-menu.png"));
        ASSERT_FALSE(options.isEmpty()) << "View Installed Syntaxes showed no dialog" << ProgramReport();
        ASSERT_TRUE(WaitForKeyboard(fDisplay, options, kStartMs));
        QSize size;
        const QPoint origin = ProgramTwin::WindowOrigin(options, fDisplay, &size);
        const std::unique_ptr<TFormOptions> dialog = MeasuringDialog(size);
        dialog->ShowGroup(TFormOptions::kPageSyntax);
        QTest::qWait(200);
        const auto shoot = [&] { return Grab(QStringLiteral("options-syntax-list-page.png")); };
        ProgramTwin::ExpectDrawnAlikeIn(shoot, dialog.get(), origin, dialog->LabelTitle, dialog->LabelTitle->rect(),
                                        "the Syntax page's title");
        ProgramTwin::ExpectDrawnAlikeIn(shoot, dialog.get(), origin, dialog->CheckSyntaxDisable,
                                        dialog->CheckSyntaxDisable->rect(),
                                        "the box \"Disable All Tree-sitter Syntaxes\"");
        dialog->hide();

        Keys(fDisplay, {QStringLiteral("Escape")});
        ASSERT_TRUE(WindowClosed(options)) << "Escape did not close the options";
        fOut += fProgram.readAllStandardOutput();
        EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
        EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();
        fProgram.terminate();
        fProgram.waitForFinished(kStepMs);
    }

    QRect fOkPlace; // the OK button in the options dialog
    int fToGroups = 0;
    int fToDenyRead = 0;
};

} // namespace

TEST_F(OptionsPermissionsXvfb, DenyReadRefusesAReadingTemplateAndUntickingLetsItRead)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the measuring dialog needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(WriteWork(QStringLiteral("s.bin"), QByteArray(16, 'A')));
    ASSERT_NO_FATAL_FAILURE(WriteWork(QStringLiteral("other.txt"), "other\n"));
    ASSERT_NO_FATAL_FAILURE(
        WriteWork(QStringLiteral("reader.bt"), "FileOpen(\"" + Work(QStringLiteral("other.txt")).toUtf8() + "\");\n"));
    ASSERT_NO_FATAL_FAILURE(WriteConfiguration());
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(fDisplay, {QStringLiteral("s.bin"), QStringLiteral("reader.bt")}));
    const QString reader = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("reader.bt"));
    const QString other = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("other.txt"));

    // Denied for every template: the run stops at the read, whatever the template's own record allows.
    ASSERT_NO_FATAL_FAILURE(ToggleDenyRead());
    const QString question = RunTemplate(kStepMs);
    ASSERT_FALSE(question.isEmpty()) << "the refused run showed no error" << ProgramReport();
    Grab(QStringLiteral("options-permissions-refused.png"));
    const QString text = BoxText(fDisplay, question);
    EXPECT_TRUE(text.contains(QStringLiteral("An error occurred in the file '") + Work(QStringLiteral("reader.bt"))))
        << text.toStdString();
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question}, fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+i")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(question); }, kStepMs));
    EXPECT_FALSE(DocumentOpen(other, 2)) << "the refused template opened the other file";

    // The denial taken back: the template's own Allow holds again and no question comes.
    ASSERT_NO_FATAL_FAILURE(ToggleDenyRead());
    ASSERT_TRUE(DocumentOpen(reader, 2));
    const QString shown = RunTemplate(2000);
    Grab(QStringLiteral("options-permissions-allowed.png"));
    EXPECT_TRUE(shown.isEmpty()) << "the allowed run showed a window";
    EXPECT_TRUE(DocumentOpen(other, 3)) << "the allowed template did not open the other file";
    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(OptionsPermissionsXvfb, SyntaxListEntryOpensTheSyntaxPage)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    SyntaxListOpensSyntaxPage(1);
}

// With highlighting off the list of syntaxes is emptied, but the entry stays: it is the way back to the page.
TEST_F(OptionsPermissionsXvfb, SyntaxListEntryStaysEnabledWithHighlightingOff)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    SyntaxListOpensSyntaxPage(0);
}
