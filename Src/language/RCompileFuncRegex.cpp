#include "RBuiltinText.h"
#include "RCompile.h"
#include "RList.h"
#include "RRegexExpression.h"
#include "RVariable.h"

using namespace rbuiltin;

namespace {

// Backtracking steps one search may take; a pathological pattern then ends with no match instead of hanging the
// thread (the highlighting built-ins, which run while the editor paints, take far lower limits of their own).
constexpr unsigned long kRetryLimitInMatch = 10000000;
constexpr unsigned long kRetryLimitInSearch = 50000000;

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

// Compiles the pattern with the built-ins' limits; false when it does not compile.
bool Compile(RRegexExpression* expression, const unsigned char* pattern, size_t bytes, OnigEncoding encoding)
{
    return expression->Compile(pattern, bytes, encoding, ONIG_OPTION_NONE, kRetryLimitInMatch, kRetryLimitInSearch) ==
           ONIG_NORMAL;
}

struct Subject
{
    const unsigned char* text;
    size_t textBytes;
    const unsigned char* pattern;
    size_t patternBytes;
    int unit; // bytes per character
    OnigEncoding encoding;
};

Subject SubjectOf(const RVariant* text, const RVariant* pattern, int wide)
{
    if (wide)
        return {reinterpret_cast<const unsigned char*>(UnitData(*text)),
                size_t(UnitLength(*text)) * 2,
                reinterpret_cast<const unsigned char*>(UnitData(*pattern)),
                size_t(UnitLength(*pattern)) * 2,
                2,
                ONIG_ENCODING_UTF16_LE};
    return {reinterpret_cast<const unsigned char*>(TextData(*text)),
            size_t(TextLength(*text)),
            reinterpret_cast<const unsigned char*>(TextData(*pattern)),
            size_t(TextLength(*pattern)),
            1,
            ONIG_ENCODING_ISO_8859_1};
}

int Match(const Subject& subject)
{
    RRegexExpression expression;
    if (!Compile(&expression, subject.pattern, subject.patternBytes, subject.encoding))
        return -1;
    const unsigned char* end = subject.text + subject.textBytes;
    const int length = onig_match_with_param(expression.Regex(), subject.text, end, subject.text, expression.Region(),
                                             ONIG_OPTION_NONE, expression.Param());
    return length >= 0 && size_t(length) == subject.textBytes ? 1 : 0;
}

// The position in characters, -1 for none, another negative number for a failed search, -2 for a bad pattern.
int Search(const Subject& subject, int start, int* size)
{
    RRegexExpression expression;
    if (!Compile(&expression, subject.pattern, subject.patternBytes, subject.encoding))
        return -2;
    if (start < 0 || size_t(start) * subject.unit > subject.textBytes)
        return -1;
    const unsigned char* end = subject.text + subject.textBytes;
    const int found =
        onig_search_with_param(expression.Regex(), subject.text, end, subject.text + size_t(start) * subject.unit, end,
                               expression.Region(), ONIG_OPTION_NONE, expression.Param());
    if (found == ONIG_MISMATCH)
        return -1;
    if (found < 0)
        return int(found);
    const OnigRegion* region = expression.Region();
    *size = int((region->end[0] - region->beg[0]) / subject.unit);
    return int(found / subject.unit);
}

} // namespace

RVariant RCompile::RegExMatch(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, RVariant::kString, RVariant::kString, -1, -1, -1, 0);
    return RVariant(kInt, Match(SubjectOf(Arg(args, 0), Arg(args, 1), 0)));
}

RVariant RCompile::RegExMatchW(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, RVariant::kWString, RVariant::kWString, -1, -1, -1, 0);
    return RVariant(kInt, Match(SubjectOf(Arg(args, 0), Arg(args, 1), 1)));
}

RVariant RCompile::RegExSearch(_node* node, RList* args)
{
    if (args->GetCount() == 3)
        args->Add(new RVariant(kInt, 0));
    CheckArguments(node, args, nullptr, 4, RVariant::kString, RVariant::kString, kArgVariable | kInt, kInt, -1, 0);
    int size = 0;
    const int found = Search(SubjectOf(Arg(args, 0), Arg(args, 1), 0), Arg(args, 3)->data.i, &size);
    if (found >= 0) {
        RVariable* variable = Arg(args, 2)->data.var;
        variable->value->CastQuad(size);
        UpdateVariable(node, variable, 0);
    }
    return RVariant(kInt, found);
}

RVariant RCompile::RegExSearchW(_node* node, RList* args)
{
    if (args->GetCount() == 3)
        args->Add(new RVariant(kInt, 0));
    CheckArguments(node, args, nullptr, 4, RVariant::kWString, RVariant::kWString, kArgVariable | kInt, kInt, -1, 0);
    int size = 0;
    const int found = Search(SubjectOf(Arg(args, 0), Arg(args, 1), 1), Arg(args, 3)->data.i, &size);
    if (found >= 0) {
        RVariable* variable = Arg(args, 2)->data.var;
        variable->value->CastQuad(size);
        UpdateVariable(node, variable, 0);
    }
    return RVariant(kInt, found);
}
