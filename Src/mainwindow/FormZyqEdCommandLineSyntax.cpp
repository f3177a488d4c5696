#include "FormZyqEd.h"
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
    const QString rest = R_ExpandFileName(TFormZyqEd::ExtractArguments(name, argumentList));
    return TFormZyqEd::ExtractStartSize(rest, true, start, size, positionText);
}

} // namespace

QString TFormZyqEd::ParseFilePath(const QString& text, int kind, Rint64& start, Rint64& size, QString* positionText,
                                  QString* argumentList)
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

QString TFormZyqEd::ExtractArguments(const QString& text, QString* argumentList)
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

QString TFormZyqEd::ExtractStartSize(const QString& text, bool checkExists, Rint64& start, Rint64& size,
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

int TFormZyqEd::Usage()
{
    RHelp::ShowTopic("CommandLine", nullptr);
    return 0;
}

void TFormZyqEd::OfferCommandLineManual(const QString& problem, const QString& option)
{
    const QString text =
        problem + QStringLiteral("Would you like to view the manual for the -") + option + QStringLiteral(" option?\n");
    if (R_MessageBox(QMessageBox::Question, text, QStringLiteral("&View Help"), QMessageBox::AcceptRole,
                     QStringLiteral("&Cancel"), QMessageBox::RejectRole) == QMessageBox::AcceptRole)
        RHelp::ShowID((QStringLiteral("CommandLine::") + option).toUtf8().constData());
}
