#include "BenchBars.h"
#include "BenchMeasured.h"
#include "RWorkspace.h"
#include "RXML.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

// Reading the program's own XML files.
// - A project-style file of 200,000 elements (200 folders of 1,000 file lines, about 8.6 MB) read tag by tag to its
//   end, against xmllint's streaming reader over the same file; best of three alternating rounds each.
// - A workspace file of 20,000 documents against one of 200: a hundred times the documents may cost at most 150
//   times the time, so no step grows with the square of the file.

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 1000;
constexpr int kRounds = 3;

struct Files
{
    Files()
    {
        ok = dir.isValid();
        project = dir.filePath(QStringLiteral("project.zpj"));
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<_zyqeditor_project version=\"1.0\">\n";
        for (int f = 0; f < kFolders; ++f) {
            text += " <folder name=\"Folder " + QByteArray::number(f) + "\" open=\"true\">\n";
            for (int i = 0; i < kFilesPerFolder; ++i)
                text += "  <file>/home/user/data/f" + QByteArray::number(f) + "/n" + QByteArray::number(i) +
                        ".bin</file>\n";
            text += " </folder>\n";
        }
        text += "</_zyqeditor_project>\n";
        projectBytes = text.size();
        ok = ok && Write(project, text);
        small = dir.filePath(QStringLiteral("small.zwk"));
        large = dir.filePath(QStringLiteral("large.zwk"));
        ok = ok && WriteWorkspace(small, 200) && WriteWorkspace(large, 20000);
    }

    static bool Write(const QString& name, const QByteArray& bytes)
    {
        QFile out(name);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }

    static bool WriteWorkspace(const QString& name, int files)
    {
        RWorkspace workspace;
        workspace.AddTabStack(true, QRect(), true);
        workspace.AddTabGroup(0, 500);
        for (int i = 0; i < files; ++i)
            workspace.AddFile(i == 0, QStringLiteral("/home/user/data/document %1.bin").arg(i), 0, 0, 0, i, i, i, i, 4,
                              -1.0, -1.0, 0, QStringLiteral("/s/run.1sc"), {}, {}, QStringLiteral("Plain"), {});
        workspace.SetWorkspaceFilename(name);
        return workspace.WriteXML() == 0;
    }

    QTemporaryDir dir;
    bool ok = false;
    QString project;
    qint64 projectBytes = 0;
    QString small;
    QString large;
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
    double small = 1e30;
    double large = 1e30;
};

double ReadTags(const QString& name, long* tags)
{
    QElapsedTimer timer;
    timer.start();
    FILE* file = std::fopen(name.toLocal8Bit().constData(), "rb");
    QList<QString> stack;
    QList<QString> attributes;
    QString tag;
    QString text;
    int kind = 0;
    *tags = 0;
    while (RXML::ReadXMLTag(file, stack, tag, text, kind, &attributes) == 0)
        ++*tags;
    if (file)
        std::fclose(file);
    return timer.nsecsElapsed() / 1e9;
}

double ReadWorkspace(const QString& name, int* files)
{
    QElapsedTimer timer;
    timer.start();
    RWorkspace workspace;
    workspace.SetWorkspaceFilename(name);
    *files = workspace.ReadXML(0) == 0 ? workspace.GetNumFiles() : -1;
    return timer.nsecsElapsed() / 1e9;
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
        process.start(xmllint, {QStringLiteral("--stream"), QStringLiteral("--noout"), data.project});
        process.waitForFinished(-1);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (process.exitCode() != 0)
            m.error = QStringLiteral("xmllint refused the generated file");
        return seconds;
    };
    long tags = 0;
    for (int round = 0; round < kRounds; ++round) {
        double tool = 0;
        double reader = 0;
        if (round % 2 == 0) {
            tool = runTool();
            reader = ReadTags(data.project, &tags);
        } else {
            reader = ReadTags(data.project, &tags);
            tool = runTool();
        }
        std::printf("round %d: xmllint %.0f ms, reader %.0f ms (%ld tags, %.1f MB)\n", round + 1, tool * 1e3,
                    reader * 1e3, tags, data.projectBytes / 1e6);
        m.tool = std::min(m.tool, tool);
        m.reader = std::min(m.reader, reader);
    }
    const long expectedTags = 2 + 2L * kFolders + 2L * kFolders * kFilesPerFolder + 1;
    if (tags < expectedTags)
        m.error = QStringLiteral("the reader stopped early");

    for (int round = 0; round < kRounds; ++round) {
        int small = 0;
        int large = 0;
        m.small = std::min(m.small, ReadWorkspace(data.small, &small));
        m.large = std::min(m.large, ReadWorkspace(data.large, &large));
        if (small != 200 || large != 20000)
            m.error = QStringLiteral("a workspace did not read whole");
    }
    std::printf("workspace of 200 files %.2f ms, of 20,000 files %.1f ms (%.0fx)\n", m.small * 1e3, m.large * 1e3,
                m.large / m.small);
    return m;
}

void BM_XmlLintStream(benchmark::State& state)
{
    ReportMeasured<&Measured::tool>(state, Measure);
}

void BM_ReadXMLTag(benchmark::State& state)
{
    ReportMeasured<&Measured::reader>(state, Measure);
}

void BM_Workspace200(benchmark::State& state)
{
    ReportMeasured<&Measured::small>(state, Measure);
}

void BM_Workspace20000(benchmark::State& state)
{
    ReportMeasured<&Measured::large>(state, Measure);
}

} // namespace

BENCHMARK(BM_XmlLintStream)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ReadXMLTag)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Workspace200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Workspace20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_BARS({"BM_ReadXMLTag/iterations:1/manual_time", 2.5, "BM_XmlLintStream/iterations:1/manual_time"},
               {"BM_Workspace20000/iterations:1/manual_time", 150, "BM_Workspace200/iterations:1/manual_time"})
