// Whole-line services of a text document and the comment strings of its language.

#include "FormEdit.h"
#include "RFile.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RUtilCharBuffer.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

TFormEdit::SyntaxNameSource gSyntaxNameSource = nullptr;
TFormEdit::SyntaxBeautifyModeSource gSyntaxBeautifyModeSource = nullptr;

struct CommentRow
{
    std::initializer_list<const char*> names;
    const char* line;
    const char* start;
    const char* end;
};

// The syntax definitions carry no comment strings of their own; these are looked up by language name.
const CommentRow kCommentRows[] = {
    {{"XML", "HTML"}, nullptr, "<!--", "-->"},
    {{"BATCH"}, "rem ", nullptr, nullptr},
    {{"BASH", "PYTHON", "ELIXIR", "RUBY", "JULIA", "MAKE", "PERL", "R", "YAML"}, "#", nullptr, nullptr},
    {{"SQL"}, "-- ", "/*", "*/"},
    {{"ADA", "LUA", "HASKELL"}, "--", nullptr, nullptr},
    {{"ASM", "LLVM", "SCHEME", "SYNTAXZYQ"}, ";", nullptr, nullptr},
    {{"COMMON LISP"}, ";;", nullptr, nullptr},
    {{"FORTRAN"}, "!", nullptr, nullptr},
    {{"CSS"}, nullptr, "/*", "*/"},
    {{"OCAML"}, nullptr, "(*", "*)"},
    {{"PASCAL"}, "//", "{", "}"},
    {{"POWERSHELL"}, "#", "<#", "#>"},
    {{"LATEX", "MATLAB"}, "%", nullptr, nullptr},
    {{"ZIG"}, "//", nullptr, nullptr},
};

// Encoded in the document's character set; unencodable characters become 0.
QByteArray EncodeLine(const TFormEdit* document, const QString& text)
{
    int length = 0;
    std::unique_ptr<char[]> bytes(
        R_QStringToCString(text, document->GetCharSetID(), document->GetEndian(), &length, 1));
    return bytes ? QByteArray(bytes.get(), std::max(0, length)) : QByteArray();
}

} // namespace

void TFormEdit::SetSyntaxNameSource(SyntaxNameSource source)
{
    gSyntaxNameSource = source;
}

void TFormEdit::SetSyntaxBeautifyModeSource(SyntaxBeautifyModeSource source)
{
    gSyntaxBeautifyModeSource = source;
}

int TFormEdit::GetBeautifyMode() const
{
    if (int* mode = fSyntaxID > 0 && gSyntaxBeautifyModeSource ? gSyntaxBeautifyModeSource(fSyntaxID) : nullptr)
        return *mode;
    return fInterface ? fInterface->fBeautifyMode : -1;
}

void TFormEdit::SetBeautifyMode(int mode)
{
    if (int* syntaxMode = fSyntaxID > 0 && gSyntaxBeautifyModeSource ? gSyntaxBeautifyModeSource(fSyntaxID) : nullptr)
        *syntaxMode = mode;
    else if (fInterface)
        fInterface->fBeautifyMode = mode;
}

void TFormEdit::GetCommentStrs(QString& line, QString& start, QString& end) const
{
    line.clear();
    start.clear();
    end.clear();
    QString name;
    if (fSyntaxID > 0 && gSyntaxNameSource)
        name = gSyntaxNameSource(fSyntaxID).remove(QLatin1Char('&')).toUpper();
    if (name.isEmpty()) {
        std::lock_guard<std::mutex> lock(fActiveTemplateLock);
        name = QFileInfo(fActiveTemplate).completeBaseName().toUpper();
    }
    for (const CommentRow& row : kCommentRows) {
        if (std::none_of(row.names.begin(), row.names.end(), [&](const char* n) { return name == QLatin1String(n); }))
            continue;
        if (row.line)
            line = QString::fromLatin1(row.line);
        if (row.start)
            start = QString::fromLatin1(row.start);
        if (row.end)
            end = QString::fromLatin1(row.end);
        return;
    }
    line = QStringLiteral("//");
    start = QStringLiteral("/*");
    end = QStringLiteral("*/");
}

int TFormEdit::ReadLine(Rint64 line, Rint64* position, int* length, unsigned char** buffer, int* capacity,
                        int* linefeedLength)
{
    if (!fFile || !fLinefeeds || !buffer)
        return -1;
    Rint64 start = 0, count = 0;
    Rint64 size = capacity ? *capacity : 0;
    int linefeed = 0;
    if (fLinefeeds->ReadLine(line, &start, &count, buffer, &size, &linefeed) != 0 || count > INT_MAX)
        return -1;
    if (position)
        *position = start;
    if (length)
        *length = int(count);
    if (capacity)
        *capacity = int(std::min<Rint64>(size, INT_MAX));
    if (linefeedLength)
        *linefeedLength = linefeed;
    return 0;
}

int TFormEdit::WriteLine(Rint64 line, const QString& text)
{
    if (!fFile || !fLinefeeds || line < 0 || line >= fLinefeeds->GetNumLines())
        return -1;
    const Rint64 start = fLinefeeds->GetLineAddress(line);
    int linefeed = 0;
    const Rint64 width = fLinefeeds->GetLineWidth(line, &linefeed);
    if (start < 0 || width < 0)
        return -1;
    const QByteArray bytes = EncodeLine(this, text);
    const Rint64 old = width - linefeed;
    const Rint64 now = bytes.size();
    if (old == 0 && now == 0)
        return 0;
    // Both halves in one undo group, closed below.
    if (old > 0 && fFile->DeleteBytes(start, old, 0) != old)
        return -1;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const bool written = now == 0 || fFile->InsertBytes(start, now, data, 0, 0) == now;
    fFile->MarkUndoEndRecord(-1);
    return written ? 0 : -1;
}

int TFormEdit::InsertLine(Rint64 line, const QString& text)
{
    if (!fFile || !fLinefeeds || line < 0 || line >= fLinefeeds->GetNumLines())
        return 0;
    const Rint64 start = fLinefeeds->GetLineAddress(line);
    if (start < 0)
        return 0;
    QByteArray bytes = EncodeLine(this, text);
    unsigned char linefeed[16];
    int linefeedCount = 0;
    fLinefeeds->GetLinefeedBytesToInsert(linefeed, &linefeedCount);
    bytes.append(reinterpret_cast<const char*>(linefeed), std::clamp(linefeedCount, 0, int(sizeof linefeed)));
    if (bytes.isEmpty())
        return 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    return fFile->InsertBytes(start, bytes.size(), data, 0, 1) == bytes.size() ? 0 : -1;
}

void TFormEdit::BeginLineEdits()
{
    if (fLinefeeds || !fFile)
        return;
    fLinefeeds = new RLinefeeds(fFile, fCharSetID, fEndian, fInterface ? fInterface->fDefaultLinefeeds : 0);
    fLinefeeds->ScanForLinefeeds(0, fFile->GetSize(), -1);
    fLineEditsIndex = true;
}

void TFormEdit::EndLineEdits()
{
    if (!fLineEditsIndex)
        return;
    fLineEditsIndex = false;
    delete fLinefeeds;
    fLinefeeds = nullptr;
}
