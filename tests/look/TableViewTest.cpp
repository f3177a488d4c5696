#include "RTableView.h"
#include "RTableViewDelegate.h"
#include "TestFiles.h"
#include "ThemeFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHoverEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QWheelEvent>
#include <csignal>
#include <qplatformdefs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {
constexpr int kHover = 119;

// Rows of cells; the first row of the list is the header.
std::unique_ptr<QStandardItemModel> MakeModel(const std::vector<QStringList>& table)
{
    auto model = std::make_unique<QStandardItemModel>(int(table.size()) - 1, int(table.front().size()));
    model->setHorizontalHeaderLabels(table.front());
    for (int r = 1; r < int(table.size()); ++r)
        for (int c = 0; c < int(table[r].size()); ++c)
            model->setItem(r - 1, c, new QStandardItem(table[r][c]));
    return model;
}

class TableViewFixture : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        fView = std::make_unique<RTableView>();
        fView->resize(300, 200);
    }
    void TearDown() override
    {
        fView.reset();
        fModel.reset();
        ThemeFixture::TearDown();
    }
    void Use(const std::vector<QStringList>& table)
    {
        fModel = MakeModel(table);
        fView->setModel(fModel.get());
    }
    void SendWheel(int dy)
    {
        QWheelEvent event(QPointF(5, 5), fView->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, dy),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(fView->viewport(), &event);
    }
    void SendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        event.setAccepted(true);
        QApplication::sendEvent(fView.get(), &event);
        fLastAccepted = event.isAccepted();
    }

    std::unique_ptr<RTableView> fView;
    std::unique_ptr<QStandardItemModel> fModel;
    int fSelectBy = 0;
    int fWheel = 0;
    bool fLastAccepted = true;
};

const std::vector<QStringList> kSmall = {
    {"Name", "Value", "Note"},
    {"a", "1", "x"},
    {"b", "2", "y"},
    {"c", "3", "z"},
};

// (table, select by, current cell, action) -> clipboard text and result.
struct CopyCase
{
    const char* name;
    std::vector<QStringList> table;
    int selectBy;
    int row, column;
    int (*action)(RTableView&);
    QString expected;
    int result;
};

class TableViewCopy : public TableViewFixture, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(TableViewCopy, PutsTheRangeOnTheClipboard)
{
    const CopyCase& c = GetParam();
    Use(c.table);
    fSelectBy = c.selectBy;
    fView->AttachOptions(&fSelectBy, &fWheel);
    fView->setCurrentIndex(fModel->index(c.row, c.column));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_EQ(c.action(*fView), c.result);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.result ? c.expected : QStringLiteral("before"));
}

INSTANTIATE_TEST_SUITE_P(
    , TableViewCopy,
    ::testing::Values(
        CopyCase{"CellHasNoLineEnd", kSmall, 0, 1, 1, [](RTableView& v) { return v.CopyCell(); }, "2", 1},
        CopyCase{"RowJoinedByTabs", kSmall, 0, 1, 2, [](RTableView& v) { return v.CopyRow(); }, "b\t2\ty", 1},
        CopyCase{"ColumnLinesEndInCrLf", kSmall, 0, 2, 1, [](RTableView& v) { return v.CopyColumn(); },
                 "1\r\n2\r\n3\r\n", 1},
        CopyCase{"TableEveryRow", kSmall, 0, 0, 0, [](RTableView& v) { return v.CopyTable(); },
                 "a\t1\tx\r\nb\t2\ty\r\nc\t3\tz\r\n", 1},
        CopyCase{"ColumnActionTakesCurrentRow", kSmall, 0, 2, 0,
                 [](RTableView& v) {
                     v.ActionCopyCol[2]->trigger();
                     return 1;
                 },
                 "z", 1},
        CopyCase{"TabCellQuotedQuotesDoubled",
                 {{"A", "B"}, {"p\t\"q\"", "r"}},
                 0,
                 0,
                 0,
                 [](RTableView& v) { return v.CopyRow(); },
                 "\"p\t\"\"q\"\"\"\tr",
                 1},
        CopyCase{
            "CommaNotQuotedInCopy", {{"A"}, {"1,5"}}, 0, 0, 0, [](RTableView& v) { return v.CopyCell(); }, "1,5", 1},
        CopyCase{"CellModeCopiesCell", kSmall, 1, 1, 2, [](RTableView& v) { return v.on_ActionCopy_triggered(); }, "y",
                 1},
        CopyCase{"RowModeCopiesRow", kSmall, 0, 1, 2, [](RTableView& v) { return v.on_ActionCopy_triggered(); },
                 "b\t2\ty", 1},
        CopyCase{
            "EmptyCellLeavesClipboard", {{"A"}, {""}}, 0, 0, 0, [](RTableView& v) { return v.CopyCell(); }, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableViewFixture, CopyMenuFollowsModeAndColumns)
{
    Use(kSmall);
    fView->ConfigureCopyMenu();
    EXPECT_EQ(fView->ActionCopy->text(), "&Copy Row");
    fSelectBy = 1;
    fView->AttachOptions(&fSelectBy, &fWheel);
    fView->ConfigureCopyMenu();
    EXPECT_EQ(fView->ActionCopy->text(), "&Copy Cell");
    EXPECT_EQ(fView->ActionCopyCol[1]->text(), "Copy Value");
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(fView->ActionCopyCol[k]->isVisible(), k < 3) << k;
    }
    EXPECT_EQ(fView->ActionCopy->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(fView->ActionCopy->shortcutContext(), Qt::WidgetShortcut);
}

TEST_F(TableViewFixture, SelectByActionsStoreIntoTheOptions)
{
    fView->AttachOptions(&fSelectBy, &fWheel);
    fView->ActionSelectByCells->trigger();
    EXPECT_EQ(fSelectBy, 1);
    fView->ActionMouseWheelSelects->trigger();
    EXPECT_EQ(fWheel, 1);
    fView->ConfigureSelectByMenu();
    EXPECT_TRUE(fView->ActionSelectByCells->isChecked());
    EXPECT_FALSE(fView->ActionSelectByRows->isChecked());
    fView->ActionSelectByRows->trigger();
    EXPECT_EQ(fSelectBy, 0);
}

TEST_F(TableViewFixture, RowHeightIsFontHeightPlusFour)
{
    EXPECT_EQ(fView->verticalHeader()->defaultSectionSize(), QFontMetrics(fView->font()).height() + 4);
    fView->setFont(QFont(QStringLiteral("DejaVu Sans"), 30));
    fView->UpdateRowHeight();
    EXPECT_EQ(fView->verticalHeader()->defaultSectionSize(), QFontMetrics(fView->font()).height() + 4);
    EXPECT_EQ(fView->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

// ---- CSV export

class TableViewExport : public TableViewFixture
{
protected:
    // Runs the export with boxes shown and closed, returning the result and the box texts.
    int Export(const QString& name, QStringList* boxes)
    {
        gSuppressErrors = false;
        int result = 0;
        {
            BoxCloser closer;
            result = fView->ExportCSV(name);
            for (const SeenBox& box : closer.seen)
                *boxes << box.text;
        }
        gSuppressErrors = true;
        return result;
    }
    TestDir fDir;
};

TEST_F(TableViewExport, WritesHeaderRowsAndQuotesWhatWouldBreakARow)
{
    Use({{"Off,set", "Value", "Text"}, {"1", "a,b", "say \"hi\""}, {"2", "line\nbreak", "plain"}});
    fModel->item(0, 0)->setData(QStringLiteral("0x1"), RTableView::kExportRole);
    QStringList boxes;
    const QString name = fDir.Path(QStringLiteral("out.csv"));
    ASSERT_EQ(Export(name, &boxes), 1);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(ReadAll(name), QByteArray("Off,set,Value,Text\r\n"
                                        "0x1,\"a,b\",\"say \"\"hi\"\"\"\r\n"
                                        "2,\"line\nbreak\",plain\r\n"));
}

struct ExportFailure
{
    const char* name;
    bool emptyTable;
    const char* file; // relative names go into the scratch folder
    const char* message;
    long sizeLimit = -1; // bytes a file may grow to during the export, -1 no limit
};

// Limits the size of files this process writes, with the signal ignored so that writes past it fail with
// EFBIG, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long bytes)
    {
        fActive = bytes >= 0;
        if (!fActive)
            return;
        getrlimit(RLIMIT_FSIZE, &fSaved);
        fSavedHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = fSaved;
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        if (!fActive)
            return;
        setrlimit(RLIMIT_FSIZE, &fSaved);
        signal(SIGXFSZ, fSavedHandler);
    }

private:
    bool fActive = false;
    rlimit fSaved{};
    sighandler_t fSavedHandler = SIG_DFL;
};

class TableViewExportFailure : public TableViewExport, public ::testing::WithParamInterface<ExportFailure>
{
};

TEST_P(TableViewExportFailure, ReportsAndReturnsZero)
{
    const ExportFailure& c = GetParam();
    if (c.emptyTable)
        Use({{"A"}});
    else
        Use(kSmall);
    QString name = QString::fromUtf8(c.file);
    if (name == QLatin1String("/dev/full")) {
        QT_STATBUF info;
        if (QT_STAT("/dev/full", &info) != 0 || !S_ISCHR(info.st_mode))
            GTEST_SKIP() << "/dev/full is not the full device here";
    }
    if (!name.startsWith(QLatin1Char('/')))
        name = fDir.Path(name);
    QStringList boxes;
    {
        FileSizeLimit limit(c.sizeLimit);
        EXPECT_EQ(Export(name, &boxes), 0);
    }
    QString message = QString::fromUtf8(c.message);
    message.replace(QStringLiteral("%1"), name);
    EXPECT_EQ(boxes, QStringList{message});
}

INSTANTIATE_TEST_SUITE_P(
    , TableViewExportFailure,
    ::testing::Values(ExportFailure{"EmptyTable", true, "a.csv", "Warning: No data was exported."},
                      ExportFailure{"Unwritable", false, "missing/dir/a.csv", "Error: Could not write to file '%1'."},
                      ExportFailure{"FullDevice", false, "/dev/full", "Error: Could not write to file '%1'."},
                      ExportFailure{"DiskFillsUp", false, "a.csv", "Error: Could not write to file '%1'.", 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableViewFixture, ExportXmlExportsNothing)
{
    EXPECT_EQ(fView->ExportXML(QStringLiteral("x.xml")), -1);
}

// ---- wheel, keys, focus

TEST_F(TableViewFixture, WheelSelectionCollectsNotchesAndDropsTheRestOnReversal)
{
    std::vector<QStringList> table = {{"A", "B"}};
    for (int r = 0; r < 10; ++r)
        table.push_back({QString::number(r), "x"});
    Use(table);
    fWheel = 1;
    fView->AttachOptions(&fSelectBy, &fWheel);
    fView->setCurrentIndex(fModel->index(5, 1));
    const int before = fView->verticalScrollBar()->value();
    for (int i = 0; i < 3; ++i)
        SendWheel(-30);
    EXPECT_EQ(fView->currentIndex().row(), 5);
    SendWheel(-30);
    EXPECT_EQ(fView->currentIndex().row(), 6);
    EXPECT_EQ(fView->currentIndex().column(), 1);
    SendWheel(-90);
    SendWheel(30); // the other way: the 90 collected are gone
    SendWheel(-30);
    SendWheel(-30);
    EXPECT_EQ(fView->currentIndex().row(), 6);
    SendWheel(120);
    EXPECT_EQ(fView->currentIndex().row(), 5);
    fView->setCurrentIndex(fModel->index(0, 0));
    SendWheel(240);
    EXPECT_EQ(fView->currentIndex().row(), 0);
    EXPECT_EQ(fView->verticalScrollBar()->value(), before);
}

TEST_F(TableViewFixture, SpaceTogglesTheCheckColumnAndPassesTheKeyOn)
{
    Use(kSmall);
    fModel->item(1, 1)->setCheckable(true);
    fModel->item(1, 1)->setCheckState(Qt::Checked);
    fView->setCurrentIndex(fModel->index(1, 2));
    SendKey(Qt::Key_Space);
    EXPECT_EQ(fModel->item(1, 1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(fLastAccepted);
    SendKey(Qt::Key_Return);
    EXPECT_EQ(fModel->item(1, 1)->checkState(), Qt::Checked);
    // In cell mode the current cell itself is the target, and it has no check box.
    fSelectBy = 1;
    fView->AttachOptions(&fSelectBy, &fWheel);
    SendKey(Qt::Key_Space);
    EXPECT_EQ(fModel->item(1, 1)->checkState(), Qt::Checked);
}

TEST_F(TableViewFixture, TabAndArrowsEmitWhenAsked)
{
    Use(kSmall);
    QSignalSpy tabs(fView.get(), &RTableView::OnTabPress);
    QSignalSpy toggles(fView.get(), &RTableView::OnToggleOpen);
    fView->fTabPressSignals = 1;
    fView->fToggleOpenKeys = 1;
    fView->setCurrentIndex(fModel->index(0, 0));
    SendKey(Qt::Key_Tab);
    SendKey(Qt::Key_Backtab);
    SendKey(Qt::Key_Right);
    EXPECT_FALSE(fLastAccepted);
    SendKey(Qt::Key_Left);
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs[0][0].toInt(), 0);
    EXPECT_EQ(tabs[1][0].toInt(), 1);
    ASSERT_EQ(toggles.count(), 2);
    EXPECT_EQ(toggles[0][0].toInt(), 1);
    EXPECT_EQ(toggles[1][0].toInt(), 0);
    EXPECT_EQ(fView->currentIndex(), fModel->index(0, 0));
}

TEST_F(TableViewFixture, ShiftF10AsksForTheContextMenuAtTheCurrentCell)
{
    Use(kSmall);
    fView->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy menus(fView.get(), &QWidget::customContextMenuRequested);
    SendKey(Qt::Key_F10);
    EXPECT_EQ(menus.count(), 0) << "F10 alone is no menu key";
    fView->setCurrentIndex(fModel->index(2, 1));
    SendKey(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(menus.count(), 1);
    const QPoint at = menus[0][0].toPoint();
    EXPECT_EQ(fView->indexAt(fView->viewport()->mapFrom(fView.get(), at)), fModel->index(2, 1));
    EXPECT_TRUE(fLastAccepted);
}

TEST_F(TableViewFixture, FocusGridAndMouseDownSignal)
{
    Use(kSmall);
    fView->show();
    fView->FocusGrid();
    EXPECT_EQ(fView->currentIndex(), fModel->index(0, 0));
    QSignalSpy down(fView.get(), &RTableView::OnMouseDown);
    QTest::mousePress(fView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 3));
    EXPECT_EQ(down.count(), 0);
    fView->fMouseDownSignals = 1;
    const int rowHeight = fView->verticalHeader()->defaultSectionSize();
    QTest::mousePress(fView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(7, rowHeight * 2 + 3));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0][0].toPoint(), QPoint(7, rowHeight * 2 + 3));
    EXPECT_EQ(fView->currentIndex().row(), 2); // the standard handling still runs
}

TEST_F(TableViewFixture, HomeAndEndGoToFirstAndLastRowInRowMode)
{
    Use(kSmall);
    fView->setCurrentIndex(fModel->index(1, 2));
    SendKey(Qt::Key_End);
    EXPECT_EQ(fView->currentIndex(), fModel->index(2, 2));
    SendKey(Qt::Key_Home);
    EXPECT_EQ(fView->currentIndex(), fModel->index(0, 2));
}

// ---- scrolling to rows

class TableViewScroll : public TableViewFixture
{
protected:
    void SetUp() override
    {
        TableViewFixture::SetUp();
        std::vector<QStringList> table = {{"A"}};
        for (int r = 0; r < 100; ++r)
            table.push_back({QString::number(r)});
        Use(table);
        fView->verticalHeader()->setDefaultSectionSize(20);
        fView->horizontalHeader()->hide();
        fView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fView->resize(200, 200); // 10 whole rows
        fView->show();
        QApplication::processEvents();
    }
};

struct ScrollCase
{
    int first; // first visible row before
    int row;
    int count; // -1: EnsureRowVisible
    int expectedFirst;
};

class TableViewEnsureVisible : public TableViewScroll, public ::testing::WithParamInterface<ScrollCase>
{
};

TEST_P(TableViewEnsureVisible, ScrollsAsLittleAsNeeded)
{
    const ScrollCase& c = GetParam();
    ASSERT_EQ(fView->viewport()->height(), 200);
    fView->verticalScrollBar()->setValue(c.first);
    if (c.count < 0)
        fView->EnsureRowVisible(c.row);
    else
        fView->EnsureChildrenVisible(c.row, c.count);
    EXPECT_EQ(fView->verticalScrollBar()->value(), c.expectedFirst);
}

INSTANTIATE_TEST_SUITE_P(, TableViewEnsureVisible,
                         ::testing::Values(ScrollCase{20, 5, -1, 5},    // above: to the top
                                           ScrollCase{20, 20, -1, 20},  // first visible: stays
                                           ScrollCase{20, 29, -1, 20},  // last whole row: stays
                                           ScrollCase{20, 30, -1, 21},  // just below: to the bottom
                                           ScrollCase{20, 50, -1, 41},  // far below
                                           ScrollCase{20, 22, 3, 20},   // children fit already
                                           ScrollCase{20, 25, 6, 22},   // children pull the view down
                                           ScrollCase{20, 25, 12, 25}), // more children than fit: row on top
                         [](const auto& info) {
                             return "Row" + std::to_string(info.param.row) + "Count" +
                                    std::to_string(info.param.count < 0 ? 0 : info.param.count) + "From" +
                                    std::to_string(info.param.first);
                         });

// ---- hovered row

struct HoverCase
{
    const char* name;
    int selectBy;
    bool slotSet;
    int currentRow;
    bool painted;
};

class TableViewHover : public TableViewFixture, public ::testing::WithParamInterface<HoverCase>
{
};

TEST_P(TableViewHover, PaintsTheHoveredRowOnlyWhereItShould)
{
    const HoverCase& c = GetParam();
    const QColor hover(10, 200, 30);
    theme().SetColor(kHover, c.slotSet ? R_MakeRColor(hover) : -1);
    if (!c.slotSet) {
        ASSERT_NE(theme().GetColor(kHover), -1); // the chain still has a colour
    }
    Use(kSmall);
    fSelectBy = c.selectBy;
    fView->AttachOptions(&fSelectBy, &fWheel);
    fView->setCurrentIndex(fModel->index(c.currentRow, 0));
    fView->fHoverRow = 1;
    RTableViewDelegate delegate(fView.get());
    QImage image(50, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(fView.get());
    option.rect = QRect(0, 0, 50, 20);
    delegate.paint(&painter, option, fModel->index(1, 0));
    painter.end();
    EXPECT_EQ(image.pixelColor(1, 1) == hover, c.painted);
}

INSTANTIATE_TEST_SUITE_P(, TableViewHover,
                         ::testing::Values(HoverCase{"RowMode", 0, true, 0, true},
                                           HoverCase{"CurrentRow", 0, true, 1, false},
                                           HoverCase{"CellMode", 1, true, 0, false},
                                           HoverCase{"SlotUnset", 0, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableViewFixture, HoverEventsTrackTheRowUnderTheMouseInRowModeOnly)
{
    theme().SetColor(kHover, 0x00FF00);
    Use(kSmall);
    fView->AttachOptions(&fSelectBy, &fWheel);
    fView->show();
    auto hover = [this](QEvent::Type type, int y) {
        QHoverEvent event(type, QPointF(5, y), QPointF(5, y), QPointF(4, y));
        QApplication::sendEvent(fView->viewport(), &event);
    };
    const int rowHeight = fView->verticalHeader()->defaultSectionSize();
    hover(QEvent::HoverMove, rowHeight * 2 + 1);
    EXPECT_EQ(fView->fHoverRow, 2);
    hover(QEvent::HoverMove, rowHeight * 20);
    EXPECT_EQ(fView->fHoverRow, -1);
    hover(QEvent::HoverMove, 1);
    EXPECT_EQ(fView->fHoverRow, 0);
    hover(QEvent::HoverLeave, 1);
    EXPECT_EQ(fView->fHoverRow, -1);
    fSelectBy = 1;
    hover(QEvent::HoverMove, 1);
    EXPECT_EQ(fView->fHoverRow, -1);
}

// ---- stored column widths and formats

struct ColumnBlockCase
{
    const char* name;
    int stored; // n values written for each block
    int columns;
    std::vector<int> widths; // expected, -1 = default kept
};

class TableViewColumnBlock : public ::testing::TestWithParam<ColumnBlockCase>
{
};

TEST_P(TableViewColumnBlock, PlacesStoredValues)
{
    const ColumnBlockCase& c = GetParam();
    QByteArray bytes;
    for (int block = 0; block < 2; ++block)
        for (int i = 0; i < c.stored; ++i) {
            const qint32 value = (block + 1) * 100 + i;
            bytes.append(reinterpret_cast<const char*>(&value), 4);
        }
    bytes.append("tail", 4);
    MemStream stream(bytes);
    std::vector<int> widths(c.columns, -1), formats(c.columns, -1);
    ASSERT_TRUE(RTableView::ReadWidthsAndFormats(stream.f(), widths.data(), formats.data(), c.stored, c.columns));
    EXPECT_EQ(widths, c.widths);
    for (int i = 0; i < c.columns; ++i) {
        EXPECT_EQ(formats[i], c.widths[i] < 0 ? -1 : c.widths[i] + 100) << i;
    }
    char tail[4] = {};
    ASSERT_EQ(std::fread(tail, 1, 4, stream.f()), 4u);
    EXPECT_EQ(QByteArray(tail, 4), "tail");
}

INSTANTIATE_TEST_SUITE_P(
    , TableViewColumnBlock,
    ::testing::Values(ColumnBlockCase{"OlderRecordSkipsColumnFour", 6, 7, {100, 101, 102, 103, -1, 104, 105}},
                      ColumnBlockCase{"SameCount", 3, 3, {100, 101, 102}},
                      ColumnBlockCase{"ExtraValuesDropped", 4, 2, {100, 101}},
                      ColumnBlockCase{"NothingStored", 0, 2, {-1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableViewColumnBlockCorrupt, CountBeyondTheStreamFails)
{
    QByteArray bytes(16, '\0');
    MemStream stream(bytes);
    int widths[3] = {}, formats[3] = {};
    EXPECT_FALSE(RTableView::ReadWidthsAndFormats(stream.f(), widths, formats, 1000000, 3));
    EXPECT_FALSE(RTableView::ReadWidthsAndFormats(stream.f(), widths, formats, 3, 3));
}

} // namespace
