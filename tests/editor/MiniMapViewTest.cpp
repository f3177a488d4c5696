// The mini map beside an editor over a real file: where it places its top and handle, which bytes it asks for when
// it scrolls, the colour of each byte's pixel, the drawing budget and its timer, the image cache shared by all maps,
// the mouse, and two maps following one editor.

#include "PaintProbe.h"
#include "RInterface.h"
#include "RMiniMap.h"
#include "RScrollBarEdit.h"

#include <QCoreApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <map>
#include <set>

namespace {

constexpr RColor kMapBack = 0x302010;
constexpr Rint64 kMiB = 1 << 20;

QByteArray Pattern(Rint64 size)
{
    QByteArray bytes(int(size), '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + (i >> 8));
    return bytes;
}

RColor Rgb(int r, int g, int b)
{
    return r | g << 8 | b << 16;
}

RColor PixelAt(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return Rgb(c.red(), c.green(), c.blue());
}

class MapView : public PaintView
{
protected:
    void TearDown() override
    {
        fMaps.clear();
        fMap = nullptr;
        fBar.reset();
        PaintView::TearDown();
    }

    // Hex mode: the editor at 16 bytes per line and editorRows rows, a map of mapRows rows at bytesPerRow.
    void OpenHexMap(const QByteArray& bytes, int editorRows = 40, int mapRows = 100, int bytesPerRow = 32)
    {
        OpenHex(bytes);
        fEditor->SetDataWidth(16);
        SetUpEditor(editorRows);
        fMap = NewMap(mapRows, bytesPerRow);
    }

    void SetUpEditor(int editorRows)
    {
        {
            REditOptions options = fEditor->GetOptions();
            options.fAnimatedScrolling = 0;
            fEditor->SetOptions(options);
        }
        fEditor->resize(800, editorRows * fEditor->GetRowHeight());
        fEditor->ResizeControl();
        ASSERT_EQ(fEditor->GetNumRows(), editorRows);
        fBar = std::make_unique<RScrollBarEdit>(Qt::Vertical);
        fBar->SetEditor(fEditor.get());
        fBar->UpdateScroll();
        QObject::connect(fEditor.get(), &REditZyq::OnScroll, fBar.get(), [this] {
            fBar->UpdateScroll();
            for (auto& map : fMaps)
                map->UpdateScroll();
        });
        // After the document's answer, so the bytes are there.
        QObject::connect(fEditor.get(), &REditZyq::OnGetHexData, fBar.get(),
                         [this](Ruint64 pos, int width, uchar*, RColor*, RColor*) {
                             fRequests.push_back({Rint64(pos), width});
                         });
    }

    RMiniMap* NewMap(int rows, int bytesPerRow)
    {
        auto map = std::make_unique<RMiniMap>();
        map->SetPixelRatio(1.0);
        // A clock that stands still: every paint draws all its rows.
        map->SetClock([] { return Ruint64(0); });
        map->resize(bytesPerRow * map->GetScale(), rows * map->GetScale());
        // A hidden widget gets its resize event only when shown or rendered.
        map->ResizeControl();
        map->SetBackgroundColor(kMapBack);
        map->SetHandleAlpha(0);
        map->SetDataWidth(bytesPerRow);
        map->SetScrollBar(fBar.get());
        map->SetEditor(fEditor.get());
        QObject::connect(fEditor.get(), &REditZyq::OnLineChanged, map.get(), &RMiniMap::On_LineChanged);
        fMaps.push_back(std::move(map));
        return fMaps.back().get();
    }

    static QImage Render(RMiniMap* map)
    {
        QImage image(map->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        map->render(&image);
        return image;
    }

    // Map rows asked for since the last call, by their first byte.
    std::multiset<Rint64> TakeRows()
    {
        std::multiset<Rint64> rows;
        for (const auto& [pos, width] : fRequests)
            rows.insert(pos);
        fRequests.clear();
        return rows;
    }

    void ScrollEditorTo(Rint64 line) { fEditor->SetScrollY(line, 0, 0, 0, 1); }

    void Press(RMiniMap* map, QPointF at, QEvent::Type type = QEvent::MouseButtonPress)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, map->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(map, &event);
    }

    std::unique_ptr<RScrollBarEdit> fBar;
    std::vector<std::unique_ptr<RMiniMap>> fMaps;
    RMiniMap* fMap = nullptr;
    std::vector<std::pair<Rint64, int>> fRequests;
};

using MiniMapViewGeometry = MapView;

struct PlaceCase
{
    Rint64 editorTop;
    Rint64 mapTop;
    int handleTop, handleBottom;
};

class MiniMapViewScroll : public MapView, public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P(MiniMapViewScroll, HexTopAndHandleFollowTheEditor)
{
    OpenHexMap(Pattern(kMiB));
    ScrollEditorTo(GetParam().editorTop);
    ASSERT_EQ(fEditor->GetTopLine(), GetParam().editorTop);
    EXPECT_EQ(fMap->GetTopLine(), GetParam().mapTop);
    EXPECT_EQ(fMap->GetHandleTop(), GetParam().handleTop);
    EXPECT_EQ(fMap->GetHandleBottom(), GetParam().handleBottom);
    // The handle covers the editor's rows: 40 lines of 16 bytes are 20 map rows of 32.
    EXPECT_EQ(fMap->GetHandleRows(), 20);
}

INSTANTIATE_TEST_SUITE_P(MiniMapView, MiniMapViewScroll,
                         ::testing::Values(PlaceCase{0, 0, 0, 20}, PlaceCase{1000, 499, 1, 21},
                                           PlaceCase{65496, 32669, 79, 99}, PlaceCase{30000, 14964, 36, 56}));

TEST_F(MiniMapViewGeometry, EmptyDocumentDrawsBackgroundRowsAndTheHandleAtTheTop)
{
    OpenHexMap(QByteArray());
    fMap->SetHandleAlpha(255);
    fMap->SetHandleColor(0x00FF00);
    const QImage image = Render(fMap);
    EXPECT_EQ(fMap->GetTopLine(), 0);
    EXPECT_EQ(fMap->GetHandleTop(), 0);
    EXPECT_TRUE(fRequests.empty());
    const int handleBottom = fMap->GetHandleBottom() * fMap->GetScale();
    for (int y : {0, handleBottom - 1})
        EXPECT_EQ(PixelAt(image, 5, y), 0x00FF00) << y;
    for (int y : {handleBottom, fMap->height() - 1})
        for (int x : {0, fMap->width() - 1})
            EXPECT_EQ(PixelAt(image, x, y), kMapBack) << x << "," << y;
}

TEST_F(MiniMapViewGeometry, ShortDocumentKeepsTheTopAndMovesTheHandle)
{
    // 1000 bytes are 32 map rows: less than the strip's 100.
    OpenHexMap(Pattern(1000));
    for (Rint64 top : {Rint64(0), Rint64(10), Rint64(22)}) {
        ScrollEditorTo(top);
        if (fEditor->GetTopLine() != top)
            continue;
        EXPECT_EQ(fMap->GetTopLine(), 0);
        EXPECT_EQ(fMap->GetHandleTop(), (top * 16 + 31) / 32) << top;
    }
    const QImage image = Render(fMap);
    // Rows past the document are background; the last row is cut at the end (1000 = 31 * 32 + 8).
    EXPECT_EQ(PixelAt(image, 1, 40 * 3 + 1), kMapBack);
    EXPECT_EQ(PixelAt(image, 8 * 3 + 1, 31 * 3 + 1), kMapBack);
    EXPECT_NE(PixelAt(image, 7 * 3 + 1, 31 * 3 + 1), kMapBack);
}

TEST_F(MiniMapViewGeometry, ScaleAndRowWidthBelowOneAreIgnored)
{
    OpenHexMap(Pattern(64 * 1024));
    for (int bad : {0, -3}) {
        fMap->SetScale(bad);
        fMap->SetDataWidth(bad);
        EXPECT_EQ(fMap->GetScale(), 3);
        EXPECT_EQ(fMap->GetDataWidth(), 32);
    }
    RInterface profile;
    profile.fTextMode = 0;
    profile.fMiniMapZoom = 0;
    profile.fMiniMapBytesPerLine = 0;
    fMap->ApplyInterface(&profile, nullptr);
    EXPECT_EQ(fMap->GetScale(), 3);
    EXPECT_EQ(fMap->GetDataWidth(), 32);
    Render(fMap);
    EXPECT_EQ(TakeRows().size(), 100u);
}

TEST_F(MiniMapViewGeometry, ProfileSetsZoomWidthAndScheme)
{
    OpenHexMap(Pattern(64 * 1024));
    RInterface profile;
    profile.fTextMode = 0;
    profile.fMiniMapZoom = 2;
    profile.fMiniMapBytesPerLine = 48;
    profile.fMiniMapColorize = 1;
    profile.fMiniMapColorizeMode = 3;
    profile.fMiniMapBrightness = -20;
    profile.fMiniMapContrast = 200;
    fMap->ApplyInterface(&profile, nullptr);
    EXPECT_EQ(fMap->GetScale(), 2);
    EXPECT_EQ(fMap->GetDataWidth(), 48);
    EXPECT_EQ(fMap->GetColorize(), 3);
    EXPECT_EQ(fMap->GetBrightness(), -20);
    EXPECT_EQ(fMap->GetContrast(), 200);
    EXPECT_EQ(fMap->GetNumRows(), (2 + fMap->height() - 1) / 2);
    profile.fMiniMapColorize = 0;
    fMap->ApplyInterface(&profile, nullptr);
    EXPECT_EQ(fMap->GetColorize(), 0);
}

struct MoveCase
{
    Rint64 from, to; // editor top lines
};

class MiniMapViewMove : public MapView, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(MiniMapViewMove, FetchesOnlyTheUncoveredRows)
{
    OpenHexMap(Pattern(kMiB));
    ScrollEditorTo(GetParam().from);
    Render(fMap);
    const Rint64 before = fMap->GetTopLine();
    TakeRows();
    ScrollEditorTo(GetParam().to);
    const Rint64 after = fMap->GetTopLine();
    const Rint64 d = after - before;
    ASSERT_NE(d, 0);
    const QImage moved = Render(fMap);
    const std::multiset<Rint64> rows = TakeRows();

    std::multiset<Rint64> expected;
    const Rint64 first = std::abs(d) >= 100 ? after : d > 0 ? after + 100 - d : after;
    const Rint64 count = std::min<Rint64>(std::abs(d), 100);
    for (Rint64 r = first; r < first + count; ++r)
        expected.insert(r * 32);
    EXPECT_EQ(rows, expected) << "moved by " << d;

    // The shifted image shows what a map drawn from scratch at that place shows.
    RMiniMap* fresh = NewMap(100, 32);
    EXPECT_EQ(fresh->GetTopLine(), after);
    EXPECT_EQ(Render(fresh), moved);
}

INSTANTIATE_TEST_SUITE_P(MiniMapView, MiniMapViewMove,
                         ::testing::Values(MoveCase{1000, 1002}, MoveCase{1000, 1080}, MoveCase{20000, 19950},
                                           MoveCase{1000, 1201}, MoveCase{1000, 1400}, MoveCase{1000, 60000}));

TEST_F(MiniMapViewGeometry, RowsPastAThirtyTwoBitLineCount)
{
    // 64 GiB at 16 bytes a line: the editor's top line and the map's top row both pass 2^31.
    fEditor->SetDataWidth(16);
    fEditor->SetDataSize(Rint64(64) << 30, 1);
    QObject::connect(fEditor.get(), &REditZyq::OnGetHexData,
                     [](Ruint64 pos, int width, uchar* data, RColor* f, RColor* b) {
                         for (int i = 0; i < width; ++i) {
                             data[i] = uchar((pos + Ruint64(i)) >> 32);
                             f[i] = b[i] = -1;
                         }
                     });
    SetUpEditor(40);
    fMap = NewMap(100, 16);
    const Rint64 top = (Rint64(1) << 31) + 5;
    ScrollEditorTo(top);
    ASSERT_EQ(fEditor->GetTopLine(), top);
    const Rint64 total = (Rint64(64) << 30) / 16;
    const Rint64 offset = Rint64(double(top) / double(total) * 60);
    EXPECT_EQ(fMap->GetTopLine(), top - offset);
    Render(fMap);
    const std::multiset<Rint64> rows = TakeRows();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(*rows.begin(), (top - offset) * 16);

    const QRect handle = fMap->GetHandleRect();
    Press(fMap, QPointF(2, handle.top() + 1));
    EXPECT_TRUE(fMap->IsDraggingHandle());
    EXPECT_EQ(fMap->GetPressTopLine(), top);
}

using MiniMapViewMouse = MapView;

TEST_F(MiniMapViewMouse, PressJustAboveTheHandleGrabsIt)
{
    OpenHexMap(Pattern(kMiB));
    ScrollEditorTo(30000);
    const int top = fMap->GetHandleRect().top();
    for (int above : {1, 2, 3}) {
        const Rint64 editorTop = fEditor->GetTopLine();
        Press(fMap, QPointF(4, top - above));
        EXPECT_EQ(fMap->IsDraggingHandle(), above <= 2 ? 1 : 0) << above;
        EXPECT_EQ(fMap->IsScrollTimerActive(), above > 2) << above;
        if (above <= 2) {
            EXPECT_EQ(fEditor->GetTopLine(), editorTop);
        }
        Press(fMap, QPointF(4, top - above), QEvent::MouseButtonRelease);
        EXPECT_FALSE(fMap->IsDragging());
        EXPECT_FALSE(fMap->IsScrollTimerActive());
        ScrollEditorTo(30000);
    }
}

TEST_F(MiniMapViewMouse, DraggingTheHandleSetsTheBarToItsShareOfTheSpan)
{
    OpenHexMap(Pattern(kMiB));
    ScrollEditorTo(30000);
    const int handleTop = fMap->GetHandleTop();
    const int pressY = handleTop * 3 + 4;
    Press(fMap, QPointF(4, pressY));
    ASSERT_TRUE(fMap->IsDraggingHandle());
    const Rint64 span = fBar->GetMaximum() + 1 - fBar->GetPageStep();
    for (int dy : {30, -60, 500, -1000}) {
        Press(fMap, QPointF(4, pressY + dy), QEvent::MouseMove);
        // The strip is full (100 rows) and the handle 20 rows: the handle travels 80 rows of 3 pixels.
        const double pos = std::clamp(dy + handleTop * 3, 0, 240);
        EXPECT_EQ(fBar->GetValue(), Rint64(pos / 240 * double(span))) << dy;
        EXPECT_EQ(fEditor->GetTopLine(), fBar->GetValue()) << dy;
    }
    Press(fMap, QPointF(4, pressY), QEvent::MouseButtonRelease);
    EXPECT_FALSE(fMap->IsDraggingHandle());
}

TEST_F(MiniMapViewMouse, PressOffTheHandleScrollsThereAndKeepsScrollingWhileHeld)
{
    OpenHexMap(Pattern(kMiB));
    ScrollEditorTo(1000);
    ASSERT_EQ(fMap->GetTopLine(), 499);
    // Row 60 of the strip, less half the handle's 20 rows, in map rows of 32 bytes: editor lines of 16.
    Press(fMap, QPointF(4, 60 * 3 + 1));
    EXPECT_FALSE(fMap->IsDraggingHandle());
    EXPECT_EQ(fEditor->GetTopLine(), (499 + 60 - 10) * 2);
    EXPECT_TRUE(fMap->IsScrollTimerActive());

    // Held still nothing more happens; held 30 rows further down each tick scrolls the editor down.
    Rint64 before = fEditor->GetTopLine();
    fMap->On_ScrollTimer_timeout();
    EXPECT_EQ(fEditor->GetTopLine(), before);
    Press(fMap, QPointF(4, 90 * 3 + 1), QEvent::MouseMove);
    const int velocity = fEditor->CalculateScrollVelocity(30);
    for (int tick = 0; tick < 3; ++tick) {
        before = fEditor->GetTopLine();
        fMap->On_ScrollTimer_timeout();
        EXPECT_EQ(fEditor->GetTopLine(), before + velocity);
    }
    Press(fMap, QPointF(4, 30 * 3 + 1), QEvent::MouseMove);
    before = fEditor->GetTopLine();
    fMap->On_ScrollTimer_timeout();
    EXPECT_LT(fEditor->GetTopLine(), before);
    Press(fMap, QPointF(4, 30 * 3 + 1), QEvent::MouseButtonRelease);
    EXPECT_FALSE(fMap->IsScrollTimerActive());
}

struct PixelCase
{
    const char* name;
    int scheme;
    int byte;
    int brightness;
    int dark;
    RColor fore, back;
    RColor expected;
};

void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << c.name;
}

class MiniMapViewPixels : public ::testing::TestWithParam<PixelCase>
{
};

TEST_P(MiniMapViewPixels, ByteColour)
{
    const PixelCase& c = GetParam();
    RMiniMap map;
    map.SetForegroundColor(0x808080);
    map.SetColorize(c.scheme);
    map.SetBrightness(c.brightness);
    map.SetContrast(64);
    map.SetIsDark(c.dark);
    map.SetCustomStartColor(0x102030);
    map.SetCustomEndColor(0xF0E0D0);
    EXPECT_EQ(map.ComputeBytePixel(c.byte, 100, c.fore, c.back), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Case, MiniMapViewPixels,
    ::testing::Values(PixelCase{"heat_0_red", 3, 0, 0, 0, -1, -1, Rgb(255, 0, 0)},
                      PixelCase{"heat_255_yellow", 3, 255, 0, 0, -1, -1, Rgb(255, 255, 0)},
                      PixelCase{"ocean_0", 4, 0, 0, 0, -1, -1, Rgb(10, 83, 157)},
                      PixelCase{"ocean_255", 4, 255, 0, 0, -1, -1, Rgb(148, 219, 255)},
                      PixelCase{"grey_0", 5, 0, 0, 0, -1, -1, 0x000000},
                      PixelCase{"grey_255", 5, 255, 0, 0, -1, -1, 0xFFFFFF},
                      PixelCase{"custom_0", -1, 0, 0, 0, -1, -1, 0x102030},
                      PixelCase{"custom_255", -1, 255, 0, 0, -1, -1, 0xF0E0D0},
                      PixelCase{"ascii_zero", 1, 0, 0, 0, -1, -1, 0x161616},
                      PixelCase{"unknown_scheme_black", 9, 77, 0, 0, -1, -1, 0x000000},
                      PixelCase{"brightness_255_white", 3, 0, 255, 0, -1, -1, 0xFFFFFF},
                      PixelCase{"brightness_minus_255_black", 5, 255, -255, 0, -1, -1, 0x000000},
                      PixelCase{"plain_255_white", 0, 17, 255, 0, 0x00FF00, -1, 0xFFFFFF},
                      PixelCase{"dark_heat_quarter_to_black", 3, 0, 0, 1, -1, -1, Rgb(191, 0, 0)},
                      PixelCase{"plain_128_keeps_foreground", 0, 128, 0, 0, -1, -1, 0x808080},
                      PixelCase{"plain_grey_back_blends_a_fifth", 0, 128, 0, 0, -1, 0x404040, 0x737373},
                      PixelCase{"plain_coloured_back_taken", 0, 128, 0, 0, -1, Rgb(200, 10, 10), Rgb(200, 10, 10)},
                      PixelCase{"plain_fore_blends_a_fifth", 0, 128, 0, 0, 0x00FF00, -1, Rgb(102, 153, 102)},
                      PixelCase{"plain_contrast_brightens_high_bytes", 0, 255, 0, 0, -1, -1, 0x8F8F8F},
                      PixelCase{"plain_dark_ignored", 0, 128, 0, 1, -1, -1, 0x808080}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

using MiniMapViewBlends = MapView;

TEST_F(MiniMapViewBlends, SelectionCursorLineAndStructureOnTheDrawnPixels)
{
    OpenHexMap(Pattern(64 * 1024));
    fMap->SetColorize(3);
    fMap->SetBrightness(0);
    fMap->SetSelectionColor(0xFF0000);
    fMap->SetSelectionAlpha(128);
    fMap->SetHighlightLineColor(0x00FF00);
    fMap->SetHighlightLineAlpha(100);
    fMap->SetHighlightStructColor(0x0000FF);
    fMap->SetHighlightStructAlpha(200);
    const QByteArray bytes = Pattern(64 * 1024);
    auto pixel = [&](const QImage& image, Rint64 pos) {
        return PixelAt(image, int(pos % 32) * 3 + 1, int(pos / 32) * 3 + 1);
    };
    auto heat = [&](Rint64 pos) { return RMiniMap::SchemeColor(3, uchar(bytes[int(pos)]), 0, 0); };

    // The cursor's line (16 bytes from 16) without a selection.
    fEditor->SetCursor(20, 0, 0, 0, 0, 1);
    QImage image = Render(fMap);
    EXPECT_EQ(pixel(image, 17), R_BlendColor(heat(17), 0x00FF00, 100 / 255.0));
    EXPECT_EQ(pixel(image, 40), heat(40));

    // A selection takes the cursor line's place.
    fEditor->SetSelection(40, 8, 0, 3);
    fMap->Refresh();
    image = Render(fMap);
    EXPECT_EQ(pixel(image, 42), R_BlendColor(heat(42), 0xFF0000, 128 / 255.0));
    EXPECT_EQ(pixel(image, 17), heat(17));
    EXPECT_EQ(pixel(image, 48), heat(48));

    // The structure under the cursor, end exclusive, only while outlining is on.
    fMap->HighlightStruct(64, 70);
    fMap->Refresh();
    image = Render(fMap);
    EXPECT_EQ(pixel(image, 64), heat(64));
    fMap->SetHighlightStruct(1);
    image = Render(fMap);
    EXPECT_EQ(pixel(image, 69), R_BlendColor(heat(69), 0x0000FF, 200 / 255.0));
    EXPECT_EQ(pixel(image, 70), heat(70));
}

RColor SlotNumber(int slot)
{
    return slot;
}

int DarkTheme()
{
    return 1;
}

class MiniMapViewTheme : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        fSavedLookup = R_SetThemeSlotLookup(&SlotNumber);
        fSavedColorLookup = R_SetThemeColorLookup(&SlotNumber);
        R_SetDarkThemeQuery(&DarkTheme);
    }
    void TearDown() override
    {
        // The theme installs its own lookup once per process: it comes back for the cases after this one.
        R_SetThemeSlotLookup(fSavedLookup);
        R_SetThemeColorLookup(fSavedColorLookup);
        R_SetDarkThemeQuery(nullptr);
    }

    RThemeSlotLookup fSavedLookup = nullptr;
    RThemeSlotLookup fSavedColorLookup = nullptr;
};

TEST_P(MiniMapViewTheme, TakesTheSlotsOfItsMode)
{
    const int text = GetParam();
    RMiniMap map;
    map.SetTextMode(text);
    map.ApplyTheme();
    EXPECT_EQ(map.GetIsDark(), 1);
    EXPECT_EQ(map.GetBackgroundColor(), 167);
    EXPECT_EQ(map.GetForegroundColor(), 166);
    EXPECT_EQ(map.GetSelectionColor(), 15);
    EXPECT_EQ(map.GetSelectionAlpha(), 161);
    EXPECT_EQ(map.GetHandleColor(), text ? 169 : 170);
    EXPECT_EQ(map.GetHandleAlpha(), text ? 227 : 228);
    EXPECT_EQ(map.GetHandleHighlightColor(), text ? 229 : 230);
    EXPECT_EQ(map.GetHandleHighlightAlpha(), text ? 231 : 232);
    EXPECT_EQ(map.GetHighlightLineColor(), 233);
    EXPECT_EQ(map.GetHighlightLineAlpha(), 234);
    EXPECT_EQ(map.GetHighlightStructColor(), 246);
    EXPECT_EQ(map.GetHighlightStructAlpha(), 247);
}

INSTANTIATE_TEST_SUITE_P(MiniMapView, MiniMapViewTheme, ::testing::Values(0, 1));

TEST(MiniMapViewThemeless, KeepsItsColoursWithoutATheme)
{
    RMiniMap map;
    map.ApplyTheme();
    EXPECT_EQ(map.GetBackgroundColor(), 0);
    EXPECT_EQ(map.GetForegroundColor(), 0x808080);
    EXPECT_EQ(map.GetHandleColor(), 0x6c5743);
}

using MiniMapViewBudget = MapView;

TEST_F(MiniMapViewBudget, DrawsForFiveMillisecondsAndTheTimerFinishes)
{
    OpenHexMap(Pattern(kMiB));
    Ruint64 now = 0;
    fMap->SetClock([&now] { return now; });
    QObject::connect(fEditor.get(), &REditZyq::OnGetHexData, fMap, [&now] { now += 2; });
    fMap->show();
    QCoreApplication::processEvents();
    if (fRequests.empty())
        fMap->repaint();
    EXPECT_EQ(TakeRows().size(), 3u);
    EXPECT_TRUE(fMap->IsDrawTimerActive());

    std::multiset<Rint64> all;
    int ticks = 0;
    while (fMap->IsDrawTimerActive() && ticks < 200) {
        fMap->On_Timer_timeout();
        ++ticks;
        for (Rint64 r : TakeRows())
            all.insert(r);
    }
    EXPECT_FALSE(fMap->IsDrawTimerActive());
    EXPECT_EQ(all.size(), 97u);
    EXPECT_EQ(std::set<Rint64>(all.begin(), all.end()).size(), all.size()) << "a row was drawn twice";
    for (int r = 0; r < 100; ++r)
        EXPECT_FALSE(fMap->IsRowDirty(r)) << r;
    fMap->hide();
}

using MiniMapViewCache = MapView;

class MiniMapViewCacheLimit : public MapView, public ::testing::WithParamInterface<std::pair<double, int>>
{
};

TEST_P(MiniMapViewCacheLimit, TheMapDrawnLongestAgoLosesItsImage)
{
    const auto [ratio, limit] = GetParam();
    OpenHexMap(Pattern(64 * 1024), 40, 50, 32);
    fMaps.clear();
    std::vector<RMiniMap*> maps;
    for (int i = 0; i <= limit; ++i) {
        maps.push_back(NewMap(50, 32));
        maps.back()->SetPixelRatio(ratio);
    }
    for (RMiniMap* map : maps)
        Render(map);
    EXPECT_EQ(RMiniMap::GetMRUCount(), limit);
    EXPECT_FALSE(maps[0]->HasImage());
    EXPECT_FALSE(maps[0]->IsInMRUList());
    for (size_t i = 1; i < maps.size(); ++i)
        EXPECT_TRUE(maps[i]->HasImage()) << i;
    // Drawn again it needs every row; now the second one is out.
    TakeRows();
    Render(maps[0]);
    EXPECT_EQ(TakeRows().size(), 50u);
    EXPECT_TRUE(maps[0]->HasImage());
    EXPECT_FALSE(maps[1]->HasImage());
    // A map in the list drawn again needs nothing.
    Render(maps[2]);
    EXPECT_TRUE(TakeRows().empty());
    fMaps.clear();
    EXPECT_EQ(RMiniMap::GetMRUCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(MiniMapView, MiniMapViewCacheLimit,
                         ::testing::Values(std::make_pair(1.0, 20), std::make_pair(2.0, 10)));

TEST_F(MiniMapViewCache, BackgroundDropsTheImageBrightnessOnlyMarksRows)
{
    OpenHexMap(Pattern(64 * 1024));
    Render(fMap);
    ASSERT_TRUE(fMap->HasImage());
    fMap->SetBrightness(40);
    EXPECT_TRUE(fMap->HasImage());
    for (int r = 0; r < 100; ++r)
        EXPECT_TRUE(fMap->IsRowDirty(r)) << r;
    Render(fMap);
    fMap->SetHandleColor(0x123456);
    EXPECT_FALSE(fMap->IsRowDirty(0));
    fMap->SetBackgroundColor(0x010203);
    EXPECT_FALSE(fMap->HasImage());
    TakeRows();
    const QImage image = Render(fMap);
    EXPECT_EQ(TakeRows().size(), 100u);
    EXPECT_TRUE(fMap->HasImage());
    EXPECT_NE(PixelAt(image, 1, 1), 0x010203);
}

using MiniMapViewFollow = MapView;

TEST_F(MiniMapViewFollow, TwoMapsFollowOneEditor)
{
    OpenHexMap(Pattern(kMiB));
    RMiniMap* second = NewMap(60, 16);
    // A host connects by the names of the signal and the slot.
    QObject::disconnect(fEditor.get(), &REditZyq::OnLineChanged, second, &RMiniMap::On_LineChanged);
    ASSERT_TRUE(QObject::connect(fEditor.get(), SIGNAL(OnLineChanged(qint64, int, qint64, int)), second,
                                 SLOT(On_LineChanged(qint64, int, qint64, int))));
    ScrollEditorTo(20000);
    EXPECT_EQ(fMap->GetTopLine(), 9976);
    const Rint64 total = kMiB / 16;
    EXPECT_EQ(second->GetTopLine(), 20000 - Rint64(20000.0 / double(total) * 20));
    EXPECT_EQ(second->GetHandleRows(), 40);
    Render(fMap);
    Render(second);

    // A cursor move marks the rows of the old and the new line in both.
    fEditor->SetCursor(20005 * 16, 0, 0, 0, 0, 1);
    fEditor->SetCursor(20010 * 16, 0, 0, 0, 0, 1);
    const int firstRow = int(20010 / 2 - fMap->GetTopLine());
    EXPECT_TRUE(fMap->IsRowDirty(firstRow));
    EXPECT_TRUE(second->IsRowDirty(int(20010 - second->GetTopLine())));
    EXPECT_FALSE(second->IsRowDirty(int(20030 - second->GetTopLine())));
}

TEST_F(MiniMapViewMouse, HoverLightsTheHandle)
{
    OpenHexMap(Pattern(kMiB));
    fMap->SetHandleColor(0x0000FF);
    fMap->SetHandleAlpha(255);
    fMap->SetHandleHighlightColor(0x00FF00);
    fMap->SetHandleHighlightAlpha(255);
    ScrollEditorTo(30000);
    const QPoint inside = fMap->GetHandleRect().center();
    EXPECT_EQ(PixelAt(Render(fMap), inside.x(), inside.y()), 0x0000FF);
    QHoverEvent enter(QEvent::HoverEnter, QPointF(inside), QPointF(inside), QPointF(-1, -1));
    QCoreApplication::sendEvent(fMap, &enter);
    EXPECT_EQ(fMap->GetMouseOver(), 1);
    EXPECT_EQ(PixelAt(Render(fMap), inside.x(), inside.y()), 0x00FF00);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(inside));
    QCoreApplication::sendEvent(fMap, &leave);
    EXPECT_EQ(PixelAt(Render(fMap), inside.x(), inside.y()), 0x0000FF);
    // Outside the handle the byte pixels show.
    EXPECT_NE(PixelAt(Render(fMap), 1, 1), 0x0000FF);
}

TEST_F(MiniMapViewMouse, WheelScrollsTheEditorAndTimersBelongToTheMap)
{
    OpenHexMap(Pattern(kMiB));
    ScrollEditorTo(1000);
    const QPointF at(4, 30);
    QWheelEvent wheel(at, fMap->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(fMap, &wheel);
    EXPECT_GT(fEditor->GetTopLine(), 1000);
    EXPECT_EQ(fMap->GetTopLine(), (fEditor->GetTopLine() * 16 + 31) / 32 - fMap->GetHandleTop());

    Press(fMap, QPointF(4, 80 * 3));
    const QList<QTimer*> timers = fMap->findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0]->interval(), 100);
    EXPECT_TRUE(timers[0]->isActive());
    Press(fMap, QPointF(4, 80 * 3), QEvent::MouseButtonRelease);
    EXPECT_FALSE(timers[0]->isActive());
}

TEST_F(MiniMapViewMouse, OutlivesItsEditor)
{
    OpenHexMap(Pattern(64 * 1024));
    Render(fMap);
    fAdapter.reset();
    fEditor.reset();
    EXPECT_EQ(fMap->GetEditor(), nullptr);
    fMap->Refresh();
    fMap->UpdateScroll();
    const QImage image = Render(fMap);
    EXPECT_EQ(PixelAt(image, 1, 1), kMapBack);
    Press(fMap, QPointF(4, 10));
    EXPECT_FALSE(fMap->IsDragging());
}

using MiniMapViewText = MapView;

TEST_F(MiniMapViewText, HandleMarksTheEditorRowsOverWrappedLines)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += QByteArray(i % 3 == 0 ? 70 : 20, char('a' + i % 26)) + '\n';
    OpenText(text, 40);
    SetUpEditor(12);
    fMap = NewMap(50, 32);
    ASSERT_EQ(fMap->GetTextMode(), 1);
    for (Rint64 line : {Rint64(0), Rint64(30), Rint64(151), Rint64(290)}) {
        fEditor->SetScrollY(line, 1, 0, 0, 1);
        fBar->UpdateScroll();
        fMap->UpdateScroll();
        // The handle's top row is the editor's top row counted from the map's top.
        const Rint64 rows = fIndex->LineToRow(fEditor->GetTopLine(), fEditor->GetTopSubLine()) -
                            fIndex->LineToRow(fMap->GetTopLine(), fMap->GetTopSubLine());
        EXPECT_EQ(fMap->GetHandleTop(), rows) << line;
        EXPECT_EQ(fMap->GetHandleBottom() - fMap->GetHandleTop(), 12) << line;
        EXPECT_GE(fMap->GetHandleTop(), 0);
        EXPECT_LE(fMap->GetHandleBottom(), 50);
    }
    fEditor->SetScrollY(0, 0, 0, 0, 1);
    fBar->UpdateScroll();
    fMap->UpdateScroll();
    EXPECT_EQ(fMap->GetTopLine(), 0);
    EXPECT_EQ(fMap->GetHandleTop(), 0);
    const QImage image = Render(fMap);
    EXPECT_EQ(fMap->GetImageRowsPerRow(), 3);
    EXPECT_EQ(fMap->GetImage()->width(), fMap->width());
    // Text rows are drawn in the editor's colours, so the strip is no longer the map's background.
    EXPECT_NE(PixelAt(image, 10, 1), kMapBack);
}

// Fetching a row's bytes can lay the editor out again and so resize its map while the map is drawing: the map
// stops at its new rows and paints the rest afterwards.
TEST_F(MiniMapViewText, ResizedWhileDrawingStopsAtItsNewRows)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += QByteArray(40, char('a' + i % 26)) + '\n';
    OpenText(text, 40);
    SetUpEditor(12);
    fMap = NewMap(50, 32);
    ASSERT_EQ(fMap->GetTextMode(), 1);
    bool resized = false;
    QObject::connect(fEditor.get(), &REditZyq::OnGetHexData, fMap, [this, &resized] {
        if (resized)
            return;
        resized = true;
        fMap->resize(16 * fMap->GetScale(), 10 * fMap->GetScale());
        fMap->ResizeControl();
    });
    Render(fMap);
    ASSERT_TRUE(resized);
    ASSERT_EQ(fMap->GetImage()->height(), 10 * fMap->GetImageRowsPerRow());

    Render(fMap);
    for (int r = 0; r < 10; ++r)
        EXPECT_FALSE(fMap->IsRowDirty(r)) << r;
}

} // namespace

namespace {

class MiniMapViewTextMouse : public MapView
{
protected:
    void OpenWrapped()
    {
        QByteArray text;
        for (int i = 0; i < 300; ++i)
            text += QByteArray(i % 3 == 0 ? 70 : 20, char('a' + i % 26)) + '\n';
        OpenText(text, 40);
        SetUpEditor(12);
        fMap = NewMap(50, 32);
    }

    Rint64 EditorRow() const { return fIndex->LineToRow(fEditor->GetTopLine(), fEditor->GetTopSubLine()); }
};

TEST_F(MiniMapViewTextMouse, PressOffTheHandleScrollsToThatRow)
{
    OpenWrapped();
    fEditor->SetScrollY(100, 0, 0, 0, 1);
    const Rint64 mapTop = fIndex->LineToRow(fMap->GetTopLine(), fMap->GetTopSubLine());
    ASSERT_GT(fMap->GetHandleTop(), 6);
    // Well below the handle: row 45 of the strip less half the handle's 12 rows.
    Press(fMap, QPointF(4, 45 * 3 + 1));
    ASSERT_FALSE(fMap->IsDraggingHandle());
    EXPECT_EQ(EditorRow(), mapTop + 45 - 6);
}

TEST_F(MiniMapViewTextMouse, CursorLineChangeMarksTheRowsOfBothLines)
{
    OpenWrapped();
    Render(fMap);
    // Line 3 wraps into two rows (rows 4 and 5), line 10 has one (row 14).
    ASSERT_EQ(fIndex->LineToRow(3, 0), 4);
    ASSERT_EQ(fIndex->LineToRow(10, 0), 14);
    fEditor->SetCursor(fIndex->GetSubLineAddress(3, 1), 0, 0, 0, 0, 1);
    Render(fMap);
    fEditor->SetCursor(fIndex->GetSubLineAddress(10, 0) + 2, 0, 0, 0, 0, 1);
    for (int r = 0; r < 50; ++r)
        EXPECT_EQ(fMap->IsRowDirty(r), r == 5 || r == 14) << r;
}

TEST_F(MiniMapViewTextMouse, DraggingTheHandleSetsTheRowBar)
{
    OpenWrapped();
    fEditor->SetScrollY(100, 0, 0, 0, 1);
    const int handleTop = fMap->GetHandleTop();
    const int pressY = handleTop * 3 + 1;
    Press(fMap, QPointF(4, pressY));
    ASSERT_TRUE(fMap->IsDraggingHandle());
    const Rint64 span = fBar->GetMaximum() + 1 - fBar->GetPageStep();
    ASSERT_GT(fBar->GetMaximum(), 50);
    for (int dy : {12, -40, 400}) {
        Press(fMap, QPointF(4, pressY + dy), QEvent::MouseMove);
        // 50 rows in the strip, 12 in the handle: it travels 38 rows of 3 pixels.
        const double pos = std::clamp(dy + handleTop * 3, 0, 114);
        EXPECT_EQ(fBar->GetValue(), Rint64(pos / 114 * double(span))) << dy;
        EXPECT_EQ(EditorRow(), fBar->GetValue()) << dy;
    }
}

} // namespace
