#include "ExecuteFixture.h"
#include "FormHistogram.h"
#include "FormOutputHistogram.h"
#include "RFile.h"
#include "RHistogram.h"
#include "RResultRelays.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RTypeNames.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <climits>

// The Tools menu's Histogram/Entropy command, its dialog and the Histogram panel over documents of the main window.

namespace {

class HistogramFixture : public ExecuteFixture
{
protected:
    void SetUp() override
    {
        ExecuteFixture::SetUp();
        Reset();
    }
    void TearDown() override
    {
        delete FormHistogram;
        Reset();
        ExecuteFixture::TearDown();
    }
    static void Reset()
    {
        TFormHistogram::fRange = 1;
        TFormHistogram::fType = kTypeUnsignedByte;
        for (int i = 0; i < TFormHistogram::kTypes; ++i) {
            TFormHistogram::fNumBuckets[i].clear();
            TFormHistogram::fMinValue[i].clear();
            TFormHistogram::fMaxValue[i].clear();
        }
        TFormHistogram::fCalculateHistogram = 1;
        TFormHistogram::fCalculateEntropy = 1;
        TFormHistogram::fBlockSize = 512;
        TFormHistogram::fMaxBlocks = 10000000;
    }

    TFormHistogram* Dialog()
    {
        if (!FormHistogram)
            FormHistogram = new TFormHistogram(fWindow, Qt::Dialog);
        FormHistogram->Setup();
        return FormHistogram;
    }
    // Runs the dialog's choices on the active document as the command does, without the modal loop.
    int Calculate()
    {
        TFormHistogram* dialog = Dialog();
        dialog->PerformHistogram();
        if (dialog->result() != QDialog::Accepted)
            return 1;
        auto* histogram = dynamic_cast<RHistogram*>(gEdit->CreateHistogram());
        const int result = histogram->CalculateHistogram(
            gEdit->GetFile(), 0, gEdit->GetDataSize(), TFormHistogram::fType, TFormHistogram::GetNumBuckets(),
            TFormHistogram::GetMinValue(), TFormHistogram::GetMaxValue(), gEdit->GetOperatorEndian(),
            gEdit->GetCharSetID(), 1, TFormHistogram::fCalculateHistogram, TFormHistogram::fCalculateEntropy,
            TFormHistogram::fBlockSize, TFormHistogram::fMaxBlocks);
        FormOutputHistogram->Refresh();
        return result;
    }
    static QByteArray EveryByte(int times)
    {
        QByteArray bytes;
        for (int i = 0; i < times; ++i)
            for (int v = 0; v < 256; ++v)
                bytes.append(char(v));
        return bytes;
    }
    static QString Cell(int column, int row) { return FormOutputHistogram->GetHistogramCell(column, row); }
    // Paints a graph of the panel into an image of the given size, as a paint box that size would show it.
    static QImage Paint(bool entropy, int width, int height)
    {
        QWidget box;
        box.resize(width, height);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (entropy)
            FormOutputHistogram->on_PaintBoxEntropy_paint(&box, &painter);
        else
            FormOutputHistogram->on_PaintBoxHistogram_paint(&box, &painter);
        return image;
    }
    static QRgb Slot(int slot) { return gTheme->GetQColor(slot).rgb(); }
};

} // namespace

using HistogramCommand = HistogramFixture;
using HistogramDialog = HistogramFixture;
using HistogramPanel = HistogramFixture;

TEST_F(HistogramCommand, OkCountsTheFileAndShowsThePanel)
{
    const QByteArray bytes = EveryByte(1024);
    Open("every.bin", bytes);
    QTimer::singleShot(0, [] {
        ASSERT_NE(FormHistogram, nullptr);
        EXPECT_EQ(FormHistogram->windowTitle(), QStringLiteral("Histogram/Entropy"));
        FormHistogram->ButtonOK->click();
    });
    fWindow->ActionToolsHistogram->trigger();
    EXPECT_FALSE(fWindow->DockOutputHistogram->isHidden());
    ASSERT_EQ(FormOutputHistogram->GetRowCount(), 256);
    EXPECT_EQ(Cell(3, 0), QStringLiteral("1024"));
    EXPECT_EQ(Cell(4, 17), QStringLiteral("0.391%"));
    EXPECT_EQ(FormOutputHistogram->LabelEntropy->text(), QStringLiteral("Entropy: 8.0000 (total)"));
    EXPECT_EQ(Status(), RFile::OpMessage("Calculated Histogram", bytes.size(), 0));
    EXPECT_EQ(fWindow->DockOutputHistogram->windowTitle(), QStringLiteral("Histogram"));
}

TEST_F(HistogramCommand, WithoutDocumentOpensNothingAndIsDisabled)
{
    fWindow->UpdateMenus(0);
    EXPECT_FALSE(fWindow->ActionToolsHistogram->isEnabled());
    fWindow->on_ActionToolsHistogram_triggered();
    EXPECT_EQ(FormHistogram, nullptr);
    Open("data.bin", Counting(16));
    EXPECT_TRUE(fWindow->ActionToolsHistogram->isEnabled());
}

TEST_F(HistogramCommand, SelectionIsTheRangeOnlyWhenChosenAndNotEmpty)
{
    struct Case
    {
        int range;
        Rint64 selStart;
        Rint64 selSize;
        Rint64 start;
        Rint64 size;
    } cases[] = {{1, 100, 50, 100, 50}, {1, 0, 0, 0, 1000}, {0, 100, 50, 0, 1000}};
    TFormEdit* document = Open("data.bin", Counting(1000));
    for (const Case& c : cases) {
        document->SetSelection(c.selStart, c.selSize, 0, 0, 0);
        TFormHistogram::fRange = c.range;
        QTimer::singleShot(0, [] { FormHistogram->ButtonOK->click(); });
        fWindow->ActionToolsHistogram->trigger();
        const auto* histogram = dynamic_cast<const RHistogram*>(document->GetHistogram());
        ASSERT_NE(histogram, nullptr);
        EXPECT_EQ(histogram->GetRangeStart(), c.start) << c.range << " " << c.selSize;
        EXPECT_EQ(histogram->GetRangeSize(), c.size) << c.range << " " << c.selSize;
        EXPECT_EQ(TFormHistogram::fRange, c.selSize > 0 ? c.range : 1);
    }
}

TEST_F(HistogramCommand, FailureRefreshesThePanelWithTheEngineWarning)
{
    Open("data.bin", Counting(64));
    TFormHistogram::fMinValue[kTypeUnsignedByte] = QStringLiteral("300");
    TFormHistogram::fMaxValue[kTypeUnsignedByte] = QStringLiteral("200");
    QTimer::singleShot(0, [] { FormHistogram->ButtonOK->click(); });
    fWindow->ActionToolsHistogram->trigger();
    EXPECT_EQ(Status(), QStringLiteral("Invalid range: the minimum is greater than the maximum."));
    EXPECT_EQ(FormOutputHistogram->GetRowCount(), 0);
}

TEST_F(HistogramDialog, TypesProposeTheirDefaults)
{
    Open("data.bin", Counting(16));
    struct Case
    {
        int type;
        const char* texts[3];
        bool endian;
    } cases[] = {{kTypeSignedShort, {"256", "-32768", "32767"}, true},
                 {kTypeUnsignedByte, {"256", "0", "255"}, false},
                 {kTypeSignedByte, {"256", "-128", "127"}, false},
                 {kTypeUnsignedInt64, {"256", "0", "9223372036854775807"}, true},
                 {kTypeSignedInt64, {"256", "-9223372036854775808", "9223372036854775807"}, true},
                 {kTypeDouble, {"256", "0.0", "1000000.0"}, true}};
    TFormHistogram* dialog = Dialog();
    ASSERT_EQ(dialog->ComboType->count(), 10);
    EXPECT_EQ(dialog->ComboType->itemText(9), QStringLiteral("Double"));
    for (const Case& c : cases) {
        dialog->ComboType->setCurrentIndex(c.type);
        EXPECT_EQ(dialog->EditNumBuckets->text(), QString::fromLatin1(c.texts[0])) << c.type;
        EXPECT_EQ(dialog->EditMinValue->text(), QString::fromLatin1(c.texts[1])) << c.type;
        EXPECT_EQ(dialog->EditMaxValue->text(), QString::fromLatin1(c.texts[2])) << c.type;
        EXPECT_EQ(!dialog->FrameEndian->isHidden(), c.endian) << c.type;
    }
}

TEST_F(HistogramDialog, TypedTextsStayWithTheirTypeUntilTheyEqualTheDefault)
{
    Open("data.bin", Counting(16));
    TFormHistogram* dialog = Dialog();
    dialog->ComboType->setCurrentIndex(kTypeUnsignedByte);
    dialog->EditMaxValue->setText(QStringLiteral("100"));
    dialog->on_EditMaxValue_textEdited(QStringLiteral("100"));
    dialog->ComboType->setCurrentIndex(kTypeSignedInt);
    EXPECT_EQ(dialog->EditMaxValue->text(), QStringLiteral("2147483647"));
    dialog->ComboType->setCurrentIndex(kTypeUnsignedByte);
    EXPECT_EQ(dialog->EditMaxValue->text(), QStringLiteral("100"));
    dialog->on_EditMaxValue_textEdited(QStringLiteral("255"));
    EXPECT_TRUE(TFormHistogram::fMaxValue[kTypeUnsignedByte].isEmpty());
    // An emptied bucket field stands for the default and validates as it.
    dialog->on_EditNumBuckets_textEdited(QString());
    EXPECT_EQ(TFormHistogram::GetNumBuckets(), QStringLiteral("256"));
    dialog->PerformHistogram();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

struct DialogRefusal
{
    const char* name;
    int type;
    int histogram;
    int entropy;
    const char* buckets;
    const char* maximum;
    const char* minimum;
    const char* blockSize;
    const char* maxBlocks;
    const char* message;
    bool expands;
};

class HistogramDialogRefusals : public HistogramFixture, public ::testing::WithParamInterface<DialogRefusal>
{
};

TEST_P(HistogramDialogRefusals, KeepTheDialogOpenWithTheMessage)
{
    const DialogRefusal& c = GetParam();
    Open("data.bin", Counting(64));
    TFormHistogram* dialog = Dialog();
    dialog->show();
    dialog->GroupOptions->SetExpanded(0, 1);
    dialog->ComboType->setCurrentIndex(c.type);
    dialog->CheckHistogram->setChecked(c.histogram);
    dialog->CheckEntropy->setChecked(c.entropy);
    dialog->on_EditNumBuckets_textEdited(QString::fromLatin1(c.buckets));
    dialog->on_EditMaxValue_textEdited(QString::fromLatin1(c.maximum));
    dialog->on_EditMinValue_textEdited(QString::fromLatin1(c.minimum));
    dialog->EditBlockSize->setText(QString::fromLatin1(c.blockSize));
    dialog->EditMaxBlocks->setText(QString::fromLatin1(c.maxBlocks));
    CloseBoxes();
    dialog->ButtonOK->click();
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: ") + QString::fromLatin1(c.message)});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GroupOptions->expanded, c.expands ? 1 : 0);
    dialog->hide();
}

INSTANTIATE_TEST_SUITE_P(HistogramDialog, HistogramDialogRefusals,
                         ::testing::Values(DialogRefusal{"NothingToCalculate", 1, 0, 0, "256", "255", "0", "512", "10",
                                                         "Please select either histogram "
                                                         "or entropy to calculate.",
                                                         false},
                                           DialogRefusal{"ZeroBuckets", 1, 1, 1, "0", "255", "0", "512", "10",
                                                         "Number of buckets contains an invalid value.", true},
                                           DialogRefusal{"SignedBuckets", 1, 1, 1, "-4", "255", "0", "512", "10",
                                                         "Number of buckets contains an invalid value.", true},
                                           DialogRefusal{"BadMaximum", 1, 1, 1, "256", "x", "0", "512", "10",
                                                         "Maximum value contains an invalid value.", true},
                                           DialogRefusal{"NegativeUnsignedMinimum", 1, 1, 1, "256", "255", "-1", "512",
                                                         "10", "Minimum value contains an invalid value.", true},
                                           DialogRefusal{"BadFloatMinimum", 8, 1, 1, "256", "1.0", "zero", "512", "10",
                                                         "Minimum value contains an invalid value.", true},
                                           DialogRefusal{"ZeroBlockSizeWithEntropyOff", 1, 1, 0, "256", "255", "0", "0",
                                                         "10", "Enter a valid block size.", true},
                                           DialogRefusal{"BlockBytesPast32Bits", 6, 1, 1, "256", "1", "0", "268435456",
                                                         "10", "Enter a valid block size.", true},
                                           DialogRefusal{"ZeroMaximumBlocks", 1, 1, 1, "256", "255", "0", "512", "0",
                                                         "Enter a valid maximum number of blocks.", true}),
                         [](const ::testing::TestParamInfo<DialogRefusal>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HistogramDialog, MinimumAboveMaximumPassesTheDialog)
{
    Open("data.bin", Counting(64));
    TFormHistogram* dialog = Dialog();
    dialog->on_EditMinValue_textEdited(QStringLiteral("300"));
    dialog->on_EditMaxValue_textEdited(QStringLiteral("200"));
    EXPECT_EQ(Calculate(), -4);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(HistogramDialog, WithoutSelectionTheRangeButtonsAreOffAndTheChoiceStays)
{
    TFormEdit* document = Open("data.bin", Counting(64));
    TFormHistogram::fRange = 1;
    TFormHistogram* dialog = Dialog();
    EXPECT_FALSE(dialog->RadioSelection->isEnabled());
    EXPECT_FALSE(dialog->RadioFile->isEnabled());
    EXPECT_TRUE(dialog->RadioFile->isChecked());
    dialog->PerformHistogram();
    EXPECT_EQ(TFormHistogram::fRange, 1);
    document->SetSelection(4, 8, 0, 0, 0);
    dialog->Setup();
    EXPECT_TRUE(dialog->RadioSelection->isEnabled());
    EXPECT_TRUE(dialog->RadioSelection->isChecked());
    dialog->RadioFile->setChecked(true);
    dialog->PerformHistogram();
    EXPECT_EQ(TFormHistogram::fRange, 0);
}

TEST_F(HistogramDialog, OptionBlockVersionsAndDamagedType)
{
    const QString path = fDir.Path("block.bin");
    const auto read = [&path](int version) {
        FILE* in = std::fopen(path.toLocal8Bit().constData(), "rb");
        const int result = TFormHistogram::ReadOptions(in, version);
        std::fclose(in);
        return result;
    };
    TFormHistogram::fType = 42;
    TFormHistogram::fMaxValue[3] = QStringLiteral("77");
    TFormHistogram::fCalculateEntropy = 0;
    TFormHistogram::fBlockSize = 4096;
    FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
    ASSERT_EQ(TFormHistogram::WriteOptions(out, 17013), 0);
    std::fclose(out);
    Reset();
    ASSERT_EQ(read(16009), 0);
    EXPECT_EQ(TFormHistogram::fType, kTypeUnsignedByte);
    EXPECT_EQ(TFormHistogram::fMaxValue[3], QStringLiteral("77"));
    EXPECT_EQ(TFormHistogram::fCalculateEntropy, 1);
    EXPECT_EQ(TFormHistogram::fBlockSize, 512);
    ASSERT_EQ(read(16010), 0);
    EXPECT_EQ(TFormHistogram::fCalculateEntropy, 0);
    EXPECT_EQ(TFormHistogram::fBlockSize, 4096);
}

TEST_F(HistogramPanel, WithoutDocumentShowsEmptyGraphs)
{
    fWindow->ResultRelays()->On_ShowOutput(4);
    FormOutputHistogram->Refresh();
    EXPECT_EQ(FormOutputHistogram->GetRowCount(), 1);
    EXPECT_TRUE(Cell(0, 0).isEmpty());
    EXPECT_EQ(FormOutputHistogram->LabelEntropy->text(), QStringLiteral("Entropy"));
    EXPECT_EQ(fWindow->DockOutputHistogram->windowTitle(), QStringLiteral("Histogram"));
    const QAbstractItemModel* model = FormOutputHistogram->GridHistogram->model();
    const char* headers[] = {"Dec", "Hex", "Char", "Count", "Percent"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(), QString::fromLatin1(headers[i]));
    for (bool entropy : {false, true}) {
        const QImage image = Paint(entropy, 300, 150);
        const REntropyBox box = TFormOutputHistogram::EntropyBoxFor(300, 150);
        EXPECT_EQ(image.pixel(35, 50), Slot(107)) << entropy;
        EXPECT_EQ(image.pixel(100, box.bottom), Slot(107)) << entropy;
    }
}

TEST_F(HistogramPanel, SortingMapsRowsAndTheCurrentBarIsSelected)
{
    // Byte 7 is the most frequent, byte 200 the next.
    QByteArray bytes = EveryByte(2) + QByteArray(40, char(7)) + QByteArray(20, char(200));
    Open("data.bin", bytes);
    ASSERT_EQ(Calculate(), 0);
    QHeaderView* header = FormOutputHistogram->GridHistogram->horizontalHeader();
    header->setSortIndicator(3, Qt::DescendingOrder);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("7"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("200"));
    EXPECT_EQ(Cell(3, 0), QStringLiteral("42"));
    header->setSortIndicator(0, Qt::DescendingOrder);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("255"));
    header->setSortIndicator(3, Qt::DescendingOrder);
    FormOutputHistogram->GridHistogram->setCurrentIndex(FormOutputHistogram->GridHistogram->model()->index(1, 0));
    const auto* histogram = TFormOutputHistogram::ActiveHistogram();
    const QImage image = Paint(false, 600, 200);
    const QRect selected = TFormOutputHistogram::GetBarRect(*histogram, 200, 600, 200);
    const QRect even = TFormOutputHistogram::GetBarRect(*histogram, 4, 600, 200);
    const QRect odd = TFormOutputHistogram::GetBarRect(*histogram, 7, 600, 200);
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_EQ(image.pixel(selected.center()), Slot(111));
    EXPECT_EQ(image.pixel(even.center()), Slot(110));
    EXPECT_EQ(image.pixel(odd.center()), Slot(109));
    // The tallest bar reaches the top of its scale: 42 of 574 is 7.3 %, the chart's top 10 %.
    EXPECT_EQ(histogram->GetChartTop(), 10.0);
    EXPECT_EQ(odd.bottom(), 200 - 1 - 18);
}

TEST_F(HistogramPanel, EntropyOnlyResultsRenameTheDockAndTakeTheWidth)
{
    Open("data.bin", Counting(4096));
    TFormHistogram::fCalculateHistogram = 0;
    fWindow->ResultRelays()->On_ShowOutput(4);
    ASSERT_EQ(Calculate(), 0);
    EXPECT_EQ(fWindow->DockOutputHistogram->windowTitle(), QStringLiteral("Entropy"));
    EXPECT_TRUE(FormOutputHistogram->PaintBoxHistogram->isHidden());
    EXPECT_TRUE(FormOutputHistogram->GridHistogram->isHidden());
    EXPECT_FALSE(FormOutputHistogram->PanelEntropy->isHidden());
    TFormHistogram::fCalculateHistogram = 1;
    ASSERT_EQ(Calculate(), 0);
    EXPECT_EQ(fWindow->DockOutputHistogram->windowTitle(), QStringLiteral("Histogram"));
}

TEST_F(HistogramPanel, HoverHighlightsTheBlocksOfAColumnAndAClickSelectsThem)
{
    struct Case
    {
        int blocks;
        int span; // plot width: right - left
        int x;
    } cases[] = {{10000, 600, 300}, {50, 600, 300}, {50, 600, 37}};
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        TFormEdit* document = Open(QStringLiteral("blocks%1.bin").arg(++opened), QByteArray(c.blocks * 2, 'k'));
        TFormHistogram::fBlockSize = 2;
        ASSERT_EQ(Calculate(), 0);
        const RHistogram* histogram = TFormOutputHistogram::ActiveHistogram();
        ASSERT_EQ(histogram->GetNumBlocks(), c.blocks);
        const int width = c.span + 45;
        const int height = 150;
        FormOutputHistogram->PaintBoxEntropy->resize(width, height);
        const REntropyBox box = TFormOutputHistogram::EntropyBoxFor(width, height);
        // The blocks whose left edge falls in the hovered pixel column, counted one by one.
        const double blockWidth = double(box.right - box.left) / c.blocks;
        const int column = int(box.left + 1 + int((c.x - box.left - 1) / blockWidth) * blockWidth);
        Rint64 first = -1;
        Rint64 count = 0;
        for (int j = 0; j < c.blocks; ++j) {
            if (int(box.left + 1 + j * blockWidth) == column) {
                first = first < 0 ? j : first;
                ++count;
            }
        }
        FormOutputHistogram->on_PaintBoxEntropy_hover(QPoint(c.x, 40));
        EXPECT_EQ(FormOutputHistogram->highlightStart, first);
        EXPECT_EQ(FormOutputHistogram->highlightCount, count);
        EXPECT_EQ(count > 1, c.blocks > 4 * c.span);
        const QStringList lines = FormOutputHistogram->GetToolTipText().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 5);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Entropy: 0.0000")));
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Address: ")));
        EXPECT_EQ(lines[2], QStringLiteral("Block Size: 2"));
        EXPECT_EQ(lines[3], QStringLiteral("Blocks Highlighted: %1").arg(count));
        EXPECT_EQ(lines[4], QStringLiteral("Total Blocks: %1").arg(c.blocks));
        FormOutputHistogram->on_PaintBoxEntropy_mousePress(QPoint(c.x, 40));
        EXPECT_EQ(document->GetSelStart(), first * 2);
        EXPECT_EQ(document->GetSelSize(), count * 2);
        FormOutputHistogram->on_PaintBoxEntropy_hover(QPoint(0, 0));
        EXPECT_EQ(FormOutputHistogram->highlightStart, -1);
        EXPECT_TRUE(FormOutputHistogram->GetToolTipText().isEmpty());
    }
}

TEST_F(HistogramPanel, AddressAxisLeavesOutTextsANarrowPlotHasNoRoomFor)
{
    const struct
    {
        int span;
        bool middle;
        bool end;
    } cases[] = {{120, false, true}, {90, false, false}, {201, true, true}};
    for (const auto& c : cases) {
        EXPECT_TRUE(TFormOutputHistogram::ShowsAddress(0, c.span));
        EXPECT_EQ(TFormOutputHistogram::ShowsAddress(1, c.span), c.middle) << c.span;
        EXPECT_EQ(TFormOutputHistogram::ShowsAddress(2, c.span), c.end) << c.span;
    }
}

TEST_F(HistogramPanel, OneBucketHoldingEverythingAndClear)
{
    Open("data.bin", QByteArray(300, 'Z'));
    ASSERT_EQ(Calculate(), 0);
    EXPECT_EQ(Cell(4, 'Z'), QStringLiteral("100.000%"));
    EXPECT_EQ(Cell(2, 'Z'), QStringLiteral("'Z'"));
    FormOutputHistogram->on_ActionClear_triggered();
    EXPECT_EQ(Status(), QStringLiteral("Cleared histogram."));
    EXPECT_EQ(FormOutputHistogram->GetRowCount(), 1);
    EXPECT_EQ(FormOutputHistogram->LabelEntropy->text(), QStringLiteral("Entropy"));
}

TEST_F(HistogramPanel, OptionBlockVersionsAndExtraWidths)
{
    const QString path = fDir.Path("panel.bin");
    FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
    R_WriteInt(1, out);   // dock status
    R_WriteInt(321, out); // chart width
    R_WriteInt(432, out); // grid width
    R_WriteInt(7, out);
    for (int i = 0; i < 7; ++i)
        R_WriteInt(60 + i, out);
    R_WriteInt(3 | 0x1000, out);
    R_WriteInt(1, out);
    R_WriteInt(1, out);
    std::fclose(out);
    const auto read = [&path](int version) {
        FILE* in = std::fopen(path.toLocal8Bit().constData(), "rb");
        const int result = TFormOutputHistogram::ReadOptions(in, version, FormOutputHistogram);
        const bool atEnd = std::fgetc(in) == EOF;
        std::fclose(in);
        return result == 0 && atEnd;
    };
    FormOutputHistogram->chartWidth = 200;
    // Version 8007 has no block: nothing is read.
    FILE* in = std::fopen(path.toLocal8Bit().constData(), "rb");
    EXPECT_EQ(TFormOutputHistogram::ReadOptions(in, 8007, FormOutputHistogram), 0);
    EXPECT_EQ(std::ftell(in), 0);
    std::fclose(in);
    EXPECT_EQ(FormOutputHistogram->chartWidth, 200);
    ASSERT_TRUE(read(17013));
    EXPECT_EQ(FormOutputHistogram->chartWidth, 321);
    EXPECT_EQ(FormOutputHistogram->gridWidth, 432);
    EXPECT_EQ(FormOutputHistogram->columnWidths[4], 64);
    EXPECT_EQ(FormOutputHistogram->sorting, 3 | 0x1000);
    EXPECT_EQ(FormOutputHistogram->selectBy, 1);
    EXPECT_EQ(FormOutputHistogram->wheelSelects, 1);
}
