#include "FormOptionsExportList.h"
#include "RList.h"
#include "RSyntax.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class HighlighterExportList : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (int i = 0; i < fList.GetCount(); ++i)
            delete static_cast<RSyntax*>(fList.Get(i));
    }
    void Add(const char* name, int id, int customized)
    {
        auto* syntax = new RSyntax;
        syntax->fName = QString::fromUtf8(name);
        syntax->SetID(id);
        syntax->fCustomized = customized;
        fList.Add(syntax);
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < fDialog.TreeFiles->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = fDialog.TreeFiles->topLevelItem(i);
            rows << row->text(0) + QLatin1Char('@') + QString::number(row->data(0, Qt::UserRole).toInt());
        }
        return rows;
    }

    RList fList;
    TFormOptionsExportList fDialog{nullptr, Qt::Dialog};
};

} // namespace

TEST_F(HighlighterExportList, OnlyUserAndCustomizedDefinitionsAreListedByTheirListIndex)
{
    Add("&C/C++", 1, 0);
    Add("&Python", 37, 1);
    Add("Plain", 2, 0);
    Add("M&ine", 1000, 0);
    fDialog.Setup(TFormOptionsExportList::kKindSyntaxHighlighters, &fList);
    EXPECT_EQ(fDialog.windowTitle(), QStringLiteral("Export Old Syntax Highlighters"));
    EXPECT_TRUE(fDialog.LabelMessage->text().startsWith(QStringLiteral("Zyq Editor now uses a different format")));
    EXPECT_EQ(fDialog.ButtonAccept->text(), QStringLiteral("&Export"));
    EXPECT_EQ(fDialog.ButtonClose->text(), QStringLiteral("&Close"));
    EXPECT_TRUE(fDialog.TreeFiles->isHeaderHidden());
    EXPECT_EQ(Rows(), (QStringList{"Python@1", "Mine@3"}));
    EXPECT_EQ(fDialog.TreeFiles->currentItem(), fDialog.TreeFiles->topLevelItem(0));
    EXPECT_EQ(fDialog.ButtonBox->buttons().size(), 2);

    fDialog.ButtonClose->click();
    EXPECT_EQ(fDialog.result(), int(QDialog::Rejected));
}

TEST_F(HighlighterExportList, AnEmptyTreeStillAccepts)
{
    Add("&C/C++", 1, 0);
    fDialog.Setup(TFormOptionsExportList::kKindSyntaxHighlighters, &fList);
    EXPECT_EQ(fDialog.TreeFiles->topLevelItemCount(), 0);
    EXPECT_EQ(fDialog.TreeFiles->currentItem(), nullptr);
    fDialog.ButtonAccept->click();
    EXPECT_EQ(fDialog.result(), int(QDialog::Accepted));
}

TEST_F(HighlighterExportList, OtherKindsHaveEmptyTextsAndSetupStartsOver)
{
    Add("Mine", 1000, 0);
    fDialog.Setup(TFormOptionsExportList::kKindSyntaxHighlighters, &fList);
    fDialog.Setup(7, &fList);
    EXPECT_TRUE(fDialog.windowTitle().isEmpty());
    EXPECT_TRUE(fDialog.LabelMessage->text().isEmpty());
    EXPECT_TRUE(fDialog.ButtonAccept->text().isEmpty());
    EXPECT_EQ(Rows(), (QStringList{"Mine@0"})) << "one row, not two";
}
