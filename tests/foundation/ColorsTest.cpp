#include "RColor.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "TestFiles.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

struct BlendCase
{
    RColor first, second;
    double factor;
    RColor expected;
};

TEST(ColorsArithmetic, MakeScaleBlendAndText)
{
    EXPECT_EQ(R_MakeRColor(QColor(18, 52, 86)), 0x563412);
    EXPECT_EQ(R_MakeRColor(QColor(255, 0, 0, 10)), gColorRed) << "alpha is not carried";

    EXPECT_EQ(R_ScaleColor(0x808080, 1.5), 0xC0C0C0);
    EXPECT_EQ(R_ScaleColor(0xC0C0C0, 1.5), 0xFFFFFF) << "each channel clamps at 255";
    EXPECT_EQ(R_ScaleColor(0xFF102030, 2.0), 0x204060) << "the top byte is dropped";
    EXPECT_EQ(R_ScaleColor(0x0000FF, 0.5), 0x00007F) << "truncated, not rounded";

    const BlendCase blends[] = {
        {0x000000, 0xFFFFFF, 0.5, 0x7F7F7F},   {gColorNone, 0x123456, 0.0, 0x123456},
        {gColorNone, 0x123456, 0.7, 0x123456}, {0x102030, 0x102030, 0.3, 0x102030},
        {0x0000FF, 0x000000, 0.25, 0x0000BF},  {0x000000, 0xFFFFFF, 1.5, 0xFFFFFF},
    };
    for (const BlendCase& c : blends)
        EXPECT_EQ(R_BlendColor(c.first, c.second, c.factor), c.expected) << std::hex << c.first << " " << c.second;

    EXPECT_EQ(R_ColorToString(0x563412), "0x563412");
    EXPECT_EQ(R_ColorToString(0x00000A), "0x00000A");
    EXPECT_EQ(R_ColorToString(RColor(0xFD000003u)), "-1");
    EXPECT_EQ(R_ColorToString(-2), "-1");
    EXPECT_EQ(R_ColorToString(0x1000000), "-1");
}

TEST(ColorsArithmetic, StyleMarkersAndChannels)
{
    const RColor styled = R_MakeStyledColor(7);
    EXPECT_EQ(unsigned(styled), 0xFD000007u);
    EXPECT_TRUE(R_IsStyledColor(styled));
    EXPECT_EQ(R_ExtractStyle(styled), 7);
    EXPECT_FALSE(R_IsStyledColor(gColorNone));
    EXPECT_FALSE(R_IsStyledColor(0x00FFFFFF));

    EXPECT_EQ(R_GetAlpha(RColor(0x80123456u)), 0x80);
    EXPECT_TRUE(R_IsColorGrayscale(gColorMedGray));
    EXPECT_FALSE(R_IsColorGrayscale(0x808081));
}

TEST(ColorsQColor, AlphaRangeAndPaletteRoles)
{
    const QColor red = R_MakeQColor(0x0000FF, 255);
    EXPECT_EQ(red, QColor(255, 0, 0));
    EXPECT_EQ(R_MakeQColor(0x40302010, 128), QColor(0x10, 0x20, 0x30, 128)) << "the top byte is ignored";
    EXPECT_FALSE(R_MakeQColor(0x0000FF, 256).isValid());
    EXPECT_FALSE(R_MakeQColor(0x0000FF, -1).isValid());

    QPalette palette = QGuiApplication::palette();
    const QPalette saved = palette;
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    palette.setColor(QPalette::Mid, QColor(100, 150, 220));
    palette.setColor(QPalette::Midlight, QColor(7, 8, 9));
    QGuiApplication::setPalette(palette);

    EXPECT_EQ(R_MapPaletteColor(-2), 0x030201);
    EXPECT_EQ(R_MapPaletteColor(-3), R_MakeRColor(QColor(100, 150, 220)));
    EXPECT_EQ(R_MapPaletteColor(-4), R_MakeRColor(QColor(130, 195, 255))) << "mid lightened by 1.3, clamped";
    EXPECT_EQ(R_MapPaletteColor(-5), 0x090807);
    EXPECT_EQ(R_MapPaletteColor(-1), -1);
    EXPECT_EQ(R_MapPaletteColor(-6), -6);
    EXPECT_EQ(R_MakeQColor(-2, 255), QColor(1, 2, 3));

    QGuiApplication::setPalette(saved);
}

class ColorsTextColor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fSaved = gTheme;
        gTheme = &fTheme;
    }
    void TearDown() override { gTheme = fSaved; }

    RTheme fTheme;
    RTheme* fSaved = nullptr;
};

TEST_F(ColorsTextColor, ApplyColorKeepsNoneAndTakesOthers)
{
    RTextColor cell(0x000000, 0xFFFFFF);
    cell.ApplyColor(RTextColor(gColorNone, 0xFFFFC4));
    EXPECT_EQ(cell, RTextColor(0x000000, 0xFFFFC4));

    cell.ApplyColor(RTextColor(0x0000FF, gColorNone));
    EXPECT_EQ(cell, RTextColor(0x0000FF, 0xFFFFC4));

    EXPECT_EQ(RTextColor(), RTextColor(0, 0)) << "default is black on black";
}

TEST_F(ColorsTextColor, StyleReferencesResolveThroughCurrentTheme)
{
    // Style 3 has its colours in slots 252 (fore) and 253 (back).
    fTheme.SetColor(252, 0x112233);
    fTheme.SetColor(253, 0x445566);

    RTextColor cell(0x000000, 0xFFFFFF);
    cell.ApplyColor(RTextColor(R_MakeStyledColor(3), R_MakeStyledColor(3)));
    EXPECT_EQ(cell, RTextColor(0x112233, 0x445566));

    // A style the theme leaves unset, and one it does not define, both give -1.
    RTextColor unset(0x000000, 0xFFFFFF);
    unset.ApplyColor(RTextColor(R_MakeStyledColor(1), R_MakeStyledColor(21)));
    EXPECT_EQ(unset, RTextColor(gColorNone, gColorNone));

    int status = 5;
    EXPECT_EQ(fTheme.GetStyleBackColor(3, &status), 0x445566);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fTheme.GetStyleForeColor(0, &status), gColorNone);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fTheme.GetStyleForeColor(21, &status), gColorNone);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(fTheme.GetStyleBackColor(-1, &status), gColorNone);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(fTheme.GetStyleForeColor(20, nullptr), gColorNone);
}

TEST_F(ColorsTextColor, NoThemeMeansNoStyleColour)
{
    gTheme = nullptr;
    RTextColor cell(0x000000, 0xFFFFFF);
    cell.ApplyColor(RTextColor(R_MakeStyledColor(2), gColorNone));
    EXPECT_EQ(cell, RTextColor(gColorNone, 0xFFFFFF));
}

TEST_F(ColorsTextColor, PairRoundTripsThroughSettingsStream)
{
    MemStream out;
    RTextColor(0x563412, gColorNone).Write(out.f());
    R_WriteColor(RColor(0xFD000004u), out.f());
    EXPECT_EQ(out.Bytes(), QByteArray::fromHex("12345600ffffffff040000fd"));

    MemStream in(out.Bytes());
    RTextColor back;
    RColor styled = 0;
    EXPECT_EQ(back.Read(in.f()), 0);
    R_ReadColor(&styled, in.f());
    EXPECT_EQ(back, RTextColor(0x563412, gColorNone));
    EXPECT_EQ(unsigned(styled), 0xFD000004u);
}

} // namespace
