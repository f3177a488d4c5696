#pragma once

#include <cstdint>
#include <memory>
#include <string>

class RRegexExpression;

// One predicate of a query pattern that the program acts upon: a condition ("#match?", "#lua-match?") whose
// expression the captured text must match whole, or an injection ("#set! injection.language") naming the language
// injected there.
struct RSyntaxMapRule
{
    RSyntaxMapRule();
    ~RSyntaxMapRule();
    RSyntaxMapRule(const RSyntaxMapRule&) = delete;
    RSyntaxMapRule& operator=(const RSyntaxMapRule&) = delete;

    uint32_t fPattern = 0;
    int32_t fCapture = -1; // the last capture the pattern's predicates named before the rule; informative only
    int32_t fInjectedSyntax = 0;
    // Compiled on first use for fCompiledEncoding (0 UTF-8, 1 UTF-16LE, 2 UTF-16BE); none until then, and again
    // after a compile failed.
    std::unique_ptr<RRegexExpression> fCompiled;
    bool fHasExpression = false;
    std::string fExpression; // UTF-8; empty and fHasExpression false for injection rules
    int fCompiledEncoding = -1;
};
