#include "ExecuteFixture.h"
#include "RChecksum.h"
#include "RCompare.h"
#include "RHistogram.h"
#include "RMainResultFactory.h"
#include "RTheme.h"

#include <memory>

// The result factory the main window installs: the engines it makes for documents, and that it never displaces a
// factory installed before it.

namespace {

class OtherFactory : public RDocumentResultFactory
{
public:
    RHistogramResults* NewHistogram() override { return nullptr; }
    RChecksumPass* NewChecksum() override { return nullptr; }
    RCompareRanges* NewCompare() override { return nullptr; }
    RDocumentWorker* NewWorker(TFormEdit*) override { return nullptr; }
};

} // namespace

using MainResultFactory = ExecuteFixture;

TEST_F(MainResultFactory, NewCompareMakesAnEmptyEngineForEachCall)
{
    RDocumentResultFactory* factory = R_GetDocumentResultFactory();
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<RCompareRanges> first(factory->NewCompare());
    std::unique_ptr<RCompareRanges> second(factory->NewCompare());
    ASSERT_NE(dynamic_cast<RCompare*>(first.get()), nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetNumRecords(), 0);
    EXPECT_EQ(first->GetDocument(0), nullptr);
    EXPECT_EQ(first->GetDocument(1), nullptr);
    EXPECT_NE(dynamic_cast<RChecksum*>(std::unique_ptr<RChecksumPass>(factory->NewChecksum()).get()), nullptr);
    EXPECT_NE(dynamic_cast<RHistogram*>(std::unique_ptr<RHistogramResults>(factory->NewHistogram()).get()), nullptr);
}

TEST_F(MainResultFactory, ADocumentsComparisonIsTheEngineAndColoursBothDocuments)
{
    QByteArray bytesA(256, 'a');
    QByteArray bytesB = bytesA;
    bytesB[100] = 'b';
    TFormEdit* a = Open("a.bin", bytesA);
    TFormEdit* b = Open("b.bin", bytesB);
    auto* compare = dynamic_cast<RCompare*>(a->CreateCompareRanges());
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(a->CreateCompareRanges(), compare);
    b->SetCompare(compare);
    ASSERT_EQ(compare->CompareFiles(RCompare::kSimple, a, b, 0, 256, 0, 256, 10000, 1, 512, 0, 0), 0);
    ASSERT_EQ(compare->GetNumRecords(), 3);
    EXPECT_EQ(compare->GetDocument(0), a);
    EXPECT_EQ(compare->GetDocument(1), b);
    // The difference byte of B takes the Difference colour through the document's colouring.
    RTextColor colors[256];
    for (RTextColor& color : colors)
        color = RTextColor(-1, -1);
    compare->ColorArea(0, 256, colors, 1);
    RTextColor difference(-1, -1);
    difference.ApplyColor(gTheme->GetTextColor(RCompare::kDifferenceSlot));
    EXPECT_EQ(colors[100], difference);
    EXPECT_EQ(colors[99], RTextColor(-1, -1));
    // Clearing from A lets B forget the shared engine, which A keeps, empty.
    a->ClearCompareRanges();
    EXPECT_EQ(b->GetCompare(), nullptr);
    EXPECT_EQ(a->GetCompare(), compare);
    EXPECT_EQ(compare->GetNumRecords(), 0);
}

TEST_F(MainResultFactory, InstallKeepsAFactoryThatWasThereFirst)
{
    RDocumentResultFactory* mine = R_GetDocumentResultFactory();
    OtherFactory other;
    RMainResultFactory::Uninstall();
    EXPECT_EQ(R_GetDocumentResultFactory(), nullptr);
    R_SetDocumentResultFactory(&other);
    RMainResultFactory::Install();
    EXPECT_EQ(R_GetDocumentResultFactory(), &other);
    RMainResultFactory::Uninstall();
    EXPECT_EQ(R_GetDocumentResultFactory(), &other);
    R_SetDocumentResultFactory(nullptr);
    RMainResultFactory::Install();
    EXPECT_EQ(R_GetDocumentResultFactory(), mine);
}
