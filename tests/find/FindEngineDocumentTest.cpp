// The engine over a document window: a range that outlives the data, line starts for "^" and
// line ends for "$".

#include "DocumentFixture.h"
#include "FormEdit.h"
#include "RFind.h"
#include "RFindRanges.h"

namespace {

class FindEngineDocument : public DocumentFixture
{
protected:
    RFindOptions fOptions{1};
    RFind fFind;
};

TEST_F(FindEngineDocument, ARangePastTheDataIsCut)
{
    TFormEdit* document = OpenDocument(QByteArray("0123456789"));
    fFind.StartFind(document, fOptions, QStringLiteral("5"), nullptr, 0, RFind::kTypeText, 0, 1, 4, 6);
    document->GetFile()->DeleteBytes(6, 4, 1);
    fFind.EnsureSearchRangeValid();
    EXPECT_EQ(fFind.fRangeStart, 4);
    EXPECT_EQ(fFind.fRangeSize, 2);
    fFind.StartFind(document, fOptions, QStringLiteral("5"), nullptr, 0, RFind::kTypeText, 0, 1, 8, 2);
    fFind.EnsureSearchRangeValid();
    EXPECT_EQ(fFind.fRangeSize, 0);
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
