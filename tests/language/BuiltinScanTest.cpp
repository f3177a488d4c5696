#include "BuiltinTestSupport.h"

// SScanf: the scan counts and checks its targets, then scans conversion by conversion so that nothing is stored
// beyond a target. The AddressSanitizer build turns any such store into a failure.

namespace {

using BuiltinScan = BuiltinFixture;

TEST_F(BuiltinScan, ScansIntoItsTargets)
{
    const BuiltinCase cases[] = {
        {"int and an empty string",
         "local int n; local string s; local int r = SScanf(\"12 abc\", \"%d %s\", n, s); "
         "return Str(\"%d %d %s %d\", r, n, s, sizeof(s));",
         "2 12 abc 1023"},
        {"an empty string grows to the input", "local string s; SScanf(\"x\", \"%s\", s); return sizeof(s);", "1023"},
        {"empty input", "local int n = 5; local int r = SScanf(\"\", \"%d\", n); return r * 10 + n;", "5"},
        {"a mismatch stops the scan",
         "local int a = 7; local int b = 7; local int r = SScanf(\"1 x\", \"%d %d\", a, b); return Str(\"%d %d %d\", "
         "r, "
         "a, b);",
         "1 1 7"},
        {"literal text between conversions",
         "local int a; local int b; SScanf(\"a=3, b=4\", \"a=%d, b=%d\", a, b); return a * 10 + b;", "34"},
        {"short with h", "local short s; SScanf(\"-2\", \"%hd\", s); return s;", "-2"},
        {"int64 with L", "local int64 q; SScanf(\"1099511627776\", \"%Ld\", q); return q;", "1099511627776"},
        {"int64 with ll", "local int64 q; SScanf(\"-5\", \"%lld\", q); return q;", "-5"},
        {"int64 with I64", "local int64 q; SScanf(\"77\", \"%I64d\", q); return q;", "77"},
        {"hex", "local uint u; SScanf(\"ff\", \"%x\", u); return u;", "255"},
        {"float", "local float f; SScanf(\"2.5\", \"%f\", f); return f;", "2.5"},
        {"double", "local double d; SScanf(\"0.125\", \"%lf\", d); return d;", "0.125"},
        {"a character", "local char c; SScanf(\"  q\", \" %c\", c); return c;", "113"},
        {"a scanset", "local char s[16]; SScanf(\"abc123\", \"%[a-z]\", s); return s;", "abc"},
        {"a scanset holding a bracket", "local char s[16]; SScanf(\"]]x\", \"%[]]\", s); return s;", "]]"},
        {"a negated scanset", "local char s[16]; SScanf(\"ab,cd\", \"%[^,]\", s); return s;", "ab"},
        {"percent literal", "local int n; SScanf(\"50%\", \"%d%%\", n); return n;", "50"},
        {"a width", "local int a; local int b; SScanf(\"12345\", \"%2d%d\", a, b); return a * 1000 + b;", "12345"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinScan, NeverWritesPastATarget)
{
    const BuiltinCase cases[] = {
        {"a long word into char[4] is cut",
         "local char s[4]; local string w; local int i; for (i = 0; i < 100; i++) w += \"x\"; "
         "local int r = SScanf(w, \"%s\", s); return Str(\"%d %d %d\", r, sizeof(s), Strlen(s));",
         "1 4 3"},
        {"a width larger than the array is cut", "local char s[4]; SScanf(\"abcdefgh\", \"%8s\", s); return s;", "abc"},
        {"twenty characters into a scalar", "local int n; SScanf(\"abcdefghijklmnopqrstuvwxyz\", \"%20c\", n);",
         "Invalid format string for function 'SScanf'.", true},
        {"long double", "local double d; SScanf(\"1.5\", \"%Lf\", d);", "Invalid format string for function 'SScanf'.",
         true},
        {"wide string", "local char s[8]; SScanf(\"ab\", \"%ls\", s);", "Invalid format string for function 'SScanf'.",
         true},
        {"wide character", "local int n; SScanf(\"ab\", \"%lc\", n);", "Invalid format string for function 'SScanf'.",
         true},
        {"percent n", "local int n; SScanf(\"ab\", \"%n\", n);", "Invalid format string for function 'SScanf'.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinScan, RefusedFormatsAndTargets)
{
    std::string many = "local int a; SScanf(\"1\", \"";
    for (int i = 0; i < 31; ++i)
        many += "%d";
    many += "\"";
    for (int i = 0; i < 31; ++i)
        many += ", a";
    many += ");";
    const BuiltinCase cases[] = {
        {"assignment suppression", "local int n; SScanf(\"1 2\", \"%*d %d\", n);",
         "Invalid format string for function 'SScanf'.", true},
        {"a string conversion into an int", "local int n; SScanf(\"ab\", \"%s\", n);",
         "Argument 2 was an incompatible type for function 'SScanf'.", true},
        {"a number into an array", "local char s[4]; SScanf(\"1\", \"%d\", s);",
         "Argument 2 was an incompatible type for function 'SScanf'.", true},
        {"a value instead of a variable", "SScanf(\"1\", \"%d\", 5);",
         "Argument 2 was an incompatible type for function 'SScanf'.", true},
        {"too few targets", "local int a; SScanf(\"1 2\", \"%d %d\", a);",
         "Function 'SScanf' requires 4 arguments, but 3 were received.", true},
        {"thirty-one targets", many, "Too many arguments received for SScanf function.", true},
    };
    ExpectCases(cases);
}

} // namespace
