// The program under a virtual X server saves a file while keys are typed at it, in insert mode and in overwrite
// mode: the keys change nothing, the saved file holds what the document held, and the document's history still leads
// back to the file as it was. Closing the document while it saves asks nothing and ends nothing. Exit pressed again
// while the save question is up changes nothing, and the answer decides. Exit pressed while the save writes says
// that the save must finish first and ends the program only after it. The save's first write waits at a gate the
// test opens (WriteGate.cpp, preloaded into the program) until the keys are typed; the save lets events run after
// each piece it writes, so the keys are handled while it is still on its way.

#include "BuildPaths.h"
#include "ProgramUnderX.h"

#include <QFileInfo>
#include <ostream>

namespace {

using namespace realwindow;

constexpr qint64 kSize = qint64(64) << 20;
constexpr int kSaveMs = 120000;

// A repeating pattern that no typed key makes.
bool MakeBig(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1 << 20, '\0');
    for (int i = 0; i < chunk.size(); ++i)
        chunk[i] = char(0x10 + i % 0x30);
    for (qint64 done = 0; done < kSize; done += chunk.size()) {
        if (file.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

QByteArray Head(const QString& name, int count)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.read(count) : QByteArray();
}

// The gate of the program's writes into the work folder: open while its file exists.
class SaveGate
{
public:
    SaveGate(const QString& sandbox, const QString& folder)
        : fGate(sandbox + QStringLiteral("/write-gate")), fHeld(fGate + QStringLiteral(".held")),
          fFolder(QFileInfo(folder).canonicalFilePath())
    {
        Open();
    }

    // What the program is started with.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("LD_PRELOAD"), QString::fromLocal8Bit(buildpaths::WriteGate()));
        env.insert(QStringLiteral("ZYQ_WRITE_GATE_DIR"), fFolder);
        env.insert(QStringLiteral("ZYQ_WRITE_GATE"), fGate);
        // The gate comes before the sanitizers' runtime in the program's libraries.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("strict_string_checks=0:verify_asan_link_order=0"));
        return env;
    }

    void Shut()
    {
        QFile::remove(fHeld);
        QFile::remove(fGate);
    }
    // Whether a write came to the shut gate and waits there.
    bool Held() const
    {
        return WaitFor([&] { return QFile::exists(fHeld); }, kStepMs);
    }
    void Open()
    {
        QFile file(fGate);
        (void)file.open(QIODevice::WriteOnly);
    }

private:
    QString fGate;
    QString fHeld;
    QString fFolder;
};

class SaveInProgram : public ProgramUnderX
{
protected:
    // The program takes keys in turn: once a menu opened after them shows, it has handled the keys before. The menu
    // is closed again.
    bool KeysHandled(const QString& display)
    {
        const QString menu = OpenMenu(display, QStringLiteral("alt+f"));
        if (menu.isEmpty())
            return false;
        Keys(display, {QStringLiteral("Escape")});
        return WindowGone(display, menu);
    }
};

TEST_F(SaveInProgram, KeysTypedDuringASaveOfABigFileChangeNothing)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("big.bin"));
    ASSERT_TRUE(MakeBig(data));
    const QByteArray head = Head(data, 16);
    SaveGate gate(fSandbox.path(), Work(QString()));

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("big.bin")}, gate.Environment());
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(display, title); }, kStartMs))
        << "no window titled " << title.toStdString();
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display),
        QString());

    // Insert mode: one byte typed at the start moves every byte, and the save rewrites the whole file. The keys
    // after Ctrl+S arrive while it writes.
    Keys(display, {QStringLiteral("Insert"), QStringLiteral("4"), QStringLiteral("2")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title + QLatin1Char('*'); }, kStepMs))
        << Title(display).toStdString();
    gate.Shut();
    Keys(display, {QStringLiteral("ctrl+s")});
    ASSERT_TRUE(gate.Held()) << "the save wrote nothing into the work folder";
    Keys(display, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                   QStringLiteral("Delete"), QStringLiteral("ctrl+z")});
    gate.Open();
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(data).size() == kSize + 1 && Title(display) == title; }, kSaveMs))
        << Title(display).toStdString() << " " << QFileInfo(data).size();
    // Nothing typed during the save reached the document: it is not modified, and the file holds the insert alone.
    // Judged once a menu opened after the keys shows, which the program does after handling them.
    ASSERT_TRUE(KeysHandled(display));
    EXPECT_EQ(title, Title(display));
    EXPECT_EQ(QByteArray(1, char(0x42)) + head.left(15), Head(data, 16)) << Head(data, 16).toHex().data();
    EXPECT_EQ(kSize + 1, QFileInfo(data).size());

    // Overwrite mode: the insert undone and saved, with keys typed during that save too.
    // The two digits made at most two undo records.
    Keys(display, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+z")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title + QLatin1Char('*'); }, kStepMs))
        << Title(display).toStdString();
    gate.Shut();
    Keys(display, {QStringLiteral("Insert"), QStringLiteral("ctrl+s")});
    ASSERT_TRUE(gate.Held()) << "the save wrote nothing into the work folder";
    Keys(display, {QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("1"), QStringLiteral("ctrl+y")});
    gate.Open();
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(data).size() == kSize && Title(display) == title; }, kSaveMs))
        << Title(display).toStdString() << " " << QFileInfo(data).size();
    ASSERT_TRUE(KeysHandled(display));
    EXPECT_EQ(title, Title(display));
    EXPECT_EQ(head, Head(data, 16)) << Head(data, 16).toHex().data();

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
    EXPECT_EQ(QDir(Work(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList{QStringLiteral("big.bin")});
}

class CloseDuringSaveXvfb : public ProgramUnderX
{
};

TEST_F(CloseDuringSaveXvfb, CtrlWDuringTheSaveOfABigFileAsksNothingAndLosesNothing)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("big.bin"));
    ASSERT_TRUE(MakeBig(data));
    const QByteArray head = Head(data, 16);
    SaveGate gate(fSandbox.path(), Work(QString()));

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("big.bin")}, gate.Environment()));
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    Keys(display, {QStringLiteral("Insert"), QStringLiteral("4"), QStringLiteral("2")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title + QLatin1Char('*'); }, kStepMs))
        << Title(display).toStdString();
    const QStringList before = VisibleWindows(display);

    // The closes arrive while the save rewrites the whole file. A question over the save would hold the save up
    // and show as a window of its own.
    gate.Shut();
    Keys(display, {QStringLiteral("ctrl+s")});
    ASSERT_TRUE(gate.Held()) << "the save wrote nothing into the work folder";
    Keys(display, {QStringLiteral("ctrl+w"), QStringLiteral("ctrl+w")});
    gate.Open();
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(data).size() == kSize + 1 && !Title(display).endsWith('*'); }, kSaveMs))
        << Title(display).toStdString() << " " << QFileInfo(data).size() << "\n"
        << ProgramReport();
    ASSERT_EQ(QProcess::Running, fProgram.state()) << ProgramReport();
    QStringList shown = VisibleWindows(display);
    for (const QString& id : before)
        shown.removeAll(id);
    EXPECT_TRUE(shown.isEmpty()) << "a window came up: " << WindowName(display, shown.value(0)).toStdString();
    EXPECT_EQ(QByteArray(1, char(0x42)) + head.left(15), Head(data, 16)) << Head(data, 16).toHex().data();

    // A close refused during the save leaves the document open, saved: the next one closes it without a question.
    // (Keys that came after the save's end closed it already.)
    if (Title(display) == title) {
        Focus(display);
        Keys(display, {QStringLiteral("ctrl+w")});
    }
    EXPECT_TRUE(WaitFor([&] { return Title(display) == QStringLiteral("Zyq Editor"); }, kStepMs))
        << Title(display).toStdString();
    EXPECT_EQ(QProcess::Running, fProgram.state()) << ProgramReport();
    EXPECT_EQ(kSize + 1, QFileInfo(data).size());

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

// File > Exit on a modified document brings the save question; the keys of File > Exit pressed again while it is up
// start no second exit and no second question. Save then saves and ends the program; Cancel keeps it running with
// the document still modified, and Discard at the next exit ends it with the file as it was. Nothing crashes.
// An answer to a box that comes up at File > Exit: the keys that give it, and whether it ends the program.
struct ExitAnswer
{
    const char* name;
    QString key;
    bool ends;
    friend void PrintTo(const ExitAnswer& a, std::ostream* os) { *os << a.name; }
};

class ExitDuringSaveQuestionXvfb : public ProgramUnderX, public ::testing::WithParamInterface<ExitAnswer>
{
protected:
    // File > Exit; the id of the question that comes up with the keyboard, empty when none came.
    QString ExitAndAsk(const QString& display)
    {
        const QStringList before = VisibleWindows(display);
        Focus(display);
        Keys(display, {QStringLiteral("alt+f"), QStringLiteral("x")});
        return NewWindowWithKeyboard(display, before);
    }
};

TEST_P(ExitDuringSaveQuestionXvfb, ExitPressedAgainChangesNothingAndTheAnswerDecides)
{
    const ExitAnswer& answer = GetParam();
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("small.bin"));
    const QByteArray bytes = Counting(4096);
    ASSERT_TRUE(RealWindow::WriteFile(data, bytes));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("small.bin")}));
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    Keys(display, {QStringLiteral("Insert"), QStringLiteral("4"), QStringLiteral("2")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title + QLatin1Char('*'); }, kStepMs))
        << Title(display).toStdString();

    const QString question = ExitAndAsk(display);
    ASSERT_FALSE(question.isEmpty()) << "no save question; shown: " << ShownTitles(display).toStdString();
    const QString text = BoxText(display, question).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Save changes to '") + data + QStringLiteral("'?")))
        << text.toStdString();
    // Exit again, as a user who pressed it once more: the question stays the only one.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question}, display);
    const QStringList asking = VisibleWindows(display);
    Keys(display, {QStringLiteral("alt+f"), QStringLiteral("x")});
    EXPECT_TRUE(NewWindowSince(display, asking, 1000).isEmpty()) << "a second window came up";
    EXPECT_TRUE(VisibleWindows(display).contains(question)) << "the question went away";
    EXPECT_EQ(QProcess::Running, fProgram.state()) << ProgramReport();
    EXPECT_FALSE(Shot(display, QStringLiteral("exit-question-%1.png").arg(QLatin1String(answer.name))).isNull());
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question}, display);
    Keys(display, {answer.key});

    const QByteArray edited = QByteArray(1, char(0x42)) + bytes;
    if (answer.ends) {
        EXPECT_TRUE(fProgram.waitForFinished(kStartMs)) << "Save did not end the program";
        EXPECT_EQ(fProgram.exitStatus(), QProcess::NormalExit) << ProgramReport();
        EXPECT_EQ(fProgram.exitCode(), 0) << ProgramReport();
        EXPECT_EQ(ReadFile(data), edited);
        return;
    }
    ASSERT_TRUE(WindowGone(display, question)) << "Cancel left the question up";
    EXPECT_EQ(QProcess::Running, fProgram.state()) << ProgramReport();
    EXPECT_EQ(Title(display), title + QLatin1Char('*')) << "the edit went with the cancelled exit";
    EXPECT_EQ(ReadFile(data), bytes);

    // The next exit asks again; Discard ends the program and leaves the file as it was.
    const QString again = ExitAndAsk(display);
    ASSERT_FALSE(again.isEmpty()) << "no question at the second exit";
    Keys(display, {QStringLiteral("alt+d")});
    EXPECT_TRUE(fProgram.waitForFinished(kStartMs)) << "Discard did not end the program";
    EXPECT_EQ(fProgram.exitStatus(), QProcess::NormalExit) << ProgramReport();
    EXPECT_EQ(ReadFile(data), bytes);
}

INSTANTIATE_TEST_SUITE_P(Answers, ExitDuringSaveQuestionXvfb,
                         ::testing::Values(ExitAnswer{"Save", QStringLiteral("alt+s"), true},
                                           ExitAnswer{"Cancel", QStringLiteral("Escape"), false}),
                         [](const ::testing::TestParamInfo<ExitAnswer>& info) { return std::string(info.param.name); });

// File > Exit by its menu keys while a save of a modified file writes: a box says that the save must finish first and
// the save waits under it. Cancel lets the save end and keeps the program, which then exits as always; Exit After
// Saving lets the save end and then ends the program by itself. Either way the file holds the edit whole and no
// stray file of the save stays beside it.
class ExitDuringSaveInProgramXvfb : public ProgramUnderX, public ::testing::WithParamInterface<ExitAnswer>
{
};

TEST_P(ExitDuringSaveInProgramXvfb, SaysTheSaveMustFinishAndExitsOnlyAfterIt)
{
    const ExitAnswer& answer = GetParam();
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("big.bin"));
    ASSERT_TRUE(MakeBig(data));
    const QByteArray edited = QByteArray(1, char(0x42)) + ReadFile(data);
    SaveGate gate(fSandbox.path(), Work(QString()));

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("big.bin")}, gate.Environment()));
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    Keys(display, {QStringLiteral("Insert"), QStringLiteral("4"), QStringLiteral("2")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title + QLatin1Char('*'); }, kStepMs))
        << Title(display).toStdString();

    gate.Shut();
    Keys(display, {QStringLiteral("ctrl+s")});
    ASSERT_TRUE(gate.Held()) << "the save wrote nothing into the work folder";
    const QStringList before = VisibleWindows(display);
    Keys(display, {QStringLiteral("alt+f"), QStringLiteral("x")});
    gate.Open();
    const QString box = NewWindowWithKeyboard(display, before);
    ASSERT_FALSE(box.isEmpty()) << "Exit during the save said nothing; shown: " << ShownTitles(display).toStdString()
                                << "\n"
                                << ProgramReport();
    // The save waits under the box: the document is still modified and the program still runs.
    EXPECT_EQ(QProcess::Running, fProgram.state()) << ProgramReport();
    EXPECT_EQ(Title(display), title + QLatin1Char('*'));
    EXPECT_FALSE(Shot(display, QStringLiteral("exit-during-save-%1.png").arg(QLatin1String(answer.name))).isNull());
    const QString text = BoxText(display, box).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
    EXPECT_EQ(text, QStringLiteral("File '") + data +
                        QStringLiteral("' is being saved. The save must finish before Zyq Editor can exit."));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}, display);
    Keys(display, {answer.key});

    if (answer.ends) {
        EXPECT_TRUE(fProgram.waitForFinished(kSaveMs)) << "the program did not end after the save";
    } else {
        ASSERT_TRUE(WindowGone(display, box)) << "Cancel left the box up";
        EXPECT_TRUE(WaitFor([&] { return QFileInfo(data).size() == kSize + 1 && Title(display) == title; }, kSaveMs))
            << Title(display).toStdString() << " " << QFileInfo(data).size();
        ASSERT_EQ(QProcess::Running, fProgram.state()) << "Cancel ended the program\n" << ProgramReport();
        // The save has ended: the next exit asks nothing and ends the program.
        Focus(display);
        Keys(display, {QStringLiteral("alt+f"), QStringLiteral("x")});
        EXPECT_TRUE(fProgram.waitForFinished(kStartMs))
            << "Exit after the save did not end the program; shown: " << ShownTitles(display).toStdString();
    }
    EXPECT_EQ(fProgram.exitStatus(), QProcess::NormalExit) << ProgramReport();
    EXPECT_EQ(fProgram.exitCode(), 0) << ProgramReport();
    EXPECT_TRUE(ReadFile(data) == edited)
        << "the saved file is not the edited document, size " << QFileInfo(data).size();
    EXPECT_EQ(QDir(Work(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList{QStringLiteral("big.bin")});
}

INSTANTIATE_TEST_SUITE_P(Roads, ExitDuringSaveInProgramXvfb,
                         ::testing::Values(ExitAnswer{"Cancel", QStringLiteral("Escape"), false},
                                           ExitAnswer{"ExitAfterSaving", QStringLiteral("alt+e"), true}),
                         [](const ::testing::TestParamInfo<ExitAnswer>& info) { return std::string(info.param.name); });

} // namespace
