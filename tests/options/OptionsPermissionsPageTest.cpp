#include "OptionsEntryPagesSupport.h"
#include "RPermissionItemDelegate.h"
#include "RTemplatePermissions.h"

#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <memory>

namespace {

class OptionsPermissionsPage : public EntryPagesFixture
{
protected:
    void AddPermission(const QString& file, int permissions)
    {
        auto* record = new RTemplatePermissions;
        record->fFilename = file;
        record->fPermissions = permissions;
        fConfig->fTemplatePermissions.Add(record);
    }
    QStringList Row(int index) const
    {
        const QTreeWidgetItem* row = fDialog->ListPermissions->topLevelItem(index);
        if (!row)
            return {};
        return {row->text(0), row->text(1), row->text(2), row->text(3)};
    }
    const RTemplatePermissions* Stored(int index) const
    {
        return static_cast<const RTemplatePermissions*>(fConfig->fTemplatePermissions.Get(index));
    }
};

} // namespace

TEST_F(OptionsPermissionsPage, GlobalMaskTicksItsDenialsAndOKKeepsOnlyThem)
{
    const struct
    {
        int stored;
        bool read, write, execute;
        // Ticked on the page before OK, and the mask then stored.
        bool tickRead, tickWrite, tickExecute;
        int result;
    } cases[] = {
        {68, true, true, false, true, true, false, 68},
        {4, true, false, false, false, true, false, 64},
        {68, true, true, false, false, false, true, 1024},
        {4 | 1024 | 0x1 | 0x20, true, false, true, false, false, true, 1024},
        {0, false, false, false, false, false, false, 0},
        {0x7FF, true, true, true, true, true, true, 4 | 64 | 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        fConfig->fDefaultPermissions = c.stored;
        Open(TFormOptions::kPagePermissions);
        TFormOptions& d = *fDialog;
        EXPECT_EQ(d.CheckPermissionDenyRead->isChecked(), c.read);
        EXPECT_EQ(d.CheckPermissionDenyWrite->isChecked(), c.write);
        EXPECT_EQ(d.CheckPermissionDenyExecute->isChecked(), c.execute);
        d.CheckPermissionDenyRead->setChecked(c.tickRead);
        d.CheckPermissionDenyWrite->setChecked(c.tickWrite);
        d.CheckPermissionDenyExecute->setChecked(c.tickExecute);
        PressOK();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(fConfig->fDefaultPermissions, c.result);
    }
}

TEST_F(OptionsPermissionsPage, RecordsShowAsWordsAndTheWordsBecomeBitsOnOK)
{
    AddPermission(QStringLiteral("/t/Both.bt"), 0x1 | 0x2 | 0x20 | 0x100);
    AddPermission(QStringLiteral("/t/Ask.bt"), 0);
    AddPermission(QStringLiteral("/t/Deny.bt"), 0x2 | 0x20 | 0x200);
    Open(TFormOptions::kPagePermissions);
    TFormOptions& d = *fDialog;
    // Both bits of a pair show the allowing word.
    EXPECT_EQ(Row(0), (QStringList{"/t/Both.bt", "Allow", "Deny", "Allow"}));
    EXPECT_EQ(Row(1), (QStringList{"/t/Ask.bt", "Ask", "Ask", "Ask"}));
    EXPECT_EQ(Row(2), (QStringList{"/t/Deny.bt", "Deny", "Deny", "Deny"}));
    EXPECT_EQ(d.GetSelectedItem(TFormOptions::kListPermission), 0);
    EXPECT_EQ(d.ListPermissions->textElideMode(), Qt::ElideLeft);

    const struct
    {
        int row;
        int column;
        const char* word;
    } edits[] = {
        {0, 1, "Ask"},   {0, 2, "Ask"},   {0, 3, "Ask"}, // all Ask: 0
        {1, 2, "Allow"},                                 // write allowed only
        {2, 1, "deny"},  {2, 3, "Allow"},                // a word of another case is ask
    };
    for (const auto& e : edits)
        d.ListPermissions->topLevelItem(e.row)->setText(e.column, QLatin1String(e.word));
    d.ListPermissions->topLevelItem(1)->setText(0, QStringLiteral("/t/Renamed.bt"));
    PressOK();
    ASSERT_EQ(fConfig->fTemplatePermissions.GetCount(), 3);
    EXPECT_EQ(Stored(0)->fPermissions, 0);
    EXPECT_EQ(Stored(1)->fPermissions, 0x10);
    EXPECT_EQ(Stored(1)->fFilename, QStringLiteral("/t/Renamed.bt"));
    EXPECT_EQ(Stored(2)->fPermissions, 0x20 | 0x100);
}

TEST_F(OptionsPermissionsPage, NewAsksForATemplateAndAddsAnAllAskRow)
{
    AddPermission(QStringLiteral("/t/Old.bt"), 0x2);
    Open(TFormOptions::kPagePermissions);
    TFormOptions& d = *fDialog;
    d.ListPermissions->topLevelItem(0)->setText(1, QStringLiteral("Allow"));
    Answer({});
    d.ButtonPermissionNew->click();
    EXPECT_EQ(d.ListPermissions->topLevelItemCount(), 1) << "a cancelled chooser adds nothing";
    const QString file = Write(QStringLiteral("Reader.bt"), "// reads\n");
    Answer({file});
    d.ButtonPermissionNew->click();
    ASSERT_EQ(fRequests.size(), 2u);
    EXPECT_EQ(fRequests[1].caption, QStringLiteral("Select Template"));
    EXPECT_EQ(fRequests[1].kind, RFileDialog::kOpenFile);
    EXPECT_EQ(Row(1), (QStringList{file, "Ask", "Ask", "Ask"}));
    EXPECT_EQ(Row(0)[1], QStringLiteral("Allow")) << "the edit of the old row survives the refill";
    EXPECT_EQ(d.GetSelectedItem(TFormOptions::kListPermission), 1);
    EXPECT_EQ(fConfig->GetLastTemplateDir(), R_GetPathName(file, true));
    // The same file again is not refused.
    d.ButtonPermissionNew->click();
    EXPECT_EQ(d.ListPermissions->topLevelItemCount(), 3);
    PressOK();
    ASSERT_EQ(fConfig->fTemplatePermissions.GetCount(), 3);
    EXPECT_EQ(Stored(0)->fPermissions, 0x1);
    EXPECT_EQ(Stored(1)->fFilename, file);
    EXPECT_EQ(Stored(1)->fPermissions, 0);
}

TEST_F(OptionsPermissionsPage, MovesAndDeletesKeepTheEditedWords)
{
    AddPermission(QStringLiteral("/t/A.bt"), 0);
    AddPermission(QStringLiteral("/t/B.bt"), 0);
    AddPermission(QStringLiteral("/t/C.bt"), 0);
    Open(TFormOptions::kPagePermissions);
    TFormOptions& d = *fDialog;
    d.ListPermissions->topLevelItem(1)->setText(3, QStringLiteral("Deny"));
    d.SetSelectedItem(TFormOptions::kListPermission, 1);
    d.ButtonPermissionMoveUp->click();
    EXPECT_EQ(Row(0), (QStringList{"/t/B.bt", "Ask", "Ask", "Deny"}));
    EXPECT_EQ(d.GetSelectedItem(TFormOptions::kListPermission), 0);
    d.ButtonPermissionMoveDown->click();
    d.ButtonPermissionMoveDown->click();
    EXPECT_EQ(Row(2)[0], QStringLiteral("/t/B.bt"));
    d.SetSelectedItem(TFormOptions::kListPermission, 0);
    d.ButtonPermissionDelete->click();
    EXPECT_EQ(d.ListPermissions->topLevelItemCount(), 2);
    EXPECT_EQ(Row(0)[0], QStringLiteral("/t/C.bt"));
    PressOK();
    ASSERT_EQ(fConfig->fTemplatePermissions.GetCount(), 2);
    EXPECT_EQ(Stored(1)->fFilename, QStringLiteral("/t/B.bt"));
    EXPECT_EQ(Stored(1)->fPermissions, 0x200);
}

TEST_F(OptionsPermissionsPage, ARowWithoutATemplateKeepsTheDialogOpen)
{
    AddPermission(QStringLiteral("/t/A.bt"), 0x1);
    AddPermission(QStringLiteral("/t/B.bt"), 0x2);
    fConfig->fDefaultPermissions = 4;
    Open(TFormOptions::kPageGeneral);
    TFormOptions& d = *fDialog;
    d.ListPermissions->topLevelItem(1)->setText(0, QString());
    d.CheckPermissionDenyRead->setChecked(false);
    BoxCloser closer;
    PressOK();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: A Template permission exists with no name."));
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.StackOptions->currentIndex(), int(TFormOptions::kPagePermissions));
    EXPECT_EQ(d.GetSelectedItem(TFormOptions::kListPermission), 1);
    EXPECT_EQ(fConfig->fDefaultPermissions, 4) << "nothing is written";
    EXPECT_EQ(Stored(1)->fFilename, QStringLiteral("/t/B.bt"));
}

TEST_F(OptionsPermissionsPage, ResetEmptiesTheTableAndClearsTheDenials)
{
    AddPermission(QStringLiteral("/t/A.bt"), 0x1);
    fConfig->fDefaultPermissions = 68;
    Open(TFormOptions::kPagePermissions);
    fDialog->ResetOptions(TFormOptions::kPagePermissions);
    EXPECT_EQ(fDialog->ListPermissions->topLevelItemCount(), 0);
    EXPECT_FALSE(fDialog->CheckPermissionDenyRead->isChecked());
    EXPECT_FALSE(fDialog->CheckPermissionDenyWrite->isChecked());
    PressOK();
    EXPECT_EQ(fConfig->fTemplatePermissions.GetCount(), 0);
    EXPECT_EQ(fConfig->fDefaultPermissions, 0);
    // Templates look their permissions up in what OK stored.
    EXPECT_EQ(fConfig->RetrieveTemplatePermissions(QStringLiteral("/t/A.bt")), 0);
}

TEST_F(OptionsPermissionsPage, OKGivesTemplatesTheNewPermissions)
{
    AddPermission(QStringLiteral("/t/A.bt"), 0x1);
    Open(TFormOptions::kPagePermissions);
    fDialog->CheckPermissionDenyRead->setChecked(true);
    PressOK();
    const int word = fConfig->RetrieveTemplatePermissions(QStringLiteral("/t/A.bt"));
    EXPECT_FALSE(word & 0x1) << "denied for every template wins over the template's own allow";
    EXPECT_TRUE(word & 0x2);
}

TEST(OptionsPermissionsDelegate, OffersAskAllowDenyAndMatchesTheCellExactly)
{
    QStandardItemModel model(1, 1);
    RPermissionItemDelegate delegate(nullptr);
    QWidget parent;
    const struct
    {
        const char* cell;
        int current;
    } cases[] = {{"Ask", 0}, {"Allow", 1}, {"Deny", 2}, {"deny", -1}, {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const QModelIndex index = model.index(0, 0);
        model.setData(index, QLatin1String(c.cell), Qt::EditRole);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), index));
        auto* combo = qobject_cast<QComboBox*>(editor.get());
        ASSERT_NE(combo, nullptr);
        EXPECT_FALSE(combo->isEditable());
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ((QStringList{combo->itemText(0), combo->itemText(1), combo->itemText(2)}),
                  (QStringList{"Ask", "Allow", "Deny"}));
        delegate.setEditorData(combo, index);
        EXPECT_EQ(combo->currentIndex(), c.current);
        // Committing without a choice stores an empty word, which OK reads as ask.
        delegate.setModelData(combo, &model, index);
        EXPECT_EQ(model.data(index, Qt::EditRole).toString(), c.current < 0 ? QString() : QLatin1String(c.cell));
    }
}

TEST_F(OptionsPermissionsPage, ThePermissionColumnsEditWithTheDelegate)
{
    TFormOptions& d = *fDialog;
    EXPECT_EQ(d.ListPermissions->itemDelegateForColumn(0), nullptr);
    for (int column = 1; column <= 3; ++column)
        EXPECT_NE(qobject_cast<RPermissionItemDelegate*>(d.ListPermissions->itemDelegateForColumn(column)), nullptr)
            << column;
}
