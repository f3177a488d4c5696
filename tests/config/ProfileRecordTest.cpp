#include "ConfigFixture.h"
#include "RInterface.h"
#include "RInterfaceHistory.h"
#include "RSettingsStream.h"
#include "RTemplate.h"
#include "RWindowPlacement.h"

namespace {

// Every field away from its default, each value distinct.
void FillProfile(RInterface& p)
{
    int n = 2;
    p.fName = QStringLiteral("&Mine");
    p.fFileMask = QStringLiteral("*.mine;*.x");
    for (int* field : {&p.fVisible,
                       &p.fID,
                       &p.fStandard,
                       &p.fUseDefaultFont,
                       &p.fAddressType,
                       &p.fAddressAutoHide,
                       &p.fTextMode,
                       &p.fBytesPerLine,
                       &p.fGroupBy,
                       &p.fSwapLittleHexBytes,
                       &p.fTypeLeft,
                       &p.fTypeRight,
                       &p.fCharSetID,
                       &p.fEndian,
                       &p.fRulerShow,
                       &p.fRulerUnits,
                       &p.fRulerShowLabels,
                       &p.fRulerShowArrows,
                       &p.fDivisionLines,
                       &p.fDivisionLinesOffset,
                       &p.fSectorLines,
                       &p.fSectorSize,
                       &p.fSectorLinesOffset,
                       &p.fTabSize,
                       &p.fIndentSize,
                       &p.fInsertSpaces,
                       &p.fShowWhitespace,
                       &p.fSyntaxKind,
                       &p.fStatusPos,
                       &p.fStatusSize,
                       &p.fStatusSizeCommas,
                       &p.fStatusSelection,
                       &p.fStatusValue,
                       &p.fWordWrap,
                       &p.fWrapWidth,
                       &p.fWrapOnLetters,
                       &p.fShowWrapLine,
                       &p.fWriteBOM,
                       &p.fDefaultLinefeeds,
                       &p.fAutoIndent,
                       &p.fLineSpacing,
                       &p.fMatchBraces,
                       &p.fAutoHighlight,
                       &p.fAutoHighlightMatchCase,
                       &p.fAutoHighlightWholeWord,
                       &p.fSyntaxLines,
                       &p.fBeautifyMode,
                       &p.fMiniMapShow,
                       &p.fMiniMapWidth,
                       &p.fMiniMapZoom,
                       &p.fMiniMapPosition,
                       &p.fMiniMapContrast,
                       &p.fMiniMapBrightness,
                       &p.fMiniMapColorize,
                       &p.fMiniMapColorizeMode,
                       &p.fMiniMapStartColor,
                       &p.fMiniMapEndColor,
                       &p.fMiniMapBytesPerLine,
                       &p.fMiniMapAuto,
                       &p.fMiniMapSnap,
                       &p.fMiniMapHighlightStruct})
        *field = 500 + n++;
    p.fTemplatePanelSize = 0.25f;
    p.fTemplatePanelSizeNoTemplate = 0.125f;
    p.fTemplatePanelSizeHighlighter = 0.75f;
    p.SetFont(QFont(QStringLiteral("Serif"), 13));
    for (int id : {9, 3, 7})
        p.AddHighlight(id);
}

QByteArray Written(const RInterface& p, int version = RConfig::kVersion)
{
    MemStream out;
    EXPECT_EQ(p.Write(out.f(), version), 0);
    std::fflush(out.f());
    return out.Bytes();
}

} // namespace

using ProfileRecord = ConfigFixture;

TEST_F(ProfileRecord, EveryFieldRoundTripsAndCopiesAreIndependent)
{
    RInterface profile;
    FillProfile(profile);
    const QByteArray bytes = Written(profile);
    MemStream in(bytes);
    RInterface read;
    ASSERT_EQ(read.Read(in.f(), RConfig::kVersion), 0);
    EXPECT_EQ(Written(read), bytes);
    EXPECT_EQ(read.fFont.family(), QStringLiteral("Serif"));
    ASSERT_EQ(read.GetNumHighlights(), 3);
    EXPECT_EQ(read.GetHighlight(0), 9);
    EXPECT_EQ(read.GetHighlight(2), 7);

    std::unique_ptr<RInterface> copy(profile.Copy());
    EXPECT_EQ(Written(*copy), bytes);
    copy->RemoveHighlight(3);
    copy->fName = QStringLiteral("other");
    EXPECT_EQ(Written(profile), bytes);
}

TEST_F(ProfileRecord, HighlightIdsStayUnique)
{
    RInterface profile;
    EXPECT_EQ(profile.GetNumHighlights(), 0);
    EXPECT_EQ(profile.FindHighlight(4), -1);
    profile.AddHighlight(4);
    profile.AddHighlight(4);
    profile.RemoveHighlight(5);
    EXPECT_EQ(profile.GetNumHighlights(), 1);
}

// A record of an older release: the current one cut down to what that release wrote.
TEST_F(ProfileRecord, OlderRecordsKeepTheDefaultsOfFieldsTheyLack)
{
    RInterface text;
    text.fTextMode = 1;
    text.fMiniMapWidth = 77;
    text.fCharSetID = 16;

    // A 12001 record lacks the beautify mode (16999), the split highlight options (16021) and everything of
    // the mini map but what 14008 added; rebuild it field by field from the current one.
    MemStream old;
    FILE* f = old.f();
    R_WriteString(text.fName, f);
    R_WriteString(text.fFileMask, f);
    for (int v : {text.fVisible, text.fID, text.fStandard})
        R_WriteInt(v, f);
    R_WriteFont(text.fFont, f);
    for (int v : {text.fAddressType,
                  text.fAddressAutoHide,
                  text.fTextMode,
                  text.fBytesPerLine,
                  text.fGroupBy,
                  text.fTypeLeft,
                  text.fTypeRight,
                  0,
                  16,
                  text.fEndian,
                  text.fRulerShow,
                  text.fRulerUnits,
                  text.fRulerShowLabels,
                  text.fRulerShowArrows,
                  text.fDivisionLines,
                  text.fDivisionLinesOffset,
                  text.fSectorLines,
                  text.fSectorSize,
                  text.fSectorLinesOffset,
                  text.fTabSize,
                  text.fIndentSize,
                  text.fInsertSpaces})
        R_WriteInt(v, f);
    R_WriteFloat(0.5f, f);
    R_WriteFloat(0.0f, f);
    for (int v :
         {text.fStatusPos, text.fStatusSize, text.fStatusSizeCommas, text.fStatusSelection, text.fStatusValue,
          text.fSyntaxKind, text.fUseDefaultFont, text.fWordWrap, text.fWrapWidth, text.fWrapOnLetters,
          text.fShowWrapLine, text.fSwapLittleHexBytes, text.fWriteBOM, text.fShowWhitespace, text.fDefaultLinefeeds})
        R_WriteInt(v, f);
    R_WriteFloat(0.0f, f);
    R_WriteInt(0, f); // no highlights
    std::fflush(f);

    MemStream in(old.Bytes());
    RInterface read;
    ASSERT_EQ(read.Read(in.f(), 12001), 0);
    EXPECT_EQ(read.fMiniMapWidth, 32);
    EXPECT_EQ(read.fCharSetID, 15);
    EXPECT_EQ(read.GetNumHighlights(), 0);
    EXPECT_EQ(std::fgetc(in.f()), EOF); // read exactly to its end
}

TEST_F(ProfileRecord, ACountBeyondTheBytesLeftFails)
{
    RInterface profile;
    QByteArray bytes = Written(profile);
    // The highlight count is the last int.
    qToLittleEndian<qint32>(0x7fffffff, bytes.data() + bytes.size() - 4);
    MemStream in(bytes);
    RInterface read;
    EXPECT_EQ(read.Read(in.f(), RConfig::kVersion), -1);
    MemStream cut(bytes.left(bytes.size() / 2));
    EXPECT_EQ(read.Read(cut.f(), RConfig::kVersion), -1);
}

struct MiniMapCase
{
    int width, zoom, snap, autoOn, expected;
};

class ProfileRecordMiniMap : public ::testing::TestWithParam<MiniMapCase>
{
};

TEST_P(ProfileRecordMiniMap, BytesPerLine)
{
    const MiniMapCase& c = GetParam();
    RInterface p;
    p.fMiniMapWidth = c.width;
    p.fMiniMapZoom = c.zoom;
    p.fMiniMapSnap = c.snap;
    p.fMiniMapAuto = c.autoOn;
    p.fMiniMapBytesPerLine = 99;
    p.CalculateMiniMapBytesPerLine();
    EXPECT_EQ(p.fMiniMapBytesPerLine, c.expected);
}

INSTANTIATE_TEST_SUITE_P(, ProfileRecordMiniMap,
                         ::testing::Values(MiniMapCase{100, 3, 16, 1, 32}, MiniMapCase{20, 3, 16, 1, 16},
                                           MiniMapCase{100, 3, 0, 1, 33}, MiniMapCase{100, 3, 16, 0, 99},
                                           MiniMapCase{100, 0, 16, 1, 99}),
                         [](const ::testing::TestParamInfo<MiniMapCase>& info) {
                             const MiniMapCase& c = info.param;
                             return "w" + std::to_string(c.width) + "z" + std::to_string(c.zoom) + "s" +
                                    std::to_string(c.snap) + (c.autoOn ? "auto" : "fixed");
                         });

TEST_F(ProfileRecord, HistoryMovesAgainToTheFrontAndDropsTheOldest)
{
    RInterfaceHistory history(3);
    history.Add(QStringLiteral("/a"), 1, 0, 0, 0, -1, -1, -1, -1);
    history.Add(QStringLiteral("/b"), 2, 1, 1, 0, -1, -1, -1, -1);
    history.Add(QStringLiteral("/A"), 3, 0, 0, 1, -1, -1, -1, -1); // another case, another entry
    history.Add(QStringLiteral("/a"), 4, 1, 0, 1, 8, 20, 32, 5);
    EXPECT_EQ(history.Find(QStringLiteral("/a")), 0);
    EXPECT_EQ(history.Find(QStringLiteral("/A")), 1);
    history.Add(QStringLiteral("/c"), 5, 0, 0, 0, -1, -1, -1, -1);
    EXPECT_EQ(history.GetCount(), 3);
    EXPECT_EQ(history.Find(QStringLiteral("/b")), -1);

    int id = 0, big = 0, wrap = 0, column = 0, other = 0, set = 0, bytes = 0, syntax = 0;
    EXPECT_EQ(history.Find(QStringLiteral("/a"), &id, &big, &wrap, &column, &other, &set, &bytes, &syntax), 1);
    EXPECT_EQ(std::vector<int>({id, big, wrap, column, other, set, bytes, syntax}),
              std::vector<int>({4, 1, 0, 1, 8, 20, 32, 5}));
}

TEST_F(ProfileRecord, HistoryRoundTripsAndRefusesAnImpossibleCount)
{
    RInterfaceHistory history(9);
    history.Add(QStringLiteral("/x"), 6, 1, 1, 1, 2, 3, 4, 5);
    MemStream out;
    ASSERT_EQ(history.Write(out.f(), RConfig::kVersion), 0);
    std::fflush(out.f());
    QByteArray bytes = out.Bytes();

    RInterfaceHistory read(256);
    MemStream in(bytes);
    ASSERT_EQ(read.Read(in.f(), RConfig::kVersion), 0);
    EXPECT_EQ(read.GetMaxSize(), 9);
    int syntax = 0;
    EXPECT_EQ(read.Find(QStringLiteral("/x"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &syntax),
              0);
    EXPECT_EQ(syntax, 5);

    qToLittleEndian<qint32>(1000000, bytes.data());
    MemStream damaged(bytes);
    EXPECT_EQ(read.Read(damaged.f(), RConfig::kVersion), -1);
    EXPECT_EQ(read.GetCount(), 0);
}

TEST_F(ProfileRecord, TemplateCopiesAndExpandsItsFileName)
{
    fConfig->templateDir = fRoot.Path(QStringLiteral("t")) + QLatin1Char('/');
    RTemplate t;
    t.fName = QStringLiteral("ZIP");
    t.fFilename = QStringLiteral("($TEMPLATEDIR)/x.bt");
    t.fIDBytes = QStringLiteral("50 4B");
    t.fCheckIDBytes = 0;
    t.fRepositoryID = 12;
    std::unique_ptr<RTemplate> copy(t.Copy());
    EXPECT_EQ(copy->fIDBytes, t.fIDBytes);
    EXPECT_EQ(copy->fCheckIDBytes, 0);
    EXPECT_EQ(copy->fRepositoryID, 12);
    EXPECT_TRUE(copy->GetFullFilename().endsWith(QStringLiteral("/t/x.bt"))) << copy->GetFullFilename().toStdString();
    EXPECT_FALSE(copy->GetFullFilename().contains(QStringLiteral("($")));
    copy->fFilename = QStringLiteral("($NO_SUCH_VARIABLE_ZYQ)/x.bt");
    gSuppressErrors = true;
    EXPECT_EQ(copy->GetFullFilename(), QString());
}
