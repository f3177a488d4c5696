#include "RExternal.h"

#include "RMessages.h"
#include "RSettingsStream.h"
#include "RStandardPaths.h"
#include "RUtilNumber.h"
#include "RUtilProcess.h"

#include <QStringList>
#include <vector>

namespace {

RExternal::DocumentSource& Source()
{
    static RExternal::DocumentSource source;
    return source;
}

RExternal::Document CurrentDocument()
{
    const RExternal::DocumentSource& source = Source();
    return source ? source() : RExternal::Document();
}

// A run of the expanded arguments: the record's own text, or a value a code inserted. The inserted file name
// keeps its form apart: bare for the program, quoted as the text shows it.
struct Piece
{
    QString text;
    QString shown;
    bool inserted = false;
};

void AddLiteral(std::vector<Piece>& pieces, QChar c)
{
    if (pieces.empty() || pieces.back().inserted)
        pieces.push_back(Piece());
    pieces.back().text += c;
    pieces.back().shown += c;
}

void AddInserted(std::vector<Piece>& pieces, const QString& text, const QString& shown)
{
    if (!text.isEmpty() || !shown.isEmpty())
        pieces.push_back(Piece{text, shown, true});
}

QString NumberText(Rint64 value, int hex)
{
    // The hex form follows the lower-case setting and carries no prefix.
    return value < 0 ? QString() : R_IntToString(value, hex ? 2 : 1);
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// The code at text[at] ("%f") sits between a pair of equal quotes of the text itself.
bool IsEnclosed(const QString& text, qsizetype at)
{
    if (at == 0 || at + 2 >= text.size())
        return false;
    const QChar before = text.at(at - 1);
    return IsQuote(before) && text.at(at + 2) == before;
}

bool ExpandCodes(const QString& text, const RExternal::Document& document, int hex, std::vector<Piece>& pieces)
{
    const QChar blank = QLatin1Char(' ');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%')) {
            AddLiteral(pieces, c);
            continue;
        }
        if (i + 1 >= text.size())
            return false;
        const char code = text.at(i + 1).toLatin1();
        switch (code) {
        case 'f': {
            if (!document.open)
                break;
            const QString& name = document.fileName;
            const bool quote = name.contains(blank) && !IsEnclosed(text, i);
            AddInserted(pieces, name, quote ? QLatin1Char('"') + name + QLatin1Char('"') : name);
            break;
        }
        case 'c':
        case 's':
        case 'z': {
            if (!document.open)
                break;
            const Rint64 value = code == 'c' ? document.cursor : code == 's' ? document.selStart : document.selSize;
            const QString number = NumberText(value, hex);
            AddInserted(pieces, number, number);
            break;
        }
        default:
            return false;
        }
        ++i;
    }
    return true;
}

// Splits at blanks outside quoted runs as R_SplitArguments does, but only the record's own characters split an
// argument or open and close a quoted run, and only its own quotes are taken off an argument.
QStringList SplitPieces(const std::vector<Piece>& pieces)
{
    QString all;
    std::vector<bool> own;
    for (const Piece& piece : pieces) {
        all += piece.text;
        own.insert(own.end(), size_t(piece.text.size()), !piece.inserted);
    }

    auto strip = [&](qsizetype& start, qsizetype& end, QChar quote) {
        if (end - start >= 2 && own[size_t(start)] && own[size_t(end - 1)] && all.at(start) == quote &&
            all.at(end - 1) == quote) {
            ++start;
            --end;
        }
    };
    QStringList arguments;
    auto add = [&](qsizetype start, qsizetype end) {
        if (end - start > 2 && QStringView(all).mid(start, end - start).contains(QLatin1Char(' '))) {
            strip(start, end, QLatin1Char('"'));
            strip(start, end, QLatin1Char('\''));
        }
        arguments << all.mid(start, end - start);
    };

    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!own[size_t(i)])
            continue;
        const QChar c = all.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (IsQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(' ')) {
            if (i > start)
                add(start, i);
            start = i + 1;
        }
    }
    if (start < all.size())
        add(start, all.size());
    return arguments;
}

} // namespace

void RExternal::SetDocumentSource(DocumentSource source)
{
    Source() = std::move(source);
}

int RExternal::Read(FILE* file)
{
    *this = RExternal();
    return R_ReadString(&fName, file) && R_ReadInt(&fVisible, file) && R_ReadString(&fProgram, file) &&
                   R_ReadString(&fArguments, file) && R_ReadString(&fWorkingDir, file) &&
                   R_ReadInt(&fHexNumbers, file) && R_ReadInt(&fReserved, file) && R_ReadString(&fReservedText, file)
               ? 0
               : -1;
}

int RExternal::Write(FILE* file) const
{
    return R_WriteString(fName, file) && R_WriteInt(fVisible, file) && R_WriteString(fProgram, file) &&
                   R_WriteString(fArguments, file) && R_WriteString(fWorkingDir, file) &&
                   R_WriteInt(fHexNumbers, file) && R_WriteInt(fReserved, file) && R_WriteString(fReservedText, file)
               ? 0
               : -1;
}

int RExternal::ExpandArguments(const QString& text, QString& out) const
{
    std::vector<Piece> pieces;
    if (!ExpandCodes(text, CurrentDocument(), fHexNumbers, pieces))
        return -1;
    QString result;
    for (const Piece& piece : pieces)
        result += piece.shown;
    out = result;
    return 0;
}

int RExternal::LaunchProgram() const
{
    std::vector<Piece> pieces;
    if (!ExpandCodes(fArguments, CurrentDocument(), fHexNumbers, pieces)) {
        R_ShowError(QStringLiteral("A problem occurred with the command line arguments '") + fArguments +
                    QStringLiteral("' for the program '") + fName + QStringLiteral("'."));
        return -1;
    }
    // Variables are expanded in the record's own text only: a file name may hold "($" and must arrive as it is.
    // R_ExpandEnv has warned in the status bar when it fails.
    for (Piece& piece : pieces) {
        if (piece.inserted)
            continue;
        if (R_ExpandEnv(piece.text, &piece.text) < 0)
            return -1;
        piece.shown = piece.text;
    }
    QString program;
    QString workingDir;
    if (R_ExpandEnv(fProgram, &program) < 0 || R_ExpandEnv(fWorkingDir, &workingDir) < 0)
        return -1;

    if (R_ShellExecute(program, SplitPieces(pieces), workingDir, 0) < 0) {
        QString shown;
        for (const Piece& piece : pieces)
            shown += piece.shown;
        R_ShowError(QStringLiteral("An error occurred running the program\n    ") + program + QLatin1Char(' ') + shown);
        return -1;
    }
    return 0;
}
