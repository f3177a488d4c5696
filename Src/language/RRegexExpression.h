#pragma once

#include <cstddef>
#include <memory>
#include <oniguruma.h>

// One compiled Oniguruma pattern with its region and search limits, freed when it goes. The built-ins compile a
// pattern for each call. The retry limits end a pathological pattern with no match instead of hanging the thread.
class RRegexExpression
{
public:
    // ONIG_NORMAL, or the library's (negative) error code when the pattern does not compile.
    int Compile(const unsigned char* pattern, size_t bytes, OnigEncoding encoding, OnigOptionType options,
                unsigned long retryLimitInMatch, unsigned long retryLimitInSearch);

    OnigRegexType* Regex() const { return regex.get(); }
    OnigRegion* Region() const { return region.get(); }
    OnigMatchParam* Param() const { return param.get(); }

private:
    struct RegexDeleter
    {
        void operator()(OnigRegexType* value) const { onig_free(value); }
    };
    struct RegionDeleter
    {
        void operator()(OnigRegion* value) const { onig_region_free(value, 1); }
    };
    struct MatchParamDeleter
    {
        void operator()(OnigMatchParam* value) const { onig_free_match_param(value); }
    };

    std::unique_ptr<OnigRegexType, RegexDeleter> regex;
    std::unique_ptr<OnigRegion, RegionDeleter> region{onig_region_new()};
    std::unique_ptr<OnigMatchParam, MatchParamDeleter> param{onig_new_match_param()};
};
