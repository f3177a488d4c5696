// The Syntax page's OK in the main window: the open documents leave the old definitions and take the new ones.

#include "FormOptions.h"
#include "RDocumentSyntax.h"
#include "RList.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RSyntaxTree.h"
#include "SaveWindowFixture.h"
#include "WhenOptionsShow.h"

#include <QListWidget>
#include <QPushButton>

namespace {

class OptionsSyntaxPageWindow : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        SaveWindowFixture::SetUp();
        RSyntaxList::CopySyntaxes(fSaved, R_SyntaxList());
        R_SyntaxList().Clear();
        auto* go = new RSyntax;
        go->fName = QStringLiteral("&Go");
        go->SetID(18);
        go->fFileMask = QStringLiteral("*.go");
        go->fDLLFile = QStringLiteral("($SYNTAX_DLL_DIR)/libtree-sitter-go.so");
        R_SyntaxList().Insert(-1, go);
        R_InstallSyntaxTrees();
    }
    void TearDown() override
    {
        R_InstallDocumentSyntaxFactory(nullptr);
        SaveWindowFixture::TearDown();
        RSyntaxList::CopySyntaxes(R_SyntaxList(), fSaved);
        RSyntaxList::ClearSyntaxes(fSaved);
    }
    RList fSaved;
};

} // namespace

TEST_F(OptionsSyntaxPageWindow, AfterOkEveryDocumentTreeUsesTheNewDefinition)
{
    TFormEdit* document = Open(fDir.Write(QStringLiteral("main.go"), "package main\n"));
    ASSERT_NE(document, nullptr);
    document->SetSyntaxID(18, 1);
    ASSERT_NE(dynamic_cast<RSyntaxTree*>(document->GetSyntaxTree()), nullptr);
    int page = -1;
    WhenOptionsShow(fWindow, [&page](TFormOptions* dialog) {
        page = dialog->fCurrentPage;
        dialog->EditSyntaxMask->setText(QStringLiteral("*.go;*.golang"));
        dialog->ButtonOK->click();
    });
    fWindow->ActionViewSyntaxList->trigger();
    EXPECT_EQ(page, int(TFormOptions::kPageSyntax));
    const RSyntax* after = R_SyntaxList().FindSyntax(18);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->fFileMask, QStringLiteral("*.go;*.golang"));
    const auto* tree = dynamic_cast<RSyntaxTree*>(document->GetSyntaxTree());
    ASSERT_NE(tree, nullptr);
    // The old definition is deleted (its address may come back for the new one): the tree reads the new mask.
    EXPECT_EQ(tree->GetSyntax(), after);
    EXPECT_EQ(tree->GetSyntax()->fFileMask, QStringLiteral("*.go;*.golang"));
    EXPECT_EQ(document->GetSyntaxID(), 18);
    EXPECT_EQ(document->IsSyntaxChosen(), 1);
}
