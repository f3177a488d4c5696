#include "BenchBars.h"
#include "BenchMeasured.h"
#include "RRepository.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

// Reading the repository's database: a generated catalogue of 20,000 records, 1,000 of them delete records (about
// 9.6 MB), read with its delete and flag passes and then listed as the repository dialog lists its templates,
// against python3's xml.etree.ElementTree parsing the same bytes wrapped in one root element; best of three
// alternating rounds each.

namespace {

constexpr int kRecords = 20000;
constexpr int kDeletes = 1000;
constexpr int kRounds = 3;

const char* kParser = "import sys, xml.etree.ElementTree as ET\n"
                      "data = open(sys.argv[1], 'rb').read()\n"
                      "ET.fromstring(b'<root>' + data + b'</root>')\n";

struct Files
{
    Files()
    {
        ok = dir.isValid();
        repository.SetFoldersForTest(dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("data")));
        QByteArray text;
        const QByteArray padding(180, 'x');
        for (int i = 1; i <= kRecords; ++i) {
            const QByteArray name = "Format" + QByteArray::number(i % 7000) + ".bt";
            const QByteArray version = "1." + QByteArray::number(i / 7000);
            if (i % (kRecords / kDeletes) == 0) {
                text += "<delete><id>" + QByteArray::number(i) + "</id><filename>" + name + "</filename><version>" +
                        version + "</version><date>2026-01-01</date><comment>withdrawn</comment></delete>\n";
                continue;
            }
            text += "<template><id>" + QByteArray::number(i) + "</id><authors>Someone</authors><filename>" + name +
                    "</filename><description>Reads the format " + padding + "</description><version>" + version +
                    "</version><category>Category " + QByteArray::number(i % 40) + "</category><filemask>*.f" +
                    QByteArray::number(i % 500) +
                    "</filemask><idbytes>4D 5A</idbytes><hash>0123456789abcdef0123456789abcdef01234567</hash>"
                    "<date>2026-01-" +
                    QByteArray::number(10 + i % 20) + "</date></template>\n";
        }
        bytes = text.size();
        database = repository.GetRepositoryChangeFile(1);
        QDir().mkpath(QFileInfo(database).absolutePath());
        QFile out(database);
        ok = ok && out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
    }

    QTemporaryDir dir;
    RRepository repository;
    bool ok = false;
    QString database;
    qint64 bytes = 0;
};

Files& Data()
{
    static Files files;
    return files;
}

struct Measured
{
    bool done = false;
    QString error;
    double parser = 1e30;
    double reader = 1e30;
};

double ReadAndList(RRepository& repository, int* records, int* listed)
{
    QElapsedTimer timer;
    timer.start();
    repository.Read();
    repository.BuildTemplateList(0, 0, QString());
    *records = repository.GetNumChangeRecords();
    *listed = repository.GetNumTemplateRecords();
    return timer.nsecsElapsed() / 1e9;
}

const Measured& Measure()
{
    static Measured m;
    if (m.done)
        return m;
    m.done = true;
    Files& data = Data();
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!data.ok || python.isEmpty()) {
        m.error = QStringLiteral("no database or no python3");
        return m;
    }
    auto runParser = [&] {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(kParser), data.database});
        process.waitForFinished(-1);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (process.exitCode() != 0)
            m.error = QStringLiteral("python3 refused the generated database");
        return seconds;
    };
    int records = 0;
    int listed = 0;
    for (int round = 0; round < kRounds; ++round) {
        double parser = 0;
        double reader = 0;
        if (round % 2 == 0) {
            parser = runParser();
            reader = ReadAndList(data.repository, &records, &listed);
        } else {
            reader = ReadAndList(data.repository, &records, &listed);
            parser = runParser();
        }
        std::printf(
            "round %d: ElementTree %.0f ms, Read + BuildTemplateList %.0f ms (%d records, %d listed, %.1f MB)\n",
            round + 1, parser * 1e3, reader * 1e3, records, listed, data.bytes / 1e6);
        m.parser = std::min(m.parser, parser);
        m.reader = std::min(m.reader, reader);
    }
    if (records != kRecords || listed == 0)
        m.error = QStringLiteral("the database did not read whole");
    return m;
}

void BM_ElementTree(benchmark::State& state)
{
    ReportMeasured<&Measured::parser>(state, Measure);
}

void BM_RepositoryReadAndList(benchmark::State& state)
{
    ReportMeasured<&Measured::reader>(state, Measure);
}

} // namespace

BENCHMARK(BM_ElementTree)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_RepositoryReadAndList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_BARS({"BM_RepositoryReadAndList/iterations:1/manual_time", 1.0, "BM_ElementTree/iterations:1/manual_time"})
