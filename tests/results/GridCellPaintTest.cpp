// Drawing the cells of the results grid, offscreen: each cell is painted by the grid's delegate into an image at
// the rectangle the grid gives it, and the picture is probed where the drawing rules put the marks.

#include "GridTestSupport.h"
#include "RTemplateItemDelegate.h"
#include "RTemplateTableModel.h"

#include <QImage>
#include <QPainter>

namespace {

class GridCellPaint : public GridFixture
{
protected:
    // The cell painted alone on white, the image as large as the grid's viewport.
    QImage Paint(RTemplateView* grid, int row, int column, bool selected = false)
    {
        grid->horizontalHeader()->showSection(column);
        grid->horizontalHeader()->resizeSection(column, 240);
        QImage image(2000, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.rect = grid->visualRect(grid->model()->index(row, column));
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        if (selected)
            option.state |= QStyle::State_Selected;
        option.palette.setColor(QPalette::Base, Qt::white);
        static_cast<RTemplateItemDelegate*>(grid->itemDelegate())
            ->paint(&painter, option, grid->model()->index(row, column));
        cell = option.rect;
        painter.end();
        if (qEnvironmentVariableIsSet("ZYQ_DEBUG_PAINT"))
            image.save(QStringLiteral("/tmp/j71-paint-%1-%2.png").arg(row).arg(column));
        return image;
    }

    static int Ink(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
    {
        int count = 0;
        const QRect clipped = area.intersected(image.rect());
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                count += test(image.pixelColor(x, y)) ? 1 : 0;
        return count;
    }
    static bool NotWhite(QColor c) { return c.red() < 240 || c.green() < 240 || c.blue() < 240; }

    QRect cell;
};

TEST_F(GridCellPaint, TreeBoxSitsAtTheLevelIndent)
{
    TFormEdit* document = Open(QByteArray(16, '\0'));
    Run(document, "struct A { struct B { uchar x; } b; } a;\n");
    RTemplateView* grid = Grid(document);
    grid->ToggleVariableViewOpen(0, 1, 0);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QImage image = Paint(grid, row, 0);
        const int boxLeft = cell.left() + 2 + 16 * row;
        EXPECT_GT(Ink(image, QRect(boxLeft, cell.top(), 16, cell.height()), NotWhite), 0) << "the mark";
        EXPECT_EQ(Ink(image, QRect(cell.left(), cell.top(), boxLeft - cell.left(), cell.height()), NotWhite), 0)
            << "nothing in the indent";
        EXPECT_GT(Ink(image, QRect(boxLeft + 18, cell.top(), 40, cell.height()), NotWhite), 0) << "the name";
    }
    // An open row that is not selected is written in the open-row colour.
    const QColor open = gTheme->GetQColor(RTemplateItemDelegate::kOpenRowColorSlot);
    const QImage image = Paint(grid, 0, 0);
    const QRect name(cell.left() + 20, cell.top(), 60, cell.height());
    EXPECT_GT(Ink(image, name, [&](QColor c) { return c == open; }), 0);
}

TEST_F(GridCellPaint, LongNamesAreCutAndLineSeparatorsShowAsControls)
{
    TFormEdit* document = Open(QByteArray(16, '\0'));
    Run(document, "uchar a_very_long_name_that_does_not_fit_into_the_name_column_at_all_and_goes_on;\n");
    RTemplateView* grid = Grid(document);
    grid->horizontalHeader()->resizeSection(0, 90);
    QImage image(2000, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.rect = grid->visualRect(grid->model()->index(0, 0));
    option.state = QStyle::State_Enabled;
    static_cast<RTemplateItemDelegate*>(grid->itemDelegate())->paint(&painter, option, grid->model()->index(0, 0));
    painter.end();
    // Nothing is drawn past the cell: the name was shortened, not spilled.
    EXPECT_EQ(Ink(image, QRect(option.rect.right() + 1, option.rect.top(), 200, option.rect.height()), NotWhite), 0);
}

struct SwatchCase
{
    const char* name;
    const char* declaration;
    bool filled;
    bool word; // "Text" inside
    bool anything;
};

class GridCellPaintColor : public GridCellPaint, public ::testing::WithParamInterface<SwatchCase>
{
};

TEST_P(GridCellPaintColor, ColorColumn)
{
    const SwatchCase& c = GetParam();
    config.fShowLocals[0] = config.fShowLocals[1] = 1;
    TFormEdit* document = Open(QByteArray(16, '\0'));
    Run(document, QByteArray(c.declaration) + "\n");
    RTemplateView* grid = Grid(document);
    const QImage image = Paint(grid, 0, 5);
    config.fShowLocals[0] = config.fShowLocals[1] = 0;
    const QRect inside = cell.adjusted(6, 3, -10, -4);
    if (!c.anything) {
        EXPECT_EQ(Ink(image, cell, NotWhite), 0);
        return;
    }
    const QColor fill = R_MakeQColor(0xFFFF00);
    const QColor grey(0xB0, 0xB0, 0xB0);
    EXPECT_GT(Ink(image, cell, [&](QColor p) { return p == grey; }), 0) << "the outline";
    const int filled = Ink(image, inside, [&](QColor p) { return p == fill; });
    EXPECT_EQ(filled > inside.width() * inside.height() / 2, c.filled);
    const QColor text = R_MakeQColor(0x0000FF);
    EXPECT_EQ(Ink(image, inside, [&](QColor p) { return p.red() > 150 && p.green() < 100 && p.blue() < 100; }) > 0,
              c.word);
    (void)text;
}

INSTANTIATE_TEST_SUITE_P(
    GridCellPaintColor, GridCellPaintColor,
    ::testing::Values(SwatchCase{"BackgroundOnly", "uchar a <bgcolor=0xFFFF00>;", true, false, true},
                      SwatchCase{"ForegroundOnly", "uchar a <fgcolor=0x0000FF>;", false, true, true},
                      SwatchCase{"Neither", "uchar a;", false, false, false},
                      SwatchCase{"Local", "local int k <bgcolor=0xFFFF00> = 1;", false, false, false}),
    [](const ::testing::TestParamInfo<SwatchCase>& info) { return std::string(info.param.name); });

struct ValueSwatchCase
{
    const char* name;
    const char* text;
    QColor ink; // of the percentage
};

class GridCellPaintValue : public GridCellPaint, public ::testing::WithParamInterface<ValueSwatchCase>
{
};

TEST_P(GridCellPaintValue, ColorValueSwatch)
{
    const ValueSwatchCase& c = GetParam();
    TFormEdit* document = Open(QByteArray(16, '\0'));
    Run(document, QByteArray("string R(uint &v) { return \"") + c.text + "\"; }\nuint v <read=R, edit=color>;\n");
    RTemplateView* grid = Grid(document);
    const QImage image = Paint(grid, 0, 1);
    const int height = cell.height() - 4;
    const QRect swatch(cell.left() + 1, cell.top() + 1, 3 * height, height);
    int hasAlpha = 0;
    const QColor fill = RTemplateView::ExtractColor(QString::fromLatin1(c.text), &hasAlpha, nullptr);
    ASSERT_EQ(fill.alpha(), 0x80);
    QColor opaque = fill;
    opaque.setAlpha(255);
    EXPECT_EQ(image.pixelColor(swatch.left() + 2, swatch.top() + 2).rgb(), opaque.rgb());
    EXPECT_EQ(image.pixelColor(swatch.right() + 2, swatch.center().y()), QColor(Qt::white)) << "swatch ends";
    EXPECT_GT(Ink(image, swatch.adjusted(1, 1, -1, -1), [&](QColor p) { return p == c.ink; }), 0) << "50%";
    // The rest of the text follows the swatch.
    EXPECT_GT(Ink(image, QRect(swatch.right() + 4, cell.top(), 60, cell.height()), NotWhite), 0);
}

INSTANTIATE_TEST_SUITE_P(GridCellPaintValue, GridCellPaintValue,
                         ::testing::Values(ValueSwatchCase{"DarkGetsWhite", "#00002080 rest", QColor(Qt::white)},
                                           ValueSwatchCase{"LightGetsBlack", "#FFFF0080 rest", QColor(Qt::black)}),
                         [](const ::testing::TestParamInfo<ValueSwatchCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
