// The process and drive built-ins in the program under a virtual X server: a script run from the Scripts menu
// opens a child process of the test by its id, an id no process has (its error box answered by a key), or a loop
// disk of 4096-byte sectors by its physical drive number, asks what the opened document is and writes the answers
// into a new document that it saves. The child needs ptrace access to it and the disk needs root and losetup; each
// case says so and skips where the machine refuses.

#include "LoopDevice.h"
#include "ProbeChild.h"
#include "ProgramUnderX.h"

namespace {

using namespace realwindow;

class ProcessXvfbInProgram : public ProgramUnderX
{
protected:
    // Writes the script, starts the program on it, runs it by Scripts > Run Script and gives what it saved
    // (empty when it saved nothing in time). The script saves its report into @OUT@. With boxes, the program's
    // message boxes are answered with Return as they come (a picture of the first kept) and counted there.
    QByteArray RunFromScriptsMenu(const QString& script, const QString& picture, int* boxes = nullptr)
    {
        const QString out = Work(QStringLiteral("report.txt"));
        if (!WriteWork(QStringLiteral("run.zsc"), QString(script).replace(QStringLiteral("@OUT@"), out).toUtf8()))
            return QByteArray();
        fDisplay = StartServer();
        if (fDisplay.isEmpty()) {
            ADD_FAILURE() << "Xvfb did not report its display";
            return QByteArray();
        }
        if (!StartOn(fDisplay, {QStringLiteral("run.zsc")}))
            return QByteArray();
        // The shipped template that runs on the script as it opens refuses a second run until it ends: the menu
        // is opened again until the report comes.
        QString answered;
        // A menu's pop-up carries the program's name too: only a window of its own is a box.
        const auto answerBox = [&] {
            QString box;
            for (const QString& id : FindNamed(fDisplay, QStringLiteral("Zyq Editor")).split(QLatin1Char('\n')))
                if (box.isEmpty() && !id.isEmpty() && IsPopup(fDisplay, id) == 0)
                    box = id;
            if (!boxes || box.isEmpty() || box == answered)
                return;
            if (++*boxes == 1)
                Shot(fDisplay, QStringLiteral("box-") + picture);
            answered = box;
            Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}, fDisplay);
            Keys(fDisplay, {QStringLiteral("Return")});
        };
        for (int attempt = 0; attempt < 4 && !QFile::exists(out) && (!boxes || *boxes == 0); ++attempt) {
            Focus(fDisplay);
            // Run Script's key goes once the menu shows, or it is lost and the menu stays open.
            MenuKeys(fDisplay, {QStringLiteral("alt+i"), QStringLiteral("r")});
            WaitFor(
                [&] {
                    answerBox();
                    return QFile::exists(out) && !ReadFile(out).isEmpty();
                },
                kStepMs / 2);
        }
        QByteArray report;
        WaitFor(
            [&] {
                answerBox();
                report = ReadFile(out);
                return report.endsWith('\n');
            },
            kStepMs);
        Shot(fDisplay, picture);
        return report;
    }

    bool WriteWork(const QString& name, const QByteArray& bytes)
    {
        QFile file(Work(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    void TearDown() override
    {
        if (fProgram.state() != QProcess::NotRunning) {
            fProgram.terminate();
            fProgram.waitForFinished(kStepMs);
        }
    }

    QString fDisplay;
};

TEST_F(ProcessXvfbInProgram, ScriptOpensAChildProcessByItsId)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ProbeChild child;
    const std::string reason = child.MemoryUnavailableReason();
    if (!reason.empty())
        GTEST_SKIP() << reason;
    // The pattern's sixth byte, read through the view at the local position of the pattern's address.
    const QString script = QStringLiteral("int r = OpenProcessById(%1);\n"
                                          "int64 at = ProcessHeapToLocalAddress(0x%2);\n"
                                          "string report;\n"
                                          "SPrintf(report, \"r=%d process=%d drive=%d heaps=%d byte=%d name=%s\\n\", "
                                          "r, IsProcess(), IsDrive(), ProcessGetNumHeaps() > 0, ReadUByte(at + 5), "
                                          "GetFileName());\n"
                                          "FileNew();\n"
                                          "WriteString(0, report);\n"
                                          "FileSave(\"@OUT@\");\n")
                               .arg(child.Pid())
                               .arg(child.Address(), 0, 16);
    const QByteArray report = RunFromScriptsMenu(
        script, QStringLiteral("process-in-program-%1.png")
                    .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())));
    EXPECT_EQ(report, QStringLiteral("r=0 process=1 drive=0 heaps=1 byte=%1 name=Process: %2 (%3)\n")
                          .arg(ProbeChild::Pattern(5))
                          .arg(QLatin1String(ProbeChild::kName))
                          .arg(child.Pid())
                          .toUtf8())
        << ProgramReport();
}

// An id no process can have (past the kernel's largest): the error box, then no target and no heaps.
TEST_F(ProcessXvfbInProgram, ScriptOpeningAMissingProcessShowsTheErrorAndLeavesNoTarget)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    QFile limit(QStringLiteral("/proc/sys/kernel/pid_max"));
    ASSERT_TRUE(limit.open(QIODevice::ReadOnly));
    const qint64 missing = limit.readAll().trimmed().toLongLong() + 1;
    ASSERT_GT(missing, 1);
    const QString script = QStringLiteral("int r = OpenProcessById(%1);\n"
                                          "string report;\n"
                                          "SPrintf(report, \"negative=%d file=%d heaps=%d\\n\", r < 0, GetFileNum(), "
                                          "ProcessGetNumHeaps());\n"
                                          "FileNew();\n"
                                          "WriteString(0, report);\n"
                                          "FileSave(\"@OUT@\");\n")
                               .arg(missing);
    int boxes = 0;
    const QByteArray report = RunFromScriptsMenu(script, QStringLiteral("process-in-program-missing.png"), &boxes);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(report, QByteArray("negative=1 file=-1 heaps=0\n")) << ProgramReport();
}

TEST_F(ProcessXvfbInProgram, ScriptOpensA4096ByteSectorDiskByItsNumber)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString image = Work(QStringLiteral("disk.img"));
    ASSERT_TRUE(WriteWork(QStringLiteral("disk.img"), Counting(1 << 16)));
    LoopTools::LoopDevice loop;
    if (!loop.Attach(image, 4096))
        GTEST_SKIP() << "losetup --sector-size 4096 was refused (needs root): the physical drive case is skipped";
    const int number = LoopTools::PhysicalDriveNumber(loop.Device());
    ASSERT_GE(number, 0) << loop.Device().toStdString() << " is not in the physical drive list";

    const QString script = QStringLiteral("int r = OpenPhysicalDrive(%1);\n"
                                          "string report;\n"
                                          "SPrintf(report, \"r=%d drive=%d physical=%d logical=%d process=%d "
                                          "sector=%d byte=%d name=%s\\n\", r, IsDrive(), IsPhysicalDrive(), "
                                          "IsLogicalDrive(), IsProcess(), GetSectorSize(), ReadUByte(4097), "
                                          "GetFileName());\n"
                                          "FileNew();\n"
                                          "WriteString(0, report);\n"
                                          "FileSave(\"@OUT@\");\n")
                               .arg(number);
    const QByteArray report = RunFromScriptsMenu(
        script, QStringLiteral("process-in-program-%1.png")
                    .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())));
    EXPECT_EQ(report, QStringLiteral("r=0 drive=1 physical=1 logical=0 process=0 sector=4096 byte=%1 "
                                     "name=Physical Drive %2:\n")
                          .arg(4097 % 256)
                          .arg(number)
                          .toUtf8())
        << ProgramReport();
    // Closed before the loop device goes.
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}

} // namespace
