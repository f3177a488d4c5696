#include "EditorFixture.h"

#include <QImage>
#include <QPainter>

namespace {

struct PrintableCase
{
    const char* name;
    std::u16string units;
    int textMode;
    int expected;
};

void PrintTo(const PrintableCase& c, std::ostream* os)
{
    *os << c.name;
}

class Printable : public EditorFixture, public ::testing::WithParamInterface<PrintableCase>
{
};

TEST_P(Printable, Segment)
{
    const PrintableCase& c = GetParam();
    fEditor->SetCharSetID(kAnsi);
    const QString units = QString::fromStdU16String(c.units);
    EXPECT_EQ(fEditor->IsPrintable(units.constData(), int(units.size()), c.textMode), c.expected);
}

const PrintableCase kSegments[] = {
    {"TabInText", u"\t", 1, 1},
    {"TabInHex", u"\t", 0, 0},
    {"Letter", u"A", 0, 1},
    {"Nul", std::u16string(1, u'\0'), 1, 0},
    {"NextLine", u"\u0085", 1, 0},
    {"LoneHighSurrogate", std::u16string(1, char16_t(0xD83D)), 1, 0},
    {"LoneLowSurrogate", std::u16string(1, char16_t(0xDE00)), 1, 0},
    {"SurrogatePair", u"\U0001F600", 1, 1},
    {"LetterWithCombiningMark", u"e\u0301", 1, 1},
    {"TwoControls", u"\u0001\u001F", 1, 0},
    {"Unassigned", u"\u0378", 1, 0},
    {"LatinSmallEWithAcute", u"\u00E9", 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Printable, Printable, ::testing::ValuesIn(kSegments),
                         [](const auto& info) { return std::string(info.param.name); });

class PrintableChars : public EditorFixture
{
};

QString Convert(REditZyq& editor, const std::u16string& units, int textMode)
{
    const QString in = QString::fromStdU16String(units);
    QChar out[4];
    const int n = editor.ConvertToPrintableCharacter(out, in.constData(), int(in.size()), textMode);
    EXPECT_EQ(editor.ConvertToPrintableCharacterStr(in.constData(), int(in.size()), textMode), QString(out, n));
    return QString(out, n);
}

TEST_F(PrintableChars, Replacements)
{
    fEditor->SetCharSetID(kAnsi);
    EXPECT_EQ(Convert(*fEditor, u"\u00AD", 1), "-");
    EXPECT_EQ(Convert(*fEditor, u"\u0378", 1), QString(QChar(char16_t(0x25A1))));
    EXPECT_EQ(Convert(*fEditor, u"\u0378", 0), ".");
    EXPECT_EQ(Convert(*fEditor, u"e\u0301", 1), QString::fromStdU16String(u"e\u0301"));
    EXPECT_EQ(Convert(*fEditor, u"\u00E9", 1), QString::fromStdU16String(u"\u00E9"));
    fEditor->SetCharSetID(kAscii7);
    EXPECT_EQ(Convert(*fEditor, u"\u00E9", 1), QString(QChar(char16_t(0x25A1))));
    EXPECT_EQ(Convert(*fEditor, u"\u00E9", 0), ".");
    EXPECT_EQ(Convert(*fEditor, u"z", 0), "z");
}

TEST_F(PrintableChars, PrivateUseTableCoversTheWholeRangeAndFollowsTheFont)
{
    EXPECT_EQ(REditZyq::IsPrivateChar(QChar(char16_t(0xDFFF))), 0);
    EXPECT_EQ(REditZyq::IsPrivateChar(QChar(char16_t(0xE000))), 1);
    EXPECT_EQ(REditZyq::IsPrivateChar(QChar(char16_t(0xF8FF))), 1);
    EXPECT_EQ(REditZyq::IsPrivateChar(QChar(char16_t(0xF900))), 0);
    EXPECT_FALSE(fEditor->HasPrivateCharTable());
    const QFontMetrics metrics(fEditor->font());
    for (char16_t u : {char16_t(0xE000), char16_t(0xF8FF)}) {
        EXPECT_EQ(fEditor->GetPrivateCharPrintable(QChar(u)), metrics.inFont(QChar(u)) ? 1 : 0);
        const QChar unit(u);
        EXPECT_EQ(fEditor->IsPrintable(&unit, 1, 1), metrics.inFont(unit) ? 1 : 0);
    }
    EXPECT_TRUE(fEditor->HasPrivateCharTable());
    QFont other = TestFont("DejaVu Sans Mono", 13);
    fEditor->SetEditorFont(&other);
    EXPECT_FALSE(fEditor->HasPrivateCharTable());
}

TEST_F(PrintableChars, DefaultSymbols)
{
    int symbols[10];
    gSettings->GetShowWhitespaceCharacters(symbols, 0);
    for (int s : symbols)
        EXPECT_EQ(s, 0);
    gSettings->showWhitespaceCharacters[0] = 0xB7;
    gSettings->GetShowWhitespaceCharacters(symbols, 1);
    const int expected[10] = {0xB7, 0x2192, 0x2936, 0xB6, 0x2199, 0x21D9, 0x2926, 0x2926, 0x2926, 0x2798};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(symbols[i], expected[i]) << i;
}

struct SymbolCase
{
    const char* name;
    int tab;
    int kind;
    char16_t symbol;
    bool raised;
};

void PrintTo(const SymbolCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintableSymbols : public EditorFixture, public ::testing::WithParamInterface<SymbolCase>
{
};

QImage Blank()
{
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The symbol drawn must be the one a plain drawText of the expected character gives at the expected place.
TEST_P(PrintableSymbols, DrawsTheSymbolOfItsKind)
{
    const SymbolCase& c = GetParam();
    int symbols[10];
    RSettings::GetDefaultWhitespaceCharacters(symbols);
    fEditor->SetShowWhitespaceCharacters(symbols);
    fEditor->SetShowWhitespaceBackColor(-1);
    QImage drawn = Blank();
    {
        QPainter painter(&drawn);
        painter.setFont(fEditor->font());
        QRectF row(0, 0, 60, 24);
        fEditor->DrawWhitespace(&painter, row, 10.0, 18.0, 8.0, 60, -1, c.tab, c.kind);
    }
    QImage expected = Blank();
    {
        QPainter painter(&expected);
        painter.setFont(fEditor->font());
        painter.setPen(QColor(0xFF, 0xFF, 0xA0)); // the whitespace colour 0xA0FFFF
        painter.drawText(QPointF(10.0, c.raised ? 18.0 - 24.0 / 8.0 : 18.0), QString(QChar(c.symbol)));
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_NE(drawn, Blank());
}

INSTANTIATE_TEST_SUITE_P(Printable, PrintableSymbols,
                         ::testing::Values(SymbolCase{"Space", 0, 0, 0x2E, true},
                                           SymbolCase{"Tab", 1, 0, 0x2192, false},
                                           SymbolCase{"CrLf", 0, 2, 0xB6, false}, SymbolCase{"Lf", 0, 1, 0x2936, false},
                                           SymbolCase{"LineSeparator", 0, 12, 0x2926, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintableChars, WhitespaceBackgroundOnlyWhereTheCharacterHasNone)
{
    QImage image = Blank();
    QPainter painter(&image);
    QRectF row(0, 0, 60, 24);
    fEditor->SetShowWhitespaceBackColor(0x0000FF); // red
    fEditor->DrawWhitespace(&painter, row, 20.0, 18.0, 8.0, 0, 0x00FF00, 0, 0);
    EXPECT_EQ(image.pixelColor(24, 5), QColor(Qt::white));
    fEditor->DrawWhitespace(&painter, row, 20.0, 18.0, 8.0, 0, -1, 0, 0);
    painter.end();
    EXPECT_EQ(image.pixelColor(24, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(30, 5), QColor(Qt::white));
}

TEST_F(PrintableChars, OnlyTheWrapSymbolResizesTheAddressColumn)
{
    QFont proportional = TestFont("DejaVu Sans");
    fEditor->SetEditorFont(&proportional);
    fEditor->SetAddressAutoHide(1);
    const int narrow = fEditor->GetAddressWidth();
    const double wide = Metrics().horizontalAdvance(QLatin1Char('W'));
    ASSERT_GT(int(wide), narrow);
    int symbols[10] = {};
    symbols[0] = 'W';
    fEditor->SetShowWhitespaceCharacters(symbols);
    EXPECT_EQ(fEditor->GetAddressWidth(), narrow);
    symbols[9] = 'W';
    fEditor->SetShowWhitespaceCharacters(symbols);
    EXPECT_EQ(fEditor->GetAddressWidth(), int(wide));
}

TEST_F(PrintableChars, FirstNonWhitespaceSkipsTabsAndSpaces)
{
    const double s = fEditor->GetSpaceWidth();
    const int tab = fEditor->GetTabWidth();
    const double origin = fEditor->GetTextLeftMargin();
    double x = -1;
    fEditor->CalculateFirstNonWhitespace(x, origin, QStringLiteral("\t  x"));
    EXPECT_DOUBLE_EQ(x, origin + tab + 2 * s);
    x = -1;
    fEditor->CalculateFirstNonWhitespace(x, origin, QStringLiteral(" \t \u00A0"));
    EXPECT_EQ(x, -1);
}

} // namespace
