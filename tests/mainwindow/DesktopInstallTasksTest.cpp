#include "DesktopInstallSandbox.h"
#include "FormInstall.h"
#include "RAppGlobals.h"
#include "RUtilProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <signal.h>
#include <sys/resource.h>

namespace {

// The lines of a desktop file, without the version key desktop-file-install adds at the end.
QStringList InstalledEntryLines(const QByteArray& text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty() && lines.last() == QStringLiteral("X-Desktop-File-Install-Version=0.26"))
        lines.removeLast();
    return lines;
}

// An Exec value split by the Desktop Entry rules: the string escapes first, then quoted arguments with \", \`,
// \$ and \\ inside the quotes.
QStringList SplitDesktopExec(const QString& value)
{
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == QLatin1Char('s') ? QChar(' ') : next == QLatin1Char('n') ? QChar('\n') : next;
        } else {
            text += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool quoted = false, any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                current += text[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            quoted = any = true;
        } else if (c == QLatin1Char(' ')) {
            if (any)
                arguments << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        arguments << current;
    return arguments;
}

QString EntryValue(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines)
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return QString();
}

class DesktopInstallTasks : public DesktopInstallSandbox
{
protected:
    QStringList ExpectedEntry(const char* name, const char* argument, const char* mime) const
    {
        return {QStringLiteral("[Desktop Entry]"),
                QStringLiteral("Version=1.0"),
                QStringLiteral("Type=Application"),
                QStringLiteral("Name=") + QLatin1String(name),
                QStringLiteral("Exec=") + fProgDir + QStringLiteral("/zyqeditor ") + QLatin1String(argument),
                QStringLiteral("Icon=") + fProgDir + QStringLiteral("/zyq_icon_128x128.png"),
                QStringLiteral("Categories=Development;"),
                QStringLiteral("MimeType=") + QLatin1String(mime)};
    }

    QString Profile() const { return Path("home/.bashrc"); }
    QByteArray Marked() const { return "export PATH=\"$PATH:" + fProgDir.toUtf8() + "\" #ADDED BY ZYQ EDITOR\n"; }
    // What `command -v zyqeditor` finds in a login shell that sources the profile.
    QString Found(const QString& profile) const
    {
        QString out;
        Run(QStringLiteral("env"),
            {QStringLiteral("-i"), QStringLiteral("HOME=") + Path("home"), QStringLiteral("PATH=/usr/bin:/bin"),
             QStringLiteral("bash"), QStringLiteral("-c"),
             QStringLiteral("cd '%1' && . '%2' && command -v zyqeditor").arg(Path("home"), profile)},
            &out);
        return out.trimmed();
    }
};

TEST_F(DesktopInstallTasks, EveryTaskWritesValidEntriesAndRegistersEachType)
{
    ASSERT_EQ(TFormInstall::CreateDesktopFile(0), 0);
    ASSERT_EQ(TFormInstall::CreateDesktopIcon(), 0);
    ASSERT_EQ(TFormInstall::CreateAssociations(1, 1, 1, 1, 1), 0);

    EXPECT_EQ(Lines(InstalledEntryLines(Read(Applications("zyqeditor.desktop")))),
              Lines(ExpectedEntry("Zyq Editor", "%f", "text/plain;text/x-c++src;text/x-c++hdr;text/html;text/xml;")));
    EXPECT_EQ(Lines(InstalledEntryLines(Read(Applications("zyqeditor-import.desktop")))),
              Lines(ExpectedEntry("Zyq Editor - Import Hex", "-import:%f",
                                  "application/x-zyqintel;application/x-zyqmotorola;")));
    EXPECT_EQ(Lines(InstalledEntryLines(Read(Applications("zyqeditor-project.desktop")))),
              Lines(ExpectedEntry("Zyq Editor - Open Project", "-project:%f",
                                  "application/x-zyqproject;application/x-zyqworkspace;")));
    const QStringList launcher = {QStringLiteral("[Desktop Entry]"),
                                  QStringLiteral("Version=1.0"),
                                  QStringLiteral("Type=Application"),
                                  QStringLiteral("Name=Zyq Editor"),
                                  QStringLiteral("Exec=") + fProgDir + QStringLiteral("/zyqeditor"),
                                  QStringLiteral("Icon=") + fProgDir + QStringLiteral("/zyq_icon_128x128.png")};
    EXPECT_EQ(Lines(InstalledEntryLines(Read(Launcher()))), Lines(launcher));
    const QFile::Permissions execute = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(Launcher()).permissions() & execute, execute);
    for (const QString& file : {Applications("zyqeditor.desktop"), Applications("zyqeditor-import.desktop"),
                                Applications("zyqeditor-project.desktop"), Launcher()}) {
        QString out;
        EXPECT_TRUE(Run(QStringLiteral("desktop-file-validate"), {file}, &out)) << out.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(Path("data/applications/mimeinfo.cache")));

    EXPECT_EQ(
        Lines(Registered()),
        Lines(QStringList({QStringLiteral("glimtrax-zyqintel.xml"), QStringLiteral("glimtrax-zyqmotorola.xml"),
                           QStringLiteral("glimtrax-zyqscript.xml"), QStringLiteral("glimtrax-zyqtemplate.xml"),
                           QStringLiteral("glimtrax-zyqproject.xml"), QStringLiteral("glimtrax-zyqworkspace.xml")})));
    // Every registration stayed in the user's database.
    for (const QString& call : Calls()) {
        if (call.startsWith(QStringLiteral("xdg-mime install"))) {
            EXPECT_TRUE(call.contains(QStringLiteral("--mode user"))) << call.toStdString();
        }
    }
    const QByteArray globs = Globs();
    for (const char* glob :
         {":application/x-zyqintel:*.hex\n", ":application/x-zyqmotorola:*.s19\n", ":application/x-zyqmotorola:*.s28\n",
          ":application/x-zyqmotorola:*.s37\n", ":application/x-zyqtemplate:*.bt\n", ":application/x-zyqscript:*.zsc\n",
          ":application/x-zyqproject:*.zpj\n", ":application/x-zyqworkspace:*.zwk\n"})
        EXPECT_TRUE(globs.contains(glob)) << glob << "\n" << globs.toStdString();
    for (const auto& [type, entry] : {std::pair{"application/x-zyqintel", "zyqeditor-import.desktop"},
                                      std::pair{"application/x-zyqproject", "zyqeditor-project.desktop"}}) {
        QString out;
        Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(type)},
            &out);
        EXPECT_EQ(out.trimmed(), QLatin1String(entry));
    }
}

TEST_F(DesktopInstallTasks, FileTypesWriteOnlyTheirEntriesAndScripts)
{
    const struct
    {
        int intel, motorola, templates, scripts, projects;
        QStringList registered;
        bool importEntry, projectEntry;
    } cases[] = {
        {0, 1, 0, 0, 0, {QStringLiteral("glimtrax-zyqmotorola.xml")}, true, false},
        {1, 0, 0, 0, 0, {QStringLiteral("glimtrax-zyqintel.xml")}, true, false},
        {0,
         0,
         1,
         1,
         0,
         {QStringLiteral("glimtrax-zyqscript.xml"), QStringLiteral("glimtrax-zyqtemplate.xml")},
         false,
         false},
        {0,
         0,
         0,
         0,
         1,
         {QStringLiteral("glimtrax-zyqproject.xml"), QStringLiteral("glimtrax-zyqworkspace.xml")},
         false,
         true},
        {0, 0, 0, 0, 0, {}, false, false},
    };
    for (const auto& c : cases) {
        QDir(Path("data")).removeRecursively();
        QFile::remove(Path("calls.log"));
        ASSERT_EQ(TFormInstall::CreateAssociations(c.intel, c.motorola, c.templates, c.scripts, c.projects), 0);
        const std::string name = std::to_string(c.intel) + std::to_string(c.motorola) + std::to_string(c.templates) +
                                 std::to_string(c.scripts) + std::to_string(c.projects);
        EXPECT_EQ(Lines(Registered()), Lines(c.registered)) << name;
        EXPECT_EQ(QFileInfo::exists(Applications("zyqeditor-import.desktop")), c.importEntry) << name;
        EXPECT_EQ(QFileInfo::exists(Applications("zyqeditor-project.desktop")), c.projectEntry) << name;
        if (c.importEntry) {
            EXPECT_EQ(EntryValue(InstalledEntryLines(Read(Applications("zyqeditor-import.desktop"))),
                                 QStringLiteral("MimeType")),
                      QStringLiteral("application/x-zyqintel;application/x-zyqmotorola;"))
                << name;
        }
    }
}

// The desktop folder is the one the session's user-dirs.dirs names, not a fixed ~/Desktop.
TEST_F(DesktopInstallTasks, TheLauncherGoesToTheSessionsDesktopFolder)
{
    ASSERT_TRUE(QDir(Path("home/Desktop")).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(Path("home/Schreibtisch")));
    QFile dirs(Path("config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    dirs.close();
    EXPECT_EQ(TFormInstall::GetDesktopDir(), Path("home/Schreibtisch"));
    QString problem;
    ASSERT_EQ(TFormInstall::CreateDesktopIcon(&problem), 0) << problem.toStdString();
    EXPECT_TRUE(QFileInfo(Path("home/Schreibtisch/zyqeditor-desktop.desktop")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(Path("home/Desktop")));
}

TEST_F(DesktopInstallTasks, WithoutADesktopFolderNoLauncherIsWritten)
{
    ASSERT_TRUE(QDir(Path("home/Desktop")).removeRecursively());
    QString problem;
    EXPECT_EQ(TFormInstall::CreateDesktopIcon(&problem), -1);
    EXPECT_EQ(problem, QStringLiteral("This session has no desktop folder."));
    EXPECT_EQ(QDir(Path("home")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(DesktopInstallTasks, PathLineGoesIntoTheProfileOnce)
{
    const QByteArray plain = "export PATH=\"$PATH:" + fProgDir.toUtf8() + "\"\n";
    const QByteArray other = "export PATH=\"$PATH:/opt/old zyq\" #ADDED BY ZYQ EDITOR\n";
    const struct
    {
        const char* name;
        const char* bashrc;  // null: none
        const char* profile; // null: none
        QByteArray expectedFile;
        QByteArray expected;
        QStringList backups;
    } cases[] = {
        {"plain line kept", "alias ll='ls -l'\n", nullptr, ".bashrc", "alias ll='ls -l'\n" + plain, {}},
        {"other folder replaced", "# a\n", nullptr, ".bashrc", "# a\n" + Marked() + "# b\n", {".bashrc.old.1"}},
        {"appended", "# a\n# b", nullptr, ".bashrc", "# a\n# b\n" + Marked(), {".bashrc.old.1"}},
        {"only a .profile", nullptr, "# p\n", ".profile", "# p\n" + Marked(), {".profile.old.1"}},
        {"neither", nullptr, nullptr, ".bashrc", Marked(), {}},
    };
    for (const auto& c : cases) {
        QDir(Path("home")).removeRecursively();
        QDir().mkpath(Path("home"));
        const QString config = RStandardPaths::GetConfigDir(true);
        QDir(config).removeRecursively();
        QDir().mkpath(config);
        QByteArray bashrc = c.bashrc ? QByteArray(c.bashrc) : QByteArray();
        if (qstrcmp(c.name, "plain line kept") == 0)
            bashrc += plain;
        if (qstrcmp(c.name, "other folder replaced") == 0)
            bashrc += other + "# b\n";
        if (c.bashrc)
            Write(Path("home/.bashrc"), bashrc);
        if (c.profile)
            Write(Path("home/.profile"), c.profile);
        const QString file = Path("home/") + QLatin1String(c.expectedFile);

        EXPECT_EQ(TFormInstall::AddToSystemPath(), 0);
        EXPECT_EQ(Read(file), c.expected) << c.name;
        QStringList backups = QDir(config).entryList({QStringLiteral("*.old.*")}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(Lines(backups), Lines(c.backups)) << c.name;
        if (!c.backups.isEmpty()) {
            EXPECT_EQ(Read(config + c.backups.first()), c.bashrc ? bashrc : QByteArray(c.profile)) << c.name;
        }
        EXPECT_EQ(Found(file).toStdString(), (fProgDir + QStringLiteral("/zyqeditor")).toStdString()) << c.name;
        // A second run finds its own line and changes nothing.
        EXPECT_EQ(TFormInstall::AddToSystemPath(), 0);
        EXPECT_EQ(Read(file), c.expected) << c.name;
        EXPECT_EQ(QDir(config).entryList({QStringLiteral("*.old.*")}, QDir::Files | QDir::Hidden).size(),
                  c.backups.size())
            << c.name;
    }
}

// Files may grow to bytes for as long as it lives; a write beyond fails with EFBIG (root passes every permission
// check, so this is how a test makes a profile that cannot be written).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &fSaved);
        fSavedSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, fSaved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &fSaved);
        std::signal(SIGXFSZ, fSavedSignal);
    }

private:
    rlimit fSaved{};
    void (*fSavedSignal)(int) = nullptr;
};

TEST_F(DesktopInstallTasks, AnUnwritableProfileAsksTheUserToAddTheLine)
{
    const struct
    {
        const char* name;
        const char* bashrc; // null: none
        const char* backup; // null: none
    } cases[] = {
        {"rewrite fails", "x\n", ".bashrc.old.1"},
        {"creation fails", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString config = RStandardPaths::GetConfigDir(true);
        QDir(config).removeRecursively();
        QDir().mkpath(config);
        QFile::remove(Profile());
        if (c.bashrc)
            Write(Profile(), c.bashrc);
        InstallAnswerer answerer({ClickOk});
        {
            // Room for the backup of the small profile, not for the profile with the line.
            FileSizeLimit limit(8);
            EXPECT_EQ(TFormInstall::AddToSystemPath(), 0);
        }
        EXPECT_EQ(Lines(answerer.fSeen),
                  Lines({QStringLiteral("Error: Could not write to the file '") + Profile() +
                         QStringLiteral("' Please add the line:\n\n") + QString::fromUtf8(Marked()) +
                         QStringLiteral("\nto this file to add Zyq Editor to the path.")}));
        EXPECT_FALSE(Read(Profile()).contains("ZYQ EDITOR"));
        EXPECT_EQ(Lines(QDir(config).entryList({QStringLiteral("*.old.*")}, QDir::Files | QDir::Hidden)),
                  Lines(c.backup ? QStringList{QLatin1String(c.backup)} : QStringList()));
        if (c.backup) {
            EXPECT_EQ(Read(config + QLatin1String(c.backup)), c.bashrc);
        }
        // No half-written file is left beside the profile.
        EXPECT_EQ(Lines(QDir(Path("home")).entryList({QStringLiteral(".bashrc*")}, QDir::Files | QDir::Hidden)),
                  Lines(QStringList{QStringLiteral(".bashrc")}));
    }
}

TEST_F(DesktopInstallTasks, BackupsTakeTheNextFreeNumber)
{
    const QString config = RStandardPaths::GetConfigDir(true);
    Write(config + QStringLiteral(".bashrc.old.1"), "older\n");
    Write(Profile(), "x\n");
    TFormInstall::AddToSystemPath();
    EXPECT_EQ(Read(config + QStringLiteral(".bashrc.old.1")), "older\n");
    EXPECT_EQ(Read(config + QStringLiteral(".bashrc.old.2")), "x\n");
}

TEST_F(DesktopInstallTasks, HostileProgramFolderStaysOneName)
{
    MakeProgramFolder(QStringLiteral("my \"zyq\" $(touch pwned) `touch pwned` \\ 100% editor"));
    ASSERT_EQ(TFormInstall::CreateDesktopFile(0), 0);
    ASSERT_EQ(TFormInstall::CreateDesktopIcon(), 0);
    ASSERT_EQ(TFormInstall::AddToSystemPath(), 0);
    ASSERT_EQ(TFormInstall::CreateAssociations(1, 0, 0, 0, 0), 0);
    // The registration script found its description in the hostile folder.
    EXPECT_TRUE(Globs().contains(":application/x-zyqintel:*.hex\n")) << Globs().toStdString();

    for (const QString& file :
         {Applications("zyqeditor.desktop"), Applications("zyqeditor-import.desktop"), Launcher()}) {
        QString out;
        EXPECT_TRUE(Run(QStringLiteral("desktop-file-validate"), {file}, &out)) << out.toStdString();
    }
    const QStringList entry = InstalledEntryLines(Read(Applications("zyqeditor.desktop")));
    EXPECT_EQ(SplitDesktopExec(EntryValue(entry, QStringLiteral("Exec")))
                  .replaceInStrings(QStringLiteral("%%"), QStringLiteral("%")),
              QStringList({fProgDir + QStringLiteral("/zyqeditor"), QStringLiteral("%f")}));
    EXPECT_EQ(SplitDesktopExec(EntryValue(InstalledEntryLines(Read(Launcher())), QStringLiteral("Exec")))
                  .replaceInStrings(QStringLiteral("%%"), QStringLiteral("%")),
              QStringList({fProgDir + QStringLiteral("/zyqeditor")}));
    EXPECT_EQ(
        EntryValue(entry, QStringLiteral("Icon")).replace(QStringLiteral("\\\\"), QStringLiteral("\\")).toStdString(),
        (fProgDir + QStringLiteral("/zyq_icon_128x128.png")).toStdString());

    EXPECT_EQ(Found(Profile()).toStdString(), (fProgDir + QStringLiteral("/zyqeditor")).toStdString());
    // Nothing ran the folder's commands, wherever it would have left its file.
    QDirIterator pwned(fRoot.path(), {QStringLiteral("pwned")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(pwned.hasNext()) << pwned.next().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));
}

TEST_F(DesktopInstallTasks, AToolThatHangsIsStoppedAndTheNextStepRuns)
{
    // Long enough for any tool that does not hang to start and log its call.
    const int saved = gShellExecuteWaitMs.exchange(2000);
    WriteWrapper(QStringLiteral("desktop-file-install"),
                 QStringLiteral("echo $$ > '%1'\nexec sleep 600\n").arg(Path("hung.pid")));
    EXPECT_EQ(TFormInstall::CreateDesktopFile(0), 0);
    gShellExecuteWaitMs = saved;
    const pid_t hung = Read(Path("hung.pid")).trimmed().toInt();
    ASSERT_GT(hung, 0);
    EXPECT_NE(::kill(hung, 0), 0) << "the hanging tool still runs";
    const QStringList calls = Calls();
    ASSERT_EQ(calls.size(), 2) << calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(calls[0].startsWith(QStringLiteral("desktop-file-install")));
    EXPECT_EQ(calls[1], QStringLiteral("update-desktop-database ") + Path("data/applications"));
}

TEST_F(DesktopInstallTasks, BrokenFilesEndWithoutACrash)
{
    // A profile that is a dangling link, and an "ext" folder without one of its scripts.
    QFile::link(Path("nowhere/profile"), Profile());
    QFile::remove(fProgDir + QStringLiteral("/ext/register-zyqscript.sh"));
    {
        // The link leads nowhere it could be written: the user is told what to add.
        InstallAnswerer answerer({ClickOk});
        EXPECT_EQ(TFormInstall::AddToSystemPath(), 0);
        ASSERT_EQ(answerer.fSeen.size(), 1);
        EXPECT_TRUE(answerer.fSeen[0].startsWith(QStringLiteral("Error: Could not write to the file '") + Profile()))
            << answerer.fSeen[0].toStdString();
    }
    EXPECT_EQ(TFormInstall::CreateAssociations(1, 1, 1, 1, 1), 0);
    EXPECT_EQ(Lines(Registered()),
              Lines(QStringList({QStringLiteral("glimtrax-zyqintel.xml"), QStringLiteral("glimtrax-zyqmotorola.xml"),
                                 QStringLiteral("glimtrax-zyqtemplate.xml"), QStringLiteral("glimtrax-zyqproject.xml"),
                                 QStringLiteral("glimtrax-zyqworkspace.xml")})));
}

class DesktopInstallTasksUninstall : public DesktopInstallTasks
{
protected:
    void InstallEverything()
    {
        TFormInstall::AddToSystemPath();
        TFormInstall::CreateDesktopIcon();
        TFormInstall::CreateDesktopFile(0);
        TFormInstall::CreateAssociations(1, 1, 1, 1, 1);
        Write(TFormInstall::GetMarkerPath(), "17.0.1\n");
    }
};

TEST_F(DesktopInstallTasksUninstall, RemovesEverythingItInstalled)
{
    Write(Profile(), "first\nexport PATH=\"$PATH:/usr/games\"\nlast\n");
    InstallEverything();
    ASSERT_TRUE(Globs().contains("application/x-zyqintel"));
    const QByteArray installed = Read(Profile());

    EXPECT_EQ(TFormInstall::Uninstall(), 0);
    for (const QString& file : {Applications("zyqeditor.desktop"), Applications("zyqeditor-import.desktop"),
                                Applications("zyqeditor-project.desktop"), Launcher(), TFormInstall::GetMarkerPath()})
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_FALSE(Globs().contains("zyq")) << Globs().toStdString();
    for (const QString& call : Calls()) {
        if (call.startsWith(QStringLiteral("xdg-mime uninstall"))) {
            EXPECT_TRUE(call.startsWith(QStringLiteral("xdg-mime uninstall --mode user glimtrax-zyq")))
                << call.toStdString();
        }
    }
    // The other lines stay byte for byte.
    EXPECT_EQ(Read(Profile()), QByteArray(installed).replace(Marked(), ""));
    EXPECT_EQ(Read(Profile()), "first\nexport PATH=\"$PATH:/usr/games\"\nlast\n");
    EXPECT_FALSE(QFileInfo::exists(fProgDir));
}

TEST_F(DesktopInstallTasksUninstall, APortableConfigurationGoesWithTheFolder)
{
    Write(fProgDir + QStringLiteral("/portable.dat"), "");
    // The portable flag is read once per program path.
    RApplication::SetApplicationFilePathForTest(QString());
    RApplication::IsPortable();
    RApplication::SetApplicationFilePathForTest(fProgDir + QStringLiteral("/zyqeditor"));
    ASSERT_TRUE(RStandardPaths::GetConfigDir(true).startsWith(fProgDir));
    QDir().mkpath(fProgDir + QStringLiteral("/Config"));
    InstallEverything();
    EXPECT_EQ(TFormInstall::Uninstall(), 0);
    EXPECT_FALSE(QFileInfo::exists(fProgDir));
}

TEST_F(DesktopInstallTasksUninstall, ASharedFolderKeepsWhatIsNotTheProgramsOwn)
{
    Write(fProgDir + QStringLiteral("/other-tool"), "mine\n");
    InstallEverything();
    EXPECT_EQ(TFormInstall::Uninstall(), 0);
    EXPECT_EQ(QDir(fProgDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("other-tool")}));
    EXPECT_EQ(Read(fProgDir + QStringLiteral("/other-tool")), "mine\n");
}

TEST_F(DesktopInstallTasksUninstall, EachStepRunsWhenTheOneBeforeFails)
{
    // Nothing installed at all: every step finds nothing and the next still runs.
    EXPECT_EQ(TFormInstall::Uninstall(), 0);
    int removals = 0;
    for (const QString& call : Calls())
        removals += call.startsWith(QStringLiteral("xdg-mime uninstall")) ? 1 : 0;
    EXPECT_EQ(removals, 6);
    EXPECT_FALSE(QFileInfo::exists(fProgDir));
}

} // namespace
