// The program under a virtual X server saves its layout (three documents in two tab groups and a floating window,
// one of them with a cursor and a selection) as a workspace file through the Project menu, closes everything and
// opens the file again: saving the rebuilt window gives the same file. File > Special > Restart as Administrator
// answers the save question, writes the configuration and starts the program again through pkexec, a recorder
// here; without pkexec it says so and ends all the same.

#include "ArgumentRecorder.h"
#include "ProgramUnderX.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {

using namespace realwindow;

// The numbers of a workspace file that come from the window's sizes, not from the test's layout: group sizes,
// the floating window's rectangle and the scroll positions.
QList<QByteArray> Numbers(const QByteArray& text, const char* attribute)
{
    QList<QByteArray> values;
    const QRegularExpression pattern(QStringLiteral(" %1=\"(-?[0-9]+)\"").arg(QLatin1String(attribute)));
    auto it = pattern.globalMatch(QString::fromUtf8(text));
    while (it.hasNext())
        values << it.next().captured(1).toUtf8();
    return values;
}

// The share of the pixels of area whose grey differs by more than a trace between two grabs.
double DifferingShare(const QImage& one, const QImage& other, const QRect& area)
{
    const QRect box = area.intersected(one.rect()).intersected(other.rect());
    if (box.isEmpty())
        return 1.0;
    qint64 differing = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            differing += std::abs(qGray(one.pixel(x, y)) - qGray(other.pixel(x, y))) > 24 ? 1 : 0;
    return double(differing) / (double(box.width()) * box.height());
}

QByteArray FileLine(bool selected, bool active, const QByteArray& scrollX, const QByteArray& scrollY, int cursor,
                    int selStart, int selSize, const QString& name)
{
    return QByteArray("   <file selected=\"") + (selected ? "true" : "false") + "\" active=\"" +
           (active ? "true" : "false") + "\" readonly=\"false\" scrollX=\"" + scrollX + "\" scrollY=\"" + scrollY +
           "\" cursorPos=\"" + QByteArray::number(cursor) + "\" selStart=\"" + QByteArray::number(selStart) +
           "\" selSize=\"" + QByteArray::number(selSize) + "\" selColumnStart=\"-1\" selColumnSize=\"-1\">\n    \"" +
           name.toUtf8() + "\"\n   </file>\n";
}

class WorkspaceXvfb : public ProgramUnderX
{
protected:
    // The titles of the visible windows, for failure messages.
    std::string Names(const QString& display)
    {
        QStringList names;
        for (const QString& id : VisibleWindows(display))
            names << WindowName(display, id).trimmed();
        return names.join(QStringLiteral(" | ")).toStdString();
    }

    // A file dialog of that title takes the full name typed into its name field.
    void AnswerFileDialog(const QString& display, const QString& title, const QString& name)
    {
        QString dialog;
        ASSERT_TRUE(WaitFor([&] { return !(dialog = FindNamed(display, title)).isEmpty(); }, kStepMs))
            << "no dialog titled " << title.toStdString();
        ASSERT_TRUE(WaitForKeyboard(display, dialog));
        EnterPath(display, dialog, name);
        ASSERT_TRUE(WaitFor([&] { return FindNamed(display, title).isEmpty(); }, kStepMs));
    }

    void SaveWorkspaceAs(const QString& display, const QString& name)
    {
        Focus(display);
        MenuKeys(display, {QStringLiteral("alt+p"), QStringLiteral("w")});
        AnswerFileDialog(display, QStringLiteral("Save Workspace"), name);
        ASSERT_TRUE(WaitFor([&] { return ReadFile(name).endsWith("</_zyqeditor_workspace>\n"); }, kStepMs))
            << "no workspace file " << name.toStdString();
    }
};

TEST_F(WorkspaceXvfb, SaveCloseAllAndOpenGiveTheSameLayoutBack)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString a = Work(QStringLiteral("a.bin"));
    const QString b = Work(QStringLiteral("b.txt"));
    const QString c = Work(QStringLiteral("c.bin"));
    {
        QFile out(a);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Counting(512));
    }
    {
        QFile out(b);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("first line\nsecond line\n");
    }
    {
        QFile out(c);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Counting(300));
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("b.txt"), QStringLiteral("c.bin"), QStringLiteral("a.bin")}));

    // a.bin, current: the cursor four rows of 16 bytes down to 0x40, then four bytes selected.
    QStringList keys{QStringLiteral("ctrl+Home")};
    for (int i = 0; i < 4; ++i)
        keys << QStringLiteral("Down");
    for (int i = 0; i < 4; ++i)
        keys << QStringLiteral("shift+Right");
    Keys(display, keys);
    // Window > Previous Window until the document is current.
    const auto bringForward = [&](const QString& path) {
        // Each press brings the window before forward: its title changing is the sign it was handled, however late.
        // A press that brings the floating window's document forward gives that window the keyboard instead, and
        // the next press is the main window's again.
        for (int i = 0; i < 4 && Title(display) != QStringLiteral("Zyq Editor - ") + path; ++i) {
            Focus(display);
            WaitForKeyboard(display, fWindowId);
            const QString before = Title(display);
            MenuKeys(display, {QStringLiteral("alt+w"), QStringLiteral("p")});
            WaitFor([&] { return Title(display) != before || XOn(display).Focus() != fWindowId; }, kStepMs);
        }
        return Title(display) == QStringLiteral("Zyq Editor - ") + path;
    };
    // c.bin goes to the floating window; b.txt gets a group of its own beside a.bin.
    ASSERT_TRUE(bringForward(c)) << Title(display).toStdString();
    MenuKeys(display, {QStringLiteral("alt+w"), QStringLiteral("f")});
    QString floating;
    ASSERT_TRUE(WaitFor(
        [&] { return !(floating = FindNamed(display, QStringLiteral("Zyq Editor - c.bin"))).isEmpty(); }, kStepMs))
        << "no floating window with c.bin: " << Names(display);
    // The program gives the new window the keyboard once X has mapped it; a focus given before would be taken back.
    ASSERT_TRUE(WaitForKeyboard(display, floating)) << "the floating window did not take the keyboard";
    Focus(display);
    ASSERT_TRUE(bringForward(b)) << Title(display).toStdString();
    MenuKeys(display, {QStringLiteral("alt+w"), QStringLiteral("v")});

    const QString name = Work(QStringLiteral("w.zwk"));
    SaveWorkspaceAs(display, name);
    const QByteArray written = ReadFile(name);
    const QList<QByteArray> sizes = Numbers(written, "size");
    const QList<QByteArray> scrollX = Numbers(written, "scrollX");
    const QList<QByteArray> scrollY = Numbers(written, "scrollY");
    ASSERT_EQ(sizes.size(), 3) << written.toStdString();
    ASSERT_EQ(scrollX.size(), 3) << written.toStdString();
    // The floating window as X shows it.
    const QRect rect = Geometry(display, floating);
    const QByteArray expected =
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<_zyqeditor_workspace version=\"1.0\">\n") +
        " <window layoutHorizontal=\"false\">\n" + "  <tabgroup size=\"" + sizes[0] + "\">\n" +
        FileLine(false, true, scrollX[0], scrollY[0], 0x44, 0x40, 4, a) + "  </tabgroup>\n" + "  <tabgroup size=\"" +
        sizes[1] + "\">\n" + FileLine(true, true, scrollX[1], scrollY[1], 0, 0, 0, b) + "  </tabgroup>\n" +
        " </window>\n" + " <window layoutHorizontal=\"true\" x=\"" + QByteArray::number(rect.x()) + "\" y=\"" +
        QByteArray::number(rect.y()) + "\" width=\"" + QByteArray::number(rect.width()) + "\" height=\"" +
        QByteArray::number(rect.height()) + "\" visible=\"true\">\n" + "  <tabgroup size=\"" + sizes[2] + "\">\n" +
        FileLine(false, true, scrollX[2], scrollY[2], 0, 0, 0, c) + "  </tabgroup>\n" + " </window>\n" +
        "</_zyqeditor_workspace>\n";
    EXPECT_EQ(written.toStdString(), expected.toStdString());
    // Two groups side by side fill the main window's width.
    EXPECT_GT(sizes[0].toInt() + sizes[1].toInt(), fWindowRect.width() / 2);
    // The file dialog's place shows what it covered once the program has painted it again: the picture is taken
    // when three in a row agree but for a blinking cursor.
    QImage saved = Shot(display, QStringLiteral("workspace-xvfb-saved.png"));
    int still = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            const QImage shot = Shot(display, QStringLiteral("workspace-xvfb-saved.png"));
            still = !shot.isNull() && DifferingShare(saved, shot, shot.rect()) < 0.001 ? still + 1 : 0;
            saved = shot;
            return still >= 2;
        },
        kStepMs))
        << "the screen did not settle after saving";

    // Close All, then Open Project/Workspace on the file. Without documents the save command still asks.
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+alt+w")});
    ASSERT_TRUE(WaitFor([&] { return !Title(display).contains(QLatin1String(".bin")); }, kStepMs))
        << Title(display).toStdString();
    Focus(display);
    MenuKeys(display, {QStringLiteral("alt+p"), QStringLiteral("w")});
    QString dialog;
    ASSERT_TRUE(
        WaitFor([&] { return !(dialog = FindNamed(display, QStringLiteral("Save Workspace"))).isEmpty(); }, kStepMs))
        << "Save Workspace As is disabled without documents";
    ASSERT_TRUE(WaitForKeyboard(display, dialog));
    Keys(display, {QStringLiteral("Escape")});
    ASSERT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Save Workspace")).isEmpty(); }, kStepMs));
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+shift+e")});
    AnswerFileDialog(display, QStringLiteral("Open Project/Workspace"), name);
    ASSERT_TRUE(WaitFor([&] { return !FindNamed(display, QStringLiteral("Zyq Editor - c.bin")).isEmpty(); }, kStepMs))
        << "the floating window did not come back";
    ASSERT_TRUE(WaitFor([&] { return Title(display) == QStringLiteral("Zyq Editor - ") + b; }, kStepMs))
        << Title(display).toStdString();
    // The status bar's message is the one thing that may differ; a blinking cursor changes a few pixels. The
    // windows are painted in turn once they are back.
    const QImage shot = ShotUntil([&] { return Shot(display, QStringLiteral("workspace-xvfb-reopened.png")); },
                                  [&](const QImage& image) {
                                      return DifferingShare(saved, image, fWindowRect.adjusted(0, 0, 0, -40)) < 0.02 &&
                                             DifferingShare(saved, image, rect) < 0.02;
                                  });
    ASSERT_FALSE(shot.isNull());
    EXPECT_LT(DifferingShare(saved, shot, fWindowRect.adjusted(0, 0, 0, -40)), 0.02)
        << "the main window with its two groups looks otherwise than when it was saved";
    EXPECT_LT(DifferingShare(saved, shot, rect), 0.02) << "the floating window looks otherwise";

    // The rebuilt window saves as the same file: groups, floating window, cursor and selection are back.
    const QString again = Work(QStringLiteral("w2.zwk"));
    SaveWorkspaceAs(display, again);
    EXPECT_EQ(ReadFile(again).toStdString(), written.toStdString());

    // The newest workspace stands first in Project > Open Recent Projects and opens from there.
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+alt+w")});
    ASSERT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Zyq Editor - c.bin")).isEmpty(); }, kStepMs));
    Focus(display);
    MenuKeys(display, {QStringLiteral("alt+p"), QStringLiteral("r"), QStringLiteral("1")});
    ASSERT_TRUE(WaitFor([&] { return !FindNamed(display, QStringLiteral("Zyq Editor - c.bin")).isEmpty(); }, kStepMs))
        << "the recent entry did not open the workspace";
    ASSERT_TRUE(WaitFor([&] { return Title(display) == QStringLiteral("Zyq Editor - ") + b; }, kStepMs))
        << Title(display).toStdString();

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(WorkspaceXvfb, RestartAsAdministratorGoesThroughPkexecOrSaysItIsMissing)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    TestDir bin;
    ArgumentRecorder pkexec(bin, QStringLiteral("pkexec"), false);
    const QString data = Work(QStringLiteral("a.bin"));
    {
        QFile out(data);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Counting(64));
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";

    struct
    {
        const char* label;
        bool withPkexec;
    } const cases[] = {{"WithPkexec", true}, {"WithoutPkexec", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("PATH"), c.withPkexec ? bin.Path(QString()) + QStringLiteral(":/usr/bin:/bin")
                                                          : QStringLiteral("/nonexistent"));
        fOut.clear();
        StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("a.bin")}, extra);
        ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
        const QString title = QStringLiteral("Zyq Editor - ") + data;
        ASSERT_TRUE(WaitFor([&] { return FindWindow(display, title); }, kStartMs));
        Focus(display);
        Keys(display, {QStringLiteral("Insert"), QStringLiteral("4"), QStringLiteral("2")});
        ASSERT_TRUE(WaitFor([&] { return Title(display) == title + QLatin1Char('*'); }, kStepMs));

        const QString config = fSandbox.filePath(QStringLiteral("config"));
        if (geteuid() == 0) {
            // With administrator rights the entry is disabled: its key does nothing, the program goes on.
            MenuKeys(display, {QStringLiteral("alt+f"), QStringLiteral("i"), QStringLiteral("a")});
            EXPECT_FALSE(fProgram.waitForFinished(2000));
            EXPECT_TRUE(FindNamed(display, QStringLiteral("Zyq Editor")).split(QLatin1Char('\n')).size() <= 2)
                << Names(display);
            Keys(display, {QStringLiteral("Escape"), QStringLiteral("Escape")});
            fProgram.kill();
            fProgram.waitForFinished(kStepMs);
            EXPECT_TRUE(pkexec.Runs().isEmpty());
            continue;
        }
        MenuKeys(display, {QStringLiteral("alt+f"), QStringLiteral("i"), QStringLiteral("a")});
        // The save question, titled with the program's name: discard.
        QString box;
        ASSERT_TRUE(
            WaitFor([&] { return !(box = FindNamed(display, QStringLiteral("Zyq Editor"))).isEmpty(); }, kStepMs))
            << "no save question: " << Names(display);
        ASSERT_TRUE(WaitForKeyboard(display, box));
        Keys(display, {QStringLiteral("alt+d")});
        if (!c.withPkexec) {
            QString error;
            ASSERT_TRUE(WaitFor(
                [&] {
                    error = FindNamed(display, QStringLiteral("Zyq Editor"));
                    return !error.isEmpty() && error != box;
                },
                kStepMs))
                << "no error box: " << Names(display);
            Shot(display, QStringLiteral("workspace-xvfb-no-pkexec.png"));
            ASSERT_TRUE(WaitForKeyboard(display, error));
            Keys(display, {QStringLiteral("Return")});
        }
        ASSERT_TRUE(fProgram.waitForFinished(kStepMs)) << ProgramReport();
        EXPECT_EQ(fProgram.exitCode(), 0);
        EXPECT_EQ(ReadFile(data), Counting(64)) << "the discarded edit reached the file";
        bool configWritten = false;
        QDirIterator it(config, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            configWritten = configWritten || it.next().endsWith(QLatin1String(".cfg"));
        EXPECT_TRUE(configWritten);
        if (c.withPkexec) {
            const QList<QStringList> runs = pkexec.WaitForRuns(1);
            ASSERT_EQ(runs.size(), 1);
            const QStringList& got = runs[0];
            ASSERT_GE(got.size(), 4);
            EXPECT_EQ(got[0], QStringLiteral("env"));
            EXPECT_TRUE(got.contains(QStringLiteral("DISPLAY=") + display));
            EXPECT_EQ(got.mid(got.size() - 2),
                      (QStringList{QFileInfo(buildpaths::Program()).absoluteFilePath(), QStringLiteral("-wait")}));
        }
    }
}

// Five modified documents, three disk files, one new and one imported from Intel Hex, and the program killed:
// the next start brings the layout back and asks once about all five; recovered and saved, each holds its edits,
// and a clean exit leaves the recovery folder empty.
TEST_F(WorkspaceXvfb, AKilledProgramsDocumentsComeBackWithOneRecoveryQuestion)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QStringList disk{Work(QStringLiteral("a.bin")), Work(QStringLiteral("b.bin")), Work(QStringLiteral("c.bin"))};
    for (const QString& name : disk) {
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Counting(256));
    }
    // One Intel Hex data record of 16 bytes and the end record.
    const QByteArray imported = Counting(16);
    {
        QByteArray record = QByteArray::fromHex("10000000") + imported;
        int sum = 0;
        for (char byte : record)
            sum += uchar(byte);
        record.append(char((0x100 - (sum & 0xFF)) & 0xFF));
        QFile out(Work(QStringLiteral("d.hex")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(":" + record.toHex().toUpper() + "\n:00000001FF\n");
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("a.bin"), QStringLiteral("b.bin"), QStringLiteral("c.bin")}));
    const QString title = QStringLiteral("Zyq Editor - ");
    const auto bringForward = [&](const QString& name) {
        for (int i = 0; i < 6 && !Title(display).startsWith(title + name); ++i) {
            const QString before = Title(display);
            MenuKeys(display, {QStringLiteral("alt+w"), QStringLiteral("p")});
            WaitFor([&] { return Title(display) != before; }, kStepMs);
        }
        return Title(display).startsWith(title + name);
    };
    // Each disk file gets its first byte overwritten in the hex view.
    for (const QString& name : disk) {
        ASSERT_TRUE(bringForward(name)) << Title(display).toStdString();
        Keys(display, {QStringLiteral("ctrl+Home"), QStringLiteral("4"), QStringLiteral("2")});
        ASSERT_TRUE(WaitFor([&] { return Title(display) == title + name + QLatin1Char('*'); }, kStepMs))
            << Title(display).toStdString();
    }
    // File > Import Hex of d.hex makes a new document "d"; its first byte is overwritten too.
    const QString importedName = Work(QStringLiteral("d"));
    MenuKeys(display, {QStringLiteral("alt+f"), QStringLiteral("m")});
    AnswerFileDialog(display, QStringLiteral("Import File"), Work(QStringLiteral("d.hex")));
    ASSERT_TRUE(WaitFor([&] { return Title(display).startsWith(title + importedName); }, kStepMs))
        << Title(display).toStdString();
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+Home"), QStringLiteral("4"), QStringLiteral("2")});
    // A new script with two characters typed after its header.
    ASSERT_FALSE(OpenMenu(display, QStringLiteral("alt+i")).isEmpty());
    Keys(display, {QStringLiteral("n")});
    ASSERT_TRUE(WaitFor([&] { return Title(display).startsWith(title + QStringLiteral("Script")); }, kStepMs))
        << Title(display).toStdString();
    const QString untitled = Title(display).mid(title.size()).remove(QLatin1Char('*'));
    Keys(display, {QStringLiteral("x"), QStringLiteral("y")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title + untitled + QLatin1Char('*'); }, kStepMs));

    // Each document as it stands, through Save a Copy, which leaves it modified.
    const QStringList documents = disk + QStringList{importedName, untitled};
    QStringList copies;
    for (int i = 0; i < documents.size(); ++i) {
        SCOPED_TRACE(documents[i].toStdString());
        Focus(display);
        ASSERT_TRUE(bringForward(documents[i])) << Title(display).toStdString();
        copies << Work(QStringLiteral("copy%1").arg(i));
        ASSERT_FALSE(OpenMenu(display, QStringLiteral("alt+f")).isEmpty());
        Keys(display, {QStringLiteral("y")});
        AnswerFileDialog(display, QStringLiteral("Save a Copy"), copies[i]);
        ASSERT_TRUE(WaitFor([&] { return QFile::exists(copies[i]); }, kStepMs))
            << QDir(Work(QString())).entryList(QDir::Files).join(' ').toStdString() << " " << Names(display) << " "
            << ProgramReport();
        EXPECT_TRUE(Title(display).endsWith(QLatin1Char('*'))) << Title(display).toStdString();
    }
    QByteArray edited = Counting(256);
    edited[0] = 0x42;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadFile(copies[i]).toHex().toStdString(), edited.toHex().toStdString());
    QByteArray importedEdited = imported;
    importedEdited[0] = 0x42;
    EXPECT_EQ(ReadFile(copies[3]).toHex().toStdString(), importedEdited.toHex().toStdString());
    EXPECT_TRUE(ReadFile(copies[4]).contains("xy")) << ReadFile(copies[4]).toStdString();

    // Every document's automatic recovery file is written, and the layout with them.
    const auto recoveryFiles = [&] {
        QStringList found;
        QDirIterator it(fSandbox.filePath(QStringLiteral("data")), {QStringLiteral("*.recovery")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    };
    // The configuration (the layout with it) is written after each recovery write: the kill waits for one written
    // since the last.
    const auto configAfterLastRecovery = [&] {
        QDateTime last;
        for (const QString& name : recoveryFiles())
            last = std::max(last, QFileInfo(name).lastModified());
        QDirIterator it(fSandbox.filePath(QStringLiteral("data")), {QStringLiteral("*.cfg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (QFileInfo(it.next()).lastModified() >= last)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return recoveryFiles().size() == 5; }, 60000)) << recoveryFiles().join(' ').toStdString();
    ASSERT_TRUE(WaitFor(configAfterLastRecovery, kStepMs));
    fProgram.kill();
    ASSERT_TRUE(fProgram.waitForFinished(kStepMs));

    // The next start: one question for all five documents.
    fOut.clear();
    StartProgram(display, {QStringLiteral("-debug")});
    QString question;
    ASSERT_TRUE(WaitFor([&] { return !(question = FindNamed(display, QStringLiteral("Recover Changes"))).isEmpty(); },
                        kStartMs))
        << "no recovery question: " << Names(display) << " " << ProgramReport();
    ASSERT_TRUE(WaitForKeyboard(display, question));
    QThread::msleep(500);
    Shot(display, QStringLiteral("workspace-xvfb-recover.png"));
    Keys(display, {QStringLiteral("alt+r")});
    ASSERT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Recover Changes")).isEmpty(); }, kStepMs));
    const bool started = WaitForOutput("Finished Startup", kStartMs);
    Shot(display, QStringLiteral("workspace-xvfb-recovered.png"));
    ASSERT_TRUE(started) << Names(display) << " " << ProgramReport();
    EXPECT_TRUE(FindNamed(display, QStringLiteral("Recover Changes")).isEmpty()) << "a second question";
    // The current one is whichever was current when the layout was last stored.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QString& name : documents)
                if (FindWindow(display, title + name + QLatin1Char('*')))
                    return true;
            return false;
        },
        kStepMs))
        << Names(display);

    // Saved, every document holds exactly the bytes it had before the kill.
    for (int i = 0; i < documents.size(); ++i) {
        SCOPED_TRACE(documents[i].toStdString());
        Focus(display);
        ASSERT_TRUE(bringForward(documents[i])) << Title(display).toStdString();
        EXPECT_TRUE(Title(display).endsWith(QLatin1Char('*'))) << Title(display).toStdString();
        // The new documents ask for a name.
        const QString saved = i < 3 ? documents[i] : Work(QStringLiteral("saved%1").arg(i));
        Keys(display, {QStringLiteral("ctrl+s")});
        if (i >= 3)
            AnswerFileDialog(display, QStringLiteral("Save"), saved);
        EXPECT_TRUE(WaitFor([&] { return ReadFile(saved) == ReadFile(copies[i]); }, kStepMs))
            << ReadFile(saved).toHex().toStdString() << " " << ReadFile(copies[i]).toHex().toStdString();
    }

    // A clean exit: nothing is left to recover.
    Focus(display);
    MenuKeys(display, {QStringLiteral("alt+f"), QStringLiteral("x")});
    ASSERT_TRUE(fProgram.waitForFinished(kStepMs)) << Names(display);
    EXPECT_EQ(fProgram.exitCode(), 0);
    EXPECT_TRUE(recoveryFiles().isEmpty()) << recoveryFiles().join(' ').toStdString();

    // Killed once more with an edit of a.bin, and the edit discarded at the next start: no recovery file stays.
    fOut.clear();
    ASSERT_TRUE(StartAgain(display, QStringLiteral("saved4"))) << "the last saved document is not in front";
    ASSERT_TRUE(bringForward(disk[0])) << Title(display).toStdString();
    Keys(display, {QStringLiteral("ctrl+Home"), QStringLiteral("7")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title + disk[0] + QLatin1Char('*'); }, kStepMs));
    ASSERT_TRUE(WaitFor([&] { return recoveryFiles().size() == 1; }, 60000));
    ASSERT_TRUE(WaitFor(configAfterLastRecovery, kStepMs));
    fProgram.kill();
    ASSERT_TRUE(fProgram.waitForFinished(kStepMs));
    fOut.clear();
    StartProgram(display, {QStringLiteral("-debug")});
    ASSERT_TRUE(WaitFor([&] { return !(question = FindNamed(display, QStringLiteral("Recover Changes"))).isEmpty(); },
                        kStartMs))
        << "no recovery question: " << Names(display) << " " << ProgramReport();
    ASSERT_TRUE(WaitForKeyboard(display, question));
    Keys(display, {QStringLiteral("alt+d")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
    EXPECT_TRUE(WaitFor([&] { return recoveryFiles().isEmpty(); }, kStepMs)) << recoveryFiles().join(' ').toStdString();
    EXPECT_EQ(ReadFile(disk[0]), edited);
    // A new program, a new window: its id is found again rather than taken to be the last program's.
    const QStringList open = disk + QStringList{Work(QStringLiteral("saved3")), Work(QStringLiteral("saved4"))};
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QString& name : open)
                if (FindWindow(display, title + name) || FindWindow(display, title + name + QLatin1Char('*')))
                    return true;
            return false;
        },
        kStartMs))
        << Names(display);
    Focus(display);
    EXPECT_TRUE(bringForward(disk[0]));
    EXPECT_EQ(Title(display), title + disk[0]) << "the discarded edit came back";
}

} // namespace
