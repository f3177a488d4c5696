// A script's dialogs and clipboard in the program under a virtual X server: F7 on the script, which takes the
// open data file as its target, asks through the number, question, choice and file dialogs (answered or cancelled
// by keys, their titles checked, their pictures kept), copies through the clipboard it chose, writes the answers
// into a new document and saves it; the editor's own Paste then takes the bytes from the script's clipboard.

#include "ProgramUnderX.h"

#include <QImage>

namespace {

using namespace realwindow;

const char* const kScript = R"zsc(int own = FileOpen("s.bin");
int n = InputNumber("Size", "Enter a size:", "16");
int answer = MessageBox(idYes | idNo, "Confirm", "Write %d bytes?", n);
int pick = InputRadioButtonBox("Pick", "", 1, "a", "b", "c");
string name = InputOpenFileName("Open", "Text (*.txt)|All Files (*)");
SetClipboardIndex(1);
SetSelection(2, 3);
CopyToClipboard();
FileNew();
string report;
SPrintf(report, "own=%d n=%d answer=%d pick=%d name=%s\n", own, n, answer, pick, name);
WriteString(0, report);
FileSave("%1");
)zsc";

// The keys that answer each dialog, and what the script then writes.
struct AskCase
{
    const char* what;
    QStringList number;   // InputNumber, after its text was selected
    QStringList question; // the message box
    QStringList choice;   // the radio box
    bool pickFile;        // types the path of pick.txt into the file dialog and presses Return; else Escape
    const char* report;   // with %1 for the path of pick.txt
    bool paste;           // then pastes into s.bin and saves it
};

class BuiltinsInProgramWindow : public ProgramUnderX, public ::testing::WithParamInterface<AskCase>
{
protected:
    void Focus(const QString& window)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, fDisplay);
    }

    QString WindowName(const QString& window) { return realwindow::WindowName(fDisplay, window); }

    // Kept as builtins-<case>-<name>.png.
    void Shot(const QString& name)
    {
        ProgramUnderX::Shot(fDisplay, QStringLiteral("builtins-") + QString::fromLatin1(GetParam().what) +
                                          QLatin1Char('-') + name);
    }

    // Answers the dialog with the keys, its picture kept first, and returns the window that shows next (empty when
    // none came).
    QString Answer(const QString& window, const QString& picture, const QStringList& keys, bool expectNext = true)
    {
        const QStringList before = VisibleWindows(fDisplay);
        Focus(window);
        EXPECT_TRUE(WaitForKeyboard(fDisplay, window)) << "the window never had the keyboard";
        Shot(picture);
        Keys(fDisplay, keys);
        QString shown;
        if (expectNext)
            WaitFor(
                [&] {
                    for (const QString& id : VisibleWindows(fDisplay))
                        if (!before.contains(id) && id != window)
                            shown = id;
                    return !shown.isEmpty();
                },
                kStepMs);
        EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(window); }, kStepMs))
            << picture.toStdString() << " stayed open";
        return shown;
    }

    QString fDisplay;
};

TEST_P(BuiltinsInProgramWindow, TheScriptsDialogsAreAnsweredByKeysAndItsClipboardServesPaste)
{
    const AskCase& c = GetParam();
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray original = Counting(16);
    const QString data = Work(QStringLiteral("s.bin"));
    const QString picked = Work(QStringLiteral("pick.txt"));
    const QString out = Work(QStringLiteral("answers.txt"));
    const QString script = Work(QStringLiteral("ask.zsc"));
    for (const auto& [path, bytes] : {std::pair{data, original}, std::pair{picked, QByteArray("x\n")},
                                      std::pair{script, QString::fromLatin1(kScript).arg(out).toUtf8()}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    StartProgram(fDisplay, {QStringLiteral("-debug"), QStringLiteral("s.bin"), QStringLiteral("ask.zsc")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString scriptTitle = QStringLiteral("Zyq Editor - ") + script;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, scriptTitle); }, kStartMs)) << "no window on ask.zsc";
    Focus(fWindowId);

    // The shipped Zyq.bt runs on the script as it opens; a run still going refuses F7, so it is pressed again.
    QString number;
    for (int attempt = 0; attempt < 3 && number.isEmpty(); ++attempt)
        number = NewWindowAfter(fDisplay, {QStringLiteral("F7")});
    ASSERT_FALSE(number.isEmpty()) << "F7 brought no dialog";
    EXPECT_EQ(WindowName(number), QStringLiteral("Size"));
    const QString question =
        Answer(number, QStringLiteral("number.png"), QStringList{QStringLiteral("ctrl+a")} + c.number);
    ASSERT_FALSE(question.isEmpty()) << "no question came";
    EXPECT_EQ(WindowName(question), QStringLiteral("Confirm"));
    const QString choice = Answer(question, QStringLiteral("question.png"), c.question);
    ASSERT_FALSE(choice.isEmpty()) << "no choice came";
    EXPECT_EQ(WindowName(choice), QStringLiteral("Pick"));
    const QString files = Answer(choice, QStringLiteral("choice.png"), c.choice);
    ASSERT_FALSE(files.isEmpty()) << "no file dialog came";
    EXPECT_EQ(WindowName(files), QStringLiteral("Open"));
    if (c.pickFile) {
        Focus(files);
        ASSERT_TRUE(WaitForKeyboard(fDisplay, files)) << "the file dialog never had the keyboard";
        Shot(QStringLiteral("open.png"));
        Keys(fDisplay, {QStringLiteral("ctrl+a")});
        ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                       {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), picked}, fDisplay),
                  QString());
        Answer(files, QStringLiteral("open-typed.png"), {QStringLiteral("Return")}, false);
    } else {
        Answer(files, QStringLiteral("open.png"), {QStringLiteral("Escape")}, false);
    }

    // The new document holds the answers, saved under the name the script gave.
    const QByteArray report = QString::fromLatin1(c.report).arg(picked).toUtf8();
    EXPECT_TRUE(WaitFor([&] { return ReadFile(out) == report; }, kStepMs)) << ReadFile(out).toStdString();
    EXPECT_TRUE(WaitForTitle(fDisplay, QStringLiteral("Zyq Editor - ") + out)) << Title(fDisplay).toStdString();
    Focus(fWindowId);
    Shot(QStringLiteral("after-run.png"));

    EXPECT_EQ(ReadFile(picked), QByteArray("x\n")) << "the chosen file is only named";
    EXPECT_EQ(ReadFile(script), QString::fromLatin1(kScript).arg(out).toUtf8());
    if (!c.paste) {
        EXPECT_EQ(ReadFile(data), original);
        fProgram.terminate();
        EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
        return;
    }

    // Back on s.bin, the editor's Paste at its end takes bytes 2 to 4 from the clipboard the script chose.
    const QString dataTitle = QStringLiteral("Zyq Editor - ") + data;
    // Each Ctrl+Tab is judged once the title has moved on.
    for (int i = 0; i < 4 && Title(fDisplay) != dataTitle; ++i) {
        const QString was = Title(fDisplay);
        Keys(fDisplay, {QStringLiteral("ctrl+Tab")});
        WaitFor([&] { return Title(fDisplay) != was; }, kStepMs);
    }
    ASSERT_EQ(Title(fDisplay), dataTitle);
    Keys(fDisplay, {QStringLiteral("ctrl+End"), QStringLiteral("ctrl+v"), QStringLiteral("ctrl+s")});
    const QByteArray pasted = original + original.mid(2, 3);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == pasted; }, kStepMs)) << ReadFile(data).toHex().data();
    Shot(QStringLiteral("pasted.png"));
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

INSTANTIATE_TEST_SUITE_P(Answers, BuiltinsInProgramWindow,
                         ::testing::Values(AskCase{"answered",
                                                   {QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("1"),
                                                    QStringLiteral("F"), QStringLiteral("Return")},
                                                   {QStringLiteral("alt+y")},
                                                   {QStringLiteral("Return")},
                                                   true,
                                                   "own=0 n=31 answer=4 pick=1 name=%1\n",
                                                   true},
                                           AskCase{"cancelled",
                                                   {QStringLiteral("Escape")},
                                                   {QStringLiteral("alt+n")},
                                                   {QStringLiteral("Escape")},
                                                   false,
                                                   "own=0 n=-534276583 answer=8 pick=-1 name=\n",
                                                   false}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
