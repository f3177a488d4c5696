#include "RRegexExpression.h"

#include <mutex>

namespace {

void InitializeOniguruma()
{
    static std::once_flag once;
    std::call_once(once, [] {
        OnigEncoding encodings[] = {ONIG_ENCODING_ISO_8859_1, ONIG_ENCODING_UTF16_LE};
        onig_initialize(encodings, 2);
    });
}

} // namespace

int RRegexExpression::Compile(const unsigned char* pattern, size_t bytes, OnigEncoding encoding, OnigOptionType options,
                              unsigned long retryLimitInMatch, unsigned long retryLimitInSearch)
{
    InitializeOniguruma();
    OnigRegex compiled = nullptr;
    OnigErrorInfo error;
    const int result = onig_new(&compiled, pattern, pattern + bytes, options, encoding, ONIG_SYNTAX_ONIGURUMA, &error);
    if (result != ONIG_NORMAL)
        return result;
    regex.reset(compiled);
    onig_initialize_match_param(param.get());
    onig_set_retry_limit_in_match_of_match_param(param.get(), retryLimitInMatch);
    onig_set_retry_limit_in_search_of_match_param(param.get(), retryLimitInSearch);
    return ONIG_NORMAL;
}
