#include "BenchBars.h"
#include "RTabBar.h"
#include "RTheme.h"
#include "RThemeInstall.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

// One paint of a document tab bar 800 pixels wide with the current tab in the middle of the row: a bar of 2,000
// tabs must cost about what a bar of 20 does, as only the tabs in view are painted.
namespace {

RTheme& Theme()
{
    static RTheme theme;
    static bool ready = false;
    if (!ready) {
        gTheme = &theme;
        R_InstallThemeLookups();
        theme.ChangeTheme(QStringLiteral("Sunset Sky"), 1, 0);
        theme.fNative = 0;
        theme.fRounded = 1;
        ready = true;
    }
    return theme;
}

void BM_TabBarPaint(benchmark::State& state)
{
    Theme();
    const int count = int(state.range(0));
    QWidget window;
    auto* bar = new RTabBar(&window);
    bar->fShowCloseButton = 1;
    bar->fShowDropDownButton = 1;
    bar->setElideMode(Qt::ElideRight);
    // Built hidden, so that the tabs are laid out once, when shown.
    for (int i = 0; i < count; ++i) {
        bar->addTab(QStringLiteral("document-%1.bin").arg(i));
        bar->setTabToolTip(i, QStringLiteral("/data/files/document-%1.bin").arg(i));
    }
    for (int i = 0; i < count; i += 7)
        bar->SetTabShowReadOnly(i, 1);
    window.resize(800, 60);
    bar->setGeometry(0, 0, 800, bar->sizeHint().height());
    window.show();
    bar->setCurrentIndex(count / 2);
    bar->SkipAnimatedScroll();
    QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        bar->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["offset"] = bar->ScrollOffset();
}
BENCHMARK(BM_TabBarPaint)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_TabBarPaint/2000", 3.0, "BM_TabBarPaint/20"})
