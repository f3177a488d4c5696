#include "FormOpenProcess.h"
#include "ProcessDialogFixture.h"
#include "RDriveDialogFrame.h"
#include "RHistoryList.h"
#include "RProcessOpenItemDelegate.h"
#include "RSettingsStream.h"
#include "TestFiles.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

class ProcessDialog : public ProcessDialogFixture
{
protected:
    void SetUp() override
    {
        ProcessDialogFixture::SetUp();
        TFormOpenProcess::fSelectedProcessID = -1;
        TFormOpenProcess::fSelectedProcessName.clear();
        TFormOpenProcess::fOpenWriteableRange = 0;
        TFormOpenProcess::fOpenCustomRange = 0;
        TFormOpenProcess::fOpenHeapsOrModules = 0;
        TFormOpenProcess::fRangeStartText.clear();
        TFormOpenProcess::fRangeSizeText.clear();
        TFormOpenProcess::fTabIndex = 0;
        TFormOpenProcess::fProcessSortOrder = 0;
    }
    void TearDown() override
    {
        fDialog.reset();
        ProcessDialogFixture::TearDown();
    }

    TFormOpenProcess* Dialog()
    {
        if (!fDialog)
            fDialog = std::make_unique<TFormOpenProcess>(nullptr, RDriveDialogFrame::kWindowFlags);
        return fDialog.get();
    }

    // Selects the rows of a list, and nothing else.
    static void Select(QTreeWidget* tree, std::initializer_list<int> rows)
    {
        tree->clearSelection();
        for (int row : rows)
            tree->topLevelItem(row)->setSelected(true);
    }

    QStringList Column(QTreeWidget* tree, int column)
    {
        QStringList texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(column);
        return texts;
    }

    std::unique_ptr<TFormOpenProcess> fDialog;
};

TEST_F(ProcessDialog, NoProcessesGiveMinusOne)
{
    EXPECT_EQ(Dialog()->Setup(), -1);
}

TEST_F(ProcessDialog, RowsSortByTheScanThenByTheHeader)
{
    fSource->Add(QStringLiteral("b-lower"), 10);
    fSource->Add(QStringLiteral("C-upper"), 9);
    fSource->Add(QStringLiteral("a-first"), 100);
    ASSERT_EQ(Dialog()->Setup(), 0);
    QTreeWidget* tree = Dialog()->TreeProcesses;
    // Case-sensitive on the name column: "C..." before "b...".
    EXPECT_EQ(Column(tree, 0), QStringList({"C-upper", "a-first", "b-lower"}));
    tree->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(Column(tree, 1), QStringList({"9", "10", "100"}));
    tree->sortByColumn(1, Qt::DescendingOrder);
    // The live sort order is what the options remember.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    FormOpenProcess = Dialog();
    ASSERT_EQ(TFormOpenProcess::WriteOptions(file.get(), 0), 0);
    FormOpenProcess = nullptr;
    EXPECT_EQ(TFormOpenProcess::fProcessSortOrder, 1 | 0x1000);
}

TEST_F(ProcessDialog, RememberedProcessIsCurrentAgainAndTheLabelSaysWhatWasRead)
{
    AddExample(QStringLiteral("one"), 1);
    AddExample(QStringLiteral("two"), 2).modules.push_back(RProcessModule{QStringLiteral("n"), 0x300, 0x8});
    fSource->Add(QStringLiteral("closed"), 3).readable = false;
    TFormOpenProcess::fSelectedProcessID = 2;
    ASSERT_EQ(Dialog()->Setup(), 0);
    EXPECT_EQ(Dialog()->TreeProcesses->currentItem()->text(0), QStringLiteral("two"));
    EXPECT_EQ(Dialog()->LabelProcess->text(), QStringLiteral("two: 3 heaps, 2 modules"));

    // Same name, new id: found by name; neither: the first row.
    TFormOpenProcess::fSelectedProcessID = 99;
    TFormOpenProcess::fSelectedProcessName = QStringLiteral("closed");
    ASSERT_EQ(Dialog()->Setup(), 0);
    EXPECT_EQ(Dialog()->LabelProcess->text(), QStringLiteral("closed: (Could not read process)"));
    TFormOpenProcess::fSelectedProcessID = 99;
    TFormOpenProcess::fSelectedProcessName = QStringLiteral("gone");
    ASSERT_EQ(Dialog()->Setup(), 0);
    EXPECT_EQ(Dialog()->TreeProcesses->currentItem(), Dialog()->TreeProcesses->topLevelItem(0));
}

TEST_F(ProcessDialog, TabsRenameTheSelectionBoxAndTheTwoChoicesExcludeEachOther)
{
    AddExample();
    ASSERT_EQ(Dialog()->Setup(), 0);
    TFormOpenProcess* dialog = Dialog();
    dialog->Tabs->setCurrentIndex(1);
    EXPECT_EQ(dialog->CheckSelectedHeaps->text(), QStringLiteral("O&pen Selected Modules"));
    dialog->Tabs->setCurrentIndex(0);
    EXPECT_EQ(dialog->CheckSelectedHeaps->text(), QStringLiteral("O&pen Selected Heaps"));

    dialog->CheckCustomRange->click();
    EXPECT_FALSE(dialog->CheckSelectedHeaps->isEnabled());
    EXPECT_TRUE(dialog->ComboStart->isEnabled());
    dialog->CheckCustomRange->click();
    dialog->CheckSelectedHeaps->click();
    EXPECT_FALSE(dialog->CheckCustomRange->isEnabled());
    EXPECT_FALSE(dialog->ComboStart->isEnabled());

    // Both as saved: both disabled, and the selection decides when opening.
    TFormOpenProcess::fOpenCustomRange = 1;
    TFormOpenProcess::fOpenHeapsOrModules = 1;
    TFormOpenProcess::fRangeStartText = QStringLiteral("0");
    TFormOpenProcess::fRangeSizeText = QStringLiteral("1");
    ASSERT_EQ(dialog->Setup(), 0);
    BoxAnswerer boxes;
    EXPECT_FALSE(dialog->CheckCustomRange->isEnabled());
    EXPECT_FALSE(dialog->CheckSelectedHeaps->isEnabled());
    Select(dialog->TreeHeaps, {2});
    dialog->OpenProcess();
    ASSERT_TRUE(dialog->GetProcessToOpen());
    EXPECT_EQ(dialog->GetProcessToOpen()->GetViewSize(), 0x8);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(ProcessDialog, AddressAndSizeColumnsGrowToTheirValues)
{
    AddExample();
    // Remembered widths narrower than the values, as the first run's defaults are for 64-bit addresses.
    int widths[12];
    std::copy(std::begin(TFormOpenProcess::fHeapHeadingWidths), std::end(TFormOpenProcess::fHeapHeadingWidths), widths);
    for (int column : {0, 1, 6, 7})
        TFormOpenProcess::fHeapHeadingWidths[column] = 12;
    ASSERT_EQ(Dialog()->Setup(), 0);
    for (QTreeWidget* tree : {Dialog()->TreeHeaps, Dialog()->TreeModules}) {
        SCOPED_TRACE(tree->objectName().toStdString());
        ASSERT_GT(tree->topLevelItemCount(), 0);
        for (int column : {0, 1}) {
            int widest = tree->header()->fontMetrics().horizontalAdvance(tree->headerItem()->text(column));
            for (const QString& text : Column(tree, column))
                widest = std::max(widest, tree->fontMetrics().horizontalAdvance(text));
            EXPECT_GE(tree->header()->sectionSize(column), widest) << column;
        }
    }
    std::copy(std::begin(widths), std::end(widths), TFormOpenProcess::fHeapHeadingWidths);
}

struct RangeCase
{
    const char* start;
    const char* size;
    const char* error; // empty: accepted
};

TEST_F(ProcessDialog, RangeValidation)
{
    AddExample();
    ASSERT_EQ(Dialog()->Setup(), 0);
    TFormOpenProcess* dialog = Dialog();
    dialog->show();
    dialog->CheckCustomRange->click();
    const RangeCase cases[] = {
        {"-5", "10", "Invalid custom range start."},
        {"99999999999999999999", "10", "Invalid custom range start."},
        {"0x", "10", "Invalid custom range start."},
        {"-0", "10", "Invalid custom range start."},
        {"1e5", "10", "Invalid custom range start."},
        {"0", "0", "Invalid custom range size."},
        {"0", "-0", "Invalid custom range size."},
        {"0", "0x", "Invalid custom range size."},
        {"1000h", "10", ""},
    };
    for (const RangeCase& c : cases) {
        BoxAnswerer boxes;
        dialog->ComboStart->setEditText(QString::fromLatin1(c.start));
        dialog->ComboSize->setEditText(QString::fromLatin1(c.size));
        const int result = dialog->ValidateInput();
        QApplication::processEvents();
        if (*c.error) {
            EXPECT_EQ(result, -1) << c.start << " " << c.size;
            ASSERT_EQ(boxes.texts.size(), 1) << c.start;
            EXPECT_TRUE(boxes.texts[0].endsWith(QString::fromLatin1(c.error))) << c.start;
        } else {
            EXPECT_EQ(result, 0) << c.start;
            EXPECT_EQ(dialog->GetRangeStart(), 0x1000);
        }
    }
    dialog->hide();
}

TEST_F(ProcessDialog, OpeningLimitsTheCopyToTheChoice)
{
    AddExample();
    ASSERT_EQ(Dialog()->Setup(), 0);
    TFormOpenProcess* dialog = Dialog();

    // A range past the readable heaps: what can be read, with the warning.
    dialog->CheckCustomRange->setChecked(true);
    dialog->ComboStart->setEditText(QStringLiteral("304h"));
    dialog->ComboSize->setEditText(QStringLiteral("0x10"));
    dialog->OpenProcess();
    ASSERT_TRUE(dialog->GetProcessToOpen());
    EXPECT_EQ(dialog->GetProcessToOpen()->GetViewSize(), 0x4);
    EXPECT_EQ(TFormOpenProcess::GetOpenFilename(dialog->GetProcessToOpen()), QStringLiteral("Process: example (7)"));

    // Modules: only the heaps lying wholly inside the selected modules.
    dialog->CheckCustomRange->setChecked(false);
    dialog->CheckSelectedHeaps->setChecked(true);
    dialog->Tabs->setCurrentIndex(1);
    Select(dialog->TreeModules, {0});
    dialog->OpenProcess();
    ASSERT_TRUE(dialog->GetProcessToOpen());
    ASSERT_EQ(dialog->GetProcessToOpen()->GetNumHeaps(), 1);
    EXPECT_EQ(dialog->GetProcessToOpen()->GetHeap(0)->startAddress, 0x100u);

    // Nothing selected: the message, and the dialog stays.
    BoxAnswerer boxes;
    Select(dialog->TreeModules, {});
    dialog->OpenProcess();
    QApplication::processEvents();
    EXPECT_FALSE(dialog->GetProcessToOpen());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].endsWith(QStringLiteral("No valid bytes were selected for read from the process.")));
}

TEST_F(ProcessDialog, OptionBlockRoundTripsEveryField)
{
    TFormOpenProcess::fProcessSortOrder = 0x1001;
    TFormOpenProcess::fSelectedProcessID = 31;
    TFormOpenProcess::fSelectedProcessName = QStringLiteral("named");
    TFormOpenProcess::fOpenReadOnly = 1;
    TFormOpenProcess::fOpenWriteableRange = 0;
    TFormOpenProcess::fOpenCustomRange = 1;
    TFormOpenProcess::fOpenHeapsOrModules = 1;
    TFormOpenProcess::fRangeStartText = QStringLiteral("10h");
    TFormOpenProcess::fRangeSizeText = QStringLiteral("20");
    TFormOpenProcess::fTabIndex = 1;
    TFormOpenProcess::fFormWidth = 700;
    TFormOpenProcess::fFormHeight = 500;
    TFormOpenProcess::fExpanded = 1;
    for (int i = 0; i < 12; ++i)
        TFormOpenProcess::fHeapHeadingWidths[i] = 40 + i;
    TFormOpenProcess::fProcessHeadingWidths[0] = 90;
    TFormOpenProcess::fHistoryListStart->Clear();
    TFormOpenProcess::fHistoryListStart->Add(QStringLiteral("s1"));
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    ASSERT_EQ(TFormOpenProcess::WriteOptions(file.get(), 0), 0);
    TFormOpenProcess::fSelectedProcessName.clear();
    TFormOpenProcess::fRangeStartText.clear();
    TFormOpenProcess::fHeapHeadingWidths[11] = 0;
    TFormOpenProcess::fHistoryListStart->Clear();
    std::rewind(file.get());
    ASSERT_EQ(TFormOpenProcess::ReadOptions(file.get(), 0), 0);
    EXPECT_EQ(TFormOpenProcess::fProcessSortOrder, 0x1001);
    EXPECT_EQ(TFormOpenProcess::fSelectedProcessID, 31);
    EXPECT_EQ(TFormOpenProcess::fSelectedProcessName, QStringLiteral("named"));
    EXPECT_EQ(TFormOpenProcess::fOpenReadOnly, 1);
    EXPECT_EQ(TFormOpenProcess::fOpenCustomRange, 1);
    EXPECT_EQ(TFormOpenProcess::fRangeStartText, QStringLiteral("10h"));
    EXPECT_EQ(TFormOpenProcess::fTabIndex, 1);
    EXPECT_EQ(TFormOpenProcess::fFormHeight, 500);
    EXPECT_EQ(TFormOpenProcess::fExpanded, 1);
    EXPECT_EQ(TFormOpenProcess::fHeapHeadingWidths[11], 51);
    EXPECT_EQ(TFormOpenProcess::fHistoryListStart->Get(0), QStringLiteral("s1"));
    TFormOpenProcess::fFormWidth = 0;
    TFormOpenProcess::fFormHeight = 0;
}

// With the dialog made, its size, column widths, sort indicator and expanded state are what is written.
TEST_F(ProcessDialog, OptionBlockTakesTheLiveValuesOfTheDialog)
{
    TFormOpenProcess* dialog = Dialog();
    FormOpenProcess = dialog;
    dialog->resize(640, 420);
    dialog->TreeProcesses->header()->resizeSection(0, 123);
    dialog->TreeHeaps->header()->resizeSection(2, 77);
    dialog->TreeModules->header()->resizeSection(1, 66);
    dialog->TreeProcesses->header()->setSortIndicator(1, Qt::DescendingOrder);
    dialog->GroupOptions->SetExpanded(1, 1);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    ASSERT_EQ(TFormOpenProcess::WriteOptions(file.get(), 0), 0);
    FormOpenProcess = nullptr;
    TFormOpenProcess::fFormWidth = 0;
    TFormOpenProcess::fProcessSortOrder = 0;
    TFormOpenProcess::fExpanded = 0;
    TFormOpenProcess::fProcessHeadingWidths[0] = 0;
    std::rewind(file.get());
    ASSERT_EQ(TFormOpenProcess::ReadOptions(file.get(), 0), 0);
    EXPECT_EQ(TFormOpenProcess::fFormWidth, 640);
    EXPECT_EQ(TFormOpenProcess::fFormHeight, 420);
    EXPECT_EQ(TFormOpenProcess::fProcessHeadingWidths[0], 123);
    EXPECT_EQ(TFormOpenProcess::fHeapHeadingWidths[2], 77);
    EXPECT_EQ(TFormOpenProcess::fHeapHeadingWidths[7], 66);
    EXPECT_EQ(TFormOpenProcess::fProcessSortOrder, 1 | 0x1000);
    EXPECT_EQ(TFormOpenProcess::fExpanded, 1);
    TFormOpenProcess::fFormWidth = 0;
    TFormOpenProcess::fFormHeight = 0;
    TFormOpenProcess::fExpanded = 0;
    TFormOpenProcess::fProcessSortOrder = 0;
    TFormOpenProcess::fProcessHeadingWidths[0] = 112;
    TFormOpenProcess::fHeapHeadingWidths[2] = 118;
    TFormOpenProcess::fHeapHeadingWidths[7] = 84;
}

TEST_F(ProcessDialog, HostileNamesShowAndOpen)
{
    QString longName(10000, QLatin1Char('x'));
    AddExample(longName, 1);
    AddExample(QStringLiteral("ctl\x01\n\t"), 2);
    ASSERT_EQ(Dialog()->Setup(), 0);
    for (int row = 0; row < 2; ++row) {
        Dialog()->TreeProcesses->setCurrentItem(Dialog()->TreeProcesses->topLevelItem(row));
        Dialog()->OpenProcess();
        EXPECT_TRUE(Dialog()->GetProcessToOpen());
    }
}

// ---- The memory bar ----

class ProcessBar : public ProcessDialog
{
protected:
    QImage Bar(int width, int height)
    {
        return Painted(width, height, [&](QPainter* painter) { Dialog()->PaintMemoryBar(painter, width, height); });
    }
    // The bar's scale: heap C's band ends at row (0x18 * (H - 8)) / 0x18 + 5 and A's at (0x10 * (H - 8)) / 0x18 + 5.
    static int End(Rint64 localEnd, int height) { return int(localEnd * (height - 8) / 0x18) + 5; }
};

TEST_F(ProcessBar, TooSmallPaintsNothingAndAnEmptyViewShowsTheEmptyBar)
{
    for (const auto& [w, h] : {std::pair{8, 100}, std::pair{100, 8}}) {
        const QImage image = Bar(w, h);
        EXPECT_EQ(image.pixelColor(w / 2, h / 2), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::white));
    }
    fSource->Add(QStringLiteral("free only"), 5).heaps = {Heap(0x100, 0x10, 0x200)};
    ASSERT_EQ(Dialog()->Setup(), 0);
    const QImage image = Bar(40, 100);
    EXPECT_EQ(image.pixelColor(4, 4), Slot(107));
    EXPECT_EQ(image.pixelColor(36, 96), Slot(107));
    EXPECT_EQ(image.pixelColor(20, 50), Slot(108));
}

TEST_F(ProcessBar, BandsMarksAndSelection)
{
    AddExample();
    ASSERT_EQ(Dialog()->Setup(), 0);
    const int w = 40;
    const int h = 104;
    const int aEnd = End(0x10, h);
    const int cEnd = End(0x18, h);
    QImage image = Bar(w, h);
    // A read-only band, then C read/write, a dark-grey line under each.
    EXPECT_EQ(image.pixelColor(20, aEnd - 2), Slot(101));
    EXPECT_EQ(image.pixelColor(20, aEnd), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(image.pixelColor(20, cEnd - 2), Slot(102));
    EXPECT_EQ(image.pixelColor(20, cEnd), QColor(0x40, 0x40, 0x40));
    // Every readable heap is marked at x = 1.
    EXPECT_EQ(image.pixelColor(1, aEnd - 2), Slot(97));
    EXPECT_EQ(image.pixelColor(1, cEnd - 2), Slot(97));

    // Writeable only: A loses its mark.
    Dialog()->CheckWriteableBytes->setChecked(true);
    image = Bar(w, h);
    EXPECT_NE(image.pixelColor(1, aEnd - 2), Slot(97));
    EXPECT_EQ(image.pixelColor(1, cEnd - 2), Slot(97));
    Dialog()->CheckWriteableBytes->setChecked(false);

    // C selected: outlined in 104, filled in 103.
    Select(Dialog()->TreeHeaps, {2});
    image = Bar(w, h);
    EXPECT_EQ(image.pixelColor(20, cEnd - 2), Slot(103));
    EXPECT_EQ(image.pixelColor(4, cEnd - 2), Slot(104));

    // Selected only: only C marked.
    Dialog()->CheckSelectedHeaps->setChecked(true);
    image = Bar(w, h);
    EXPECT_NE(image.pixelColor(1, aEnd - 2), Slot(97));
    EXPECT_EQ(image.pixelColor(1, cEnd - 2), Slot(97));

    // Modules tab with nothing selected: no outline, and no mark with selected only.
    Dialog()->Tabs->setCurrentIndex(1);
    Select(Dialog()->TreeModules, {});
    image = Bar(w, h);
    EXPECT_EQ(image.pixelColor(20, cEnd - 2), Slot(102));
    EXPECT_NE(image.pixelColor(1, cEnd - 2), Slot(97));
    EXPECT_NE(image.pixelColor(1, aEnd - 2), Slot(97));
}

TEST_F(ProcessBar, CustomRangeMarksOnlyItsPart)
{
    AddExample();
    ASSERT_EQ(Dialog()->Setup(), 0);
    const int w = 40;
    const int h = 104;
    Dialog()->CheckCustomRange->setChecked(true);
    // The second half of A (0x108 to 0x110): the lower half of A's band only.
    Dialog()->ComboStart->setEditText(QStringLiteral("108h"));
    Dialog()->ComboSize->setEditText(QStringLiteral("8"));
    QImage image = Bar(w, h);
    EXPECT_NE(image.pixelColor(1, End(0x2, h)), Slot(97));
    EXPECT_EQ(image.pixelColor(1, End(0xC, h)), Slot(97));
    EXPECT_NE(image.pixelColor(1, End(0x14, h)), Slot(97));
    // A text that does not parse marks nothing.
    Dialog()->ComboSize->setEditText(QStringLiteral("zz"));
    image = Bar(w, h);
    for (int y = 5; y < h - 4; ++y)
        ASSERT_NE(image.pixelColor(1, y), Slot(97)) << y;
}

TEST_F(ProcessBar, FlagsSquaresOfTheHeapList)
{
    const struct
    {
        const char* text;
        int slot;
    } cases[] = {{"Read", 101}, {"Read/Write", 102}, {"Read/WriteCopy", 102}, {"Write", 0}, {"No access", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RProcessOpenItemDelegate::SquareSlot(QString::fromLatin1(c.text)), c.slot) << c.text;
}

} // namespace
