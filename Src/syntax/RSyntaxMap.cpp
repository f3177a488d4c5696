#include "RSyntaxMap.h"

#include "RRegexExpression.h"
#include "RSyntaxList.h"
#include "RSyntaxStyleLink.h"
#include "RUtilCharBuffer.h"

#include <cstring>
#include <string_view>

namespace {

// Conditions are matched while the editor paints: a hostile expression gives up and rejects the node instead.
constexpr unsigned long kRuleRetryLimitInMatch = 1000000;
constexpr unsigned long kRuleRetryLimitInSearch = 1000000;
constexpr int kUtf16CharSet = 4;

struct CaptureCode
{
    int type;
    std::string_view name;
    int value;
};

constexpr CaptureCode kCaptureCodes[] = {
    {RSyntaxMap::kMatch, "match", RSyntaxMap::kCodeMatch},
    {RSyntaxMap::kMatch, "match.brace", RSyntaxMap::kCodeMatchBrace},
    {RSyntaxMap::kFold, "fold", RSyntaxMap::kCodeFold},
    {RSyntaxMap::kFold, "fold.close", RSyntaxMap::kCodeFoldClose},
    {RSyntaxMap::kSymbol, "name", RSyntaxMap::kCodeName},
    {RSyntaxMap::kSymbol, "definition.function", RSyntaxMap::kCodeDefinitionFunction},
    {RSyntaxMap::kSymbol, "reference.call", RSyntaxMap::kCodeReferenceCall},
    {RSyntaxMap::kInjection, "injection.content", RSyntaxMap::kCodeInjectionContent},
    {RSyntaxMap::kInjection, "injection.language", RSyntaxMap::kCodeInjectionLanguage},
};

std::unique_ptr<RRegexExpression> CompileRule(const std::string& expression, int encoding)
{
    QByteArray bytes;
    OnigEncoding onig = ONIG_ENCODING_UTF8;
    if (encoding == RSyntaxMap::kUtf16BE || encoding == RSyntaxMap::kUtf16LE) {
        const int bigEndian = encoding == RSyntaxMap::kUtf16BE ? 1 : 0;
        int length = 0;
        std::unique_ptr<char[]> wide(
            R_QStringToCString(QString::fromStdString(expression), kUtf16CharSet, bigEndian, &length, 1));
        bytes = QByteArray(wide.get(), length);
        onig = bigEndian ? ONIG_ENCODING_UTF16_BE : ONIG_ENCODING_UTF16_LE;
    } else {
        bytes = QByteArray::fromStdString(expression);
    }
    auto compiled = std::make_unique<RRegexExpression>();
    if (compiled->Compile(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()), onig,
                          ONIG_OPTION_NONE, kRuleRetryLimitInMatch, kRuleRetryLimitInSearch) != ONIG_NORMAL)
        return nullptr;
    return compiled;
}

} // namespace

RSyntaxMapRule::RSyntaxMapRule() = default;
RSyntaxMapRule::~RSyntaxMapRule() = default;

RSyntaxMap::RSyntaxMap(int type, RSyntax* syntax) : fType(type), fSyntax(syntax) {}

RSyntaxMap::~RSyntaxMap()
{
    Clear();
}

void RSyntaxMap::Clear()
{
    QMutexLocker lock(&fMutex);
    if (fQuery)
        ts_query_delete(fQuery);
    fQuery = nullptr;
    fPatternRules.clear();
    fPatternCount = 0;
    fRules.clear();
    fCaptureTable.clear();
    fHasCaptureTable = false;
}

int RSyntaxMap::CreateMap(const char* text, int length, int* errorOffset, int* errorType)
{
    const TSLanguage* language = fSyntax ? fSyntax->GetLanguage() : nullptr;
    uint32_t offset = 0;
    TSQueryError error = TSQueryErrorNone;
    if (fQuery)
        ts_query_delete(fQuery);
    fQuery = language && text ? ts_query_new(language, text, uint32_t(length), &offset, &error) : nullptr;
    if (!fQuery) {
        if (errorOffset)
            *errorOffset = int(offset);
        if (errorType)
            *errorType = language ? int(error) : int(TSQueryErrorLanguage);
        return -1;
    }
    const int patterns = int(ts_query_pattern_count(fQuery));
    if (patterns <= 0)
        return 0;
    fPatternRules.assign(size_t(patterns), 0);
    fPatternCount = patterns;
    for (int pattern = 0; pattern < patterns; ++pattern) {
        uint32_t stepCount = 0;
        const TSQueryPredicateStep* steps = ts_query_predicates_for_pattern(fQuery, uint32_t(pattern), &stepCount);
        int capture = -1;
        bool expressionNext = false;
        bool afterSet = false;
        bool languageNext = false;
        uint32_t first = 0;
        for (uint32_t i = 0; i < stepCount; ++i) {
            const TSQueryPredicateStep& step = steps[i];
            if (step.type == TSQueryPredicateStepTypeCapture) {
                capture = int(step.value_id);
                continue;
            }
            if (step.type != TSQueryPredicateStepTypeString)
                continue;
            uint32_t bytes = 0;
            const char* value = ts_query_string_value_for_id(fQuery, step.value_id, &bytes);
            const std::string text(value, bytes);
            if (expressionNext)
                first = AddRule(uint32_t(pattern), capture, text.c_str(), nullptr, first);
            if (languageNext)
                first = AddRule(uint32_t(pattern), capture, nullptr, text.c_str(), first);
            languageNext = afterSet && text == "injection.language";
            if (text == "match?" || text == "lua-match?") {
                expressionNext = true;
                afterSet = false;
            } else {
                expressionNext = false;
                afterSet = text == "set!";
            }
        }
        fPatternRules[size_t(pattern)] = first;
    }
    return 0;
}

uint32_t RSyntaxMap::AddRule(uint32_t pattern, int capture, const char* expression, const char* injectedLanguage,
                             uint32_t firstRule)
{
    if (fRules.empty())
        fRules.push_back(std::make_unique<RSyntaxMapRule>());
    auto rule = std::make_unique<RSyntaxMapRule>();
    rule->fPattern = pattern;
    rule->fCapture = capture;
    if (expression) {
        rule->fHasExpression = true;
        rule->fExpression = expression;
    }
    rule->fInjectedSyntax =
        injectedLanguage ? R_SyntaxList().FindSyntaxInjectionID(QString::fromUtf8(injectedLanguage)) : 0;
    fRules.push_back(std::move(rule));
    return firstRule > 0 ? firstRule : uint32_t(fRules.size() - 1);
}

int RSyntaxMap::InitStyleMap()
{
    fCaptureTable.clear();
    fHasCaptureTable = false;
    if (!fQuery)
        return 0;
    fCaptureTable.assign(ts_query_capture_count(fQuery), kNoStyle);
    fHasCaptureTable = true;
    return 1;
}

int RSyntaxMap::CaptureValue(int type, const char* name, uint32_t length)
{
    const std::string_view text(name, length);
    if (type != kHighlight) {
        for (const CaptureCode& code : kCaptureCodes)
            if (code.type == type && code.name == text)
                return code.value;
        return kNoStyle;
    }
    QString style = QString::fromUtf8(name, int(length));
    for (;;) {
        const int index = R_FindSyntaxStyle(style);
        if (index >= 0)
            return index;
        const qsizetype dot = style.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            return kNoStyle;
        style.truncate(dot);
    }
}

void RSyntaxMap::BuildStyleMap()
{
    if (!InitStyleMap())
        return;
    for (uint32_t id = 0; id < fCaptureTable.size(); ++id) {
        uint32_t length = 0;
        const char* name = ts_query_capture_name_for_id(fQuery, id, &length);
        fCaptureTable[id] = CaptureValue(fType, name, length);
    }
}

int RSyntaxMap::MapCaptureToStyle(int capture) const
{
    if (!fHasCaptureTable || capture < 0 || size_t(capture) >= fCaptureTable.size())
        return kNoStyle;
    return fCaptureTable[size_t(capture)];
}

int RSyntaxMap::HaveRule(int pattern) const
{
    return pattern >= 0 && pattern < fPatternCount && fPatternRules[size_t(pattern)] != 0 ? 1 : 0;
}

int RSyntaxMap::CheckRegEx(int pattern, int, const unsigned char* window, Rint64 nodeStart, Rint64 nodeEnd,
                           Rint64 windowStart, Rint64 windowEnd, int encoding)
{
    if (!window || fRules.empty() || pattern < 0 || pattern >= fPatternCount)
        return 1;
    const uint32_t first = fPatternRules[size_t(pattern)];
    if (first == 0 || first >= fRules.size() || fRules[first]->fPattern != uint32_t(pattern))
        return 1;
    for (size_t i = first; i < fRules.size() && fRules[i]->fPattern == uint32_t(pattern); ++i) {
        RSyntaxMapRule& rule = *fRules[i];
        if (!rule.fHasExpression)
            continue;
        if (rule.fCompiled && rule.fCompiledEncoding != encoding)
            rule.fCompiled.reset();
        if (!rule.fCompiled) {
            rule.fCompiled = CompileRule(rule.fExpression, encoding);
            if (!rule.fCompiled)
                continue;
            rule.fCompiledEncoding = encoding;
        }
        const Rint64 start = std::max<Rint64>(nodeStart - windowStart, 0);
        const Rint64 end = std::min(nodeEnd - windowStart, windowEnd - windowStart);
        if (end < start)
            return 0;
        // The node's text is the subject, so that "^" anchors at the node's start, not only at a line's. A match
        // stopped by the retry limit is an error code, which rejects the node like a mismatch.
        const int matched = onig_match_with_param(rule.fCompiled->Regex(), window + start, window + end, window + start,
                                                  nullptr, ONIG_OPTION_NONE, rule.fCompiled->Param());
        if (matched != end - start)
            return 0;
    }
    return 1;
}

int RSyntaxMap::CheckInjectionID(int pattern, int) const
{
    if (fRules.empty())
        return -1;
    if (!HaveRule(pattern))
        return 0;
    const uint32_t first = fPatternRules[size_t(pattern)];
    return first < fRules.size() ? fRules[first]->fInjectedSyntax : 0;
}
