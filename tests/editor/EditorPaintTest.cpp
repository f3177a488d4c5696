// Painting of hex and text rows: colours at computed cells of the painted image, and the text runs recorded by a
// probe paint device.

#include "PaintProbe.h"

#include <QFontDatabase>
#include <QPicture>

namespace {

QByteArray Counting(int n)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes.append(char(i));
    return bytes;
}

} // namespace

class EditorPaintHex : public PaintView
{
};

TEST_F(EditorPaintHex, RowColumnAndAreaColours)
{
    OpenHex(Counting(64));
    fEditor->SetCursor(48, 0, 0, 0, 0, 1); // row 3, odd
    const QImage image = Paint();
    EXPECT_EQ(image.pixelColor(Gap(0, 0)), Q(0xFDF5F5));
    EXPECT_EQ(image.pixelColor(Gap(1, 0)), Q(0xFFFFFF));
    EXPECT_EQ(image.pixelColor(Gap(2, 0)), Q(0xFDF5F5));
    EXPECT_EQ(image.pixelColor(Gap(3, 0)), Q(R_BlendColor(0xFFFFFF, 0xA0FFFF, 1.0))) << "cursor row";
    const int y = RowTop(1) + 1;
    EXPECT_EQ(image.pixelColor(1, y), Q(-2)) << "address column in the window colour";
    EXPECT_EQ(image.pixelColor(fEditor->GetAddressWidth() - 1, y), Q(-4)) << "line along its edge";
    const int separator = fEditor->GetAddressWidth() + fEditor->GetLeftAreaWidth();
    EXPECT_EQ(image.pixelColor(separator, y), Q(0xFFFFFF)) << "spacing beside the separator";
    EXPECT_EQ(image.pixelColor(separator + fEditor->GetSeparatorSpacing() + 1, y), Q(-2)) << "separator bar";
    ASSERT_GT(fEditor->GetSpareWidth(), 4);
    EXPECT_EQ(image.pixelColor(fEditor->GetAddressWidth() + fEditor->GetContentWidth() + 3, y), Q(-5)) << "empty area";
}

TEST_F(EditorPaintHex, HalfAlphaBlendsOfCursorRowAndSelection)
{
    OpenHex(Counting(64));
    fEditor->SetHighlightLineAlpha(128);
    fEditor->SetCursor(16, 0, 0, 0, 0, 1);
    QImage image = Paint();
    EXPECT_EQ(image.pixelColor(Gap(1, 0)), Q(R_BlendColor(0xFFFFFF, 0xA0FFFF, 128 / 255.0)));
    // A byte the document colours green, selected: its background blends toward the selection colour.
    Colour(34, -1, 0x00FF00);
    fEditor->SetSelection(34, 1, 0, -1);
    image = Paint();
    EXPECT_EQ(image.pixelColor(Cell(2, 2)), Q(R_BlendColor(0x00FF00, 0xF67745, 180 / 255.0)));
    EXPECT_EQ(image.pixelColor(Cell(2, 1)), Q(0xFDF5F5)) << "background -1 shows the row colour";
}

TEST_F(EditorPaintHex, ForegroundNoneDrawsInTheWidgetForeground)
{
    OpenHex(QByteArray(16, char(0x88)));
    fEditor->SetForegroundColor(0x0000FF); // red
    Colour(1, 0x00FF00, -1);               // green
    fEditor->SetCursor(15, 0, 0, 0, 0, 1);
    fEditor->SetHighlightLine(false);
    const QImage image = Paint();
    auto ink = [&](int i) {
        // The cell's most saturated pixel.
        QColor best = Q(0xFDF5F5);
        const int x0 = int(fEditor->GetAddressWidth() + fEditor->GetXPositions(0)[i]);
        for (int x = x0; x < x0 + 2 * fEditor->GetHexDigitWidth(); ++x)
            for (int y = RowTop(0); y < RowTop(1); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (c.saturation() > best.saturation())
                    best = c;
            }
        return best;
    };
    EXPECT_GT(ink(0).red(), 200);
    EXPECT_LT(ink(0).green(), 120);
    EXPECT_GT(ink(1).green(), 200);
    EXPECT_LT(ink(1).red(), 120);
}

TEST_F(EditorPaintHex, ShortLastRowAndAddressesOfRowsWithData)
{
    OpenHex(Counting(20));
    auto probe = Probe();
    const int h = fEditor->GetRowHeight();
    const int dataLeft = fEditor->GetAddressWidth();
    auto hexRuns = [&](int row) {
        QString all;
        for (const auto& run : probe->RunsIn(RowTop(row), h))
            if (run.at.x() >= dataLeft && run.at.x() < dataLeft + fEditor->GetLeftAreaWidth())
                all += run.text;
        return all.simplified();
    };
    auto addresses = [&](int row) {
        int n = 0;
        for (const auto& run : probe->RunsIn(RowTop(row), h))
            n += run.at.x() < dataLeft ? 1 : 0;
        return n;
    };
    EXPECT_EQ(hexRuns(1), QStringLiteral("10 11 12 13"));
    EXPECT_EQ(hexRuns(2), QString());
    EXPECT_EQ(addresses(1), 1);
    EXPECT_EQ(addresses(2), 0);

    OpenHex(Counting(32));
    probe = Probe();
    EXPECT_EQ(addresses(2), 1) << "the row that starts at the end of the data";
    EXPECT_EQ(addresses(3), 0);
}

TEST_F(EditorPaintHex, LittleEndianGroupsShowSwappedWithTheirColours)
{
    OpenHex(Counting(6));
    fEditor->SetGroupBy(4);
    fEditor->SetSwapLittleHexBytes(1);
    Colour(0, 0x111111, 0x222222);
    uchar data[6];
    RColor fore[6], back[6];
    fEditor->SetEndian(0);
    fEditor->GetHexDataWithColors(0, 6, data, fore, back, 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data), 6), QByteArray::fromHex("030201000405"));
    EXPECT_EQ(fore[3], 0x111111);
    EXPECT_EQ(back[3], 0x222222);
    EXPECT_EQ(back[0], -1);
    EXPECT_EQ(fEditor->ComputeSwappedBytePos(1), 2);
    EXPECT_EQ(fEditor->ComputeSwappedBytePos(4), 7);

    fEditor->SetEndian(1);
    fEditor->GetHexDataWithColors(0, 6, data, fore, back, 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data), 6), Counting(6));
    EXPECT_EQ(back[0], 0x222222);
    EXPECT_EQ(fEditor->ComputeSwappedBytePos(1), 1);
}

struct FormatCase
{
    int type;
    int lowercase;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.text;
}

class Formats : public PaintView, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(Formats, ByteF3)
{
    OpenHex(QByteArray(1, char(0xF3)));
    fEditor->SetTypeLeft(GetParam().type);
    fEditor->SetLowercaseHex(GetParam().lowercase);
    auto probe = Probe();
    QString shown;
    for (const auto& run : probe->RunsIn(RowTop(0), fEditor->GetRowHeight()))
        if (run.at.x() >= fEditor->GetAddressWidth() &&
            run.at.x() < fEditor->GetAddressWidth() + fEditor->GetLeftAreaWidth())
            shown += run.text;
    EXPECT_EQ(shown.trimmed(), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(EditorPaint, Formats,
                         ::testing::Values(FormatCase{0, 0, "F3"}, FormatCase{0, 1, "f3"}, FormatCase{2, 0, "363"},
                                           FormatCase{3, 0, "11110011"}, FormatCase{4, 0, "243"}));

// The numbers and characters of hex mode reach the screen from their glyphs, not through the text engine, which a
// recording still gets: the pixels must be the same either way, in every number format, case and colour.
TEST_F(EditorPaintHex, GridTextOnTheScreenLooksAsTheTextEngineDrawsIt)
{
    // Printable ASCII, with a few bytes shown as dots: the text engine may compose other characters from parts.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(i % 29 == 3 ? char(i % 32) : char(0x20 + (i * 37 + 11) % 95));
    OpenHex(bytes);
    Colour(5, 0xC00000, 0x00FF00);
    Colour(6, 0xC00000, -1);
    Colour(40, 0x0000C0, 0xFFFF80);
    fEditor->SetGroupBy(4);
    const QRect area(fEditor->GetAddressWidth(), 0, fEditor->GetContentWidth(), RowTop(17));
    for (const int type : {0, 2, 3, 4}) {
        for (const int lowercase : {0, 1}) {
            fEditor->SetTypeLeft(type);
            fEditor->SetLowercaseHex(lowercase);
            const QImage screen = Paint().copy(area);

            QPicture recording;
            {
                QPainter painter(&recording);
                painter.setFont(fEditor->font());
                int first = 0, end = 0;
                fEditor->CalculateRowsForRectangle(fEditor->rect(), first, end);
                int drawCursor = 0;
                fEditor->DrawEditor(&painter, first, end, drawCursor, fEditor->rect(), QRegion(fEditor->rect()));
            }
            QImage replayed(fEditor->size(), QImage::Format_RGB32);
            replayed.fill(Qt::magenta);
            {
                QPainter painter(&replayed);
                recording.play(&painter);
            }
            EXPECT_EQ(screen, replayed.copy(area)) << "type " << type << ", lowercase " << lowercase;
        }
    }
}

TEST_F(EditorPaintHex, ProportionalFontDrawsEachByteAtItsOwnX)
{
    QFont font = TestFont("DejaVu Sans");
    fEditor->SetEditorFont(&font);
    OpenHex(Counting(16));
    ASSERT_EQ(fEditor->GetFixedPitch(), 0);
    auto probe = Probe();
    std::vector<double> xs;
    for (const auto& run : probe->RunsIn(RowTop(0), fEditor->GetRowHeight()))
        if (run.at.x() >= fEditor->GetAddressWidth() &&
            run.at.x() < fEditor->GetAddressWidth() + fEditor->GetLeftAreaWidth())
            xs.push_back(run.at.x());
    ASSERT_EQ(xs.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(xs[size_t(i)], int(fEditor->GetAddressWidth()) + fEditor->GetXPositions(0)[i]);
    }
}

TEST_F(EditorPaintHex, HighlightByteMarksOnlyTheAreaWithoutTheCursor)
{
    OpenHex(Counting(32));
    fEditor->SetHighlightByteColor(0x00C0FF);
    fEditor->SetCursor(21, 0, 0, 1, 0, 1); // character area
    QImage image = Paint();
    EXPECT_EQ(image.pixelColor(Cell(1, 5, 0)), Q(0x00C0FF));
    EXPECT_NE(image.pixelColor(Cell(1, 5, 1)), Q(0x00C0FF));
    fEditor->SetCursor(21, 0, 0, 0, 0, 1); // hex area
    image = Paint();
    EXPECT_NE(image.pixelColor(Cell(1, 5, 0)), Q(0x00C0FF));
    EXPECT_EQ(image.pixelColor(Cell(1, 5, 1)), Q(0x00C0FF));
}

TEST_F(EditorPaintHex, RowsAreReadOnlyWhereThePaintTouches)
{
    OpenHex(QByteArray(64 * 1024, 'x'));
    Rint64 asked = 0;
    Rint64 lowest = -1;
    QObject::connect(fEditor.get(), &REditZyq::OnGetHexData, [&](Ruint64 pos, int width, uchar*, RColor*, RColor*) {
        asked += width;
        if (lowest < 0 || Rint64(pos) < lowest)
            lowest = Rint64(pos);
    });
    fEditor->SetScrollY(100, 0, 1, 0, 1);
    QImage image(fEditor->size(), QImage::Format_RGB32);
    const QRect twoRows(0, RowTop(3), fEditor->width(), 2 * fEditor->GetRowHeight());
    fEditor->render(&image, twoRows.topLeft(), QRegion(twoRows));
    EXPECT_EQ(asked, 2 * fEditor->GetDataWidth());
    EXPECT_EQ(lowest, 103 * fEditor->GetDataWidth());
}

class EditorPaintText : public PaintView
{
};

TEST_F(EditorPaintText, TabStopsCountFromTheMargin)
{
    EXPECT_DOUBLE_EQ(REditZyq::NextTabStop(13, 8, 32), 40);
    EXPECT_DOUBLE_EQ(REditZyq::NextTabStop(8, 8, 32), 40);
    EXPECT_DOUBLE_EQ(REditZyq::NextTabStop(39.5, 8, 32), 40);
    OpenText("ab\tc\n");
    auto probe = Probe();
    const double margin = fEditor->GetTextLeftMargin();
    const double afterAb = margin + QFontMetricsF(fEditor->font()).horizontalAdvance(QStringLiteral("ab"));
    const double expected = fEditor->GetAddressWidth() + REditZyq::NextTabStop(afterAb, margin, fEditor->GetTabWidth());
    bool found = false;
    for (const auto& run : probe->RunsIn(RowTop(0), fEditor->GetRowHeight()))
        if (run.text == QStringLiteral("c")) {
            found = true;
            EXPECT_NEAR(run.at.x(), expected, 0.01);
        }
    EXPECT_TRUE(found);
}

TEST_F(EditorPaintText, RunsJoinUpTo256CharactersOfOneColour)
{
    fEditor->resize(6000, 200);
    OpenText(QByteArray(600, 'a') + "\n" + "aaabbb\n");
    Colour(604, 0x0000FF, -1);
    Colour(605, 0x0000FF, -1);
    auto probe = Probe();
    std::vector<int> lengths;
    for (const auto& run : probe->RunsIn(RowTop(0), fEditor->GetRowHeight()))
        if (run.at.x() >= fEditor->GetAddressWidth())
            lengths.push_back(int(run.text.size()));
    EXPECT_EQ(lengths, (std::vector<int>{256, 256, 88}));
    QStringList second;
    for (const auto& run : probe->RunsIn(RowTop(1), fEditor->GetRowHeight()))
        if (run.at.x() >= fEditor->GetAddressWidth())
            second << run.text;
    // The last character before the linefeed is a run of its own.
    EXPECT_EQ(second, (QStringList{QStringLiteral("aaa"), QStringLiteral("bb"), QStringLiteral("b")}));
}

TEST_F(EditorPaintText, RightToLeftCharacterStartsARun)
{
    fEditor->SetCharSetID(kUtf8);
    OpenText("ab\xd7\x90xy\n");
    fEditor->SetCharSetID(kUtf8);
    auto probe = Probe();
    QStringList runs;
    for (const auto& run : probe->RunsIn(RowTop(0), fEditor->GetRowHeight()))
        if (run.at.x() >= fEditor->GetAddressWidth())
            runs << run.text;
    ASSERT_GE(runs.size(), 2);
    EXPECT_EQ(runs[0], QStringLiteral("ab"));
    EXPECT_TRUE(runs[1].startsWith(QChar(0x05D0))) << qPrintable(runs.join(QLatin1Char('|')));
}

TEST_F(EditorPaintText, WhitespaceAndLinefeedSymbolsWhenShown)
{
    OpenText("a b\tc\r\n");
    const int symbols[10] = {0xB7, 0xBB, 0xB6, 0xA4, 0xAC, 0x2193, 0x2190, 0x2191, 0x2192, 0x21B5};
    fEditor->SetShowWhitespaceCharacters(symbols);
    auto texts = [&] {
        QString all;
        const auto probe = Probe();
        for (const auto& run : probe->Runs())
            all += run.text;
        return all;
    };
    EXPECT_FALSE(texts().contains(QChar(0xB7)));
    fEditor->SetShowWhitespace(1);
    const QString shown = texts();
    EXPECT_TRUE(shown.contains(QChar(0xB7))) << "space";
    EXPECT_TRUE(shown.contains(QChar(0xBB))) << "tab";
    const int kind = fIndex->GetLineType(0);
    ASSERT_GT(kind, 0);
    const int entry = (kind == 1 || kind == 5 || kind == 7) ? 2 : 3;
    EXPECT_TRUE(shown.contains(QChar(char16_t(symbols[entry]))))
        << "linefeed of kind " << kind << " in " << qPrintable(shown);
}

TEST_F(EditorPaintText, NothingIsPaintedWhileLinesArePrinted)
{
    OpenText("abc\n");
    fEditor->SetPrintingLines(1);
    const QImage image = Paint();
    EXPECT_EQ(image.pixelColor(fEditor->width() / 2, 5), QColor(Qt::magenta));
    fEditor->SetPrintingLines(0);
    EXPECT_NE(Paint().pixelColor(fEditor->width() / 2, 5), QColor(Qt::magenta));
}

TEST_F(EditorPaintHex, VariableAndAutomaticHighlightsColourTheirBytes)
{
    OpenHex(Counting(64));
    fEditor->SetHighlightLine(false);
    fEditor->SetHighlightVariableColor(0x0000FF);
    fEditor->SetHighlightVariableAlpha(128);
    fEditor->SetHighlightedVariable(18, 20);
    // Setting the colour drops the ranges found so far; the worker fills them again.
    fEditor->SetAutoHighlightBackColor(0x00FF00);
    // Occurrences belong to a selection; without one the paint would drop them.
    fEditor->SetSelection(60, 2, 0, -1);
    fEditor->GetAutoHighlightRanges().AddRange(36, 2, RTextColor(-1, 0x00FF00));
    const QImage image = Paint();
    EXPECT_EQ(image.pixelColor(Cell(1, 2)), Q(R_BlendColor(0xFFFFFF, 0x0000FF, 128 / 255.0)));
    EXPECT_EQ(image.pixelColor(Cell(1, 3)), Q(R_BlendColor(0xFFFFFF, 0x0000FF, 128 / 255.0)));
    EXPECT_EQ(image.pixelColor(Cell(1, 4)), Q(0xFFFFFF));
    EXPECT_EQ(image.pixelColor(Cell(2, 4)), Q(0x00FF00));
    EXPECT_EQ(image.pixelColor(Cell(2, 5)), Q(0x00FF00));
    EXPECT_EQ(image.pixelColor(Cell(2, 6)), Q(0xFDF5F5));
}

TEST_F(EditorPaintHex, ColumnSelectionOfNoWidthShowsAsALine)
{
    OpenHex(Counting(64));
    fEditor->SetHighlightLine(false);
    fEditor->SetSelection(19, 16, 0, 2, 3, 3);
    ASSERT_TRUE(fEditor->HasColumnSelection());
    ASSERT_EQ(fEditor->GetColumnWidth(), 0.0);
    const QImage image = Paint();
    const int x = int(fEditor->GetAddressWidth() + fEditor->GetXPositions(0)[3]);
    const int xr = int(fEditor->GetAddressWidth() + fEditor->GetXPositions(1)[3]);
    for (int row : {1, 2}) {
        EXPECT_EQ(image.pixelColor(x, RowTop(row) + 5), Q(0xF67745)) << "row " << row;
        EXPECT_EQ(image.pixelColor(xr, RowTop(row) + 5), Q(0xF67745)) << "row " << row;
    }
    EXPECT_NE(image.pixelColor(x, RowTop(0) + 5), Q(0xF67745));
    EXPECT_NE(image.pixelColor(x, RowTop(3) + 5), Q(0xF67745));
}

// Long text rows are read and coloured only as far as they show; the picture is the one drawn from every byte of
// them, also where the first bytes hold narrow or zero-width characters and the row must be read again from more.
TEST_F(EditorPaintText, LongRowsLookAsIfDrawnFromAllTheirBytes)
{
    QByteArray text;
    QByteArray ascii;
    for (int i = 0; i < 8000; ++i)
        ascii.append(char('a' + i % 26));
    text += ascii + "\n";
    for (int i = 0; i < 4000; ++i)
        text += "\xc3\xa9"; // two bytes each
    text += "\n";
    text += "a";
    for (int i = 0; i < 600; ++i)
        text += "\xcc\x81"; // combining marks: one narrow character over 1201 bytes
    text += QByteArray(7000, 'X') + "\n";
    for (int i = 0; i < 2600; ++i)
        text += "e\xcc\x81"; // a narrow character of three bytes, many to a run
    text += "\n";
    text += QByteArray(100, '\t') + QByteArray(8000, 't') + "\n";
    text += "iiiii" + QByteArray(20000, 'l') + "\n"; // past the maximum line length: rows of one line
    struct Case
    {
        const char* name;
        const char* family;
        Rint64 scrollX;
    };
    const Case cases[] = {
        {"fixed pitch", "DejaVu Sans Mono", 0},
        {"fixed pitch scrolled right", "DejaVu Sans Mono", 900},
        {"proportional", "DejaVu Sans", 0},
        {"proportional scrolled right", "DejaVu Sans", 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFont font = TestFont(c.family);
        fEditor->SetEditorFont(&font);
        fEditor->SetCharSetID(kUtf8);
        OpenText(text);
        fEditor->SetCharSetID(kUtf8);
        Colour(40, 0x0000FF, 0x00FFFF);
        Colour(120, 0x00FF00, -1);
        fEditor->SetScrollX(c.scrollX);
        ASSERT_EQ(fEditor->GetScrollX(), c.scrollX);
        Rint64 coloured = 0;
        const auto counter =
            QObject::connect(fEditor.get(), &REditZyq::OnGetHexData,
                             [&](Ruint64, int width, uchar*, RColor* fore, RColor*) { coloured += fore ? width : 0; });
        fEditor->SetWholeTextRows(true);
        const QImage whole = Paint();
        const Rint64 wholeBytes = coloured;
        coloured = 0;
        fEditor->SetWholeTextRows(false);
        const QImage trimmed = Paint();
        QObject::disconnect(counter);
        EXPECT_TRUE(trimmed == whole);
        EXPECT_LT(coloured * 3, wholeBytes);
    }
}

// Text positions measure each character in the font of the moment: the widths kept for Latin-1 characters go with a
// change of font.
TEST_F(EditorPaintText, PositionsFollowAChangeOfFont)
{
    OpenText("iiW\xe9W\n");
    for (const auto& [family, points] :
         {std::pair{"DejaVu Sans", 10}, std::pair{"DejaVu Sans", 16}, std::pair{"DejaVu Sans Mono", 12}}) {
        SCOPED_TRACE(points);
        QFont font = TestFont(family, points);
        fEditor->SetEditorFont(&font);
        const QFontMetricsF metrics(fEditor->font());
        double expected = fEditor->GetTextLeftMargin();
        for (const char16_t c : {u'i', u'i', u'W', u'\u00e9', u'W'}) {
            expected += metrics.horizontalAdvance(QString(QChar(c)));
        }
        double x = 0;
        ASSERT_TRUE(fEditor->TextPosToPoint(5, 0, 0, x));
        EXPECT_NEAR(x, expected, 0.001);
    }
}
