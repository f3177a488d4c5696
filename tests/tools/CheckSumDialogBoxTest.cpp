#include "FormCheckSum.h"
#include "FormEdit.h"
#include "FormOutputChecksum.h"
#include "RChecksum.h"
#include "RDocumentResultFactory.h"
#include "SortDocumentFixture.h"

#include <QCryptographicHash>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

// The Check Sum dialog as a user meets it: the algorithms box under the mouse, the selection a first showing
// offers, and the digests of a pass shown whole in the Checksum panel.

namespace {

class ChecksumFactory : public RDocumentResultFactory
{
public:
    RHistogramResults* NewHistogram() override { return nullptr; }
    RChecksumPass* NewChecksum() override { return new RChecksum(); }
    RCompareRanges* NewCompare() override { return nullptr; }
    RDocumentWorker* NewWorker(TFormEdit*) override { return nullptr; }
};

class CheckSumDialogBox : public SortDocumentFixture
{
protected:
    void SetUp() override
    {
        SortDocumentFixture::SetUp();
        // The first showing's choices are the statics as the program starts; every case leaves them so.
        fSavedFlags = TFormCheckSum::fFlags;
        fSavedRange = TFormCheckSum::fRange;
        fSavedFactory = R_GetDocumentResultFactory();
        R_SetDocumentResultFactory(&fFactory);
    }
    void TearDown() override
    {
        fDialog.reset();
        fPanel.reset();
        gEdit = nullptr;
        fDocuments.clear();
        R_SetDocumentResultFactory(fSavedFactory);
        TFormCheckSum::fFlags = fSavedFlags;
        TFormCheckSum::fRange = fSavedRange;
        SortDocumentFixture::TearDown();
    }

    TFormCheckSum* Dialog()
    {
        fDialog = std::make_unique<TFormCheckSum>(nullptr, Qt::Dialog);
        fDialog->Setup();
        fDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fDialog.get()));
        return fDialog.get();
    }

    // The algorithms ticked in the list, as a mask of their ids.
    static quint32 Ticked(TFormCheckSum* dialog)
    {
        quint32 mask = 0;
        for (int i = 0; i < dialog->ListAlgorithms->count(); ++i)
            if (dialog->ListAlgorithms->item(i)->checkState() == Qt::Checked)
                mask |= RChecksumAlgorithm::Mask(RChecksum::GetOrder(i));
        return mask;
    }

    // A left click where the box's style draws its square, or into the middle of its label's words.
    static void ClickBox(QCheckBox* box, bool onLabel)
    {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        QRect rect = box->style()->subElementRect(onLabel ? QStyle::SE_CheckBoxContents : QStyle::SE_CheckBoxIndicator,
                                                  &option, box);
        if (onLabel)
            rect.setWidth(box->fontMetrics().horizontalAdvance(QString(box->text()).remove(QLatin1Char('&'))));
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    ChecksumFactory fFactory;
    RDocumentResultFactory* fSavedFactory = nullptr;
    std::unique_ptr<TFormCheckSum> fDialog;
    std::unique_ptr<TFormOutputChecksum> fPanel;
    int fSavedFlags = 0;
    int fSavedRange = 0;
};

constexpr quint32 kAll = 0xFFFFF;

struct BoxClickCase
{
    const char* name;
    quint32 before;      // the algorithms ticked when the dialog opens
    quint32 afterFirst;  // after one click on the box
    quint32 afterSecond; // after a second one
};

std::ostream& operator<<(std::ostream& out, const BoxClickCase& c)
{
    return out << c.name;
}

class CheckSumDialogBoxClicks : public CheckSumDialogBox, public ::testing::WithParamInterface<BoxClickCase>
{
};

TEST_P(CheckSumDialogBoxClicks, MouseOnTheBoxTicksAllOrNone)
{
    const BoxClickCase& c = GetParam();
    TFormCheckSum::fFlags = int(c.before);
    TFormCheckSum* dialog = Dialog();
    ASSERT_EQ(Ticked(dialog), c.before);
    ClickBox(dialog->CheckAlgorithms, false);
    EXPECT_EQ(Ticked(dialog), c.afterFirst);
    EXPECT_EQ(dialog->CheckAlgorithms->checkState(), c.afterFirst ? Qt::Checked : Qt::Unchecked);
    // The label is part of the box: a click on its text does the same.
    ClickBox(dialog->CheckAlgorithms, true);
    EXPECT_EQ(Ticked(dialog), c.afterSecond);
    EXPECT_EQ(dialog->CheckAlgorithms->checkState(), c.afterSecond ? Qt::Checked : Qt::Unchecked);
}

INSTANTIATE_TEST_SUITE_P(CheckSumDialogBox, CheckSumDialogBoxClicks,
                         ::testing::Values(BoxClickCase{"AllTicked", kAll, 0, kAll},
                                           BoxClickCase{"NoneTicked", 0, kAll, 0},
                                           BoxClickCase{"SomeTicked", 0x00301, kAll, 0},
                                           BoxClickCase{"AllButOne", kAll & ~0x10u, kAll, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckSumDialogBox, TickingTheListByMouseMovesTheBoxThroughItsStates)
{
    TFormCheckSum::fFlags = 0;
    TFormCheckSum* dialog = Dialog();
    QListWidget* list = dialog->ListAlgorithms;
    list->scrollToItem(list->item(0));
    const QRect first = list->visualItemRect(list->item(0));
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = first;
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect check = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, check.center());
    EXPECT_EQ(Ticked(dialog), RChecksumAlgorithm::Mask(RChecksum::GetOrder(0)));
    EXPECT_EQ(dialog->CheckAlgorithms->checkState(), Qt::PartiallyChecked);
}

TEST_F(CheckSumDialogBox, FirstShowingTicksEveryAlgorithm)
{
    // The statics as they stand when the program starts (the fixture puts back what a case changed).
    TFormCheckSum* dialog = Dialog();
    EXPECT_EQ(dialog->ListAlgorithms->count(), 20);
    EXPECT_EQ(Ticked(dialog), kAll);
    EXPECT_EQ(dialog->CheckAlgorithms->checkState(), Qt::Checked);
}

TEST_F(CheckSumDialogBox, DigestsShowWholeInThePanel)
{
    const QByteArray bytes("The quick brown fox jumps over the lazy dog");
    gEdit = OpenHexDocument(bytes);
    TFormCheckSum::fFlags =
        int(RChecksumAlgorithm::Mask(kAlgorithmMD5) | RChecksumAlgorithm::Mask(kAlgorithmSHA256) |
            RChecksumAlgorithm::Mask(kAlgorithmSHA384) | RChecksumAlgorithm::Mask(kAlgorithmSHA512));
    TFormCheckSum* dialog = Dialog();
    dialog->RadioFile->setChecked(true);
    {
        BoxCloser closer;
        dialog->ButtonOK->click();
        EXPECT_TRUE(closer.seen.empty());
    }
    ASSERT_NE(gEdit->GetChecksum(), nullptr);

    // The panel at its narrow default widths, as a fresh configuration gives it.
    fPanel = std::make_unique<TFormOutputChecksum>();
    fPanel->resize(500, 300);
    fPanel->Initialize();
    fPanel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fPanel.get()));
    fPanel->Refresh();
    ASSERT_EQ(fPanel->GetRowCount(), 4);

    const struct
    {
        const char* name;
        QCryptographicHash::Algorithm hash;
    } digests[] = {{"MD5", QCryptographicHash::Md5},
                   {"SHA-256", QCryptographicHash::Sha256},
                   {"SHA-384", QCryptographicHash::Sha384},
                   {"SHA-512", QCryptographicHash::Sha512}};
    QTableView* grid = fPanel->GridChecksum;
    for (const auto& digest : digests) {
        int row = -1;
        for (int i = 0; i < fPanel->GetRowCount(); ++i)
            if (fPanel->GetChecksumCell(0, i) == QLatin1String(digest.name))
                row = i;
        ASSERT_GE(row, 0) << digest.name;
        const QByteArray whole = QCryptographicHash::hash(bytes, digest.hash).toHex();
        const QModelIndex cell = grid->model()->index(row, 1);
        EXPECT_EQ(cell.data(Qt::DisplayRole).toString().toLower().toStdString(), whole.toStdString()) << digest.name;
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString().toLower().toStdString(), whole.toStdString()) << digest.name;
        // The column is as wide as its cells need, so the grid draws no "..." in them.
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.font = grid->font();
        const int needed = grid->itemDelegate()->sizeHint(option, cell).width();
        EXPECT_GE(grid->columnWidth(1), needed) << digest.name;
    }
}

} // namespace
