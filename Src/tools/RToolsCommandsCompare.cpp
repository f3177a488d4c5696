// "-compare:": compares two files through the compare dialog's engine without showing the dialog.

#include "FormCompare.h"
#include "RCommandLineSyntax.h"
#include "RMessages.h"
#include "RToolsCommands.h"
#include "RUtilNumber.h"

#include <algorithm>
#include <limits>

namespace {

const QLatin1String kFileSeparator("::");

bool IsItemEnd(const QString& text, int position)
{
    return position >= text.size() || text.at(position) == QLatin1Char('\\');
}

} // namespace

int RToolsCommands::CompareFromCommandLine(const QString& value)
{
    if (value.isEmpty()) {
        ShowCompareFromCommandLineUsage(-1, QString());
        return -1;
    }
    // "-compare::A::B" arrives here as ":A::B".
    const QString text = value.startsWith(QLatin1Char(':')) ? value.mid(1) : value;
    const qsizetype first = text.indexOf(kFileSeparator);
    if (first < 0) {
        ShowCompareFromCommandLineUsage(-2, QString());
        return -1;
    }
    const QString fileA = text.left(first);
    const qsizetype second = text.indexOf(kFileSeparator, first + 1);
    QString fileB;
    QString options;
    if (second < 0) {
        fileB = text.mid(first + 2);
    } else {
        // In ":::" the second separator overlaps the first: FILEB is empty.
        fileB = text.mid(first + 2, std::max<qsizetype>(0, second - first - 2));
        options = text.mid(second + 2);
    }

    int type = TFormCompare::kBinary;
    Rint64 startA = 0;
    Rint64 sizeA = -1;
    Rint64 startB = 0;
    Rint64 sizeB = -1;
    int lookahead = TFormCompare::GetDefaultLookahead();
    int matchLength = TFormCompare::GetDefaultMatchLength();
    int quickMatch = TFormCompare::GetDefaultQuickMatch();
    int matchCase = 1;
    int synchronize = 0;
    int synchronizeTemplate = 0;
    const Rint64 maxOutputRows = TFormCompare::GetDefaultMaxOutputRows();

    for (int i = 0; i < options.size(); ++i) {
        if (options.at(i) != QLatin1Char('\\')) {
            ShowCompareFromCommandLineUsage(-4, options.at(i));
            return -1;
        }
        ++i;
        const QChar letter = i < options.size() ? options.at(i) : QChar();
        const QChar next = i + 1 < options.size() ? options.at(i + 1) : QChar();
        // Flags end at the letter; the loop then wants the next backslash.
        if (letter == QLatin1Char('b')) {
            type = TFormCompare::kByteByByte;
            continue;
        }
        if (letter == QLatin1Char('i')) {
            matchCase = 0;
            continue;
        }
        if (letter == QLatin1Char('e')) {
            synchronize = 1;
            continue;
        }
        if (letter == QLatin1Char('t')) {
            synchronizeTemplate = 1;
            continue;
        }
        Rint64* target64 = nullptr;
        int* target32 = nullptr;
        QString name(letter);
        if (letter == QLatin1Char('x')) {
            target32 = &lookahead;
        } else if (letter == QLatin1Char('n')) {
            target32 = &matchLength;
        } else if (letter == QLatin1Char('q')) {
            target32 = &quickMatch;
        } else if ((letter == QLatin1Char('s') || letter == QLatin1Char('z')) &&
                   (next == QLatin1Char('a') || next == QLatin1Char('b'))) {
            name += next;
            ++i;
            if (letter == QLatin1Char('s'))
                target64 = next == QLatin1Char('a') ? &startA : &startB;
            else
                target64 = next == QLatin1Char('a') ? &sizeA : &sizeB;
        } else {
            ShowCompareFromCommandLineUsage(-3, letter.isNull() ? QString() : QString(letter));
            return -1;
        }
        ++i;
        const Rint64 number = ExtractCompareNumber(i, options, name);
        if (number < 0)
            return -1;
        if (target32)
            *target32 = int(number);
        else
            *target64 = number;
    }

    AllocateCompareDialog();
    FormCompare->PerformComparison(type, fileA, fileB, startA, sizeA, startB, sizeB, lookahead, matchLength, quickMatch,
                                   matchCase, synchronize, synchronizeTemplate, maxOutputRows);
    return 0;
}

Rint64 RToolsCommands::ExtractCompareNumber(int& position, const QString& text, const QString& optionName)
{
    // The first character always belongs to the number, even a backslash.
    int end = position + 1;
    while (!IsItemEnd(text, end))
        ++end;
    int status = 0;
    const Rint64 value = R_StringToInt(text.mid(position, end - position), 1, &status);
    // x, n and q are 32-bit: a larger value would be cut to something nobody asked for.
    const bool is32 =
        optionName == QLatin1String("x") || optionName == QLatin1String("n") || optionName == QLatin1String("q");
    if (status != 0 || value < 0 || (is32 && value > std::numeric_limits<int>::max())) {
        ShowCompareFromCommandLineUsage(-5, optionName);
        return -1;
    }
    position = end - 1;
    return value;
}

int RToolsCommands::ShowCompareFromCommandLineUsage(int code, const QString& detail)
{
    QString text;
    switch (code) {
    case -2:
        text = QStringLiteral("No double-colon ('::') found separating the files to compare.\n");
        break;
    case -3:
        text = QStringLiteral("Incorrect character '") + detail +
               QStringLiteral("' found after '\\'. See below for list of valid characters.\n");
        break;
    case -4:
        text = QStringLiteral("Expecting character '\\' in options but found character '") + detail +
               QStringLiteral("' instead.\n");
        break;
    case -5:
        text = QStringLiteral("Invalid number after compare option '") + detail + QStringLiteral("'.\n");
        break;
    default:
        text = QStringLiteral("Invalid command line comparison.\n");
        break;
    }
    RCommandLineSyntax::OfferManual(text, QStringLiteral("compare"));
    return code;
}
