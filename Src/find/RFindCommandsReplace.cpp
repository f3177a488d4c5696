// "-replace:": find and replace all in the active document, or in every open document, without the find bar.

#include "FormEdit.h"
#include "RCommandLineSyntax.h"
#include "RFile.h"
#include "RFind.h"
#include "RFindCommands.h"
#include "RFindCommandsHost.h"
#include "RFindOptions.h"
#include "RMessages.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Prepares and runs one replace all over the whole document: the count, or -4 once a failure was reported.
Rint64 ReplaceIn(RFind* find, TFormEdit* document, const RFindOptions& options, const QString& findText,
                 const QString& replaceText)
{
    find->StartReplace(document, options, findText, nullptr, 0, RFind::kTypeText, replaceText, nullptr, 0,
                       RFind::kTypeText, document->GetEndian(), document->GetCharSetID(), 0, 0);
    if (find->GetRegexError())
        return -4;
    Rint64 position = 0;
    Rint64 size = 0;
    const Rint64 count = find->ReplaceAll(nullptr, position, size, 0, nullptr);
    if (count == RFind::kRegexFailed) {
        R_ShowStatusWarning(QStringLiteral("Regular expression search stopped (") + find->GetRegexErrorText() +
                            QStringLiteral(")."));
        return -4;
    }
    if (count >= 0)
        return count;
    // Replace All gives -1 both for no match and for a replacement the file refused.
    RFile* file = document->GetFile();
    int lockId = 0;
    if (count == RFind::kNotFound && file && !file->IsReadOnly() && !file->AreEditsLockedForOperation(&lockId))
        return 0;
    return -4;
}

} // namespace

int RFindCommands::ReplaceFromCommandLine(const QString& value)
{
    RFindOptions options(1);
    // The command line's own switch: replace in every open document instead of the active one.
    bool allDocuments = false;
    if (value.isEmpty())
        return ShowReplaceFromCommandLineUsage(-1);
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit) {
        R_ShowError(QStringLiteral("Could not do replace since no file is currently open."));
        return -1;
    }

    // The option sequences add nothing to the text; an escaped colon never separates.
    QString work;
    work.reserve(value.size());
    qsizetype separator = -1;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char(':')) {
            separator = work.size();
            work += c;
            continue;
        }
        if (c != QLatin1Char('\\')) {
            work += c;
            continue;
        }
        if (++i == value.size())
            return ShowReplaceFromCommandLineUsage(-3);
        switch (value.at(i).unicode()) {
        case '\'':
            work += QLatin1Char('"');
            break;
        case ':':
            work += QLatin1Char(':');
            break;
        case '\\':
            work += QLatin1Char('\\');
            break;
        case '*':
            options.fMethod = RFindOptions::kMethodWildcards;
            break;
        case 'r':
            options.fMethod = RFindOptions::kMethodRegex;
            break;
        case 'm':
            options.fMatchCase = 1;
            break;
        case 'w':
            options.fWholeWord = 1;
            break;
        case 'p':
            options.fPadWithZeros = 1;
            break;
        case 'a':
            allDocuments = true;
            break;
        default:
            return ShowReplaceFromCommandLineUsage(-3);
        }
    }
    if (separator < 0)
        return ShowReplaceFromCommandLineUsage(-2);
    const QString findText = work.left(separator);
    const QString replaceText = work.mid(separator + 1);

    // The bar and the command line share the engine; the bar is made first, as the Find command makes it.
    FindBar();
    RFind* find = FindObject();

    if (!allDocuments) {
        const Rint64 count = ReplaceIn(find, edit, options, findText, replaceText);
        if (count < 0)
            return int(count);
        R_ShowStatusMessage(QStringLiteral("Replaced ") + QString::number(count) + QStringLiteral(" occurrences of '") +
                                findText + QStringLiteral("'."),
                            0);
        // A count past 32 bits must not read as an error code.
        return int(std::min<Rint64>(count, std::numeric_limits<int>::max()));
    }

    // By id: an engine's error box runs an event loop, in which a file may close.
    std::vector<int> ids;
    for (RFile* file : RFile::GetOpenFiles()) {
        if (file->GetType() == RFile::kDocument)
            ids.push_back(file->GetID());
    }
    for (const int id : ids) {
        RFile* file = RFile::GetFileByID(id);
        TFormEdit* document = TFormEdit::GetFirstFileView(file);
        if (document && ReplaceIn(find, document, options, findText, replaceText) < 0)
            return -4;
    }
    return 0;
}

int RFindCommands::ShowReplaceFromCommandLineUsage(int code)
{
    QString text;
    switch (code) {
    case -2:
        text = QStringLiteral("No colon found separating find and replace values.\n");
        break;
    case -3:
        text = QStringLiteral("Incorrect character found after '\\'.\n");
        break;
    default:
        text = QStringLiteral("Invalid command line replacement.\n");
        break;
    }
    RCommandLineSyntax::OfferManual(text, QStringLiteral("replace"));
    return code;
}
