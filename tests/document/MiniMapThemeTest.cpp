// The mini map takes its colours from each shipped theme, following a slot the theme leaves to another.

#include "RColor.h"
#include "RMiniMap.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const char* const kThemes[] = {"Sunset Sky", "Starry Sky", "Bright Sky",  "Morning Sky", "Evening Sky",
                               "Blue Sky",   "Rain Cloud", "Day & Night", "Midnight",    "Classic"};

using MiniMapThemeList = ::testing::Test;

class MiniMapTheme : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { fSaved = gTheme; }
    void TearDown() override { gTheme = fSaved; }

    RTheme* fSaved = nullptr;
};

TEST_P(MiniMapTheme, BackgroundIsTheThemesMiniMapBack)
{
    RTheme theme;
    theme.ChangeTheme(QLatin1String(GetParam()), 1, 0);
    gTheme = &theme;
    RMiniMap map;
    map.ApplyTheme();
    EXPECT_EQ(R_MakeQColor(map.GetBackgroundColor()).name().toStdString(),
              R_MakeQColor(theme.GetColor(RSlot::MiniMapBack)).name().toStdString());
}

TEST_F(MiniMapThemeList, EveryShippedThemeIsCovered)
{
    RTheme theme;
    QStringList names;
    for (const char* name : kThemes)
        names << QLatin1String(name);
    EXPECT_EQ(theme.GetThemeList(0, 0, 0, 0), names);
}

INSTANTIATE_TEST_SUITE_P(, MiniMapTheme, ::testing::ValuesIn(kThemes), [](const auto& info) {
    QString name = QLatin1String(info.param);
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
    return name.toStdString();
});

} // namespace
