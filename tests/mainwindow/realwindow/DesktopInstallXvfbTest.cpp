// The program's first start in a fresh user's folders, driven by keys: the installation dialog, what it leaves in
// the user's desktop, a second start that shows and runs nothing, and "-uninstall" answered both ways.

#include "ProgramUnderX.h"
#include "TestEnv.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {

using namespace realwindow;

class DesktopInstallXvfb : public ProgramUnderX
{
protected:
    void SetUp() override
    {
        // A user who never installed this program nor ran it.
        fFirstStart = true;
        ProgramUnderX::SetUp();
        QDir(testinstall::ConfigDir(Sandbox("data"))).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Sandbox("home/Desktop")));
        // The built program with the files it is delivered with, in a folder of its own.
        fProgDir = Sandbox("prog");
        const QString built = QFileInfo(QString::fromUtf8(buildpaths::Program())).absolutePath();
        QDirIterator it(built, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = fProgDir + from.mid(built.size());
            if (QFileInfo(from).isDir())
                ASSERT_TRUE(QDir().mkpath(to));
            else
                ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()) && QFile::copy(from, to)) << to.toStdString();
        }
        fProgramFile = fProgDir + QStringLiteral("/zyqeditor");
        ASSERT_TRUE(QFileInfo(fProgramFile).isExecutable());
        // Wrappers that record every call of the desktop tools.
        ASSERT_TRUE(QDir().mkpath(Sandbox("wrappers")));
        for (const char* tool :
             {"desktop-file-install", "update-desktop-database", "xdg-mime", "update-mime-database"}) {
            const QString path = Sandbox("wrappers/") + QLatin1String(tool);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '%1'\nexec '%2' \"$@\"\n")
                           .arg(Sandbox("calls.log"), QStandardPaths::findExecutable(QLatin1String(tool)))
                           .toUtf8());
            file.close();
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        }
    }

    QString Sandbox(const char* name) const { return fSandbox.filePath(QLatin1String(name)); }
    QString Applications(const char* file) const { return Sandbox("data/applications/") + QLatin1String(file); }
    QString Launcher() const { return Sandbox("home/Desktop/zyqeditor-desktop.desktop"); }
    QString Marker() const { return testinstall::ConfigDir(Sandbox("data")) + QStringLiteral("/ZyqEditor.installed"); }

    QProcessEnvironment Recording() const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), Sandbox("wrappers") + QLatin1Char(':') + qEnvironmentVariable("PATH"));
        return env;
    }

    // Runs a tool in the sandbox's folders; its output, and whether it ended with 0.
    bool Run(const QString& program, const QStringList& arguments, QString* out = nullptr)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), Sandbox("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Sandbox("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Sandbox("config"));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        if (!process.waitForFinished(kStartMs))
            return false;
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Waits for the window of that title; false when none came.
    bool WaitForWindow(const QString& display, const char* title)
    {
        return WaitFor([&] { return FindWindow(display, QLatin1String(title)); }, kStartMs);
    }

    void Stop()
    {
        fProgram.terminate();
        EXPECT_TRUE(fProgram.waitForFinished(kStartMs));
        fOut.clear();
    }

    // What a system folder looks like: its listing and modification time.
    static QString SystemState(const QString& dir)
    {
        const QFileInfo info(dir);
        return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(',')) +
               QString::number(info.lastModified().toMSecsSinceEpoch());
    }

    // A start in the user's folders as they are, through the agreement with Enter to the page of tasks.
    void StartToTheTasks(const QString& display)
    {
        StartProgram(display, {QStringLiteral("-debug")});
        ASSERT_TRUE(WaitForWindow(display, "Zyq Editor - Software License Agreement")) << ProgramReport();
        Focus(display);
        Keys(display, {QStringLiteral("Return")});
        ASSERT_TRUE(WaitForWindow(display, "Zyq Editor - Finish Installation")) << ProgramReport();
    }

    QString fProgDir;
};

TEST_F(DesktopInstallXvfb, FirstStartInstallsAndUninstallRemovesIt)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString systemMime = SystemState(QStringLiteral("/usr/share/mime"));
    const QString systemApps = SystemState(QStringLiteral("/usr/share/applications"));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";

    // The agreement, then the tasks, back, and through with the keys alone.
    ASSERT_NO_FATAL_FAILURE(StartToTheTasks(display));
    Keys(display, {QStringLiteral("alt+b")});
    ASSERT_TRUE(WaitForWindow(display, "Zyq Editor - Software License Agreement")) << ProgramReport();
    Keys(display, {QStringLiteral("alt+a")});
    ASSERT_TRUE(WaitForWindow(display, "Zyq Editor - Finish Installation")) << ProgramReport();
    Keys(display, {QStringLiteral("Return")});
    // Installed, the first start goes on to the welcome wizard: the rest of a start's work comes before it.
    const QString welcome = WindowTitled(display, QStringLiteral("Welcome"), kStartMs);
    ASSERT_FALSE(welcome.isEmpty()) << ShownTitles(display).toStdString() << ProgramReport();
    ASSERT_TRUE(WaitForKeyboard(display, welcome));
    Keys(display, {QStringLiteral("Escape")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
    EXPECT_TRUE(WaitForWindow(display, "Zyq Editor")) << ProgramReport();
    Stop();

    for (const QString& file : {Applications("zyqeditor.desktop"), Applications("zyqeditor-import.desktop"),
                                Applications("zyqeditor-project.desktop"), Launcher()}) {
        QString out;
        EXPECT_TRUE(Run(QStringLiteral("desktop-file-validate"), {file}, &out))
            << file.toStdString() << out.toStdString();
    }
    EXPECT_TRUE(QFileInfo(Launcher()).isExecutable());
    {
        ScopedEnv data("XDG_DATA_HOME", Sandbox("data"));
        QMimeDatabase mime;
        const std::pair<const char*, const char*> types[] = {
            {"x.hex", "application/x-zyqintel"},    {"x.s19", "application/x-zyqmotorola"},
            {"x.s28", "application/x-zyqmotorola"}, {"x.s37", "application/x-zyqmotorola"},
            {"x.zpj", "application/x-zyqproject"},  {"x.zwk", "application/x-zyqworkspace"},
            {"x.bt", "application/x-zyqtemplate"},  {"x.zsc", "application/x-zyqscript"}};
        const QByteArray globs = ReadFile(Sandbox("data/mime/globs2"));
        for (const auto& [name, type] : types) {
            EXPECT_TRUE(globs.contains(QByteArray(":") + type + ":*" + QByteArray(name).mid(1) + "\n")) << name;
            EXPECT_EQ(mime.mimeTypeForFile(QLatin1String(name), QMimeDatabase::MatchExtension).name(),
                      QLatin1String(type));
        }
    }
    for (const auto& [type, entry] : {std::pair{"application/x-zyqintel", "zyqeditor-import.desktop"},
                                      std::pair{"application/x-zyqproject", "zyqeditor-project.desktop"}}) {
        QString out;
        Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(type)},
            &out);
        EXPECT_EQ(out, QLatin1String(entry));
    }
    const QByteArray marked = "export PATH=\"$PATH:" + fProgDir.toUtf8() + "\" #ADDED BY ZYQ EDITOR\n";
    EXPECT_TRUE(ReadFile(Sandbox("home/.bashrc")).endsWith(marked)) << ReadFile(Sandbox("home/.bashrc")).data();
    EXPECT_EQ(ReadFile(Marker()), "17.0.1\n");
    // What the user's next shell finds by the program's name.
    QString found;
    EXPECT_TRUE(
        Run(QStringLiteral("bash"),
            {QStringLiteral("-lc"), QStringLiteral("source '%1'; command -v zyqeditor").arg(Sandbox("home/.bashrc"))},
            &found))
        << found.toStdString();
    EXPECT_EQ(found, fProgramFile);

    // Installed: straight into the main window, no tool run.
    StartProgram(display, {QStringLiteral("-debug")}, Recording());
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
    Stop();
    EXPECT_FALSE(QFileInfo::exists(Sandbox("calls.log"))) << ReadFile(Sandbox("calls.log")).data();

    // "-uninstall", cancelled: the program starts as always.
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("-uninstall")});
    ASSERT_TRUE(WaitForWindow(display, "Zyq Editor")) << ProgramReport();
    Focus(display);
    Keys(display, {QStringLiteral("alt+c")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
    Stop();
    EXPECT_TRUE(QFileInfo::exists(fProgramFile));

    // "-uninstall", confirmed: the process ends and everything goes.
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("-uninstall")});
    ASSERT_TRUE(WaitForWindow(display, "Zyq Editor")) << ProgramReport();
    Focus(display);
    Keys(display, {QStringLiteral("alt+u")});
    ASSERT_TRUE(fProgram.waitForFinished(kStartMs)) << ProgramReport();
    EXPECT_EQ(fProgram.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fProgram.exitCode(), 0);
    EXPECT_FALSE(fOut.contains("Finished Startup"));
    for (const QString& file : {Applications("zyqeditor.desktop"), Applications("zyqeditor-import.desktop"),
                                Applications("zyqeditor-project.desktop"), Launcher(), Marker(), fProgDir})
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_FALSE(ReadFile(Sandbox("data/mime/globs2")).contains("zyq"));
    EXPECT_FALSE(ReadFile(Sandbox("home/.bashrc")).contains("ZYQ EDITOR"));
    EXPECT_EQ(SystemState(QStringLiteral("/usr/share/mime")), systemMime);
    EXPECT_EQ(SystemState(QStringLiteral("/usr/share/applications")), systemApps);
}

TEST_F(DesktopInstallXvfb, RejectingTheDialogEndsWithNothingWritten)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";

    ASSERT_NO_FATAL_FAILURE(StartToTheTasks(display));
    Keys(display, {QStringLiteral("Escape")});
    ASSERT_TRUE(fProgram.waitForFinished(kStartMs)) << ProgramReport();
    EXPECT_EQ(fProgram.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fProgram.exitCode(), 0);
    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Finished Startup")) << fOut.toStdString();
    // No configuration, no marker, no task: the next start asks again.
    EXPECT_EQ(QDir(testinstall::ConfigDir(Sandbox("data"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(Applications("zyqeditor.desktop")));
    EXPECT_FALSE(QFileInfo::exists(Launcher()));
    EXPECT_FALSE(QFileInfo::exists(Sandbox("home/.bashrc")));
}

TEST_F(DesktopInstallXvfb, HeadlessFirstStartShowsNothing)
{
    QFile script(Work(QStringLiteral("T.bt")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("uchar b[4];\nPrintf(\"b[3]=%c\\n\", b[3]);\n");
    script.close();
    QFile data(Work(QStringLiteral("f.bin")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("abcd");
    data.close();

    // No display at all: nobody could answer a dialog.
    QProcessEnvironment offscreen;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    StartProgram(QString(), {QStringLiteral("-noui"), QStringLiteral("f.bin"), QStringLiteral("-template:T.bt")},
                 offscreen);
    ASSERT_TRUE(fProgram.waitForFinished(kStartMs)) << ProgramReport();
    EXPECT_EQ(fProgram.exitCode(), 0) << ProgramReport();
    fOut += fProgram.readAllStandardOutput();
    EXPECT_TRUE(fOut.contains("b[3]=d\n")) << ProgramReport();
    EXPECT_FALSE(QFileInfo::exists(Marker()));
    EXPECT_FALSE(QFileInfo::exists(Applications("zyqeditor.desktop")));

    // The installation is still offered to the first start with a window.
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    fOut.clear();
    StartProgram(display, {QStringLiteral("-debug")});
    ASSERT_TRUE(WaitForWindow(display, "Zyq Editor - Software License Agreement")) << ProgramReport();
    Focus(display);
    Keys(display, {QStringLiteral("Escape")});
    ASSERT_TRUE(fProgram.waitForFinished(kStartMs)) << ProgramReport();
    EXPECT_EQ(fProgram.exitCode(), 0);
}

} // namespace
