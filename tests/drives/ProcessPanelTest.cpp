#include "FormOutputProcess.h"
#include "ProcessDialogFixture.h"
#include "RSettingsStream.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QMenu>
#include <cstdio>

namespace {

// The panel with no process document behind it, as on this platform.
class ProcessPanel : public ProcessDialogFixture
{
protected:
    void SetUp() override
    {
        ProcessDialogFixture::SetUp();
        fPanel = std::make_unique<TFormOutputProcess>();
    }
    void TearDown() override
    {
        fPanel.reset();
        ProcessDialogFixture::TearDown();
    }

    static QStringList Titles(QMenu* menu)
    {
        QStringList titles;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                titles << action->text();
        return titles;
    }

    std::unique_ptr<TFormOutputProcess> fPanel;
};

TEST_F(ProcessPanel, WithoutAProcessOneEmptyRowAndTheEmptyBar)
{
    fPanel->Refresh();
    QAbstractItemModel* model = fPanel->GridProcess->model();
    ASSERT_EQ(model->rowCount(), 1);
    ASSERT_EQ(model->columnCount(), 7);
    const QStringList headers = {"Heap Address", "Heap Size", "Local Start", "Flags", "State", "Type", "Module"};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), headers[column]);
        EXPECT_TRUE(model->data(model->index(0, column), Qt::DisplayRole).toString().isEmpty());
    }
    EXPECT_TRUE(fPanel->LabelProcess->text().isEmpty());
    const QImage bar = Painted(33, 120, [&](QPainter* painter) { fPanel->PaintHeapBar(painter, 33, 120); });
    EXPECT_EQ(bar.pixelColor(4, 4), Slot(107));
    EXPECT_EQ(bar.pixelColor(29, 116), Slot(107));
    EXPECT_EQ(bar.pixelColor(16, 60), Slot(108));
    const QImage small = Painted(8, 120, [&](QPainter* painter) { fPanel->PaintHeapBar(painter, 8, 120); });
    EXPECT_EQ(small.pixelColor(4, 4), QColor(Qt::white));
}

TEST_F(ProcessPanel, ContextMenuEntries)
{
    fPanel->CreateContextMenu();
    fPanel->ConfigureContextMenu();
    const QStringList titles = Titles(fPanel->GetContextMenu());
    for (const char* entry : {"&Export CSV...", "Column &Display Format", "Allow &Docking"})
        EXPECT_TRUE(titles.contains(QString::fromLatin1(entry))) << entry;
    const QStringList formats = Titles(fPanel->GetDisplayFormatMenu());
    for (const char* entry : {"Heap &Address Column", "Heap &Size Column", "&Local Start Column", "Select &by"})
        EXPECT_TRUE(formats.contains(QString::fromLatin1(entry))) << entry;
    EXPECT_TRUE(fPanel->ActionDisplayFormatCol2Hex->isChecked());
    fPanel->ActionDisplayFormatCol2Decimal->trigger();
    fPanel->ConfigureContextMenu();
    EXPECT_TRUE(fPanel->ActionDisplayFormatCol2Decimal->isChecked());
    EXPECT_EQ(fPanel->columnFormats[1], 1);
}

// Writes a block by hand: bar width, count, widths, formats, then select-by and wheel.
std::unique_ptr<FILE, int (*)(FILE*)> Block(int count, int selectBy, int wheel)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    R_DockWriteStatus(file.get(), nullptr, 0);
    R_WriteInt(50, file.get());
    R_WriteInt(count, file.get());
    for (int i = 0; i < count; ++i)
        R_WriteInt(10 + i, file.get());
    for (int i = 0; i < count; ++i)
        R_WriteInt(1, file.get());
    R_WriteInt(selectBy, file.get());
    R_WriteInt(wheel, file.get());
    R_WriteInt(12345, file.get());
    std::rewind(file.get());
    return file;
}

TEST_F(ProcessPanel, OptionBlockByVersion)
{
    // Round trip.
    fPanel->barWidth = 41;
    fPanel->columnFormats[2] = 1;
    fPanel->selectBy = 1;
    auto file = std::unique_ptr<FILE, int (*)(FILE*)>(std::tmpfile(), &std::fclose);
    ASSERT_EQ(TFormOutputProcess::WriteOptions(file.get(), 17018, fPanel.get()), 0);
    std::rewind(file.get());
    TFormOutputProcess read;
    ASSERT_EQ(TFormOutputProcess::ReadOptions(file.get(), 17018, &read), 0);
    EXPECT_EQ(read.barWidth, 41);
    EXPECT_EQ(read.columnFormats[2], 1);
    EXPECT_EQ(read.selectBy, 1);

    // Fewer columns keep the defaults of the rest; more are read past.
    TFormOutputProcess fewer;
    auto three = Block(3, 1, 1);
    ASSERT_EQ(TFormOutputProcess::ReadOptions(three.get(), 17018, &fewer), 0);
    EXPECT_EQ(fewer.columnWidths[2], 12);
    EXPECT_EQ(fewer.columnWidths[3], 148);
    EXPECT_EQ(fewer.columnFormats[2], 1);
    EXPECT_EQ(fewer.columnFormats[3], -1);
    EXPECT_EQ(fewer.wheelSelects, 1);
    TFormOutputProcess more;
    auto nine = Block(9, 1, 0);
    ASSERT_EQ(TFormOutputProcess::ReadOptions(nine.get(), 17018, &more), 0);
    EXPECT_EQ(more.columnWidths[6], 16);
    EXPECT_EQ(more.selectBy, 1);
    int after = 0;
    ASSERT_TRUE(R_ReadInt(&after, nine.get()));
    EXPECT_EQ(after, 12345);

    // 8006 and older hold no block; select-by from 14006, the wheel from 15024.
    TFormOutputProcess old;
    auto none = Block(7, 1, 1);
    ASSERT_EQ(TFormOutputProcess::ReadOptions(none.get(), 8006, &old), 0);
    EXPECT_EQ(old.barWidth, 33);
    const struct
    {
        int version;
        int selectBy;
        int wheel;
    } versions[] = {{14005, 0, 0}, {14006, 1, 0}, {15023, 1, 0}, {15024, 1, 1}};
    for (const auto& v : versions) {
        TFormOutputProcess panel;
        auto block = Block(7, 1, 1);
        ASSERT_EQ(TFormOutputProcess::ReadOptions(block.get(), v.version, &panel), 0);
        EXPECT_EQ(panel.selectBy, v.selectBy) << v.version;
        EXPECT_EQ(panel.wheelSelects, v.wheel) << v.version;
    }
}

} // namespace
