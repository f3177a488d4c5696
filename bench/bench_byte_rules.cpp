// Byte highlight rules. Colouring the bytes of one 1920x1080 hex screen with the five built-in rules and one
// 16-bit rule, row by row as the document does for each painted area, must cost at most 10 % of a full repaint
// of that screen without rules.

#include "BenchBars.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RDataEngine.h"
#include "REditZyq.h"
#include "RHighlight.h"
#include "RTheme.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Screen
{
    Screen()
    {
        R_InitDataEngine();
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        gTheme = &theme;
        bytes.resize(1 << 20);
        std::mt19937 random(7);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(random());

        QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
        editor.resize(1920, 1080);
        editor.SetEditorFont(&font);
        editor.SetCharSetID(1);
        editor.SetGroupBy(4);
        editor.SetAutoWidth(true);
        editor.ResizeColumns();
        editor.ResizeControl();
        QObject::connect(&editor, &REditZyq::OnGetHexData,
                         [this](Ruint64 pos, int width, uchar* data, RColor* fore, RColor* back) {
                             for (int i = 0; i < width; ++i) {
                                 const Ruint64 at = pos + Ruint64(i);
                                 data[i] = at < bytes.size() ? bytes[at] : 0;
                                 fore[i] = -1;
                                 back[i] = -1;
                             }
                         });
        editor.SetDataSize(Rint64(bytes.size()), 1);
        editor.SetCursorFlashTime(0);

        const RTextColor pair(theme.GetTextColor(27));
        const char* builtIn[][2] = {{"&Linefeed Characters", "'\\r', '\\n'"},
                                    {"&Alphanumeric Characters", "'a'..'z', 'A'..'Z', '0'..'9'"},
                                    {"&Control Characters", "0..31,127"},
                                    {"N&on-ASCII Characters", "128..255"},
                                    {"&Zeros", "0"}};
        for (const auto& rule : builtIn) {
            rules.push_back(std::make_unique<RHighlight>());
            rules.back()->fName = QLatin1String(rule[0]);
            rules.back()->AddRecord(QLatin1String(rule[1]), pair);
        }
        rules.push_back(std::make_unique<RHighlight>());
        rules.back()->SetMethod(RHighlight::kMethodShorts);
        rules.back()->AddRecord(QStringLiteral("0x100..0x17F, 0x4142, 1000..2000"), pair);
    }

    RTheme theme;
    std::vector<unsigned char> bytes;
    REditZyq editor;
    std::vector<std::unique_ptr<RHighlight>> rules;
    QImage image{1920, 1080, QImage::Format_RGB32};
};

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

void BM_FullRepaintHexNoRules(benchmark::State& state)
{
    Screen& screen = TheScreen();
    for (auto _ : state)
        screen.editor.render(&screen.image);
}
BENCHMARK(BM_FullRepaintHexNoRules)->Unit(benchmark::kMicrosecond);

// The document's part of a painted screen: per row, the rules in reverse list order over one colour per byte.
void BM_ColorScreenSixRules(benchmark::State& state)
{
    Screen& screen = TheScreen();
    const int width = screen.editor.GetDataWidth();
    const int rows = int(screen.editor.GetNumRows()) + 1;
    std::vector<RTextColor> colors(static_cast<size_t>(width));
    std::vector<RColor> fore(static_cast<size_t>(width));
    std::vector<RColor> back(static_cast<size_t>(width));
    long long coloured = 0;
    for (auto _ : state) {
        for (int row = 0; row < rows; ++row) {
            const Rint64 pos = Rint64(row) * width;
            std::fill(colors.begin(), colors.end(), RTextColor(gColorNone, gColorNone));
            for (auto rule = screen.rules.rbegin(); rule != screen.rules.rend(); ++rule)
                (*rule)->ColorArea(pos, width, screen.bytes.data() + pos, colors.data(), 1, 1, 0);
            for (int i = 0; i < width; ++i) {
                fore[size_t(i)] = colors[size_t(i)].fore;
                back[size_t(i)] = colors[size_t(i)].back;
            }
        }
        benchmark::DoNotOptimize(fore.data());
        benchmark::DoNotOptimize(back.data());
        coloured += Rint64(rows) * width;
    }
    std::printf("Coloured %d rows of %d bytes per screen with %d rules\n", rows, width, int(screen.rules.size()));
    if (coloured == 0)
        state.SkipWithError("no bytes coloured");
}
BENCHMARK(BM_ColorScreenSixRules)->Unit(benchmark::kMicrosecond);

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_ColorScreenSixRules", 0.10, "BM_FullRepaintHexNoRules"})
