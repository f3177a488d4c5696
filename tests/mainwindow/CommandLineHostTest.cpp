// The command line without a window: each option reaches its host with the values the argument names, and the
// file lists open what is not open yet, with one recovery question.

#include "RAppGlobals.h"
#include "RCommandLine.h"
#include "RCommandLineHost.h"
#include "RList.h"

#include <QStringList>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Writes down every call; opens succeed (or fail with fOpenResult) without making a document.
class RecordingHost : public RCommandLineHost
{
public:
    QStringList fCalls;
    QStringList fOpen;
    int fOpenResult = 0;
    bool fRecoveryData = false;

    TFormEdit* ActiveDocument() override { return nullptr; }
    int OpenFile(const QString& path, bool select, int kind, bool runScripts, int askToCreate, RList* recovery) override
    {
        fCalls << QStringLiteral("OpenFile %1 select=%2 kind=%3 scripts=%4 ask=%5 recovery=%6")
                      .arg(path)
                      .arg(int(select))
                      .arg(kind)
                      .arg(int(runScripts))
                      .arg(askToCreate)
                      .arg(int(recovery != nullptr));
        if (recovery && fRecoveryData)
            recovery->Add(nullptr);
        return fOpenResult;
    }
    bool IsOpen(const QString& name) override { return fOpen.contains(name); }
    void AskRecovery(RList* files) override { fCalls << QStringLiteral("AskRecovery %1").arg(files->GetCount()); }
    void SelectFile(const QString& name) override { fCalls << QStringLiteral("SelectFile ") + name; }
    void ReturnFocus() override { fCalls << QStringLiteral("ReturnFocus"); }
    int OpenProcess(const QString& name, int id) override
    {
        fCalls << QStringLiteral("OpenProcess '%1' %2").arg(name).arg(id);
        return -1;
    }
    int ImportFile(const QString& path, int type) override
    {
        fCalls << QStringLiteral("ImportFile %1 type=%2").arg(path).arg(type);
        return 0;
    }
    int OpenProject(const QString& path) override
    {
        fCalls << QStringLiteral("OpenProject ") + path;
        return 0;
    }
    int DropFile(const QString& name) override
    {
        fCalls << QStringLiteral("DropFile ") + name;
        return 0;
    }
    void ShowOpenDriveDialogLater() override { fCalls << QStringLiteral("ShowOpenDriveDialogLater"); }
    int CloseDocument(TFormEdit*) override
    {
        fCalls << QStringLiteral("CloseDocument");
        return 0;
    }
    int SaveDocumentAs(TFormEdit*) override
    {
        fCalls << QStringLiteral("SaveDocumentAs");
        return 0;
    }
    int SaveDocument(TFormEdit*, const QString& name) override
    {
        fCalls << QStringLiteral("SaveDocument ") + name;
        return 0;
    }
    void SaveAll() override { fCalls << QStringLiteral("SaveAll"); }
    int Run(int kind, const QString& path, const QString& arguments) override
    {
        fCalls << QStringLiteral("Run %1 %2 %3").arg(kind).arg(path, arguments);
        return 0;
    }
    bool RunsPending() override { return false; }
    QString RunOutput() override { return QString(); }
    // No case here goes to the find or tools room.
    RFindCommands& FindCommands() override { std::abort(); }
    RToolsCommands& ToolsCommands() override { std::abort(); }
    void UpdateMenus() override { fCalls << QStringLiteral("UpdateMenus"); }
    void ApplyStartingAddress() override { fCalls << QStringLiteral("ApplyStartingAddress"); }
    void Raise() override { fCalls << QStringLiteral("Raise"); }
    void Exit() override { fCalls << QStringLiteral("Exit"); }
};

struct HostCallCase
{
    const char* argument;
    int status;
    // The host's calls, in order; none for an option that needs a document.
    QStringList calls;

    friend void PrintTo(const HostCallCase& c, std::ostream* os) { *os << c.argument; }
};

class CommandLineHost : public ::testing::TestWithParam<HostCallCase>
{
protected:
    void SetUp() override { gSuppressErrors = true; }
    void TearDown() override
    {
        gSuppressErrors = false;
        gExitCode = 0;
    }

    RecordingHost fHost;
    RCommandLine fCommandLine{fHost};
};

TEST_P(CommandLineHost, ReachesTheHostWithTheArgumentsValues)
{
    const HostCallCase& c = GetParam();
    EXPECT_EQ(fCommandLine.Process(QString::fromUtf8(c.argument)), c.status);
    EXPECT_EQ(fHost.fCalls, c.calls);
}

// Absolute names in a folder that does not exist: no file of the very name wins over its suffix.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineHost,
    ::testing::Values(
        HostCallCase{"-saveall", 0, {"SaveAll"}}, HostCallCase{"-Raise", 0, {"Raise"}},
        HostCallCase{"-exit", 0, {"Exit"}}, HostCallCase{"-finder:/nowhere/a.bin", 0, {"DropFile /nowhere/a.bin"}},
        HostCallCase{"-project:/nowhere/p.zpj@5", 0, {"OpenProject /nowhere/p.zpj"}},
        HostCallCase{"-script:/nowhere/s.zsc:(1,2)", 0, {"Run 1 /nowhere/s.zsc (1,2)"}},
        HostCallCase{"-template:/nowhere/t.zt", 0, {"Run 2 /nowhere/t.zt "}},
        HostCallCase{"-import:/nowhere/x.HEX", 0, {"ImportFile /nowhere/x.HEX type=4"}},
        HostCallCase{"-opendrive", 0, {"ShowOpenDriveDialogLater"}},
        HostCallCase{"-process:1234", -1, {"OpenProcess '' 1234"}},
        HostCallCase{"-process:worker@16", -1, {"OpenProcess 'worker' -1"}},
        // A line number opens the source for editing, without its start-up scripts.
        HostCallCase{
            "-script:/nowhere/s.zsc@3", -1, {"OpenFile /nowhere/s.zsc select=1 kind=1 scripts=0 ask=0 recovery=0"}},
        // Opened, but no document became the active one.
        HostCallCase{"/nowhere/a.bin@16@4", -1, {"OpenFile /nowhere/a.bin select=1 kind=0 scripts=1 ask=1 recovery=0"}},
        // The options that act on the active document ask the host for nothing else without one.
        HostCallCase{"-save", -1, {}}, HostCallCase{"-save:/nowhere/b.bin", -1, {}}, HostCallCase{"-close", -1, {}},
        HostCallCase{"-readonlyall", -1, {}}, HostCallCase{"-select:0:4", -1, {}},
        HostCallCase{"-startaddress:0x10", -1, {}}, HostCallCase{"-saveallx", -1, {}}));

TEST(CommandLineHostFiles, OpensWhatIsNotOpenWithOneRecoveryQuestion)
{
    RecordingHost host;
    host.fOpen << QStringLiteral("/nowhere/a.bin");
    host.fRecoveryData = true;
    RCommandLine commandLine(host);
    commandLine.OpenFiles(
        {QStringLiteral("/nowhere/b.bin"), QStringLiteral("/nowhere/a.bin"), QStringLiteral("/nowhere/c.bin")});
    EXPECT_EQ(host.fCalls, (QStringList{"OpenFile /nowhere/b.bin select=0 kind=0 scripts=1 ask=0 recovery=1",
                                        "OpenFile /nowhere/c.bin select=0 kind=0 scripts=1 ask=0 recovery=1",
                                        "AskRecovery 2", "SelectFile /nowhere/c.bin", "ReturnFocus"}));
}

TEST(CommandLineHostFiles, AnEmptyListAsksNothing)
{
    RecordingHost host;
    RCommandLine commandLine(host);
    commandLine.OpenFiles({});
    EXPECT_TRUE(host.fCalls.isEmpty());
}

} // namespace
