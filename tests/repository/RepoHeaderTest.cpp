// The comment header of templates and scripts: the line rules, the reader's eighteen slots from a file's line
// index, RequiresVersion statements and the joining of continued text.

#include "FormRepositorySubmit.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RLinefeeds.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Submit = TFormRepositorySubmit;

// The slots a file's header gives, read through a line index of its own as the document's would be.
class RepoHeader : public ::testing::Test
{
protected:
    QStringList Read(const QByteArray& bytes, int allowSemicolon = 0)
    {
        const QString path = fDir.filePath(QStringLiteral("h%1.bt").arg(++fCount));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        EXPECT_EQ(0, file->Open(path, 1));
        RLinefeeds lines(file.get(), 20, 0, 0);
        lines.ScanForLinefeeds(0, file->GetSize(), -1);
        QStringList values;
        Submit::ExtractHeaderStrings(values, file.get(), &lines, allowSemicolon);
        EXPECT_EQ(values.size(), 18);
        return values;
    }
    static QStringList Slots(std::initializer_list<std::pair<int, QString>> set)
    {
        QStringList values;
        for (int i = 0; i < 18; ++i)
            values << QString();
        for (const auto& [slot, value] : set)
            values[slot] = value;
        return values;
    }

    QTemporaryDir fDir;
    int fCount = 0;
};

struct LineCase
{
    const char* line;
    int result;
    const char* key;
    const char* value;
};

TEST(RepoHeaderLine, ClassifiesKeysTextAndNonComments)
{
    const LineCase cases[] = {
        {"// File Mask: *.bmp", 0, "File Mask", "*.bmp"},
        {"//   1.0  2024-01-02 JS: text", 0, "", "1.0  2024-01-02 JS: text"},
        {"// hTtP://example.org/x", 0, "", "hTtP://example.org/x"},
        {"// HTTPS: a", 0, "", "HTTPS: a"},
        {"//------------------------------------------------", 0, "", ""},
        {"// --- Banner: with a colon ---", 0, "", ""},
        {"//---", 0, "", "---"},
        {"//", 0, "", ""},
        {"// : empty key", 0, "", ": empty key"},
        {"// a: one letter", 0, "", "a: one letter"},
        {"// A-B: one other character", 0, "A-B", "one other character"},
        {"// A--B: two other characters", 0, "", "A--B: two other characters"},
        {"// \xc3\x84rger: letters above 127", 0, "\xc3\x84rger", "letters above 127"},
        {"  // indented", -1, "untouched", "untouched"},
        {"/* block */", -1, "untouched", "untouched"},
        {"", -1, "untouched", "untouched"},
        {"; File: a.bt", -1, "untouched", "untouched"},
    };
    for (const LineCase& c : cases) {
        QString key = QStringLiteral("untouched");
        QString value = QStringLiteral("untouched");
        EXPECT_EQ(Submit::ParseHeaderLine(QString::fromUtf8(c.line), key, value, 0, 0), c.result) << c.line;
        EXPECT_EQ(key, QString::fromUtf8(c.key)) << c.line;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.line;
    }
    // The history reader takes any text before the colon, but never a web address.
    QString key, value;
    EXPECT_EQ(Submit::ParseHeaderLine(QStringLiteral("//   1.0  2024-01-02 JS: text"), key, value, 1, 0), 0);
    EXPECT_EQ(key, QStringLiteral("1.0  2024-01-02 JS"));
    EXPECT_EQ(value, QStringLiteral("text"));
    EXPECT_EQ(Submit::ParseHeaderLine(QStringLiteral("// http://x"), key, value, 1, 0), 0);
    EXPECT_EQ(key, QString());
    // Semicolon comments only when allowed, with a one-character prefix.
    EXPECT_EQ(Submit::ParseHeaderLine(QStringLiteral("; File: a.bt"), key, value, 0, 1), 0);
    EXPECT_EQ(key, QStringLiteral("File"));
    EXPECT_EQ(value, QStringLiteral("a.bt"));
}

TEST(RepoHeaderLine, RequiresVersionAndJoining)
{
    const std::pair<const char*, const char*> versions[] = {
        {"( 10, 0 );", "10.0"},
        {"(10.5)", "10"},
        {"(a)", ""},
        {"( 9, 1 )", "9.1"},
        {"(3.5)", "3"},
        {"(1e309)", ""},
        {"(", ""},
        {")(", ""},
        {"()", ""},
        {"(1,,2)", ""},
        {"(-2.7)", "-2"},
        {"(1, 2, 3)", "1.2.3"},
        {"no brackets", ""},
    };
    for (const auto& [text, expected] : versions)
        EXPECT_EQ(Submit::ParseRequiresVersion(QString::fromLatin1(text)), QString::fromLatin1(expected)) << text;

    const std::tuple<const char*, const char*, const char*> joins[] = {
        {"Parses", "more", "Parses more"},
        {"Ends ", "more", "Ends more"},
        {"Tab\t", "more", "Tab\tmore"},
        {"A", "b", "Ab"},
        {"", "b", "b"},
        {"ab", "", "ab "},
    };
    for (const auto& [first, second, expected] : joins)
        EXPECT_EQ(Submit::AppendString(QString::fromLatin1(first), QString::fromLatin1(second)),
                  QString::fromLatin1(expected));
}

TEST_F(RepoHeader, ReadsTheKeysIntoTheirSlots)
{
    const QByteArray header = "//------------------------------------------------\n"
                              "//--- ZyqProbe: a banner line\n"
                              "//\n"
                              "//      File: ZyqProbe.bt\n"
                              "//    Author: A. Writer\n"
                              "//  Revision: 1.2\n"
                              "//   Purpose: Probes files\n"
                              "//            of every kind.\n"
                              "//\n"
                              "//            Not part of the purpose.\n"
                              "//  Category: Misc\n"
                              "// File Mask: *.bmp\n"
                              "//  ID Bytes: 42 4D\n"
                              "//  Override: 1\n"
                              "//  ID Regex: ^BM\n"
                              "//   Edit As: Hex\n"
                              "//    author: lower case fills nothing\n"
                              "//  Requires Version: 9.0\n"
                              "\n"
                              "   \n"
                              "RequiresVersion( 10, 0 );\n"
                              "struct X { int a; } x;\n"
                              "RequiresVersion( 11 );\n";
    EXPECT_EQ(Read(header), Slots({{0, "ZyqProbe.bt"},
                                   {1, "A. Writer"},
                                   {2, "1.2"},
                                   {4, "Probes files of every kind."},
                                   {5, "Misc"},
                                   {6, "*.bmp"},
                                   {7, "42 4D"},
                                   {8, "1"},
                                   {9, "10.0"},
                                   {10, "^BM"},
                                   {11, "Hex"}}));
}

TEST_F(RepoHeader, WhereTheHeaderStartsAndEnds)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"\n// File: a.bt\n", Slots({})},
        {"  // File: a.bt\n", Slots({})},
        {"// File: a.bt\n// Authors: first\n// Authors: second\n", Slots({{0, "a.bt"}, {1, "second"}})},
        {"// Version: 1\n/ File: a.bt\n// Authors: later\n", Slots({{2, "1"}})},
        {"// Version: 1\nRequiresVersion(10.5)\n// Authors: after code\n", Slots({{2, "1"}, {9, "10"}})},
        {"// Requires Version: 4.0\nRequiresVersion(a)\n", Slots({})},
        {"// Requires Version: 4.0\nint x;\nRequiresVersion(5)\n", Slots({{9, "4.0"}})},
        {"// Purpose: one\n// Category: Misc\n//    not joined\n", Slots({{4, "one"}, {5, "Misc"}})},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(Read(bytes), expected) << bytes;
    EXPECT_EQ(Read("; File: a.bt\n; Version: 2\n", 1), Slots({{0, "a.bt"}, {2, "2"}}));
    EXPECT_EQ(Read("; File: a.bt\n// Version: 2\n", 0), Slots({}));
}

TEST_F(RepoHeader, ReadsTheNewestHistoryEntry)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"// Version: 2.0\n"
         "//   History: ignored value\n"
         "//   2.0   2024-02-01 JS: Fixed the size field.\n"
         "//                           Also the offset.\n"
         "//   1.0   2024-01-01 JS: First.\n",
         Slots({{2, "2.0"},
                {13, "History"},
                {14, "2.0"},
                {15, "2024-02-01"},
                {16, "JS"},
                {17, "Fixed the size field. Also the offset."}})},
        {"//   History:\n//   2.0 JS: no date\n//    1.5 is a version, not a continuation\n//    .x neither\n",
         Slots({{13, "History"}, {14, "2.0"}, {16, "JS"}, {17, "no date"}})},
        {"//   History:\n//   2.0 2024-02-01 A B: text\n//   short indent stops\n",
         Slots({{13, "History"}, {14, "2.0"}, {15, "2024-02-01"}, {16, "A B"}, {17, "text"}})},
        {"//   History:\n//   2.0 2024-02-01 JS: one\n//        \n//        two\n",
         Slots({{13, "History"}, {14, "2.0"}, {15, "2024-02-01"}, {16, "JS"}, {17, "one two"}})},
        {"//   History:\n//   2.0 without any colon\n", Slots({{13, ":"}})},
        {"//   History:\n//   2.0: a version alone\n", Slots({{13, "History"}})},
        {"//   History:\n//\n", Slots({{13, "History"}})},
        {"//   History:\nint x;\n", Slots({{13, "History"}})},
        {"//   History:\n//   2.0 2024x JS: not a date\n",
         Slots({{13, "History"}, {14, "2.0"}, {16, "2024x JS"}, {17, "not a date"}})},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(Read(bytes), expected) << bytes;
}

TEST_F(RepoHeader, HostileInputReadsWithoutHarm)
{
    QByteArray longLine = "// Purpose: " + QByteArray(1 << 20, 'x') + "\n// File: a.bt\n";
    QStringList values = Read(longLine);
    EXPECT_EQ(values[4].size(), 1 << 20);
    EXPECT_EQ(values[0], QStringLiteral("a.bt"));

    QByteArray nul("// File: a\0b.bt\n// Version: 1\n", 31);
    values = Read(nul);
    EXPECT_TRUE(values[0].startsWith(QLatin1Char('a'))) << values[0].toStdString();
    EXPECT_EQ(values[2], QStringLiteral("1"));

    values = Read("// File: \xff\xfe.bt\n// Version: 3\n");
    EXPECT_EQ(values[2], QStringLiteral("3"));
    EXPECT_TRUE(values[0].endsWith(QStringLiteral(".bt")));

    QByteArray many;
    for (int i = 0; i < 100000; ++i)
        many += "// text line without a key\n";
    many += "// Version: 7\n";
    EXPECT_EQ(Read(many)[2], QStringLiteral("7"));

    EXPECT_EQ(Read("// Version: 1\nRequiresVersion(1e309)\n")[9], QString());
    EXPECT_EQ(Read("// Version: 1\nRequiresVersion(\n")[9], QString());
    EXPECT_EQ(Read(QByteArray()), Slots({}));
}

} // namespace
