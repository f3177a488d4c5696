#include "DocumentFixture.h"
#include "RDocumentSyntax.h"

// The document gets its tree from the installed factory whenever its syntax id changes.
class DocSyntax : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        R_InstallDocumentSyntaxFactory([this](TFormEdit*, int id) -> RDocumentSyntax* {
            fAsked.push_back(id);
            return id == 7 ? new FakeSyntaxTree(RTextColor(1, 2)) : nullptr;
        });
    }
    void TearDown() override
    {
        R_InstallDocumentSyntaxFactory(nullptr);
        DocumentFixture::TearDown();
    }
    std::vector<int> fAsked;
};

TEST_F(DocSyntax, ANewIdMakesTheTreeAfreshAndTheSameIdOnlyChangesTheChosenFlag)
{
    TFormEdit* document = OpenDocument("int x;\n", 1);
    document->SetSyntaxID(7, 0);
    RDocumentSyntax* tree = document->GetSyntaxTree();
    ASSERT_NE(tree, nullptr);
    document->SetSyntaxID(7, 1);
    EXPECT_EQ(document->GetSyntaxTree(), tree);
    EXPECT_EQ(document->IsSyntaxChosen(), 1);
    // A syntax without a grammar: no tree.
    document->SetSyntaxID(3, 0);
    EXPECT_EQ(document->GetSyntaxTree(), nullptr);
    EXPECT_EQ(fAsked, (std::vector<int>{7, 3}));
}

// Around a replacement of the syntax list: the old tree goes first, then the same id gets a tree of the new list.
TEST_F(DocSyntax, ARefreshBuildsTheTreeAgainForTheSameIdAfterARelease)
{
    TFormEdit* document = OpenDocument("int x;\n", 1);
    document->SetSyntaxID(7, 1);
    ASSERT_NE(document->GetSyntaxTree(), nullptr);
    document->ReleaseSyntax();
    EXPECT_EQ(document->GetSyntaxTree(), nullptr);
    EXPECT_EQ(document->GetSyntaxID(), 7);
    document->RefreshSyntaxID();
    EXPECT_NE(document->GetSyntaxTree(), nullptr);
    EXPECT_EQ(document->GetSyntaxID(), 7);
    EXPECT_EQ(document->IsSyntaxChosen(), 1) << "the user's choice stays";
    EXPECT_EQ(fAsked, (std::vector<int>{7, 7}));
}
