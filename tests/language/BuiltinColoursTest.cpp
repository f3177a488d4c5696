#include "RColor.h"
#include "RQuickList.h"
#include "RSettings.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "RVariable.h"
#include "ThemedBuiltinFixture.h"

#include <memory>

// The run's current colours given to the variables declared next, theme styles in their place, the theme's answers
// and the dark-theme scale of plain backgrounds, and the mouse-wheel speed kept in the settings.

namespace {

class BuiltinColours : public ThemedBuiltinFixture
{
protected:
    void SetUp() override
    {
        ThemedBuiltinFixture::SetUp();
        fSavedWheel = gSettings->GetMouseWheelLines();
    }

    void TearDown() override
    {
        gSettings->SetMouseWheelLines(fSavedWheel);
        ThemedBuiltinFixture::TearDown();
    }

    void UseTheme(const char* name) { fTheme->ChangeTheme(QString::fromLatin1(name), 1, 0); }

    RVariable* Top(const char* name)
    {
        return driver.compile.variables ? driver.compile.FindVariable(driver.compile.variables.get(), name, -1)
                                        : nullptr;
    }

    // Runs the template and gives the variable's colours as its declaration left them.
    RTextColor ColourOf(const std::string& source, const char* name)
    {
        const TemplateRun run = Run(source, 0);
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        RVariable* variable = Top(name);
        return variable ? variable->color : RTextColor(-7, -7);
    }

    std::string Hex(long long value) const { return std::to_string(value); }

    int fSavedWheel = 3;
};

TEST_F(BuiltinColours, SettersAndGettersFollowTheCurrentColours)
{
    const std::string sDataBack = std::to_string(R_LookupStyleBackColor(19, nullptr));
    ASSERT_NE(sDataBack, "-1");
    const BuiltinCase cases[] = {
        {"red foreground, no background",
         "SetColor(cRed, cNone); return Str(\"%d %d\", GetForeColor(), "
         "GetBackColor());",
         "255 -1"},
        {"a style's background is the theme's", "SetStyle(sData); return GetBackColor();", sDataBack},
        {"the style of the background", "SetStyle(sData); return GetStyle();", "19"},
        {"style 0 clears both",
         "SetStyle(sData); local int r = SetStyle(0); "
         "return Str(\"%d %d %d %d\", r, GetForeColor(), GetBackColor(), GetStyle());",
         "-1 -1 -1 -1"},
        {"style 100 is refused", "return SetStyle(100);", "-1"},
        {"style 50 is taken without theme colours",
         "local int r = SetStyle(50); return Str(\"%d %d %d\", r, "
         "GetForeColor(), GetStyle());",
         "0 -1 50"},
        {"theme styles end at 20",
         "return Str(\"%d %d %d\", GetStyleForeColor(0), GetStyleForeColor(21), "
         "GetStyleBackColor(-3));",
         "-1 -1 -1"},
        {"a styled foreground over a plain background is no style", "SetColor(0xFD000013, cBlue); return GetStyle();",
         "-1"},
        {"fore and back apart",
         "SetForeColor(cGreen); SetBackColor(cYellow); "
         "return Str(\"%x %x\", GetForeColor(), GetBackColor());",
         "ff00 ffff"},
        {"a light theme is not dark", "return ThemeIsDark();", "0"},
        {"colours need numbers", "SetColor(\"red\", 1);",
         "For function 'SetColor', argument 1 was an incompatible type.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinColours, DeclarationsTakeTheCurrentColours)
{
    driver.SetData(QByteArray(16, 'x'));
    RTextColor c = ColourOf("SetColor(cRed, cNone); uint v;", "v");
    EXPECT_EQ(c.fore, 0x0000FF);
    EXPECT_EQ(c.back, -1);
    c = ColourOf("SetBackColor(cRed); uint a; SetStyle(sData); uint b; SetColor(cNone, cNone); uint c;", "b");
    EXPECT_EQ(c.back, R_MakeStyledColor(19));
    EXPECT_EQ(Top("a")->color.back, 0x0000FF);
    EXPECT_EQ(Top("c")->color.back, -1);
    // A second compile starts again from no colours and the start factor.
    c = ColourOf("uint w;", "w");
    EXPECT_EQ(c.fore, -1);
    EXPECT_EQ(c.back, -1);
    EXPECT_FLOAT_EQ(driver.compile.colorScale, 0.5f);
}

TEST_F(BuiltinColours, DarkThemesScalePlainBackgroundsOnly)
{
    driver.SetData(QByteArray(16, 'x'));
    UseTheme("Sunset Sky");
    ASSERT_EQ(R_IsDarkTheme(), 1);
    const struct
    {
        const char* what;
        const char* source;
        RColor back;
    } cases[] = {
        {"start factor halves", "SetBackColor(0x80FF40); uchar v;", 0x407F20},
        {"scaling off", "ThemeAutoScaleColors(0); SetBackColor(0x80FF40); uchar v;", 0x80FF40},
        {"factor 3 caps each channel", "ThemeAutoScaleColors(1, 3.0); SetBackColor(0x606060); uchar v;", 0xFFFFFF},
        {"factor 3", "ThemeAutoScaleColors(1, 3.0); SetBackColor(0x202020); uchar v;", 0x606060},
        {"a negative factor is 0", "ThemeAutoScaleColors(1, -2.0); SetBackColor(0x80FF40); uchar v;", 0},
        {"one argument is the start factor", "ThemeAutoScaleColors(1); SetBackColor(0x80FF40); uchar v;", 0x407F20},
        {"no background stays none", "SetForeColor(0x80FF40); uchar v;", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ColourOf(c.source, "v");
        RVariable* v = Top("v");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(driver.compile.ExtractBackColor(v), c.back);
    }
    // A styled background is the theme's own colour, and foregrounds are never scaled.
    ColourOf("SetStyle(sData); uchar v; SetColor(0x80FF40, cNone); uchar w;", "v");
    EXPECT_EQ(driver.compile.ExtractBackColor(Top("v")), R_LookupStyleBackColor(19, nullptr));
    EXPECT_EQ(driver.compile.ExtractForeColor(Top("w")), 0x80FF40);
    Run("return ThemeIsDark();");
    EXPECT_EQ(ResultText(), "1");

    UseTheme("Bright Sky");
    ColourOf("SetBackColor(0x80FF40); uchar v;", "v");
    EXPECT_EQ(driver.compile.ExtractBackColor(Top("v")), 0x80FF40);
}

TEST_F(BuiltinColours, MouseWheelSpeedChangesOnlyForPositiveValues)
{
    gSettings->SetMouseWheelLines(3);
    const BuiltinCase cases[] = {
        {"default", "return GetMouseWheelScrollSpeed();", "3"},
        {"zero changes nothing",
         "local int r = SetMouseWheelScrollSpeed(0); return Str(\"%d %d\", r, "
         "GetMouseWheelScrollSpeed());",
         "0 3"},
        {"negative changes nothing",
         "local int r = SetMouseWheelScrollSpeed(-4); return Str(\"%d %d\", r, "
         "GetMouseWheelScrollSpeed());",
         "0 3"},
        {"seven", "local int r = SetMouseWheelScrollSpeed(7); return Str(\"%d %d\", r, GetMouseWheelScrollSpeed());",
         "0 7"},
    };
    ExpectCases(cases);
    EXPECT_EQ(gSettings->GetMouseWheelLines(), 7);
}

} // namespace
