#pragma once

// A user's folders for the desktop installation: home (with a desktop folder), data and configuration homes, and a
// program folder holding the delivered files. Every folder variable points inside, and PATH starts with wrappers
// that log each call of the desktop tools before running the real one.

#include "BuildPaths.h"
#include "FormInstall.h"
#include "RApplication.h"
#include "RStandardPaths.h"
#include "TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Lines as one readable text, for comparisons whose failure shows what differs.
inline std::string Lines(const QStringList& list)
{
    return list.join(QLatin1Char('\n')).toStdString();
}

// How a test answers a modal window: the installation dialog or a message box.
enum InstallAnswer
{
    Finish,       // "&Agree >", then "&Finish"
    CancelFirst,  // "&Cancel" on the agreement
    EscapeSecond, // "&Agree >", then Escape
    CloseFirst,   // the close button on the agreement
    ClickUninstall,
    ClickCancel,
    ClickOk
};

// Answers each modal window that comes up, in order, and records what it showed: the dialog's title, or the box's
// text.
class InstallAnswerer
{
public:
    explicit InstallAnswerer(std::vector<InstallAnswer> answers) : fAnswers(std::move(answers))
    {
        fTimer.setInterval(20);
        QObject::connect(&fTimer, &QTimer::timeout, [this] { Poll(); });
        fTimer.start();
    }

    QStringList fSeen;

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // Marked rather than remembered by address: a box may come up where the deleted dialog was.
        if (!modal || modal->property("answered").toBool() || !modal->isVisible())
            return;
        modal->setProperty("answered", true);
        const InstallAnswer answer = fNext < fAnswers.size() ? fAnswers[fNext++] : ClickCancel;
        if (auto* dialog = qobject_cast<TFormInstall*>(modal)) {
            fSeen << dialog->windowTitle();
            switch (answer) {
            case Finish:
                dialog->ButtonNext->click();
                dialog->ButtonNext->click();
                break;
            case EscapeSecond:
                dialog->ButtonNext->click();
                QTest::keyClick(dialog, Qt::Key_Escape);
                break;
            case CloseFirst:
                dialog->close();
                break;
            default:
                dialog->ButtonBack->click();
                break;
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            fSeen << box->text();
            const QString wanted = answer == ClickUninstall ? QStringLiteral("&Uninstall")
                                   : answer == ClickOk      ? QStringLiteral("&OK")
                                                            : QStringLiteral("&Cancel");
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == wanted) {
                    button->click();
                    return;
                }
            }
            // A box the case did not expect must not hold the test up: closed unanswered, it shows in fSeen.
            box->reject();
        }
    }

    std::vector<InstallAnswer> fAnswers;
    size_t fNext = 0;
    QTimer fTimer;
};

class DesktopInstallSandbox : public ::testing::Test
{
protected:
    // The tools the wrappers stand in front of.
    static constexpr const char* kTools[] = {"desktop-file-install", "update-desktop-database", "xdg-mime"};

    void SetUp() override
    {
        for (const char* tool : kTools)
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                << tool << " not found: install desktop-file-utils and xdg-utils";
        for (const char* folder : {"home/Desktop", "data", "config", "wrappers"})
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
        fHome = std::make_unique<ScopedEnv>("HOME", Path("home"));
        fData = std::make_unique<ScopedEnv>("XDG_DATA_HOME", Path("data"));
        fConfig = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", Path("config"));
        for (const char* tool : kTools)
            WriteWrapper(QLatin1String(tool),
                         QStringLiteral("exec '%1' \"$@\"\n").arg(QStandardPaths::findExecutable(QLatin1String(tool))));
        fPath = std::make_unique<ScopedEnv>("PATH", Path("wrappers") + QLatin1Char(':') + qEnvironmentVariable("PATH"));
        MakeProgramFolder(QStringLiteral("prog"));
        // Nothing below may reach the real user's folders or the system's databases.
        ASSERT_TRUE(RStandardPaths::GetConfigDir(true).startsWith(fRoot.path()));
    }

    void TearDown() override { RApplication::SetApplicationFilePathForTest(QString()); }

    QString Path(const QString& name) const { return fRoot.filePath(name); }
    QString Path(const char* name) const { return Path(QLatin1String(name)); }

    // A program folder of this name with the program file, its icon and the "ext" folder; it becomes the running
    // program's.
    void MakeProgramFolder(const QString& name)
    {
        fProgDir = Path(name);
        ASSERT_TRUE(QDir().mkpath(fProgDir + QStringLiteral("/ext")));
        const QString built = QFileInfo(QString::fromUtf8(buildpaths::Program())).absolutePath();
        const QStringList ext = QDir(built + QStringLiteral("/ext")).entryList(QDir::Files);
        ASSERT_EQ(ext.size(), 12) << built.toStdString();
        for (const QString& file : ext)
            ASSERT_TRUE(QFile::copy(built + QStringLiteral("/ext/") + file, fProgDir + QStringLiteral("/ext/") + file));
        ASSERT_TRUE(QFile::copy(built + QStringLiteral("/zyq_icon_128x128.png"),
                                fProgDir + QStringLiteral("/zyq_icon_128x128.png")));
        // A stand-in program file: the tasks only name it, the shell only has to find it.
        Write(fProgDir + QStringLiteral("/zyqeditor"), "#!/bin/sh\n");
        QFile::setPermissions(fProgDir + QStringLiteral("/zyqeditor"),
                              QFile::permissions(fProgDir + QStringLiteral("/zyqeditor")) | QFile::ExeOwner);
        RApplication::SetApplicationFilePathForTest(fProgDir + QStringLiteral("/zyqeditor"));
    }

    // A wrapper named tool on PATH: logs its name and arguments, then runs body.
    void WriteWrapper(const QString& tool, const QString& body)
    {
        const QString path = Path("wrappers/") + tool;
        Write(path, (QStringLiteral("#!/bin/sh\nprintf '%s' \"$(basename \"$0\")\" >> '%1'\n"
                                    "for a in \"$@\"; do printf ' %s' \"$a\" >> '%1'; done\necho >> '%1'\n")
                         .arg(Path("calls.log")) +
                     body)
                        .toUtf8());
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The logged calls, one line each.
    QStringList Calls() const
    {
        return QString::fromUtf8(Read(Path("calls.log"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The file types the registration scripts installed, in the order they ran.
    QStringList Registered() const
    {
        QStringList types;
        for (const QString& call : Calls())
            if (call.startsWith(QStringLiteral("xdg-mime install")))
                types << call.section(QLatin1Char(' '), -1);
        return types;
    }

    // A tool's standard output and whether it ended with 0.
    static bool Run(const QString& program, const QStringList& arguments, QString* out = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000))
            return false;
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString Applications(const char* file) const { return Path("data/applications/") + QLatin1String(file); }
    QString Launcher() const { return Path("home/Desktop/zyqeditor-desktop.desktop"); }
    QByteArray Globs() const { return Read(Path("data/mime/globs2")); }

    // Without blanks: the desktop tools' own scripts do not quote the folder variables.
    QTemporaryDir fRoot{QDir::tempPath() + QStringLiteral("/desktop-install-XXXXXX")};
    QString fProgDir;
    std::unique_ptr<ScopedEnv> fHome, fData, fConfig, fPath;
};
