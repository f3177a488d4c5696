// A second start hands its command line to the running instance; the running one queues what arrives until it
// is ready and active.

#include "RInstanceHandOver.h"

#include "FormZyqEd.h"
#include "RApplication.h"
#include "RCommandLine.h"
#include "RCommandLineSyntax.h"
#include "RMainGlobals.h"
#include "RStandardPaths.h"
#include "RStringList.h"
#include "RUtilPath.h"

#include <QFile>
#include <cstdio>

namespace {

struct FileOption
{
    const char* word;
    int kind; // of RCommandLineSyntax::ParseFilePath: 0 document, 1 script, 2 template
};

// Options whose value is a file name that the running instance must get as a full path.
constexpr FileOption kFileOptions[] = {
    {"-import:", 0}, {"-save:", 0}, {"-project:", 0}, {"-script:", 1}, {"-template:", 2}};

bool StartsWithWord(const QString& text, const char* word)
{
    return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

} // namespace

int RInstanceHandOver::SendLoadFileMessage(const QString& argument)
{
    if (StartsWithWord(argument, "-cwd:")) {
        // Later relative names of this command line resolve there; the running instance has a folder of its own.
        RStandardPaths::SetCurrentDir(R_ExpandFileName(argument.mid(5)));
        return 1;
    }
    QString prefix;
    QString rest;
    int kind = 0;
    bool fileOption = false;
    for (const FileOption& option : kFileOptions) {
        if (StartsWithWord(argument, option.word)) {
            const qsizetype length = qsizetype(qstrlen(option.word));
            prefix = argument.left(length);
            rest = argument.mid(length);
            kind = option.kind;
            fileOption = true;
            break;
        }
    }
    if (!fileOption) {
        if (argument.startsWith(QLatin1Char('-')))
            prefix = argument;
        else
            rest = argument;
    }
    QString message = prefix;
    if (!rest.isEmpty()) {
        Rint64 start = 0;
        Rint64 size = 0;
        QString position;
        QString argumentList;
        message += RCommandLineSyntax::ParseFilePath(rest, kind, start, size, &position, &argumentList);
        if (!argumentList.isEmpty())
            message += QLatin1Char(':') + argumentList;
        message += position;
    }
    return gApplication && gApplication->SendAppMessage(message) ? 1 : 0;
}

bool RInstanceHandOver::HandOverCommandLine(const QStringList& arguments)
{
    if (!gApplication || !gApplication->SendBringToFrontMessage()) {
        // Whatever keeps the other instance from answering (it hangs, or its socket is gone), this start must not
        // end without a word and without a window.
        std::fprintf(stderr,
                     "Zyq Editor: another instance holds the single-instance lock but did not answer on '%s'; this "
                     "start opens a window of its own.\n",
                     gApplication ? QFile::encodeName(gApplication->GetServerName()).constData() : "");
        return false;
    }
    for (int i = 1; i < arguments.size(); ++i) {
        if (SendLoadFileMessage(arguments[i]) == 0)
            std::fprintf(stderr, "Zyq Editor: the running instance did not take '%s'.\n",
                         arguments[i].toLocal8Bit().constData());
    }
    return true;
}

int RInstanceHandOver::ReceiveLoadFileMessage(const QString& text)
{
    if (text.compare(QLatin1String("-raise"), Qt::CaseInsensitive) == 0) {
        if (FormZyqEd)
            FormZyqEd->BringToFront();
        return 0;
    }
    if (!gStartup && !gShutdown && gActive && FormZyqEd) {
        FormZyqEd->CommandLine()->Process(text);
        return 0;
    }
    if (!gExtraParams)
        gExtraParams = new RStringList;
    gExtraParams->Add(text);
    return 0;
}
