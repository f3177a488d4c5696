#include "RUtilText.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(TextHelpersVersions, CompareVersions)
{
    struct Case
    {
        const char* a;
        const char* b;
        int result;
    };
    const Case cases[] = {
        {"1.10", "1.9", 1},   {"1.9", "1.10", -1}, {"1.0", "1", 0},      {"1.2.3", "1.2", 1},
        {"2.a", "2.0", 0},    {"", "0", 0},        {"1..2", "1.0.2", 0}, {"3.99999999999", "3.0", 0},
        {"10.0", "9.9.9", 1}, {"1.2", "1.2", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.result)
            << c.a << " vs " << c.b;
}

TEST(TextHelpersVersions, CompareWithProgramVersion)
{
    struct Case
    {
        const char* version;
        int result;
    };
    const Case cases[] = {
        {"17.0.1", 0}, {"17.0.2", 1}, {"16.9", -1}, {"17", -1},      {"18", 1},
        {"", -1},      {"x.0.1", 0},  {"17.1", 1},  {"17.0.1.5", 0}, {"17.y.1", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_CompareVersion(QString::fromLatin1(c.version), 123), c.result) << c.version;
}

TEST(TextHelpersMarkup, HtmlToPlainText)
{
    struct Case
    {
        const char* html;
        const char* plain;
    };
    const Case cases[] = {
        {"<b>a&amp;b</b>", "a&b"},
        {"&amp;lt;", "&lt;"}, // an escaped entity stays an entity
        {"a > b <i>x</i>", "a > b <i>x</i>"},
        {"<p>1 &lt; 2</p> <br>end", "1 < 2 end"},
        {"x < y", "x < y"},
        {"&quot;kept&quot;", "&quot;kept&quot;"},
        {"<a href=\"x\">link</a> > after", "link > after"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_HTMLToPlainText(QString::fromLatin1(c.html)), QLatin1String(c.plain)) << c.html;

    EXPECT_EQ(R_HTMLFromPlainText(QStringLiteral("a<b&c>")), QStringLiteral("a&lt;b&amp;c&gt;"));
    const QString plain = QStringLiteral("if (a < b && c > d) \"&lt;\"");
    EXPECT_EQ(R_HTMLToPlainText(R_HTMLFromPlainText(plain)), plain);
}

TEST(TextHelpersMarkup, EncodeXmlString)
{
    const QString plain = QStringLiteral("plain text");
    const QString encoded = R_EncodeXMLString(plain);
    EXPECT_EQ(encoded, plain);
    EXPECT_EQ(encoded.constData(), plain.constData()); // unchanged texts are not copied
    EXPECT_EQ(R_EncodeXMLString(QStringLiteral("'x'")), QStringLiteral("&apos;x&apos;"));
    EXPECT_EQ(R_EncodeXMLString(QStringLiteral("<a b=\"1\">&</a>")),
              QStringLiteral("&lt;a b=&quot;1&quot;&gt;&amp;&lt;/a&gt;"));
}

TEST(TextHelpersMarkup, ParseNewsValue)
{
    const QString line = QStringLiteral(
        "<item minVersion=\"16.0\" maxVersion=\"17.0.1\" link=\"https://example.com/n\" bold=\"1\">News text</item>");
    struct Case
    {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"minVersion", "16.0"},
        {"maxVersion", "17.0.1"},
        {"link", "https://example.com/n"},
        {"bold", "1"},
        {"Version", "16.0"}, // found inside a longer name
        {"missing", ""},
        {"News", ""}, // only the start tag holds attributes
        {nullptr, "News text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_ParseNewsValue(line, c.name), QLatin1String(c.value)) << (c.name ? c.name : "(text)");

    EXPECT_EQ(R_ParseNewsValue(QStringLiteral("<item link=\"a>b\">t</item>"), "link"), QString());
    EXPECT_EQ(R_ParseNewsValue(QStringLiteral("<item link=\"open>"), "link"), QString());
    EXPECT_EQ(R_ParseNewsValue(QStringLiteral("no tags"), nullptr), QString());
    EXPECT_EQ(R_ParseNewsValue(QStringLiteral("<item>unterminated"), nullptr), QString());
}

TEST(TextHelpersSizes, ShortSizeTexts)
{
    struct Case
    {
        Rint64 size;
        const char* text;
        const char* ifNotSmall;
    };
    const Case cases[] = {
        {0, "0 bytes", ""},
        {500, "500 bytes", ""},
        {999, "999 bytes", ""},
        {1000, "0.98 kB", ""},
        {1023, "1.00 kB", ""},
        {1024, "1.00 kB", "1.00 kB"},
        {1536, "1.50 kB", "1.50 kB"},
        {15360, "15.0 kB", "15.0 kB"},
        {153600, "150 kB", "150 kB"},
        {1023488, "999 kB", "999 kB"},
        {1024000, "0.98 MB", "0.98 MB"},
        {1048576, "1.00 MB", "1.00 MB"},
        {Rint64(5) << 30, "5.00 GB", "5.00 GB"},
        {Rint64(2000) << 30, "2000 GB", "2000 GB"},
        {-5, "-5 bytes", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R_GetFileSizeShortStr(c.size, 0), QLatin1String(c.text)) << c.size;
        EXPECT_EQ(R_GetFileSizeShortStr(c.size, 1), QLatin1String(c.ifNotSmall)) << c.size;
    }
}

TEST(TextHelpersSizes, Linefeeds)
{
    EXPECT_TRUE(R_ContainsLinefeeds(QStringLiteral("a\rb")));
    EXPECT_TRUE(R_ContainsLinefeeds(QStringLiteral("a\nb")));
    EXPECT_TRUE(R_ContainsLinefeeds(QStringLiteral("a\u2028b")));
    EXPECT_FALSE(R_ContainsLinefeeds(QStringLiteral("a b")));
    EXPECT_FALSE(R_ContainsLinefeeds(QString::fromUtf16(u"a\0\nb", 4))); // nothing after a NUL counts

    EXPECT_EQ(R_RemoveLinefeeds(QStringLiteral("one\r\ntwo\nthree\u2028four")), QStringLiteral("one  two three four"));
    const QString none = QStringLiteral("single line");
    EXPECT_EQ(R_RemoveLinefeeds(none).constData(), none.constData());
}

TEST(TextHelpersSmall, StringsAndBytes)
{
    EXPECT_EQ(R_StringOfChar(QLatin1Char('-'), 3), QStringLiteral("---"));
    EXPECT_EQ(R_StringOfChar(QLatin1Char('-'), 0), QString());
    EXPECT_EQ(R_StringOfChar(QLatin1Char('-'), -2), QString());

    struct TrimCase
    {
        const char* text;
        const char* trimmed;
    };
    const TrimCase trims[] = {{"  a b  ", "a b"}, {"\ta ", "\ta"}, {"    ", ""}, {"", ""}, {"x", "x"}};
    for (const TrimCase& c : trims) {
        std::vector<char> buffer(c.text, c.text + std::strlen(c.text) + 1);
        R_TrimString(buffer.data());
        EXPECT_STREQ(buffer.data(), c.trimmed);
    }
    R_TrimString(nullptr);

    EXPECT_EQ(R_CStr(QStringLiteral("caf\u00E9")), QByteArray("caf\xE9"));
    EXPECT_EQ(R_GetOptionsLink(), QStringLiteral("Tools > Options"));
}

TEST(TextHelpersSmall, FindInMem)
{
    const unsigned char data[] = {'a', 'b', 'a', 'b', 'c', 'a', 'b'};
    const unsigned char abc[] = {'a', 'b', 'c'};
    const unsigned char ab[] = {'a', 'b'};
    struct Case
    {
        const unsigned char* pattern;
        int length;
        Rint64 start;
        Rint64 found;
    };
    // clang-format off
    const Case cases[] = {
        {abc, 3, 0, 2},
        {ab, 2, 0, 0},
        {ab, 2, 1, 2},
        {ab, 2, 3, 5},   // the pattern at the very end
        {ab, 2, 6, -1},  // start beyond size minus pattern length
        {abc, 3, 3, -1},
        {ab, 2, -1, -1},
        {ab, 0, 0, -1},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(R_FindInMem(data, 7, c.pattern, c.length, c.start), c.found) << c.start;
    const unsigned char longer[10] = {};
    EXPECT_EQ(R_FindInMem(data, 7, longer, 10, 0), -1);
}

TEST(TextHelpersSmall, AutoStringLength)
{
    struct Case
    {
        std::vector<unsigned char> bytes;
        int size;
        int kind;
        int length;
    };
    const Case cases[] = {
        {{0x41, 0x42, 0x00}, 3, 1, 2},
        {{0x41, 0x42, 0x43}, 3, 1, 0},
        {{0x00, 0x41}, 2, 1, 0},
        {{0x41}, 0, 1, 0},
        {{0x41, 0x00, 0x00, 0x00}, 4, 2, 2},
        {{0x41, 0x00, 0x42, 0x00}, 4, 2, 4},
        {{0x41, 0x00, 0x42, 0x00, 0x43}, 5, 2, 4},
        {{0x00, 0x00, 0x41, 0x00}, 4, 2, 0},
        {{0x00, 0x41, 0x00, 0x00}, 4, 2, 2}, // a zero byte alone is no zero unit
        {{0x41}, 1, 2, 0},
        {{0x41, 0x00}, 2, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_AutoStringLength(c.bytes.data(), c.size, c.kind), c.length);
}

TEST(TextHelpersSmall, AnsiToUpper)
{
    struct Case
    {
        int byte;
        int upper;
    };
    const Case cases[] = {
        {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'{', '{'}, {224, 192}, {231, 199}, {254, 222},
        {247, 247}, {156, 156}, {154, 138}, {158, 142}, {255, 159}, {223, 223}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_AnsiToUpper(static_cast<unsigned char>(c.byte)), c.upper) << c.byte;
}

TEST(TextHelpersSmall, TimeAndSleep)
{
    const QDateTime before = QDateTime::currentDateTime();
    R_Sleep(0);
    R_Sleep(2);
    EXPECT_GE(R_GetLocalTime(), before);
}

TEST(TextHelpersWidgets, IsChildOf)
{
    QWidget top;
    auto* middle = new QWidget(&top);
    auto* leaf = new QWidget(middle);
    QWidget other;
    EXPECT_TRUE(R_IsChildOf(&top, &top));
    EXPECT_TRUE(R_IsChildOf(&top, leaf));
    EXPECT_TRUE(R_IsChildOf(middle, leaf));
    EXPECT_FALSE(R_IsChildOf(leaf, middle));
    EXPECT_FALSE(R_IsChildOf(&other, leaf));
    EXPECT_FALSE(R_IsChildOf(&top, nullptr));
}

TEST(TextHelpersWidgets, ResizeMinHeightFollowsTheWidth)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QString(40, QLatin1Char(' ')).replace(QLatin1Char(' '), QLatin1String("word ")));
    label->setWordWrap(true);
    layout->addWidget(label);

    window.resize(600, 5);
    R_ResizeMinHeight(&window);
    const int wideHeight = window.height();
    EXPECT_EQ(window.width(), 600);
    EXPECT_GT(wideHeight, 5);

    window.resize(120, wideHeight);
    R_ResizeMinHeight(&window);
    EXPECT_EQ(window.width(), 120);
    EXPECT_GT(window.height(), wideHeight); // a narrower window wraps into more lines

    QWidget bare;
    bare.resize(50, 7);
    R_ResizeMinHeight(&bare);
    EXPECT_EQ(bare.size(), QSize(50, 7));
}

TEST(TextHelpersWidgets, PlatformHooksDoNothing)
{
    QWidget w;
    R_ConfigureHeap();
    R_SetupDialog(&w);
    R_FixMacOSWindowStyle(&w);
    EXPECT_EQ(R_IsWindowsVista(), 0);
    EXPECT_EQ(R_RemoveCurrentDirFromDLLSearchPath(), 0);
}

} // namespace
