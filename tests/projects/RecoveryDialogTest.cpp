#include "FormRecovery.h"
#include "RList.h"
#include "RListInt.h"
#include "RUtilCore.h"
#include "RUtilText.h"
#include "RecoveryFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

class RecoveryDialog : public RecoveryFixture
{
protected:
    // A file with one edit and a recovery file of the kind.
    RFile* Recorded(const QString& name, int kind, unsigned seed)
    {
        RFile* file = OpenBytes(name, RandomBytes(2000, seed));
        file->ChangeBytes(0, 3, U(QByteArrayLiteral("abc")), -1, 1);
        EXPECT_EQ(0, fManager->WriteEntry(Entry(file), kind));
        return file;
    }
    static QStringList Column0(QTreeWidget* tree)
    {
        QStringList names;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            names << tree->topLevelItem(i)->text(0);
        return names;
    }
};

TEST_F(RecoveryDialog, RecoverModeMessagesAndRefusals)
{
    RFile* kept = Recorded(QStringLiteral("kept.bin"), 1, 1);
    RFile* crashed = Recorded(QStringLiteral("crash.bin"), 2, 2);
    TFormRecovery dialog;
    RList onlyKept;
    onlyKept.Add(kept);
    dialog.Setup(TFormRecovery::kModeRecover, fManager.get(), &onlyKept);
    EXPECT_EQ(QStringLiteral("Recover Changes"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("Changes marked as 'Keep for Later' are being recovered."), dialog.LabelMessage->text());
    EXPECT_FALSE(dialog.FrameView->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.GroupCache->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.fButtonOpen->isVisibleTo(&dialog));

    RList both;
    both.Add(crashed);
    both.Add(kept);
    dialog.Setup(TFormRecovery::kModeRecover, fManager.get(), &both);
    EXPECT_EQ(QStringLiteral("Zyq Editor appears to have closed unexpectedly. The following unsaved changes can be "
                             "recovered: Changes marked as 'Keep for Later' are being recovered."),
              dialog.LabelMessage->text());
    ASSERT_EQ(2, dialog.TreeFiles->topLevelItemCount());
    EXPECT_EQ(QStringList({QStringLiteral("crash.bin"), QStringLiteral("kept.bin")}), Column0(dialog.TreeFiles));
    EXPECT_EQ(QStringLiteral("Auto-Recovery"), dialog.TreeFiles->topLevelItem(0)->text(1));
    EXPECT_EQ(QStringLiteral("Keep Changes for Later"), dialog.TreeFiles->topLevelItem(1)->text(1));
    EXPECT_TRUE(dialog.LabelWarningTop->text().contains(QStringLiteral("#ffab00")) ||
                dialog.LabelWarningTop->text().contains(QStringLiteral("#c38300")));

    // Unticking the current row turns its undo history into "Discard".
    EXPECT_EQ(QStringLiteral("Available (Use undo/redo to step through changes)"),
              dialog.LabelUndoHistoryValue->text());
    dialog.TreeFiles->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(QStringLiteral("Discard"), dialog.LabelUndoHistoryValue->text());
    RListInt flags;
    EXPECT_EQ(1, dialog.GetSelectedFiles(&flags));
    ASSERT_EQ(2, flags.GetCount());
    EXPECT_EQ(0, flags.Get(0));
    EXPECT_EQ(1, flags.Get(1));

    dialog.TreeFiles->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    {
        BoxCloser closer;
        dialog.setResult(-7);
        dialog.fButtonRecover->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(1u, closer.seen.size());
        EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("No files were chosen to recover.")));
        EXPECT_EQ(-7, dialog.result()); // still open
    }
    dialog.fButtonDiscard->click();
    EXPECT_EQ(TFormRecovery::kResultDiscardAll, dialog.result());
}

TEST_F(RecoveryDialog, ManageViewsDeleteAndOpen)
{
    RFile* a = Recorded(QStringLiteral("a.bin"), 2, 3);
    RFile* b = Recorded(QStringLiteral("b.bin"), 1, 4);
    RFile* c = Recorded(QStringLiteral("c.bin"), 2, 5);
    (void)a;
    (void)b;
    TFormRecovery dialog;
    dialog.Setup(TFormRecovery::kModeAll, fManager.get(), nullptr, c);
    EXPECT_EQ(QStringLiteral("Manage Recovery Files"), dialog.windowTitle());
    EXPECT_FALSE(dialog.LabelMessage->isVisibleTo(&dialog));
    EXPECT_EQ(QStringLiteral("&Close"), dialog.fButtonRecover->text());
    EXPECT_EQ(QStringLiteral("&Delete Selected"), dialog.fButtonDiscard->text());
    EXPECT_EQ(QStringList({QStringLiteral("a.bin"), QStringLiteral("b.bin"), QStringLiteral("c.bin")}),
              Column0(dialog.TreeFiles));
    EXPECT_EQ(2, dialog.TreeFiles->indexOfTopLevelItem(dialog.TreeFiles->currentItem())); // the current document
    EXPECT_EQ(TFormRecovery::FormCacheInfo(fManager->GetAutoUsed(), fManager->GetAutoLimit(), 2),
              dialog.LabelCacheAutoValue->text());

    struct View
    {
        int index;
        QStringList rows;
    };
    const View views[] = {
        {1, {QStringLiteral("a.bin"), QStringLiteral("c.bin")}},
        {2, {QStringLiteral("b.bin")}},
        {0, {QStringLiteral("a.bin"), QStringLiteral("b.bin"), QStringLiteral("c.bin")}},
    };
    for (const View& v : views) {
        dialog.ComboView->setCurrentIndex(v.index);
        EXPECT_EQ(v.rows, Column0(dialog.TreeFiles)) << v.index;
    }

    {
        BoxCloser closer;
        dialog.TreeFiles->clearSelection();
        dialog.setResult(-7);
        dialog.fButtonOpen->click();
        dialog.fButtonDiscard->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(2u, closer.seen.size());
        EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("No recovery files were selected for open.")));
        EXPECT_TRUE(closer.seen[1].text.contains(QStringLiteral("No recovery files were selected for deletion.")));
        EXPECT_EQ(-7, dialog.result());
    }

    // Deleting the first row leaves the others acting on their own entries.
    const QString cName = c->GetFilenameWithUID();
    dialog.TreeFiles->topLevelItem(0)->setSelected(true);
    dialog.fButtonDiscard->click();
    EXPECT_EQ(2, fManager->GetNumEntries());
    EXPECT_EQ(QStringList({QStringLiteral("b.bin"), QStringLiteral("c.bin")}), Column0(dialog.TreeFiles));
    dialog.TreeFiles->clearSelection();
    dialog.TreeFiles->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(QStringList({cName}), dialog.GetSelectedFilenames());
    dialog.fButtonOpen->click();
    EXPECT_EQ(TFormRecovery::kResultOpen, dialog.result());
}

TEST_F(RecoveryDialog, ANeverSavedDocumentIsNamedWithoutItsUniqueId)
{
    RFile* file = Recorded(QStringLiteral("Untitled2"), 2, 6);
    RRecoveryEntry* entry = Entry(file);
    ASSERT_TRUE(entry);
    // As recorded before a crash: no open file, the name carrying the document's id.
    RFile* const owner = entry->fFile;
    const QString recorded = entry->fFilename;
    entry->fFile = nullptr;
    entry->fFilename = QStringLiteral("Untitled2|{edca3d05-1f2e-4c3b-9a8d-0123456789ab}");
    {
        TFormRecovery dialog;
        dialog.Setup(TFormRecovery::kModeAll, fManager.get(), nullptr, nullptr);
        EXPECT_EQ(QStringList{QStringLiteral("Untitled2")}, Column0(dialog.TreeFiles));
        dialog.TreeFiles->setCurrentItem(nullptr);
        dialog.TreeFiles->setCurrentItem(dialog.TreeFiles->topLevelItem(0));
        EXPECT_EQ(QStringLiteral("Untitled2"), dialog.LabelFileValue->text());
        EXPECT_EQ(QStringLiteral("Untitled2 Info:"), dialog.GroupInfo->title());
    }
    entry->fFile = owner;
    entry->fFilename = recorded;
}

TEST_F(RecoveryDialog, SizesAndDates)
{
    struct Case
    {
        Rint64 size;
        QString text;
    };
    const Case cases[] = {
        {1024, QStringLiteral("1,024 bytes")},
        {1025, QStringLiteral("1,025 bytes (%1)").arg(R_GetFileSizeShortStr(1025, 1))},
        {0, QStringLiteral("0 bytes")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, TFormRecovery::FormatSize(c.size));
    EXPECT_TRUE(TFormRecovery::FormatDate(0).isEmpty());
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
    EXPECT_EQ(QStringLiteral("March 5, 2024 at 2:07 PM"), TFormRecovery::FormatDate(when.toMSecsSinceEpoch()));
}

} // namespace
