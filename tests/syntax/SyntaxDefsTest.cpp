#include "RConfigStream.h"
#include "RStringList.h"
#include "RUtilCharBuffer.h"
#include "SyntaxFixture.h"

#include <cstdio>
#include <ostream>

namespace {

// A stdio file that the configuration stream can measure.
class TempFile
{
public:
    TempFile() : fFile(std::tmpfile()) {}
    ~TempFile() { std::fclose(fFile); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    FILE* f() const { return fFile; }
    QByteArray Bytes() const
    {
        std::fflush(fFile);
        const long end = std::ftell(fFile);
        QByteArray bytes(end, '\0');
        std::rewind(fFile);
        if (std::fread(bytes.data(), 1, size_t(end), fFile) != size_t(end))
            bytes.clear();
        return bytes;
    }
    static std::unique_ptr<TempFile> Of(const QByteArray& bytes)
    {
        auto file = std::make_unique<TempFile>();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file->f());
        std::rewind(file->f());
        return file;
    }

private:
    FILE* fFile;
};

void FillAll(RSyntax& s)
{
    s.fName = QStringLiteral("&Mine");
    s.fVisible = 0;
    s.fID = 1234;
    s.fCustomized = 1;
    s.fDLLFile = QStringLiteral("/lib/libtree-sitter-mine.so");
    s.fSyntaxFile = QStringLiteral("/defs/mine.syntaxzyq");
    s.fFileMask = QStringLiteral("*.mine");
    s.fIDRegex = QStringLiteral("^MINE");
    s.fInjectionName = QStringLiteral("mine");
    s.fEditAs = QStringLiteral("Code");
    s.fKeepOnTop = 1;
    s.fRecentRank = 7;
    s.fBeautifyMode = 3;
}

// Which of the 13 fields (1-based, in file order) a read kept; the rest must hold the defaults.
std::vector<int> FieldsHeld(const RSyntax& s)
{
    const RSyntax d;
    const bool held[13] = {s.fName != d.fName,
                           s.fVisible != d.fVisible,
                           s.fID != d.fID,
                           s.fCustomized != d.fCustomized,
                           s.fDLLFile != d.fDLLFile,
                           s.fSyntaxFile != d.fSyntaxFile,
                           s.fFileMask != d.fFileMask,
                           s.fIDRegex != d.fIDRegex,
                           s.fInjectionName != d.fInjectionName,
                           s.fEditAs != d.fEditAs,
                           s.fKeepOnTop != d.fKeepOnTop,
                           s.fRecentRank != d.fRecentRank,
                           s.fBeautifyMode != d.fBeautifyMode};
    std::vector<int> fields;
    for (int i = 0; i < 13; ++i)
        if (held[i])
            fields.push_back(i + 1);
    return fields;
}

struct VersionCase
{
    int version;
    std::vector<int> fields;
    friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.version; }
};

class SyntaxDefsRecord : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(SyntaxDefsRecord, ReadsTheFieldsItsVersionHeld)
{
    RSyntax full;
    FillAll(full);
    TempFile file;
    ASSERT_EQ(full.WriteVersion(file.f(), GetParam().version), 0);
    const QByteArray bytes = file.Bytes();
    auto in = TempFile::Of(bytes);
    RSyntax read;
    read.fNeedRebuild = 0;
    ASSERT_EQ(read.Read(in->f(), GetParam().version), 0);
    EXPECT_EQ(std::ftell(in->f()), long(bytes.size())) << "the whole record is consumed";
    EXPECT_EQ(FieldsHeld(read), GetParam().fields);
    EXPECT_EQ(read.fNeedRebuild.load(), 1) << "Read clears first";
}

INSTANTIATE_TEST_SUITE_P(
    , SyntaxDefsRecord,
    ::testing::Values(VersionCase{17013, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                      VersionCase{17000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                      VersionCase{16999, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      VersionCase{15028, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      VersionCase{15027, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}},
                      VersionCase{15019, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}},
                      VersionCase{15018, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, VersionCase{15004, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      VersionCase{15003, {1, 2, 3, 4, 5, 6, 7, 8}}, VersionCase{15001, {1, 2, 3, 4, 5, 6}},
                      VersionCase{15000, {1, 2, 3, 4}}, VersionCase{51, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::to_string(info.param.version); });

// Files before 15001 held a list of styled word entries per syntax, which is read past and dropped; files of
// version 52 wrote the entries without their names.
TEST(SyntaxDefsOldRecord, SkipsTheOldEntryList)
{
    for (int version : {52, 53, 15000}) {
        TempFile file;
        {
            RConfigStream io(file.f(), false, version);
            QString name = QStringLiteral("&Old");
            int visible = 1, id = 7, customized = 1;
            io.String(name);
            io.Int(visible);
            io.Int(id);
            io.Int(customized);
            io.Count(2, 1);
            for (int i = 0; i < 2; ++i) {
                std::fputc(1, file.f());
                std::fputc(0, file.f());
                QString entry = QStringLiteral("word");
                if (version != 52)
                    io.String(entry);
                RTextColor color(0x10, 0x20);
                io.Pair(color);
                RStringList words;
                words.Add(QStringLiteral("a"));
                io.List(words);
            }
            int after = 0x5a5a;
            io.Int(after);
        }
        const QByteArray bytes = file.Bytes();
        auto in = TempFile::Of(bytes);
        RSyntax read;
        ASSERT_EQ(read.Read(in->f(), version), 0) << version;
        EXPECT_EQ(read.fName, QStringLiteral("&Old"));
        EXPECT_EQ(read.fCustomized, 1);
        EXPECT_TRUE(read.fSyntaxFile.isEmpty());
        EXPECT_EQ(std::ftell(in->f()), long(bytes.size() - 4)) << version;
    }
}

TEST(SyntaxDefsRecordDamage, ARecordCutAnywhereOrClaimingTooLongAStringIsRefused)
{
    RSyntax full;
    FillAll(full);
    TempFile file;
    ASSERT_EQ(full.Write(file.f()), 0);
    const QByteArray bytes = file.Bytes();
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        auto in = TempFile::Of(bytes.left(cut));
        RSyntax read;
        EXPECT_EQ(read.Read(in->f(), RSyntax::kCurrentVersion), -1) << cut;
    }
    QByteArray huge = bytes;
    huge[0] = char(0xff);
    huge[1] = char(0xff);
    huge[2] = char(0xff);
    huge[3] = char(0x7f);
    auto in = TempFile::Of(huge);
    RSyntax read;
    EXPECT_EQ(read.Read(in->f(), RSyntax::kCurrentVersion), -1);
}

TEST(SyntaxDefsCopy, CopiesTheSavedFieldsOnly)
{
    RSyntax source;
    FillAll(source);
    source.fNeedRebuild = 0;
    source.fLanguageFunc = [] { return static_cast<const TSLanguage*>(nullptr); };
    std::unique_ptr<RSyntax> copy(source.Copy());
    EXPECT_EQ(FieldsHeld(*copy), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(copy->fName, source.fName);
    EXPECT_EQ(copy->fRecentRank, 7);
    EXPECT_NE(copy->fLock.get(), source.fLock.get());
    EXPECT_NE(copy->fLock, nullptr);
    EXPECT_EQ(copy->fNeedRebuild.load(), 1);
    EXPECT_EQ(copy->fLanguageFunc.load(), nullptr);
    EXPECT_EQ(copy->fHighlightMap, nullptr);
}

TEST(SyntaxDefsIds, BelowNinetyNineIsBuiltIn)
{
    RSyntax s;
    for (const auto& [id, builtIn] : {std::pair{1, 1}, {98, 1}, {99, 0}, {1000, 0}}) {
        s.SetID(id);
        s.fCustomized = 0;
        EXPECT_EQ(s.IsBuiltIn(), builtIn) << id;
        EXPECT_EQ(s.IsUserOrCustomized(), 1 - builtIn) << id;
        s.fCustomized = 1;
        EXPECT_EQ(s.IsUserOrCustomized(), 1) << id;
    }
}

// ---- definition files ----

RSyntax::BufferList Buffers(std::initializer_list<const char*> texts)
{
    RSyntax::BufferList buffers;
    for (const char* text : texts)
        buffers.emplace_back(text);
    return buffers;
}

struct SectionCase
{
    const char* label;
    const char* file;
    const char* section;  // null: the highlight section
    const char* expected; // null: no such section
};

class SyntaxDefsSections : public ::testing::TestWithParam<SectionCase>
{
};

TEST_P(SyntaxDefsSections, CutsTheSectionByItsText)
{
    const SectionCase& c = GetParam();
    int length = -1;
    std::vector<RSyntax::Piece> pieces;
    const QByteArray text = RSyntax::ExtractSyntaxSection(c.section, Buffers({c.file}), &length, &pieces);
    if (!c.expected) {
        EXPECT_TRUE(text.isNull());
        EXPECT_EQ(length, 0);
        EXPECT_TRUE(pieces.empty());
        return;
    }
    EXPECT_EQ(text, QByteArray(c.expected));
    EXPECT_EQ(length, int(std::strlen(c.expected)));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(QByteArray(c.file).mid(pieces[0].offset, pieces[0].length), QByteArray(c.expected));
}

const char kFull[] = "; hl\n(a) @x\n#section injection\n(b) @injection.content\n#section match\n(c) @match\n"
                     "#section fold\n(d) @fold\n";

INSTANTIATE_TEST_SUITE_P(
    , SyntaxDefsSections,
    ::testing::Values(SectionCase{"Highlight", kFull, nullptr, "; hl\n(a) @x"},
                      SectionCase{"Injection", kFull, "injection", "\n(b) @injection.content"},
                      SectionCase{"Match", kFull, "match", "\n(c) @match"},
                      SectionCase{"FoldToTheEnd", kFull, "fold", "\n(d) @fold\n"},
                      SectionCase{"HighlightOnlyHasNoMatch", "(a) @x\n", "match", nullptr},
                      SectionCase{"HighlightOnlyHasNoFold", "(a) @x\n", "fold", nullptr},
                      SectionCase{"LongerNameFirstStartsTheSection",
                                  "(a) @x\n#section matchX (y)\n(c) @match\n#section match\n(z)", "match",
                                  "X (y)\n(c) @match"},
                      SectionCase{"SectionLineAtByteZeroIsNotOne", "#section match\n(c) @match\n", "match", nullptr},
                      SectionCase{"SectionLineAtByteZeroIsHighlightText", "#section match\n(c) @match\n", nullptr,
                                  "#section match\n(c) @match\n"},
                      SectionCase{"EmptySectionIsNone", "(a) @x\n#section match\n#section fold\n(d)", "match", nullptr},
                      SectionCase{"FileStartingWithASectionHasNoHighlight", "\n#section match\n(c)", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.label); });

TEST(SyntaxDefsPieces, ErrorOffsetsGoBackToTheirFile)
{
    const RSyntax::BufferList buffers = Buffers({"(a)\n#section match\n(b)\n", "; other\n#section match\n(cc)(dd)"});
    int length = 0;
    std::vector<RSyntax::Piece> pieces;
    const QByteArray text = RSyntax::ExtractSyntaxSection("match", buffers, &length, &pieces);
    EXPECT_EQ(text, QByteArray("\n(b)\n\n(cc)(dd)"));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].buffer, 0);
    EXPECT_EQ(pieces[0].offset, 18);
    EXPECT_EQ(pieces[0].length, 5);
    EXPECT_EQ(pieces[1].buffer, 1);
    EXPECT_EQ(pieces[1].offset, 22);
    EXPECT_EQ(pieces[1].length, 9);
    for (const auto& [offset, fileOffset] : {std::pair<qint64, qint64>{0, 18}, {4, 22}, {5, 22}, {9, 26}, {13, 30}})
        EXPECT_EQ(RSyntax::SectionToFileOffset(pieces, offset), fileOffset) << offset;
    // tree-sitter may point just past the text.
    EXPECT_EQ(RSyntax::SectionToFileOffset(pieces, 14), 31);
}

// ---- reading definition files ----

class OpenDocuments : public RSyntaxDocuments
{
public:
    bool ReadOpenDocument(const QString& fileName, QByteArray* content) override
    {
        asked << fileName;
        if (fileName != openName)
            return false;
        *content = text;
        return true;
    }
    bool ShowErrorPosition(const QString&, qint64, qint64*, int*) override { return false; }

    QString openName;
    QByteArray text;
    QStringList asked;
};

using SyntaxDefsFile = SyntaxFixture;

TEST_F(SyntaxDefsFile, AnOpenDocumentIsReadWithItsUnsavedEdits)
{
    const QString onDisk = SyntaxDir() + QStringLiteral("/x.syntaxzyq");
    {
        QFile file(onDisk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("(saved) @x\n");
    }
    RSyntax::BufferList buffers;
    ASSERT_EQ(RSyntax::ReadSyntaxFile(QStringLiteral("($SYNTAX_DIR)/x.syntaxzyq"), buffers), 0);
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_EQ(buffers[0], QByteArray("(saved) @x\n"));

    OpenDocuments documents;
    documents.openName = QDir::cleanPath(onDisk);
    documents.text = "(edited) @x\n";
    R_SetSyntaxDocuments(&documents);
    ASSERT_EQ(RSyntax::ReadSyntaxFile(QStringLiteral("($SYNTAX_DIR)/x.syntaxzyq"), buffers), 0);
    ASSERT_EQ(buffers.size(), 2u);
    EXPECT_EQ(buffers[1], QByteArray("(edited) @x\n"));
    ASSERT_EQ(documents.asked.size(), 1);
    EXPECT_EQ(QDir::cleanPath(documents.asked[0]), documents.openName) << "asked with the expanded path";
}

TEST_F(SyntaxDefsFile, AnUnreadableFileGivesMinusOneAndNoMessage)
{
    RSyntax::BufferList buffers;
    EXPECT_EQ(RSyntax::ReadSyntaxFile(SyntaxDir() + QStringLiteral("/missing.syntaxzyq"), buffers), -1);
    EXPECT_EQ(RSyntax::ReadSyntaxFile(SyntaxDir(), buffers), -1) << "a folder";
    EXPECT_TRUE(buffers.empty());
    EXPECT_TRUE(Warnings().isEmpty());
}

// ---- identification by the first bytes ----

struct IdCase
{
    const char* label;
    const char* pattern;
    const char* text;
    int charSet;
    int bigEndian;
    int expected;
};

class SyntaxDefsIdRegex : public SyntaxFixture, public ::testing::WithParamInterface<IdCase>
{
};

TEST_P(SyntaxDefsIdRegex, MatchesFromTheFirstByteOnly)
{
    const IdCase& c = GetParam();
    RSyntax syntax;
    syntax.fIDRegex = QString::fromUtf8(c.pattern);
    int length = 0;
    std::unique_ptr<char[]> bytes(R_QStringToCString(QString::fromUtf8(c.text), c.charSet, c.bigEndian, &length, 1));
    EXPECT_EQ(syntax.MatchIDRegex(reinterpret_cast<const unsigned char*>(bytes.get()), length, c.charSet, c.bigEndian),
              c.expected);
}

constexpr int kAnsi = 1;
constexpr int kUtf16 = 4;

INSTANTIATE_TEST_SUITE_P(, SyntaxDefsIdRegex,
                         ::testing::Values(IdCase{"ShebangAnsi", "^#!.*python", "#!python3 -u", kAnsi, 0, 1},
                                           IdCase{"LeadingSpaceAnsi", "^#!.*python", " #!python", kAnsi, 0, 0},
                                           IdCase{"LaterMatchAnsi", "#!", " #!python", kAnsi, 0, 0},
                                           IdCase{"ShebangUtf16BE", "^#!.*python", "#!python3 -u", kUtf16, 1, 1},
                                           IdCase{"LeadingSpaceUtf16BE", "^#!.*python", " #!python", kUtf16, 1, 0},
                                           IdCase{"LaterMatchUtf16BE", "#!", " #!python", kUtf16, 1, 0},
                                           IdCase{"DoesNotCompile", "(", "(((", kAnsi, 0, 0},
                                           IdCase{"Empty", "", "anything", kAnsi, 0, 0}),
                         [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.label); });

} // namespace
