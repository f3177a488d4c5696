#include "RUtilMask.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

struct MaskCase
{
    const char16_t* pattern;
    const char16_t* text;
    bool noCase;
    bool expected;
};

const MaskCase kMaskCases[] = {
    {u"*.bin", u"a.bin", true, true},
    {u"*.bin", u".bin", true, true},
    {u"*.bin", u"A.BIN", true, true},
    {u"*.bin", u"A.BIN", false, false},
    {u"*.bin", u"a.bin.txt", true, false},
    {u"a?c", u"abc", false, true},
    {u"a?c", u"ac", false, false},
    {u"a?", u"a", false, false},
    {u"*", u"", false, true},
    {u"**", u"", false, true},
    {u"**", u"abc", false, true},
    {u"", u"", false, true},
    {u"", u"a", false, false},
    {u"a*b*c", u"aXbYbZc", false, true},
    {u"a*b*c", u"aXbYbZcd", false, false},
    {u"*ab", u"aab", false, true},    // the star must give back what it first took
    {u"*a?", u"aXaYa", false, false}, // ends "a" then one more: "Ya" is not "a?"
    {u"*a?", u"aXaY", false, true},
    {u"[ab].txt", u"[ab].txt", false, true}, // brackets are ordinary characters
    {u"[ab].txt", u"a.txt", false, false},
    {u"*.ÄB", u"x.äb", true, true}, // upper-case mapping beyond ASCII
    {u"*.ÄB", u"x.äb", false, false},
    {u"*a*a*a*a*a*a*a*a*a*a*b",
     u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     false, false},
};

// The definition the matcher has to agree with: try every split for each star.
bool NaiveMatch(const char16_t* p, const char16_t* t)
{
    if (!*p)
        return !*t;
    if (*p == u'*')
        return NaiveMatch(p + 1, t) || (*t && NaiveMatch(p, t + 1));
    if (!*t)
        return false;
    return (*p == u'?' || *p == *t) && NaiveMatch(p + 1, t + 1);
}

std::u16string RandomText(QRandomGenerator& random, const char16_t* alphabet, int alphabetSize, int maxLength)
{
    std::u16string text;
    const int length = int(random.bounded(maxLength + 1));
    for (int i = 0; i < length; ++i)
        text += alphabet[random.bounded(alphabetSize)];
    return text;
}

} // namespace

TEST(FileMasks, MatchMaskTable)
{
    for (const MaskCase& c : kMaskCases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(R_MatchMask(pattern, text, c.noCase), c.expected)
            << pattern.toStdString() << " / " << text.toStdString() << " noCase " << c.noCase;
        EXPECT_EQ(R_MatchMask(c.pattern, c.text, c.noCase), c.expected) << pattern.toStdString();
    }
}

TEST(FileMasks, MatchMaskAgreesWithTryingEverySplit)
{
    QRandomGenerator random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const std::u16string pattern = RandomText(random, u"ab*?", 4, 8);
        const std::u16string text = RandomText(random, u"ab", 2, 10);
        ASSERT_EQ(R_MatchMask(pattern.c_str(), text.c_str(), false), NaiveMatch(pattern.c_str(), text.c_str()))
            << QString::fromStdU16String(pattern).toStdString() << " / "
            << QString::fromStdU16String(text).toStdString();
    }
}

TEST(FileMasks, MatchMaskMultipleTable)
{
    struct Case
    {
        const char* masks;
        const char* name;
        int allowGeneric;
        bool expected;
    };
    const Case cases[] = {
        {"*.exe;*.dll", "x.dll", 1, true},
        {"*.exe; *.dll", "x.dll", 1, false}, // pieces are not trimmed
        {"*.exe, *.dll", " x.dll", 1, true},
        {"*.exe| *.dll", "x.exe", 1, true},
        {"*.exe,*.dll|*.so", "lib.SO", 1, true},
        {"*.*", "README", 1, true}, // "*.*" means everything, also without a dot
        {"*.*", "README", 0, false},
        {"*", "x", 0, false},
        {"*.bin,*", "x.txt", 0, false},
        {"*.bin,*", "x.bin", 0, true},
        {"*.?", "a.b", 1, true},
        {"*.?", "a.b", 0, false},
        {"", "x", 1, false},
        {",;|", "x", 1, false},
        {";;*.txt;;", "notes.txt", 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_MatchMaskMultiple(QString::fromUtf8(c.masks), QString::fromUtf8(c.name), true, c.allowGeneric),
                  c.expected)
            << c.masks << " / " << c.name << " allowGeneric " << c.allowGeneric;
}

TEST(FileMasks, CheckMaskGenericTable)
{
    struct Case
    {
        const char* mask;
        bool expected;
    };
    const Case cases[] = {
        {"", true},
        {"*", true},
        {"*.*", true},
        {"*.?", true},
        {" * . ", true},
        {"*.bin", false},
        {"*.bin,*.dat", false},
        {"*.bin,*", true},
        {"*,*.bin", true},
        {"*.bin;", true},
        {"*.bin;;*.dat", true}, // the empty piece between the separators
        {"*.a,*.b,*.c,*.d,*.e,*.f,*.g,*.h", false},
        {"*.a,*.b,*.c,*.d,*.e,*.f,*.g,*.h,*.i", true}, // nine specific masks
        {"*.a|*.b;*.c,*.d|*.e;*.f,*.g|*.h;*.i", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_CheckMaskGeneric(QString::fromUtf8(c.mask)), c.expected) << c.mask;
}

TEST(FileMasks, IDBytesMatchTable)
{
    const unsigned char data[] = {0x4D, 0x5A, 0x90, 0x00};
    struct Case
    {
        const char* pattern;
        bool expected;
    };
    const Case cases[] = {
        {"4D 5A", true},
        {"4d5a", true},
        {"4D5A9000", true},
        {"4D 5B,4D 5A", true},
        {"4D 5B, 4D 5A", true},
        {"4D 5B,4D 5C", false},
        {"[+2]90", true},
        {"[+2] 90 00", true},
        {"[+0x2]90", true},
        {"[+02]90", true},
        {"[+0]4D", true},
        {"[+-3]4D", true}, // a negative skip skips nothing
        {"5A", false},     // matching starts at the first byte
        {"4D 5A // MZ header", true},
        {"4D 5A//", true},
        {"4D 5A 9", true},     // a trailing single digit is not compared
        {"4D 5A 9 00", false}, // it stands for 09
        {"4D 5A 90 0", true},
        {"4D 5A 90 0 ", true}, // 0 before a space is the byte 00
        {"4D 5A 90 00 00", false},
        {"[+4]", true}, // a skip that reaches the end still counts
        {"[+9]", true}, // even beyond the data
        {"[+9]00", false},
        {"", false},
        {"// only a comment", false},
        {",", false},
        {"[+0]", false}, // nothing compared or skipped
        {"4D 5A\t", false},
        {"4D 5X,4D 5A", false}, // a syntax error before the alternative that would match
        {"4D 5B,4D 5X", false},
        {"4D 5B,[+2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_MatchIDBytes(QString::fromUtf8(c.pattern), data, sizeof data), c.expected) << c.pattern;
}

TEST(FileMasks, IDBytesStopAtTheValidBytes)
{
    const unsigned char data[] = {0x4D, 0x5A, 0x90, 0x00};
    EXPECT_TRUE(R_MatchIDBytes(QStringLiteral("4D"), data, 1));
    EXPECT_FALSE(R_MatchIDBytes(QStringLiteral("4D 5A"), data, 1));
    EXPECT_FALSE(R_MatchIDBytes(QStringLiteral("4D 5A,00"), data, 1));
    EXPECT_FALSE(R_MatchIDBytes(QStringLiteral("4D"), data, 0));
    EXPECT_TRUE(R_MatchIDBytes(QStringLiteral("[+1]"), data, 0));
    EXPECT_FALSE(R_MatchIDBytes(QStringLiteral("[+2147483647]4D"), data, sizeof data));
}

TEST(FileMasks, IDBytesSyntaxTable)
{
    struct Case
    {
        const char* pattern;
        const char* message;
    };
    const Case cases[] = {
        {"4D 5G", "Invalid character at position 5"},
        {"4D\t5A", "Invalid character at position 3"},
        {"4D 5B,4D 5G", "Invalid character at position 11"}, // read to the end even past a failing byte
        {"4D]", "Invalid character at position 3"},
        {"4D [2]", "Missing '+' after '[' character"},
        {"4D [", "Missing '+' after '[' character"},
        {"4D [+2", "Missing ']' after '[' character"},
        {"4D [+x]", "Invalid number inside brackets [ and ]"},
        {"4D [+]", "Invalid number inside brackets [ and ]"},
        {"4D [+08]", "Invalid number inside brackets [ and ]"},
        {"4D [+0x]", "Invalid number inside brackets [ and ]"},
        {"4D [+4294967296]", "Invalid number inside brackets [ and ]"},
        {"4D [+2147483648]", "Invalid number inside brackets [ and ]"},
        {"4[+2]", "Invalid number before '[' character"},
        {"4D 5A", ""},
        {"4D 5A 9", ""},
        {"[+ 0x10 ]4D,[+010]5A", ""},
        {"[+2147483647]", ""},
        {"", ""},
        {"// only a comment", ""},
        {"4D // a comment with [ and G", ""},
    };
    for (const Case& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        QString error = QStringLiteral("stale");
        EXPECT_FALSE(R_MatchIDBytes(pattern, nullptr, 0, &error)) << c.pattern;
        EXPECT_EQ(error.toStdString(), c.message) << c.pattern;

        QString checked = QStringLiteral("stale");
        EXPECT_EQ(R_CheckIDBytesValid(pattern, &checked), *c.message == 0) << c.pattern;
        EXPECT_EQ(checked.toStdString(), c.message) << c.pattern;
        EXPECT_EQ(R_CheckIDBytesValid(pattern), *c.message == 0) << c.pattern;
    }
}
