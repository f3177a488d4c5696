#include "RCommandLineSyntax.h"

#include "RApplication.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RSettings.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"

namespace {

// A position number: decimal by default, no sign, no C prefixes.
bool ReadPositionNumber(const QString& text, Rint64& value)
{
    int status = 0;
    value = R_StringToInt(text, 1, &status, 0, 0);
    return status == 0;
}

// The argument list and then the position suffix cut out of a name, made a full path in between: a slash inside
// the list ("(/tmp/out.txt)") must not stop a relative name from being expanded.
QString StripName(const QString& name, Rint64& start, Rint64& size, QString* positionText, QString* argumentList)
{
    const QString rest = R_ExpandFileName(RCommandLineSyntax::ExtractArguments(name, argumentList));
    return RCommandLineSyntax::ExtractStartSize(rest, true, start, size, positionText);
}

} // namespace

QString RCommandLineSyntax::ParseFilePath(const QString& text, int kind, Rint64& start, Rint64& size,
                                          QString* positionText, QString* argumentList)
{
    start = 0;
    size = 0;
    if (positionText)
        positionText->clear();
    if (argumentList)
        argumentList->clear();

    // A file of that very name wins over any suffix it seems to carry.
    const QString expanded = R_ExpandFileName(text);
    if (R_FileExists(expanded))
        return expanded;

    const QString stripped = StripName(text, start, size, positionText, argumentList);

    if (kind == 0 || R_ContainsPath(text) || !gSettings)
        return stripped;

    // A bare script or template name is also looked for in its configured folder.
    const QString folder = kind == 1 ? gSettings->GetScriptDir(1) : gSettings->GetTemplateDir(1);
    if (folder.isEmpty())
        return stripped;
    const QString inFolder = folder + text;
    if (R_FileExists(inFolder))
        return inFolder;

    // Its numbers and list count only when the stripped name is found there.
    Rint64 folderStart = 0;
    Rint64 folderSize = 0;
    QString folderPosition;
    QString folderArguments;
    const QString strippedInFolder = StripName(inFolder, folderStart, folderSize, &folderPosition, &folderArguments);
    if (!R_FileExists(strippedInFolder))
        return stripped;
    start = folderStart;
    size = folderSize;
    if (positionText)
        *positionText = folderPosition;
    if (argumentList)
        *argumentList = folderArguments;
    return strippedInFolder;
}

QString RCommandLineSyntax::ExtractArguments(const QString& text, QString* argumentList)
{
    if (argumentList)
        argumentList->clear();
    const qsizetype open = text.indexOf(QLatin1String(":("));
    if (open < 0)
        return text;
    QString list = QStringLiteral("(");
    qsizetype i = open + 2;
    while (i < text.size()) {
        const QChar c = text.at(i++);
        list += c;
        if (c == QLatin1Char(')'))
            break;
        // An escaped character never ends the list.
        if (c == QLatin1Char('\\') && i < text.size())
            list += text.at(i++);
    }
    if (argumentList)
        *argumentList = list;
    return text.left(open) + text.mid(i);
}

QString RCommandLineSyntax::ExtractStartSize(const QString& text, bool checkExists, Rint64& start, Rint64& size,
                                             QString* positionText)
{
    start = 0;
    size = 0;
    if (positionText)
        positionText->clear();

    const qsizetype last = text.lastIndexOf(QLatin1Char('@'));
    if (last < 0)
        return text;
    Rint64 first = 0;
    if (!ReadPositionNumber(text.mid(last + 1), first))
        return text;

    // With a file of the shortened name the suffix held the start alone.
    start = first;
    const QString shortened = text.left(last);
    if (positionText)
        *positionText = text.mid(last);
    if (checkExists && R_FileExists(shortened))
        return shortened;

    // Two numbers are a start and a size, in the order written.
    const qsizetype previous = shortened.lastIndexOf(QLatin1Char('@'));
    if (previous < 0)
        return shortened;
    Rint64 second = 0;
    if (!ReadPositionNumber(shortened.mid(previous + 1), second))
        return shortened;
    start = second;
    size = first;
    if (positionText)
        *positionText = text.mid(previous);
    return text.left(previous);
}

int RCommandLineSyntax::Usage()
{
    RHelp::ShowTopic("CommandLine", nullptr);
    return 0;
}

QString RCommandLineSyntax::TerminalAnswer(const QStringList& arguments)
{
    // The program's own name is not an argument.
    const QStringList given = arguments.mid(1);
    if (given.contains(QLatin1String("--help")))
        return QStringLiteral(
            "Usage: zyqeditor [options] [file[@start[@size]]]...\n"
            "\n"
            "Opens each file, in the running window when there is one. A file argument may end in @START (where the\n"
            "cursor goes) or @START@SIZE (the bytes to select); a script or template may carry its arguments as\n"
            "name:(arg1,arg2).\n"
            "\n"
            "Options:\n"
            "  --help               print these options and exit\n"
            "  --version            print the version and exit\n"
            "  -h, -help            show the command-line page of the manual\n"
            "  -safe                run no start-up, shutdown or automatic templates and scripts\n"
            "  -install             show the desktop installation dialog\n"
            "  -uninstall           remove the desktop installation\n"
            "  -noui                run without showing the main window\n"
            "  -debug[:LEVEL|:qt]   trace the start-up on standard output\n"
            "  -wait                wait for another instance to let go of the single-instance lock\n"
            "  -nowarnings          show no message boxes\n"
            "  -resetdocks          do not restore window, dock and dialog positions\n"
            "  -resetall            reset the configuration to its defaults\n"
            "  -exit                end the program\n"
            "  -exitnoerrors        end the program unless a template or script failed\n"
            "  -raise               bring the main window to the front\n"
            "  -stress              run the built-in stress test on the active document\n"
            "  -import:FILE         import FILE into a new document\n"
            "  -script:FILE         run the script FILE on the active document\n"
            "  -template:FILE       run the template FILE on the active document\n"
            "  -drive:NAME          open a drive\n"
            "  -process:ID|NAME     open the memory of a process\n"
            "  -project:FILE        open a project or workspace\n"
            "  -readonly            make the active document read-only\n"
            "  -readonlyall         make every open document read-only\n"
            "  -close               close the active document\n"
            "  -save, -save:FILE    save the active document (under FILE)\n"
            "  -saveall             save every document\n"
            "  -replace:ARGS        replace in the active document\n"
            "  -compare:ARGS        compare two files\n"
            "  -finder:FILE         open FILE as if dropped on the window\n"
            "  -cwd:FOLDER          resolve later relative names against FOLDER\n"
            "  -line:VALUE          go to a line\n"
            "  -goto:VALUE          go to an address\n"
            "  -select:START:SIZE   select bytes\n"
            "  -startaddress:VALUE  set the starting address\n"
            "  -opendrive           show the Open Drive dialog\n");
    if (given.contains(QLatin1String("--version")))
        return QStringLiteral("Zyq Editor ") + QLatin1String(RApplication::kVersion) + QLatin1Char('\n');
    return QString();
}

void RCommandLineSyntax::OfferManual(const QString& problem, const QString& option)
{
    const QString text =
        problem + QStringLiteral("Would you like to view the manual for the -") + option + QStringLiteral(" option?\n");
    if (R_MessageBox(QMessageBox::Question, text, QStringLiteral("&View Help"), QMessageBox::AcceptRole,
                     QStringLiteral("&Cancel"), QMessageBox::RejectRole) == QMessageBox::AcceptRole)
        RHelp::ShowID((QStringLiteral("CommandLine::") + option).toUtf8().constData());
}
