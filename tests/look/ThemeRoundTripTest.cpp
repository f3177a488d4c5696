#include "TestFiles.h"
#include "ThemeFixture.h"

using namespace RSlot;

namespace {

constexpr int kCurrent = 17013;

QByteArray ThemeRecord(const RTheme& theme, int version)
{
    MemStream out;
    EXPECT_EQ(0, theme.WriteVersion(out.f(), version));
    return out.Bytes();
}

// Reads the record into a fresh theme, whose own styles are those of the default theme.
std::unique_ptr<RTheme> ReadFresh(const QByteArray& bytes, int version)
{
    auto theme = std::make_unique<RTheme>();
    MemStream in(bytes);
    EXPECT_EQ(0, theme->Read(in.f(), version));
    return theme;
}

RTextColor StyleColor(const RTheme& theme, const char* name)
{
    const RSyntaxStyle* style = theme.FindSyntaxStyle(QLatin1String(name));
    return style ? style->fColor : RTextColor();
}

class ThemeRoundTrip : public ThemeFixture, public ::testing::WithParamInterface<int>
{
};

// A light theme given a dark editor background, with a modified style and an added one, written at an older
// version, read, and written again at the current one: reading that into a fresh theme and writing it gives the
// same bytes, and the unmodified styles keep the colours the file held rather than the fresh theme's own.
TEST_P(ThemeRoundTrip, ReadIntoAFreshThemeWritesTheSameBytes)
{
    const int version = GetParam();
    theme().ChangeTheme(QStringLiteral("Blue Sky"), 1, 0);
    theme().SetColor(EditorBack, 0x101010);
    theme().SetModified(EditorBack, 1);
    RSyntaxStyle* keyword = theme().FindSyntaxStyle(QStringLiteral("keyword"));
    ASSERT_NE(nullptr, keyword);
    keyword->fColor = RTextColor(0x123456, 0x654321);
    keyword->fModified = 1;
    const RTextColor light(0x010203, -1);
    const RTextColor dark(0x030201, -1);
    theme().AddSyntaxStyle(QStringLiteral("mine"), RTextColor(), 0, 0, 1, &light, &dark);
    ASSERT_EQ(0x808080, StyleColor(theme(), "comment").fore);

    const std::unique_ptr<RTheme> first = ReadFresh(ThemeRecord(theme(), version), version);
    EXPECT_EQ(QStringLiteral("Blue Sky"), first->fName);
    // Older records rebuild the built-in styles for the background read, which is dark; newer ones hold them.
    EXPECT_EQ(version <= 15017 ? 0x4392D8 : 0x808080, StyleColor(*first, "comment").fore);
    if (version >= 8018) {
        EXPECT_EQ(RTextColor(0x123456, 0x654321), StyleColor(*first, "keyword"));
    }

    const QByteArray written = ThemeRecord(*first, kCurrent);
    const std::unique_ptr<RTheme> second = ReadFresh(written, kCurrent);
    EXPECT_EQ(written, ThemeRecord(*second, kCurrent));
    EXPECT_EQ(StyleColor(*first, "comment"), StyleColor(*second, "comment"));
    EXPECT_EQ(1, RTheme::CompareSyntaxStyles(first->fStyles, second->fStyles));
}

// The gates of the style records: flags, colour pairs and bold came with later versions, and records up to 15017
// hold the old style names that reading rebuilds.
INSTANTIATE_TEST_SUITE_P(, ThemeRoundTrip,
                         ::testing::Values(8018, 9003, 9004, 10007, 10008, 12000, 12001, 14010, 15010, 15011, 15017,
                                           15018, 16004, 16025, kCurrent),
                         [](const ::testing::TestParamInfo<int>& info) { return "v" + std::to_string(info.param); });

} // namespace
