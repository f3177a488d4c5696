#include "FormInstall.h"

#include "RAppGlobals.h"
#include "RApplication.h"
#include "RDialogButtons.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RUtilFile.h"
#include "RUtilProcess.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QStandardPaths>

TFormInstall* FormInstall = nullptr;

namespace {

const char* const kProgramName = "zyqeditor";
const char* const kIconName = "zyq_icon_128x128.png";
const char* const kLauncherName = "zyqeditor-desktop.desktop";
const char* const kPathMark = "#ADDED BY ZYQ EDITOR";
const char* const kPathMarkLine = "#ADDED BY ZYQ EDITOR\n";

const char* const kTerms =
    "<p><b>Zyq Editor</b></p>"
    "<p>Zyq Editor is provided as is, without warranty of any kind. The authors are not liable for any damage or loss "
    "of data arising from its use. Keep copies of the files you edit.</p>"
    "<p>You may install and use Zyq Editor on the computers you work on. You may not sell it or pass it on as your "
    "own work.</p>"
    "<p>Choose <b>Agree</b> to accept these terms and finish the installation, or <b>Cancel</b> to leave.</p>";

struct DesktopKind
{
    const char* file;
    const char* name;
    const char* argument;
    const char* mimeTypes;
};

const DesktopKind kKinds[] = {
    {"zyqeditor.desktop", "Zyq Editor", "%f", "text/plain;text/x-c++src;text/x-c++hdr;text/html;text/xml;"},
    {"zyqeditor-import.desktop", "Zyq Editor - Import Hex", "-import:%f",
     "application/x-zyqintel;application/x-zyqmotorola;"},
    {"zyqeditor-project.desktop", "Zyq Editor - Open Project", "-project:%f",
     "application/x-zyqproject;application/x-zyqworkspace;"},
};

const DesktopKind& Kind(int kind)
{
    return kKinds[kind == 1 || kind == 2 ? kind : 0];
}

// The MIME descriptions in "ext", in the order they are removed.
const char* const kDescriptions[] = {"glimtrax-zyqscript.xml",  "glimtrax-zyqtemplate.xml",
                                     "glimtrax-zyqproject.xml", "glimtrax-zyqworkspace.xml",
                                     "glimtrax-zyqintel.xml",   "glimtrax-zyqmotorola.xml"};

QByteArray VersionLine()
{
    return QByteArray(RApplication::kVersion) + '\n';
}

// A string value of a desktop entry: the escapes of the Desktop Entry rules, so that a folder holding a backslash,
// a line feed or a leading blank reads back as it is.
QString EscapeValue(const QString& value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

// One argument of an Exec line: a path with a blank, a quote or a shell character would otherwise be split or
// read as something else by the desktop. Inside the quotes only ", `, $ and \ need their backslash.
QString QuoteExecArgument(QString argument)
{
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    if (!quote)
        return argument;
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

QString ProgramPath()
{
    return RStandardPaths::GetProgDir(true) + QLatin1String(kProgramName);
}

// Writes a new file that replaces an existing one; false when it cannot.
bool WriteNewFile(const QString& path, const QByteArray& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}

void Run(const QString& program, const QStringList& arguments, const QString& workingDir = QString())
{
    // A failing or missing tool is not the user's concern here: the next step runs regardless.
    R_ShellExecute(program, arguments, workingDir, 1);
}

// The first free backup name in the configuration folder, and the copy there; empty when it failed.
QString BackUpProfile(const QString& profile)
{
    const QString backup = R_GetUniqueLocalFilename(
        RStandardPaths::GetConfigDir(true) + QFileInfo(profile).fileName() + QStringLiteral(".old."), 1);
    if (backup.isEmpty() || !R_CopyFile(profile, backup, 0))
        return QString();
    return backup;
}

bool IsPortableFolder(const QString& dir)
{
    return QFileInfo::exists(dir + QStringLiteral("portable.dat"));
}

// What a program folder may hold of the program's own ("lib" holds the beautify engines). A folder holding anything
// else (~/bin, /usr/local/bin) is shared and stays; only these go from it.
QStringList OwnEntries(const QString& dir)
{
    QStringList own = {QLatin1String(kProgramName),     QLatin1String(kIconName),
                       QStringLiteral("ext"),           QStringLiteral("Data"),
                       QStringLiteral("ZyqEditor.qhc"), QStringLiteral("ZyqEditor.qch"),
                       QStringLiteral("Licenses"),      QStringLiteral("lib")};
    if (IsPortableFolder(dir))
        own << QStringLiteral("Config") << QStringLiteral("portable.dat");
    return own;
}

void RemoveProgramFolder()
{
    const QString dir = RStandardPaths::GetProgDir(true);
    if (dir.isEmpty() || dir == QStringLiteral("/"))
        return;
    const QStringList own = OwnEntries(dir);
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool onlyOwn = true;
    for (const QString& entry : entries)
        onlyOwn = onlyOwn && own.contains(entry);
    if (onlyOwn) {
        QDir(dir).removeRecursively();
        return;
    }
    for (const QString& entry : own) {
        const QString path = dir + entry;
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else if (info.exists() || info.isSymLink())
            QFile::remove(path);
    }
}

} // namespace

TFormInstall::TFormInstall(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // Only the page logic answers the two buttons: "&Agree >" moves on rather than accepting.
    ButtonNext = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Agree"), &ButtonBack, nullptr);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormInstall::on_ButtonBox_clicked);
    addAction(ActionHelp);
    connect(ActionHelp, &QAction::triggered, this, &TFormInstall::on_ActionHelp_triggered);
    EditTerms->setHtml(QLatin1String(kTerms));
}

int TFormInstall::ShowDialog()
{
    if (!FormInstall) {
        FormInstall = new TFormInstall(nullptr);
        FormInstall->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowCloseButtonHint);
    }
    FormInstall->Setup();
    return FormInstall->exec() == QDialog::Accepted ? 1 : 0;
}

void TFormInstall::Setup()
{
    for (QCheckBox* box : {CheckIcon, CheckPath, CheckIntel, CheckMotorola, CheckTemplate, CheckScript, CheckProject})
        box->show();
    SetPage(0);
}

void TFormInstall::SetPage(int page)
{
    Stack->setCurrentIndex(page == 0 ? 0 : 1);
    if (page == 0) {
        ButtonNext->setText(QStringLiteral("&Agree >"));
        ButtonBack->setText(QStringLiteral("&Cancel"));
        setWindowTitle(QStringLiteral("Zyq Editor - Software License Agreement"));
    } else {
        ButtonNext->setText(QStringLiteral("&Finish"));
        ButtonBack->setText(QStringLiteral("< &Back"));
        setWindowTitle(QStringLiteral("Zyq Editor - Finish Installation"));
    }
    ButtonNext->setFocus();
}

void TFormInstall::on_ButtonBox_clicked(QAbstractButton* button)
{
    const bool first = Stack->currentIndex() == 0;
    if (button == ButtonNext) {
        if (first)
            SetPage(1);
        else
            accept();
    } else if (button == ButtonBack) {
        if (first)
            reject();
        else
            SetPage(0);
    }
}

void TFormInstall::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ButtonNext->setFocus();
}

void TFormInstall::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("License", nullptr);
}

int TFormInstall::GetCreateDesktopIcon() const
{
    return CheckIcon->isChecked() ? 1 : 0;
}

int TFormInstall::GetAddToSystemPath() const
{
    return CheckPath->isChecked() ? 1 : 0;
}

int TFormInstall::GetAssociateIntel() const
{
    return CheckIntel->isChecked() ? 1 : 0;
}

int TFormInstall::GetAssociateMotorola() const
{
    return CheckMotorola->isChecked() ? 1 : 0;
}

int TFormInstall::GetAssociateTemplates() const
{
    return CheckTemplate->isChecked() ? 1 : 0;
}

int TFormInstall::GetAssociateScripts() const
{
    return CheckScript->isChecked() ? 1 : 0;
}

int TFormInstall::GetAssociateProjects() const
{
    return CheckProject->isChecked() ? 1 : 0;
}

QString TFormInstall::GetApplicationsDir()
{
    // The desktop and xdg-mime read $XDG_DATA_HOME/applications; unset, that is ~/.local/share/applications.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
}

QString TFormInstall::GetDesktopDir()
{
    // The folder the session's desktop shows, as the desktop itself reads it (user-dirs.dirs); the toolkit's
    // reading of the same file when the tool is not installed.
    QString dir;
    QProcess tool;
    tool.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    if (tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        dir = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished(1000);
    }
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Without a desktop folder the fallback is the home folder itself, which is no place for a launcher.
    if (dir.isEmpty() || !QFileInfo(dir).isDir() || QDir(dir) == QDir::home())
        return QString();
    return dir;
}

QString TFormInstall::GetMarkerPath()
{
    return RStandardPaths::GetConfigDir(true) + QStringLiteral("ZyqEditor.installed");
}

QString TFormInstall::GetDesktopFileName(int kind)
{
    return GetApplicationsDir() + QLatin1Char('/') + QLatin1String(Kind(kind).file);
}

QByteArray TFormInstall::GetDesktopFileText(int kind)
{
    const QString exec = EscapeValue(QuoteExecArgument(ProgramPath()));
    const QString icon = EscapeValue(RStandardPaths::GetProgDir(true) + QLatin1String(kIconName));
    QString text = QStringLiteral("[Desktop Entry]\nVersion=1.0\nType=Application\n");
    if (kind < 0) {
        text += QStringLiteral("Name=Zyq Editor\nExec=") + exec + QStringLiteral("\nIcon=") + icon + QLatin1Char('\n');
        return text.toUtf8();
    }
    const DesktopKind& entry = Kind(kind);
    text += QStringLiteral("Name=") + QLatin1String(entry.name) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + exec + QLatin1Char(' ') + QLatin1String(entry.argument) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + icon + QLatin1Char('\n');
    text += QStringLiteral("Categories=Development;\n");
    text += QStringLiteral("MimeType=") + QLatin1String(entry.mimeTypes) + QLatin1Char('\n');
    return text.toUtf8();
}

int TFormInstall::CreateDesktopFile(int kind)
{
    const QString path = GetDesktopFileName(kind);
    const QString folder = GetApplicationsDir();
    if (!R_MakeDir(folder) || !WriteNewFile(path, GetDesktopFileText(kind)))
        return -1;
    Run(QStringLiteral("desktop-file-install"), {QStringLiteral("--dir=") + folder, path});
    Run(QStringLiteral("update-desktop-database"), {folder});
    return 0;
}

int TFormInstall::DeleteDesktopFile(int kind)
{
    const QString path = GetDesktopFileName(kind);
    if (!QFileInfo::exists(path) || !QFile::remove(path))
        return 0;
    Run(QStringLiteral("update-desktop-database"), {GetApplicationsDir()});
    return 1;
}

int TFormInstall::CreateDesktopIcon(QString* problem)
{
    const QString dir = GetDesktopDir();
    if (dir.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("This session has no desktop folder.");
        return -1;
    }
    const QString path = dir + QLatin1Char('/') + QLatin1String(kLauncherName);
    if (!WriteNewFile(path, GetDesktopFileText(-1))) {
        if (problem)
            *problem = QStringLiteral("The file '") + path + QStringLiteral("' could not be written.");
        return -1;
    }
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return 0;
}

int TFormInstall::CreateAssociations(int intel, int motorola, int templates, int scripts, int projects)
{
    if (intel || motorola)
        CreateDesktopFile(1);
    if (projects)
        CreateDesktopFile(2);
    const QString ext = RStandardPaths::GetProgDir(true) + QStringLiteral("ext");
    const struct
    {
        int set;
        const char* script;
    } scriptsInOrder[] = {{intel, "register-zyqintel.sh"},      {motorola, "register-zyqmotorola.sh"},
                          {scripts, "register-zyqscript.sh"},   {templates, "register-zyqtemplate.sh"},
                          {projects, "register-zyqproject.sh"}, {projects, "register-zyqworkspace.sh"}};
    for (const auto& step : scriptsInOrder)
        if (step.set)
            Run(QStringLiteral("/bin/bash"), {ext + QLatin1Char('/') + QLatin1String(step.script)}, ext);
    return 0;
}

QStringList TFormInstall::GetPathFiles()
{
    const QString home = QDir::homePath();
    const QString bashrc = home + QStringLiteral("/.bashrc");
    const QString profile = home + QStringLiteral("/.profile");
    const bool hasBashrc = QFileInfo::exists(bashrc) || QFileInfo(bashrc).isSymLink();
    return {!hasBashrc && QFileInfo::exists(profile) ? profile : bashrc};
}

QByteArray TFormInstall::GetPathLine(bool marked)
{
    // In double quotes the shell still expands $, ` and \ and ends at ": escaped, a folder named $(...) stays a name.
    QString folder = RStandardPaths::GetProgDir(false);
    QString escaped;
    for (const QChar c : folder) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('$') || c == QLatin1Char('`'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    QByteArray line = "export PATH=\"$PATH:" + escaped.toUtf8() + '"';
    if (marked)
        line += QByteArray(" ") + kPathMark;
    return line + '\n';
}

int TFormInstall::AddToSystemPath()
{
    const QString profile = GetPathFiles().value(0);
    const QByteArray plain = GetPathLine(false);
    const QByteArray marked = GetPathLine(true);
    if (R_FileContainsLine(profile, plain.constData()) || R_FileContainsLine(profile, marked.constData()))
        return 0;
    if (!QFileInfo::exists(profile)) {
        if (R_FileAppendText(profile, marked.constData()) != 0)
            R_ShowError(QStringLiteral("Could not write to the file '") + profile +
                        QStringLiteral("' Please add the line:\n\n") + QString::fromUtf8(marked) +
                        QStringLiteral("\nto this file to add Zyq Editor to the path."));
        return 0;
    }
    const QString backup = BackUpProfile(profile);
    if (backup.isEmpty())
        return 0;
    // An appended line must not join a last line that has no line feed: the profile gets one first and is then
    // rewritten from itself (the backup holds it as it was).
    QString source = backup;
    QFile last(backup);
    if (last.open(QIODevice::ReadOnly) && last.size() > 0 && last.seek(last.size() - 1) && last.read(1) != "\n" &&
        R_FileAppendText(profile, "\n") == 0)
        source = profile;
    if (R_FileReplaceText(profile, source, "export", kPathMarkLine, marked.constData()) != 0)
        R_ShowError(QStringLiteral("Could not write to the file '") + profile +
                    QStringLiteral("' Please add the line:\n\n") + QString::fromUtf8(marked) +
                    QStringLiteral("\nto this file to add Zyq Editor to the path."));
    return 0;
}

int TFormInstall::Uninstall()
{
    const QString desktop = GetDesktopDir();
    if (!desktop.isEmpty())
        QFile::remove(desktop + QLatin1Char('/') + QLatin1String(kLauncherName));
    for (int kind = 0; kind < 3; ++kind)
        DeleteDesktopFile(kind);
    // --mode user: run as root, xdg-mime would otherwise take the types out of every user's database.
    const QString ext = RStandardPaths::GetProgDir(true) + QStringLiteral("ext");
    for (const char* description : kDescriptions)
        Run(QStringLiteral("xdg-mime"),
            {QStringLiteral("uninstall"), QStringLiteral("--mode"), QStringLiteral("user"), QLatin1String(description)},
            ext);
    const QString profile = GetPathFiles().value(0);
    if (R_FileContainsLine(profile, GetPathLine(true).constData())) {
        const QString backup = BackUpProfile(profile);
        if (!backup.isEmpty())
            R_FileReplaceText(profile, backup, "export", kPathMarkLine, nullptr);
    }
    QFile::remove(GetMarkerPath());
    RemoveProgramFolder();
    return 0;
}

int TFormInstall::CheckInstallUninstall()
{
    const QByteArray version = VersionLine();
    const QString marker = GetMarkerPath();
    const bool installed = R_FileContainsLine(marker, version.constData());
    if (!installed || gInstall) {
        const bool accepted = ShowDialog() != 0;
        if (accepted) {
            if (FormInstall->GetAddToSystemPath())
                AddToSystemPath();
            QString problem;
            if (FormInstall->GetCreateDesktopIcon() && CreateDesktopIcon(&problem) != 0)
                R_ShowWarning(QStringLiteral("No desktop icon was created. ") + problem);
            CreateDesktopFile(0);
            CreateAssociations(FormInstall->GetAssociateIntel(), FormInstall->GetAssociateMotorola(),
                               FormInstall->GetAssociateTemplates(), FormInstall->GetAssociateScripts(),
                               FormInstall->GetAssociateProjects());
            if (!installed && R_FileAppendText(marker, version.constData()) != 0)
                R_ShowError(QStringLiteral("Could not write to file '") + marker +
                            QStringLiteral("'. The program may not be installed correctly."));
        }
        delete FormInstall;
        FormInstall = nullptr;
        if (!accepted)
            return -1;
    }
    if (gUninstall) {
        const int answer = R_MessageBox(
            QMessageBox::Question,
            QStringLiteral(
                "Uninstalling Zyq Editor will delete the current directory. Are you sure you want to continue?"),
            QStringLiteral("&Uninstall"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole);
        if (answer == QMessageBox::AcceptRole) {
            Uninstall();
            return 1;
        }
    }
    return 0;
}
