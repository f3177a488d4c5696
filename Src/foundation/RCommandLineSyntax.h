#pragma once

#include "RTypes.h"

#include <QString>
#include <QStringList>

// The command line's grammar and its help: what a file argument names, and the answers given before any window
// exists. Static, so that a second process uses it to forward its arguments. Main thread only (the help and the
// question box).
class RCommandLineSyntax
{
public:
    // kind 0 document, 1 script, 2 template: a bare script or template name is also looked for in its configured
    // folder. Returns the path; start and size are 0 without a position suffix.
    static QString ParseFilePath(const QString& text, int kind, Rint64& start, Rint64& size,
                                 QString* positionText = nullptr, QString* argumentList = nullptr);
    // Cuts the first ":(...)" out of the text (escapes kept, ")" included) into argumentList.
    static QString ExtractArguments(const QString& text, QString* argumentList = nullptr);
    // Cuts a trailing "@START" or "@START@SIZE" off the text; with checkExists a file named by the text without its
    // last "@N" takes that number as its start alone.
    static QString ExtractStartSize(const QString& text, bool checkExists, Rint64& start, Rint64& size,
                                    QString* positionText = nullptr);

    // Shows the help topic on the command line; 0.
    static int Usage();
    // "--help" and "--version" as terminal programs answer them: the options, or the program's name and version,
    // for standard output. Empty for any other argument list; the program then starts as usual.
    static QString TerminalAnswer(const QStringList& arguments);
    // Asks, after the text that says what was wrong, whether to view the manual of the option ("replace",
    // "compare"), and opens its help entry when asked to.
    static void OfferManual(const QString& problem, const QString& option);
};
