#include "RDebugHint.h"

#include "RCompile.h"
#include "RVariable.h"
#include "RVariableView.h"
#include "RVariableViewList.h"

#include <cstring>

namespace {

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

QString ViewText(RCompile* compile, RVariableView* row, RDocumentLink* document)
{
    const QString name = compile->GetVariableViewName(row, 1, document, 1, 0);
    const QString value = compile->ReadVariableView(row, document, 0);
    return value.isEmpty() ? name : name + QStringLiteral(" = ") + value;
}

} // namespace

RDebugHint::RDebugHint() = default;
RDebugHint::~RDebugHint() = default;

void RDebugHint::ClearCache()
{
    fHaveLast = false;
    fLastExpression.clear();
    fLastText.clear();
    fLastCompile = nullptr;
}

QString RDebugHint::Evaluate(RCompile* debugCompile, RDocumentLink* document, const QString& expression,
                             bool fromSelection)
{
    if (!debugCompile)
        return QString();
    if (debugCompile != fLastCompile)
        ClearCache();
    if (fHaveLast && expression == fLastExpression)
        return fLastText;

    const QByteArray text = expression.toUtf8();
    QString result;
    if (CanExecuteDebugHint(text, fromSelection) && !HasSideEffectOperator(text))
        result = IsSimpleHint(text) ? EvaluateSimple(debugCompile, document, text)
                                    : EvaluateExpression(debugCompile, document, expression);
    fLastCompile = debugCompile;
    fLastExpression = expression;
    fLastText = result;
    fHaveLast = true;
    return result;
}

QString RDebugHint::EvaluateSimple(RCompile* debugCompile, RDocumentLink* document, const QByteArray& name)
{
    debugCompile->SetCallStackActive(1);
    RVariable* found = debugCompile->FindVariableByString(name.constData());
    debugCompile->SetCallStackActive(0);
    if (!found)
        return QString();
    RVariable* shown = found;
    if (found->IsReference() && found->value && found->value->IsReference() && found->value->data.var)
        shown = found->value->data.var;
    std::unique_ptr<RVariableView> row = RCompile::ConvertVariableToView(shown);
    const QString result = row ? ViewText(debugCompile, row.get(), document) : QString();
    row.reset();
    if (found->IsTemporary())
        RCompile::FreeVariable(found);
    return result;
}

QString RDebugHint::EvaluateExpression(RCompile* debugCompile, RDocumentLink* document, const QString& expression)
{
    if (!fHintCompile)
        fHintCompile = std::make_unique<RCompile>();
    RCompile* hint = fHintCompile.get();
    if (hint->GetNumWatches() > 0)
        hint->SetWatchName(0, expression);
    else
        hint->AddWatch(expression);
    hint->Compile(QStringLiteral("Hint"), 1, QString(), document, debugCompile, debugCompile->bigEndian,
                  debugCompile->permissions, 4, QStringList(), 0, 0, 0, 0);
    if (hint->GetWatch(0) && hint->GetWatch(0)->status != 0)
        return QString();
    if (hint->ExecuteWatches(debugCompile) < 0)
        return QString();
    RVariableViewList* views = hint->BuildVariableViews(0, 1, 1, 0);
    if (!views || views->GetCount() == 0)
        return QString();
    RVariableView* row = views->GetRow(0);
    // A watch row is named by its expression; the hint puts the result's type in front of it.
    const QString type = row && row->variable ? hint->GetVariableTypeName(row->variable) : QString();
    const QString name = hint->GetVariableViewName(row, 1, document, 1, 0);
    const QString value = hint->ReadVariableView(row, document, 0);
    const QString text = type.isEmpty() ? name : type + QLatin1Char(' ') + name;
    return value.isEmpty() ? text : text + QStringLiteral(" = ") + value;
}

bool RDebugHint::LocateIdentifier(const char* text, int length, int position, int* start, int* end)
{
    if (!text || position < 0 || position >= length || !IsIdentifierChar(text[position]))
        return false;
    int first = position;
    while (first > 0 && IsIdentifierChar(text[first - 1]))
        --first;
    int last = position;
    while (last < length && IsIdentifierChar(text[last]))
        ++last;
    *start = first;
    *end = last;
    return IsIdentifierStart(text[first]);
}

void RDebugHint::SkipWhitespace(const char* text, int* position)
{
    while (*position > 0 && IsBlank(text[*position]))
        --*position;
}

bool RDebugHint::LocateComplexIdentifier(const char* text, int length, int position, int* start, int* end)
{
    if (!LocateIdentifier(text, length, position, start, end))
        return false;
    int first = *start;
    for (;;) {
        int at = first - 1;
        if (at < 0)
            break;
        SkipWhitespace(text, &at);
        if (text[at] != '.')
            break;
        --at;
        if (at < 0)
            break;
        SkipWhitespace(text, &at);
        if (text[at] == ']') {
            while (at > 0 && text[at] != '[')
                --at;
            if (text[at] != '[' || at == 0)
                break;
            --at;
            SkipWhitespace(text, &at);
        }
        int memberStart = 0;
        int memberEnd = 0;
        if (!LocateIdentifier(text, length, at, &memberStart, &memberEnd))
            break;
        first = memberStart;
    }
    *start = first;
    return true;
}

bool RDebugHint::IsSimpleHint(const QByteArray& text)
{
    int start = 0;
    int end = 0;
    return !text.isEmpty() && LocateIdentifier(text.constData(), int(text.size()), 0, &start, &end) && start == 0 &&
           end == text.size();
}

bool RDebugHint::CanExecuteDebugHint(const QByteArray& text, bool fromSelection)
{
    if (!fromSelection && (text.isEmpty() || !IsIdentifierStart(text[0])))
        return false;
    static const char* const allowed[] = {"sizeof", "startof", "parentof", "exists", "FileSize"};
    const char* data = text.constData();
    for (int i = 0; i < int(text.size()); ++i) {
        if (data[i] != '(')
            continue;
        int at = i - 1;
        while (at >= 0 && IsBlank(data[at]))
            --at;
        if (at < 0 || !IsIdentifierChar(data[at]))
            continue; // grouping
        int end = at + 1;
        int start = at;
        while (start > 0 && IsIdentifierChar(data[start - 1]))
            --start;
        const int size = end - start;
        if (size > kMaxFunctionName)
            return false;
        bool ok = false;
        for (const char* name : allowed)
            ok = ok || (int(std::strlen(name)) == size && std::strncmp(data + start, name, size_t(size)) == 0);
        if (!ok)
            return false;
    }
    return true;
}

bool RDebugHint::HasSideEffectOperator(const QByteArray& text)
{
    const char* data = text.constData();
    const int size = int(text.size());
    char quote = 0;
    for (int i = 0; i < size; ++i) {
        const char c = data[i];
        if (quote) {
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        const char next = i + 1 < size ? data[i + 1] : 0;
        if ((c == '+' || c == '-') && next == c)
            return true;
        if (c != '=')
            continue;
        if (next == '=') {
            ++i; // ==
            continue;
        }
        const char before = i > 0 ? data[i - 1] : 0;
        const char twoBefore = i > 1 ? data[i - 2] : 0;
        // <= >= != compare; <<= >>= and every other operator before '=' assign.
        if (before == '!' || ((before == '<' || before == '>') && twoBefore != before))
            continue;
        return true;
    }
    return false;
}
