#include "RScanner.h"

#include "RCompile.h"
#include "RNodeBuilders.h"
#include "RTokens.h"

#include <cstring>

namespace {

const RScanner* sActiveScanner = nullptr;

int ActiveLineNumber()
{
    return sActiveScanner ? sActiveScanner->LineNumber() : 0;
}

struct Keyword
{
    const char* text;
    int code;
    int value;
};

const Keyword kKeywords[] = {
    {"else", ELSE, 0},
    {"for", FOR, 0},
    {"if", IF, 0},
    {"return", RETURN, 0},
    {"while", WHILE, 0},
    {"do", DO, 0},
    {"switch", SWITCH, 0},
    {"case", CASE, 0},
    {"default", DEFAULT, 0},
    {"break", BREAK, 0},
    {"continue", CONTINUE, 0},
    {"void", ID_VOID, 0},
    {"sizeof", SIZEOF, 0},
    {"typedef", TYPEDEF, 0},
    {"enum", ENUM, 0},
    {"struct", STRUCT, 0},
    {"union", UNION, 0},
    {"exists", EXISTS, 0},
    {"startof", STARTOF, 0},
    {"parentof", PARENTOF, 0},
    {"this", THIS, 0},
    {"function_exists", FUNCTION_EXISTS, 0},
    {"const", TYPE_SPECIFIER, CONSTANT},
    {"local", TYPE_SPECIFIER, LOCAL},
    {"signed", TYPE_SPECIFIER, SIGNED},
    {"unsigned", TYPE_SPECIFIER, UNSIGNED},
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIntegerSuffix(char c)
{
    return c == 'u' || c == 'U' || c == 'l' || c == 'L';
}

bool IsFloatSuffix(char c)
{
    return c == 'f' || c == 'F' || c == 'l' || c == 'L';
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

RScanner::RScanner(RCompile* compile, const QByteArray& text)
    : compile(compile), text(text), pos(this->text.constData()), end(this->text.constData() + this->text.size())
{
}

void RScanner::ResetParseVars()
{
    completedLines = 0;
    column = 0;
}

RScanner::LineHookScope::LineHookScope(const RScanner* scanner) : previous(sActiveScanner)
{
    sActiveScanner = scanner;
    R_SetLineNumberHook(&ActiveLineNumber);
}

RScanner::LineHookScope::~LineHookScope()
{
    sActiveScanner = previous;
    if (!previous)
        R_SetLineNumberHook(nullptr);
}

void RScanner::Warning(const char* text)
{
    if (compile)
        compile->Warn(LineNumber(), ColumnNumber(), RCompile::kWarnAlways, QString::fromLatin1(text));
}

// Line breaks inside a token or comment count as lines; "\r\n" is one.
void RScanner::CountText(const char* from, const char* to)
{
    for (const char* p = from; p < to; ++p) {
        if (*p == '\n' || (*p == '\r' && !(p + 1 < to && p[1] == '\n'))) {
            ++completedLines;
            column = 0;
        } else if (*p != '\r') {
            ++column;
        }
    }
}

int RScanner::ExpLength(const char* p) const
{
    if (p >= end || (*p != 'e' && *p != 'E'))
        return 0;
    const char* q = p + 1;
    if (q < end && (*q == '+' || *q == '-'))
        ++q;
    const char* digits = q;
    while (q < end && IsDigit(*q))
        ++q;
    return q > digits ? int(q - p) : 0;
}

// Every number rule is matched on its own and the longest match wins; on equal length the earlier rule does, which
// is the order of the checks below.
int RScanner::MatchNumber(const char* p, bool* floating) const
{
    auto digitsFrom = [this](const char* q) {
        const char* r = q;
        while (r < end && IsDigit(*r))
            ++r;
        return int(r - q);
    };
    auto integerSuffix = [this](const char* q) {
        while (q < end && IsIntegerSuffix(*q))
            ++q;
        return q;
    };
    int best = 0;
    bool bestFloating = false;
    auto consider = [&](const char* to, bool isFloating) {
        const int length = int(to - p);
        if (length > best) {
            best = length;
            bestFloating = isFloating;
        }
    };

    const int leadingDigits = digitsFrom(p);
    // 0x1F, 0b101 (then integer suffixes).
    if (leadingDigits > 0 && *p == '0' && p + 1 < end && (p[1] == 'x' || p[1] == 'X' || p[1] == 'b' || p[1] == 'B')) {
        const char* q = p + 2;
        while (q < end && IsHexDigit(*q))
            ++q;
        if (q > p + 2)
            consider(integerSuffix(q), false);
    }
    // Octal 017, then decimal 123: the same digits, octal listed first.
    if (leadingDigits > 0)
        consider(integerSuffix(p + leadingDigits), false);
    // 1Fh: a digit, hexadecimal digits, h.
    if (leadingDigits > 0) {
        const char* q = p + 1;
        while (q < end && IsHexDigit(*q))
            ++q;
        if (q < end && (*q == 'h' || *q == 'H'))
            consider(integerSuffix(q + 1), false);
    }
    // 1e10
    if (leadingDigits > 0) {
        const int exp = ExpLength(p + leadingDigits);
        if (exp > 0) {
            const char* q = p + leadingDigits + exp;
            if (q < end && IsFloatSuffix(*q))
                ++q;
            consider(q, true);
        }
    }
    // .5 and 1.5, then 1. and 1.e5
    const char* dot = p + leadingDigits;
    if (dot < end && *dot == '.') {
        const int fraction = digitsFrom(dot + 1);
        if (fraction > 0 || leadingDigits > 0) {
            const char* q = dot + 1 + fraction;
            q += ExpLength(q);
            if (q < end && IsFloatSuffix(*q))
                ++q;
            consider(q, true);
        }
    }
    *floating = bestFloating;
    return best;
}

int RScanner::MatchCharacter(const char* p) const
{
    int units = 0;
    for (const char* q = p + 1; q < end;) {
        if (*q == '\'')
            return units > 0 ? int(q + 1 - p) : 0;
        if (*q == '\\') {
            if (q + 1 >= end || IsLineBreak(q[1]))
                return 0;
            q += 2;
        } else {
            ++q;
        }
        ++units;
    }
    return 0;
}

// A string with no closing quote still makes a token when a line break follows its opening quote: it stops
// before the last line break that the literal could reach.
int RScanner::MatchString(const char* p, bool* unterminated) const
{
    *unterminated = false;
    const char* lastBreak = nullptr;
    const char* q = p + 1;
    while (q < end) {
        if (*q == '"')
            return int(q + 1 - p);
        if (*q == '\\') {
            if (q + 1 >= end || IsLineBreak(q[1]))
                break;
            q += 2;
            continue;
        }
        if (IsLineBreak(*q)) {
            lastBreak = q;
            if (*q == '\r' && q + 1 < end && q[1] == '\n')
                ++q;
        }
        ++q;
    }
    if (!lastBreak)
        return 0;
    *unterminated = true;
    return int(lastBreak - p);
}

void RScanner::SetText(RScannedToken* token, const char* from, int length)
{
    token->text.assign(from, size_t(length));
}

void RScanner::Lex(RScannedToken* token)
{
    token->value = 0;
    token->text.clear();
    auto finish = [&](int code, int length) {
        CountText(pos, pos + length);
        pos += length;
        token->code = code;
        token->line = LineNumber();
        token->column = ColumnNumber();
    };
    auto operatorToken = [&](int code, int length, int value = 0) {
        token->value = value;
        finish(code, length);
    };

    while (pos < end) {
        const char c = *pos;
        const char next = pos + 1 < end ? pos[1] : '\0';
        switch (c) {
        case ' ':
        case '\t':
        case '\v':
        case '\f':
            ++column;
            ++pos;
            continue;
        case '\n':
        case '\r':
            ++completedLines;
            column = 0;
            pos += (c == '\r' && next == '\n') ? 2 : 1;
            continue;
        default:
            break;
        }

        if (c == '/' && next == '*') {
            const char* q = pos + 2;
            while (q < end && !(*q == '*' && q + 1 < end && q[1] == '/'))
                ++q;
            q = q < end ? q + 2 : end;
            CountText(pos, q);
            pos = q;
            continue;
        }
        if (c == '/' && next == '/') {
            const char* q = pos + 2;
            while (q < end && !IsLineBreak(*q))
                ++q;
            CountText(pos, q);
            pos = q;
            continue;
        }

        if (IsDigit(c) || (c == '.' && IsDigit(next))) {
            bool floating = false;
            const int length = MatchNumber(pos, &floating);
            SetText(token, pos, length);
            finish(floating ? FLOATING : NUMBER, length);
            return;
        }

        if (c == '\'' || (c == 'L' && next == '\'')) {
            const int prefix = c == 'L' ? 1 : 0;
            const int length = MatchCharacter(pos + prefix);
            if (length > 0) {
                SetText(token, pos, prefix + length);
                finish(ONE_CHAR, prefix + length);
                return;
            }
        }
        if (c == '"' || (c == 'L' && next == '"')) {
            const int prefix = c == 'L' ? 1 : 0;
            bool unterminated = false;
            const int length = MatchString(pos + prefix, &unterminated);
            if (length > 0) {
                SetText(token, pos, prefix + length);
                finish(STRING, prefix + length);
                if (unterminated)
                    Warning("Unterminated string!");
                return;
            }
        }

        if (IsLetter(c)) {
            const char* q = pos + 1;
            while (q < end && (IsLetter(*q) || IsDigit(*q)))
                ++q;
            const int length = int(q - pos);
            SetText(token, pos, length);
            for (const Keyword& keyword : kKeywords) {
                if (token->text == keyword.text) {
                    token->text.clear();
                    operatorToken(keyword.code, length, keyword.value);
                    return;
                }
            }
            const bool isType = compile && compile->IsTypeName(token->text.c_str());
            finish(isType ? TYPE_NAME : NAME, length);
            return;
        }

        const char third = pos + 2 < end ? pos[2] : '\0';
        switch (c) {
        case '+':
            if (next == '+')
                return operatorToken(INC_OP, 2);
            if (next == '=')
                return operatorToken(ASSIGN_OP, 2, '+');
            return operatorToken(PLUS_OP, 1);
        case '-':
            if (next == '-')
                return operatorToken(DEC_OP, 2);
            if (next == '=')
                return operatorToken(ASSIGN_OP, 2, '-');
            return operatorToken(MINUS_OP, 1);
        case '*':
            if (next == '=')
                return operatorToken(ASSIGN_OP, 2, '*');
            return operatorToken(MUL_OP, 1);
        case '/':
            if (next == '=')
                return operatorToken(ASSIGN_OP, 2, '/');
            return operatorToken(DIV_OP, 1);
        case '%':
            if (next == '=')
                return operatorToken(ASSIGN_OP, 2, '%');
            return operatorToken(MOD_OP, 1);
        case '&':
            if (next == '&')
                return operatorToken(AND_OP, 2);
            if (next == '=')
                return operatorToken(ASSIGN_OP, 2, '&');
            return operatorToken(B_AND_OP, 1);
        case '|':
            if (next == '|')
                return operatorToken(OR_OP, 2);
            if (next == '=')
                return operatorToken(ASSIGN_OP, 2, '|');
            return operatorToken(B_OR_OP, 1);
        case '^':
            if (next == '=')
                return operatorToken(ASSIGN_OP, 2, '^');
            return operatorToken(B_XOR_OP, 1);
        case '~':
            return operatorToken(B_NOT_OP, 1);
        case '<':
            if (next == '<')
                return third == '=' ? operatorToken(ASSIGN_OP, 3, '<') : operatorToken(SHIFT_L_OP, 2);
            if (next == '=')
                return operatorToken(LE_OP, 2);
            return operatorToken(LT_OP, 1);
        case '>':
            if (next == '>')
                return third == '=' ? operatorToken(ASSIGN_OP, 3, '>') : operatorToken(SHIFT_R_OP, 2);
            if (next == '=')
                return operatorToken(GE_OP, 2);
            return operatorToken(GT_OP, 1);
        case '=':
            if (next == '=')
                return operatorToken(EQ_OP, 2);
            return operatorToken('=', 1);
        case '!':
            if (next == '=')
                return operatorToken(NE_OP, 2);
            return operatorToken('!', 1);
        case '(':
        case ')':
        case '{':
        case '}':
        case ';':
        case ',':
        case '?':
        case ':':
        case '[':
        case ']':
        case '.':
            return operatorToken(c, 1);
        default:
            // Stray characters begin no token and do not move the column.
            ++pos;
            continue;
        }
    }
    token->code = TOKEN_END;
    token->line = LineNumber();
    token->column = ColumnNumber();
}
