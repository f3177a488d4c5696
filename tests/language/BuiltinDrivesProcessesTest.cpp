#include "DocumentRequestsSupport.h"
#include "InProcessSource.h"
#include "RFileDrive.h"
#include "RFileProcess.h"
#include "RProcess.h"
#include "data/LoopDevice.h"

// The drive and process built-ins: opening through the main window's requests, the source-kind queries and the
// heap functions over the target's process.

namespace {

// A document over the example process limited to its readable heaps: A (0x100, 0x10) and C (0x300, 0x8).
class ProcessDocument : public FakeDocument
{
public:
    ProcessDocument() : FakeDocument(nullptr, QStringLiteral("Process: example (7)"))
    {
        auto source = std::make_unique<InProcessSource>(true);
        InProcessSource::Process& described = source->Add(QStringLiteral("example"), 7);
        described.heaps = {Heap(0x100, 0x10, 0x1), Heap(0x200, 0x20, 0x200), Heap(0x300, 0x8, 0x3)};
        described.modules = {RProcessModule{QStringLiteral("lib"), 0x300, 0x100}};
        RProcess::InstallSource(std::move(source));
        auto process = std::make_unique<RProcess>(QStringLiteral("example"), 7);
        process->ReadHeapsAndModules();
        process->LimitProcessByFlags(1);
        own = std::make_unique<RFileProcess>(RFile::kDocument);
        own->SetProcess(std::move(process));
        file = own.get();
    }
    ~ProcessDocument() override { RProcess::Deinitialize(); }

    static RProcessHeap Heap(Ruint64 start, Ruint64 size, int flags)
    {
        RProcessHeap heap;
        heap.startAddress = start;
        heap.size = size;
        heap.flags = flags;
        return heap;
    }

private:
    std::unique_ptr<RFileProcess> own;
};

class BuiltinDrivesProcesses : public DocumentBuiltinFixture
{
protected:
    void SetUp() override
    {
        // The process request as the main window answers it on this platform: nothing found.
        QObject::connect(&driver.bridge, &RCompileConnect::onOpenProcess, &requests,
                         [this](int, const QString& name, RDocumentLink** edit, int id, const QString&, bool, bool,
                                bool, int writeable, int, int, int, int, int* result) {
                             processRequests << QStringLiteral("%1 %2 %3").arg(name).arg(id).arg(writeable);
                             *edit = nullptr;
                             *result = -1;
                             driver.bridge.SlotFinished();
                         });
    }

    QStringList processRequests;
};

TEST_F(BuiltinDrivesProcesses, ProcessOpenFailsAndLeavesNoTarget)
{
    const TemplateRun run = RunWith("int r = OpenProcessById(1);\n"
                                    "Printf(\"%d %d %d\", r < 0, GetFileNum(), ProcessGetNumHeaps());\n"
                                    "r = OpenProcessByName(\"foo\", 0);\n"
                                    "return r < 0;",
                                    {});
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("1 -1 0"))) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "1");
    EXPECT_EQ(processRequests, QStringList({QStringLiteral(" 1 1"), QStringLiteral("foo -1 0")}));
}

TEST_F(BuiltinDrivesProcesses, OpeningIsForScriptsOnly)
{
    for (const char* call :
         {"OpenLogicalDrive('C')", "OpenPhysicalDrive(0)", "OpenProcessById(1)", "OpenProcessByName(\"x\")"}) {
        const TemplateRun run = Run(std::string(call) + ";", 0);
        const std::string name = std::string(call).substr(0, std::string(call).find('('));
        ExpectError(run, "Function '" + name + "' can only be executed in a script.");
    }
}

TEST_F(BuiltinDrivesProcesses, DriveOpensByItsNameAndAFailedOpenLeavesNoTarget)
{
    auto drive = MakeDocument(QStringLiteral("drive.bin"), "0123");
    requests.openable[QStringLiteral("Physical Drive 3:")] = drive.get();
    const TemplateRun run = RunWith("int r = OpenPhysicalDrive(3);\n"
                                    "Printf(\"%d %d|\", r, GetFileNum());\n"
                                    "r = OpenLogicalDrive('Q');\n"
                                    "Printf(\"%d %d|\", r < 0, GetFileNum());\n"
                                    "return 0;",
                                    {});
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("0 1|1 -1|"))) << run.output.toStdString();
    ASSERT_GE(requests.Count("open"), 2);
    EXPECT_EQ(requests.Last("open")->text, QStringLiteral("Drive Q:"));
    // Already open: 200, and the document is the target again.
    requests.alreadyOpen << QStringLiteral("Physical Drive 3:");
    const TemplateRun again = RunWith("int r = OpenPhysicalDrive(3);\nreturn r * 10 + GetFileNum();", {drive.get()});
    ASSERT_EQ(again.startResult, 0) << again.output.toStdString();
    EXPECT_EQ(ResultText(), "2001");
}

TEST_F(BuiltinDrivesProcesses, QueriesOfADiskFile)
{
    const TemplateRun run =
        Run("Printf(\"%d %d %d %d %d\", IsDrive(), IsLogicalDrive(), IsPhysicalDrive(), IsProcess(), "
            "GetSectorSize());\nreturn 0;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("0 0 0 0 512"))) << run.output.toStdString();
}

// A loop disk of 4096-byte sectors opened by its number: the queries answer for a physical drive.
TEST_F(BuiltinDrivesProcesses, QueriesOfAPhysicalDriveOf4096ByteSectors)
{
    const QString image = folder.Write(QStringLiteral("disk.img"), QByteArray(1 << 16, 'z'));
    LoopTools::LoopDevice loop;
    if (!loop.Attach(image, 4096))
        GTEST_SKIP() << "losetup --sector-size 4096 was refused (needs root): the physical drive case is skipped";
    const int number = LoopTools::PhysicalDriveNumber(loop.Device());
    ASSERT_GE(number, 0) << loop.Device().toStdString() << " is not in the physical drive list";
    const QString name = RFileDrive::GetPhysicalDriveFilename(QString::number(number));
    std::unique_ptr<RFile> drive(RFileFactory::NewFile(RFile::kDocument, RFile::kPhysicalDrive));
    ASSERT_EQ(drive->Open(name, 1), 0);
    FakeDocument document(drive.get(), name);
    requests.openable[name] = &document;
    const TemplateRun run =
        RunWith("int r = OpenPhysicalDrive(" + std::to_string(number) +
                    ");\nPrintf(\"%d %d %d %d %d %d %d|\", r, GetFileNum(), IsDrive(), "
                    "IsPhysicalDrive(), IsLogicalDrive(), IsProcess(), GetSectorSize());\nreturn 0;",
                {});
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("0 1 1 1 0 0 4096|"))) << run.output.toStdString();
}

TEST_F(BuiltinDrivesProcesses, HeapFunctionsWithoutAndWithAProcess)
{
    const std::string calls = "Printf(\"%d %Ld %Ld %d %Ld %Ld [%s]|\", ProcessGetNumHeaps(), "
                              "ProcessGetHeapStartAddress(1), ProcessGetHeapLocalAddress(1), ProcessGetHeapSize(1), "
                              "ProcessHeapToLocalAddress(0x304), ProcessLocalToHeapAddress(0x14), "
                              "ProcessGetHeapModule(1));\n";
    const TemplateRun none = Run(calls + "return 0;");
    ASSERT_EQ(none.startResult, 0) << none.output.toStdString();
    EXPECT_TRUE(none.output.contains(QStringLiteral("0 -1 -1 -1 -1 -1 []|"))) << none.output.toStdString();

    ProcessDocument process;
    const TemplateRun run =
        RunWith("FileSelect(1);\n" + calls +
                    "Printf(\"%Ld %Ld %Ld %d %d|\", ProcessGetHeapStartAddress(2), ProcessGetHeapStartAddress(-1), "
                    "ProcessHeapToLocalAddress(0x250), IsProcess(), IsDrive());\nreturn 0;",
                {&process});
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("2 768 16 8 20 772 [lib]|-1 -1 -1 1 0|")))
        << run.output.toStdString();
}

} // namespace
