// Options > Import in the program itself on a virtual X server: a settings file another run exported, with a
// larger text font and a new key for File > New, chosen in the file dialog and agreed to at the question. The
// program ends and starts again on its own; the configuration file is then the imported one, the new key makes a
// new document in the started program, and what that program writes at its exit still holds the imported font. A
// tag-only file is refused with its reason and leaves the program and its configuration as they were.

#include "FormOptions.h"
#include "OptionsProgramUnderX.h"
#include "RConfig.h"
#include "RHotkey.h"

#include <QFileInfo>
#include <QKeySequence>
#include <csignal>

namespace {

using namespace realwindow;

// xdotool presses it as ctrl+alt+shift+F9 (Ctrl+Alt+F9 alone switches the X server's terminal).
const QString kNewKey = QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F9).toString();

class SettingsImportXvfb : public OptionsProgramUnderX
{
protected:
    // The program's configuration, written here as an earlier run left it, and the export of another run beside
    // it that differs in the text font and File > New's key. The Tab presses from OK to "Import..." on the General
    // page, as the dialog counts them.
    void WriteConfigurations()
    {
        const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
        gConfig->Write();
        fConfig = gConfig->fConfigFilename;
        fOwn = ReadFile(fConfig);
        ASSERT_FALSE(fOwn.isEmpty());
        {
            const std::unique_ptr<TFormOptions> measured = MeasuringDialog();
            fOkPlace = OkPlace(*measured);
            fToImport = TabsBetween(measured.get(), measured->ButtonOK, measured->ButtonImport);
            ASSERT_GT(fToImport, 0);
        }
        fImportedFont = gConfig->fTextFont;
        fImportedFont.setPointSize(fImportedFont.pointSize() + 9);
        gConfig->fTextFont = fImportedFont;
        auto* record = new RHotkey;
        record->name = QStringLiteral("ActionFileNew");
        record->keys = kNewKey;
        gConfig->fHotkeys.Add(record);
        fExported = Work(QStringLiteral("exported.cfg"));
        gConfig->fConfigFilename = fExported;
        gConfig->Write();
        gConfig->fConfigFilename = fConfig;
        fImported = ReadFile(fExported);
        ASSERT_FALSE(fImported.isEmpty());
        ASSERT_NE(fImported, fOwn);
    }

    // Tools > Options, Tab to "Import...", Space, the path typed into the file dialog; the id of the question or
    // message that follows, empty when none came.
    QString ImportThroughTheDialog(const QString& path)
    {
        Focus(fDisplay);
        fOptions = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+t"), QStringLiteral("o")});
        if (fOptions.isEmpty() || !WaitForOkFocus(fOptions, fOkPlace, QStringLiteral("import-options-opened.png")))
            return QString();
        PressTabs(fToImport);
        const QString files = NewDialogAfter(fDisplay, {QStringLiteral("space")});
        if (files.isEmpty())
            return QString();
        const QStringList before = VisibleWindows(fDisplay);
        EnterPath(fDisplay, files, path);
        return NewWindowWithKeyboard(fDisplay, before);
    }

    // The started program's process, by its window: it was not started by this test but by the program.
    static qint64 WindowProcess(const QString& display, const QString& id)
    {
        return Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), id}, display).toLongLong();
    }

    // What a configuration file holds, read as the program's next start reads it.
    static bool ReadBack(const QString& name, QFont* font, QString* keys)
    {
        // The window's parts read their own records of the file.
        const auto frame = std::make_unique<TFormZyqEdWindow>(nullptr);
        const QString real = gConfig->fConfigFilename;
        gConfig->fConfigFilename = name;
        bool cancelled = false;
        bool read = false;
        {
            // A complaint about the file is answered, not waited on, and fails the read.
            RealWindow::BoxReturner boxes;
            read = gConfig->Read(cancelled);
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
        }
        gConfig->fConfigFilename = real;
        if (!read)
            return false;
        *font = gConfig->fTextFont;
        const RHotkey* record = gConfig->FindHotkey(QStringLiteral("ActionFileNew"), -1);
        *keys = record ? record->keys : QString();
        return true;
    }

    QString fConfig;
    QString fExported;
    QByteArray fOwn;
    QByteArray fImported;
    QFont fImportedFont;
    QString fOptions;
    QRect fOkPlace; // the OK button in the dialog
    int fToImport = -1;
};

// Ends the started program when the case ends, whatever happened before.
struct RestartedGuard
{
    qint64 pid = 0;
    ~RestartedGuard()
    {
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    }
};

} // namespace

TEST_F(SettingsImportXvfb, TheImportedFontAndKeyAreInEffectAfterTheRestartAndTheFileIsTheImportedOne)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfigurations();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("a.bin")), Counting(64)));
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(fDisplay, {QStringLiteral("a.bin")})) << ProgramReport();

    const QString question = ImportThroughTheDialog(fExported);
    ASSERT_FALSE(question.isEmpty()) << "no question after the file was chosen; shown: "
                                     << ShownTitles(fDisplay).toStdString() << "\n"
                                     << ProgramReport();
    EXPECT_FALSE(Shot(fDisplay, QStringLiteral("settings-import-question.png")).isNull());
    Keys(fDisplay, {QStringLiteral("alt+i")});

    // The program ends by itself, and another one starts in its place.
    ASSERT_TRUE(fProgram.waitForFinished(kStartMs)) << "the program did not end for the restart";
    EXPECT_EQ(fProgram.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fProgram.exitCode(), 0) << ProgramReport();
    RestartedGuard restarted;
    ASSERT_TRUE(WaitFor(
        [&] {
            fWindowId =
                SearchVisible(fDisplay, QStringLiteral("^Zyq Editor( - .*)?$")).section(QLatin1Char('\n'), 0, 0);
            restarted.pid = fWindowId.isEmpty() ? 0 : WindowProcess(fDisplay, fWindowId);
            return restarted.pid > 0;
        },
        kStartMs))
        << "no program came back; shown: " << ShownTitles(fDisplay).toStdString();
    EXPECT_NE(restarted.pid, fProgram.processId());

    // Neither the old program's end nor the new one's start wrote the old settings back.
    EXPECT_EQ(ReadFile(fConfig), fImported);
    const QByteArray kept = ReadFile(fConfig + QStringLiteral(".old1"));
    EXPECT_FALSE(kept.isEmpty()) << "the previous configuration was not kept";
    EXPECT_NE(kept, fImported);
    EXPECT_EQ(QFileInfo(fConfig).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    // The imported key makes a new document.
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("ctrl+alt+shift+F9")});
    EXPECT_TRUE(WaitFor([&] { return Title(fDisplay).startsWith(QStringLiteral("Zyq Editor - Untitled")); }, kStepMs))
        << Title(fDisplay).toStdString();

    // File > Exit: what the started program writes from its memory holds the imported font and key. The new
    // document is empty, so nothing is asked.
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+f"), QStringLiteral("x")});
    ASSERT_TRUE(WaitFor([&] { return ::kill(pid_t(restarted.pid), 0) != 0; }, kStartMs))
        << "the started program did not end from File > Exit; shown: " << ShownTitles(fDisplay).toStdString();
    restarted.pid = 0;
    QFont font;
    QString keys;
    ASSERT_TRUE(ReadBack(fConfig, &font, &keys));
    EXPECT_EQ(font.pointSize(), fImportedFont.pointSize());
    EXPECT_EQ(font.family(), fImportedFont.family());
    EXPECT_EQ(keys, kNewKey);
}

TEST_F(SettingsImportXvfb, ATagOnlyFileIsRefusedWithItsReasonAndChangesNothing)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfigurations();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("a.bin")), Counting(64)));
    // The tag and a version, nothing after them.
    const QString tagOnly = Work(QStringLiteral("tag-only.cfg"));
    ASSERT_TRUE(RealWindow::WriteFile(tagOnly, fImported.left(8)));
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(fDisplay, {QStringLiteral("a.bin")})) << ProgramReport();
    // What the program wrote of its own by now stays.
    fOwn = ReadFile(fConfig);

    const QString question = ImportThroughTheDialog(tagOnly);
    ASSERT_FALSE(question.isEmpty()) << ProgramReport();
    const QStringList before = VisibleWindows(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+i")});
    const QString refusal = NewWindowWithKeyboard(fDisplay, before);
    ASSERT_FALSE(refusal.isEmpty()) << "the file was taken without a word";
    // The box breaks its text into lines at blanks.
    const QString text = BoxText(fDisplay, refusal).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Could not import file '") + tagOnly + QStringLiteral("'. The file is")))
        << text.toStdString();
    EXPECT_FALSE(Shot(fDisplay, QStringLiteral("settings-import-refused.png")).isNull());
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), refusal}, fDisplay);
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WindowClosed(refusal));

    // The dialog stays open over the running program, and the configuration is the program's own.
    EXPECT_TRUE(VisibleWindows(fDisplay).contains(fOptions)) << "a refused file closed the dialog";
    EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();
    EXPECT_EQ(ReadFile(fConfig), fOwn);
    EXPECT_FALSE(QFileInfo::exists(fConfig + QStringLiteral(".old1")));
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}
