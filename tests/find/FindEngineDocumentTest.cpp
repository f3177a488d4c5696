// The engine over a document window: a range that outlives the data, line starts for "^" and
// line ends for "$".

#include "DocumentFixture.h"
#include "FormEdit.h"
#include "RFind.h"
#include "RFindRanges.h"
#include "RInterface.h"

#include <memory>
#include <vector>

namespace {

constexpr int kUtf16 = 4;
constexpr int kUtf8 = 20;

class FindEngineDocument : public DocumentFixture
{
protected:
    // A document that takes on a profile (text or hex view, character set) before it is initialised, as the
    // frame opens one: the view reads its byte-order mark then.
    TFormEdit* OpenWithProfile(const QByteArray& bytes, int text, int charSet)
    {
        auto profile = std::make_unique<RInterface>();
        profile->fTextMode = text;
        profile->fCharSetID = charSet;
        profile->fID = 1;
        profile->fUseDefaultFont = 0;
        profile->fFont = TestFont();
        fProfiles.push_back(std::move(profile));
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        RFile* file = OpenBytes(bytes);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(fProfiles.back().get(), 1);
        document->ApplyInterface(0);
        document->Initialize();
        return document;
    }

    RFindOptions fOptions{1};
    RFind fFind;
    std::vector<std::unique_ptr<RInterface>> fProfiles;
};

struct MarkCase
{
    const char* name;
    QByteArray bytes;
    int text;
    int charSet;
    const char* hexValue;
    Rint64 firstHit; // of a whole-document Find All, in address order
    Rint64 hits;

    friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
};

class FindEngineMark : public FindEngineDocument, public ::testing::WithParamInterface<MarkCase>
{
};

// The mark's bytes also appear in the text: only those are found, forwards and backwards, with and without a
// wrap; a hex view has no mark and searches from byte 0.
TEST_P(FindEngineMark, AWholeDocumentSearchNeverMatchesInsideTheMark)
{
    const MarkCase& c = GetParam();
    TFormEdit* document = OpenWithProfile(c.bytes, c.text, c.charSet);
    ASSERT_EQ(document->HasTextInterface(), c.text);
    fOptions.fMatchCase = 1;
    for (const int direction : {1, 0}) {
        fOptions.fDirection = direction;
        fFind.StartFind(document, fOptions, QString::fromLatin1(c.hexValue), nullptr, 0, RFind::kTypeHex, 0, c.charSet,
                        0, 0);
        RFindRanges ranges;
        EXPECT_EQ(fFind.FindAll(&ranges, direction ? 0 : c.bytes.size()), 0) << direction;
        EXPECT_EQ(ranges.GetTotalFindResults(), c.hits) << direction;
        RFindRecord* record = ranges.GetRecord(ranges.GetCurrentRecord());
        ASSERT_TRUE(record && record->fHits.GetCount() > 0);
        EXPECT_EQ(record->fHits.Get(0)->start, c.firstHit) << direction;

        // Find Next from the end of the data wraps to the first hit after the mark, never into it.
        Rint64 position = direction ? c.bytes.size() : c.firstHit - 1;
        Rint64 size = 0;
        const int code = fFind.FindNext(direction, position, size);
        EXPECT_TRUE(code == 0 || code == 100) << direction << " " << code;
        if (direction)
            EXPECT_EQ(position, c.firstHit);
        else
            EXPECT_GE(position, c.firstHit);
    }
}

INSTANTIATE_TEST_SUITE_P(, FindEngineMark,
                         ::testing::Values(MarkCase{"utf8",
                                                    QByteArray("\xEF\xBB\xBF"
                                                               "ab\xBB\xBF"
                                                               "cd\xBB\xBF"),
                                                    1, kUtf8, "BB BF", 5, 2},
                                           MarkCase{"utf8_whole_mark",
                                                    QByteArray("\xEF\xBB\xBF"
                                                               "a\xEF\xBB\xBF"),
                                                    1, kUtf8, "EF BB BF", 4, 1},
                                           MarkCase{"utf16",
                                                    QByteArray("\xFF\xFE"
                                                               "a\0\xFF\xFE",
                                                               6),
                                                    1, kUtf16, "FF FE", 4, 1},
                                           MarkCase{"hex_view_has_no_mark",
                                                    QByteArray("\xEF\xBB\xBF"
                                                               "ab\xBB\xBF"),
                                                    0, kUtf8, "BB BF", 1, 2}),
                         [](const ::testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

TEST_F(FindEngineDocument, ARangePastTheDataIsCut)
{
    TFormEdit* document = OpenDocument(QByteArray("0123456789"));
    fFind.StartFind(document, fOptions, QStringLiteral("5"), nullptr, 0, RFind::kTypeText, 0, 1, 4, 6);
    document->GetFile()->DeleteBytes(6, 4, 1);
    fFind.EnsureSearchRangeValid();
    EXPECT_EQ(fFind.GetRangeStart(), 4);
    EXPECT_EQ(fFind.GetRangeSize(), 2);
    fFind.StartFind(document, fOptions, QStringLiteral("5"), nullptr, 0, RFind::kTypeText, 0, 1, 8, 2);
    fFind.EnsureSearchRangeValid();
    EXPECT_EQ(fFind.GetRangeSize(), 0);
}

TEST_F(FindEngineDocument, CaretMatchesAtAWindowStartOnlyAtALineStart)
{
    QByteArray data(0x20000, 'x');
    data[0x10000 - 1] = '\n';
    data[0x18000] = 'a';
    TFormEdit* document = OpenDocument(data, 1);
    fOptions.fMethod = RFindOptions::kMethodRegex;
    fFind.StartFind(document, fOptions, QStringLiteral("^x"), nullptr, 0, RFind::kTypeText, 0, 1, 0, 0);
    RFindRanges ranges;
    EXPECT_EQ(fFind.FindAll(&ranges, 0), 0);
    // The start of the document and the line after the break; never the start of a later window.
    EXPECT_EQ(ranges.GetTotalFindResults(), 2);
}

TEST_F(FindEngineDocument, DollarIsReplacedOnceAtEachLineEnd)
{
    TFormEdit* document = OpenDocument(QByteArray("ab\ncd\n"), 1);
    fOptions.fMethod = RFindOptions::kMethodRegex;
    fFind.StartReplace(document, fOptions, QStringLiteral("$"), nullptr, 0, RFind::kTypeText, QStringLiteral(";"),
                       nullptr, 0, RFind::kTypeText, 0, 1, 0, 0);
    Rint64 position = 0;
    Rint64 size = 0;
    fFind.ReplaceAll(nullptr, position, size, 0, nullptr);
    RFile* file = document->GetFile();
    QByteArray bytes(int(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    EXPECT_EQ(bytes, QByteArray("ab;\ncd;\n"));
    EXPECT_EQ(file->Undo(), 1);
}

} // namespace
