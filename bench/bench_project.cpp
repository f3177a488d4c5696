#include "BenchBars.h"
#include "BenchMeasured.h"
#include "RProject.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

// Project files.
// - Reading a generated project of 200,000 files (200 folders of 1,000 relative paths, about 8.6 MB) against
//   xmllint's streaming reader over the same file, at most twice its time; best of three alternating rounds each.
// - Writing that project against writing one of 2,000 files: a hundred times the records may cost at most 150 times
//   the time, so no step grows with the square of the tree.

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 1000;
constexpr int kSmallFolders = 2;
constexpr int kRounds = 3;

QByteArray ProjectText(int folders)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<_zyqeditor_project version=\"1.0\">\n"
                      " <include_workspace>true</include_workspace>\n <relative_paths>true</relative_paths>\n"
                      " <auto_save>true</auto_save>\n";
    for (int f = 0; f < folders; ++f) {
        text += " <folder name=\"Folder " + QByteArray::number(f) + "\" open=\"true\">\n";
        for (int i = 0; i < kFilesPerFolder; ++i)
            text += "  <file>data/f" + QByteArray::number(f) + "/n" + QByteArray::number(i) + ".bin</file>\n";
        text += " </folder>\n";
    }
    text += "</_zyqeditor_project>\n";
    return text;
}

struct Files
{
    Files()
    {
        ok = dir.isValid();
        large = dir.filePath(QStringLiteral("large.zpj"));
        small = dir.filePath(QStringLiteral("small.zpj"));
        const QByteArray text = ProjectText(kFolders);
        largeBytes = text.size();
        ok = ok && Write(large, text) && Write(small, ProjectText(kSmallFolders));
    }

    static bool Write(const QString& name, const QByteArray& bytes)
    {
        QFile out(name);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }

    QTemporaryDir dir;
    bool ok = false;
    QString large;
    QString small;
    qint64 largeBytes = 0;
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
    double tool = 1e30;
    double reader = 1e30;
    double writeSmall = 1e30;
    double writeLarge = 1e30;
};

// Reads the file into a new project: the seconds taken; the project goes to out.
double ReadProject(const QString& name, std::unique_ptr<RProject>* out, int* result)
{
    auto project = std::make_unique<RProject>();
    project->fFilename = name;
    QElapsedTimer timer;
    timer.start();
    *result = project->Read();
    const double seconds = timer.nsecsElapsed() / 1e9;
    *out = std::move(project);
    return seconds;
}

double WriteProject(RProject& project, const QString& name)
{
    project.fFilename = name;
    QElapsedTimer timer;
    timer.start();
    const int result = project.Write();
    const double seconds = timer.nsecsElapsed() / 1e9;
    return result == 0 ? seconds : -1;
}

const Measured& Measure()
{
    static Measured m;
    if (m.done)
        return m;
    m.done = true;
    Files& data = Data();
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!data.ok || xmllint.isEmpty()) {
        m.error = QStringLiteral("no data files or no xmllint (libxml2-utils)");
        return m;
    }
    auto runTool = [&] {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(xmllint, {QStringLiteral("--stream"), QStringLiteral("--noout"), data.large});
        process.waitForFinished(-1);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (process.exitCode() != 0)
            m.error = QStringLiteral("xmllint refused the generated file");
        return seconds;
    };
    std::unique_ptr<RProject> large;
    std::unique_ptr<RProject> small;
    int result = 0;
    for (int round = 0; round < kRounds; ++round) {
        double tool = 0;
        double reader = 0;
        if (round % 2 == 0) {
            tool = runTool();
            reader = ReadProject(data.large, &large, &result);
        } else {
            reader = ReadProject(data.large, &large, &result);
            tool = runTool();
        }
        std::printf("round %d: xmllint %.0f ms, project reader %.0f ms (%.1f MB)\n", round + 1, tool * 1e3,
                    reader * 1e3, data.largeBytes / 1e6);
        m.tool = std::min(m.tool, tool);
        m.reader = std::min(m.reader, reader);
    }
    if (result != 0 || large->GetNumRecords(nullptr) != kFolders ||
        large->GetNumRecords(large->GetRecord(0, nullptr)) != kFilesPerFolder)
        m.error = QStringLiteral("the project did not read whole");
    ReadProject(data.small, &small, &result);
    if (result != 0)
        m.error = QStringLiteral("the small project did not read whole");

    for (int round = 0; round < kRounds; ++round) {
        const double smallTime = WriteProject(*small, data.dir.filePath(QStringLiteral("small-out.zpj")));
        const double largeTime = WriteProject(*large, data.dir.filePath(QStringLiteral("large-out.zpj")));
        if (smallTime < 0 || largeTime < 0)
            m.error = QStringLiteral("a project did not write");
        m.writeSmall = std::min(m.writeSmall, smallTime);
        m.writeLarge = std::min(m.writeLarge, largeTime);
    }
    std::printf("writing 2,000 files %.2f ms, 200,000 files %.1f ms (%.0fx)\n", m.writeSmall * 1e3, m.writeLarge * 1e3,
                m.writeLarge / m.writeSmall);
    return m;
}

void BM_XmlLintProject(benchmark::State& state)
{
    ReportMeasured<&Measured::tool>(state, Measure);
}

void BM_ProjectRead(benchmark::State& state)
{
    ReportMeasured<&Measured::reader>(state, Measure);
}

void BM_ProjectWrite2000(benchmark::State& state)
{
    ReportMeasured<&Measured::writeSmall>(state, Measure);
}

void BM_ProjectWrite200000(benchmark::State& state)
{
    ReportMeasured<&Measured::writeLarge>(state, Measure);
}

} // namespace

BENCHMARK(BM_XmlLintProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProjectRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProjectWrite2000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProjectWrite200000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_BARS({"BM_ProjectRead/iterations:1/manual_time", 2, "BM_XmlLintProject/iterations:1/manual_time"},
               {"BM_ProjectWrite200000/iterations:1/manual_time", 150, "BM_ProjectWrite2000/iterations:1/manual_time"})
