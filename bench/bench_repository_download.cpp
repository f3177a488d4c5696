#include "BenchBars.h"
#include "BenchMemory.h"
#include "HttpFixture.h"
#include "RApplication.h"
#include "RProgress.h"
#include "RRepository.h"
#include "RSettings.h"
#include "RUtilInterface.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>

// A repository download of 1 GiB from the test server on 127.0.0.1 (a 64 KiB pattern the server repeats as it
// sends): the resident peak of the whole download, its file write and its hash check must stay within 64 MiB of
// where it started. Against it, the same 1 GiB read from its file through the hash check alone.

const char* buildpaths::HttpFixture()
{
    return ZYQ_HTTP_FIXTURE;
}

// The server runs on the python3 that PATH names: the figure is the download's, not the server's start.
const char* buildpaths::Python()
{
    return "python3";
}

QCoreApplication* ZyqBenchMakeApplication(int& argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* app = new RApplication(argc, argv, false);
    RProgress::CreateProgress();
    return app;
}

namespace {

constexpr qint64 kSize = qint64(1) << 30;
constexpr Rint64 kPeakLimit = Rint64(64) << 20;
int sMisses = 0;

struct Download
{
    Download()
    {
        QByteArray seed(64 * 1024, '\0');
        for (int i = 0; i < seed.size(); ++i)
            seed[i] = char((i * 131) ^ (i >> 8));
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (qint64 done = 0; done < kSize; done += seed.size())
            hash.addData(seed);
        sha1 = QString::fromLatin1(hash.result().toHex());
        server.Serve(QStringLiteral("Big.v1.0.bt"), seed);
        server.Behave(QStringLiteral("files/Big.v1.0.bt"), "{\"repeat\": " + QByteArray::number(kSize) + "}");
        settings.repositoryAddress = server.Url();
        gSettings = &settings;
        repository.SetFoldersForTest(dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("data")));
        QDir().mkpath(repository.GetRepositoryCacheDir());
        RApplication::SetHttpTimeoutForTest(600000);
    }

    QTemporaryDir dir;
    HttpFixture server;
    RSettings settings;
    RRepository repository;
    QString sha1;
};

Download& Data()
{
    static Download download;
    return download;
}

QString MiB(Rint64 bytes)
{
    return QString::number(double(bytes) / (1 << 20), 'f', 1);
}

void BM_DownloadOneGiB(benchmark::State& state)
{
    Download& data = Data();
    if (!data.server.Started()) {
        ++sMisses;
        state.SkipWithError("the test server did not start");
        return;
    }
    const QString path = data.repository.GetRepositoryCacheDir() + QStringLiteral("Big.v1.0.bt");
    for (auto _ : state) {
        QFile::remove(path);
        PeakResident peak;
        peak.Reset();
        QElapsedTimer timer;
        timer.start();
        QString error;
        const int result = data.repository.DownloadFile(QStringLiteral("Big.v1.0.bt"),
                                                        data.repository.GetRepositoryCacheDir(), data.sha1, error);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const Rint64 above = peak.Above();
        state.SetIterationTime(seconds);
        std::printf("download of 1 GiB: %.0f ms, peak +%s MiB, held at most %s MiB waiting for the file\n",
                    seconds * 1e3, qPrintable(MiB(above)), qPrintable(MiB(gApplication->GetHttpFileHeldPeak())));
        if (result != 0 || QFileInfo(path).size() != kSize || above > kPeakLimit) {
            ++sMisses;
            state.SkipWithError(result != 0 ? qPrintable(error)
                                            : "the download peaked more than 64 MiB above its start");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_HashOneGiB(benchmark::State& state)
{
    Download& data = Data();
    const QString path = data.repository.GetRepositoryCacheDir() + QStringLiteral("Big.v1.0.bt");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool same = R_CheckFileSHA1(path, data.sha1);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!same) {
            state.SkipWithError("no downloaded file to hash");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_DownloadOneGiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_HashOneGiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int ZyqBenchMisses()
{
    std::printf("BAR download of 1 GiB within 64 MiB: %s\n", sMisses == 0 ? "ok" : "MISSED");
    return sMisses;
}

// The download sends, writes and hashes what the hash check alone reads (1.5 times its time when the bar was set).
ZYQ_BENCH_BARS({"BM_DownloadOneGiB/iterations:1/manual_time", 4.0, "BM_HashOneGiB/iterations:1/manual_time"})
