#include "BenchBars.h"
#include "TemplateTestDriver.h"

#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

// The formatting built-in in a tight template loop against the same loop in python3 on this machine:
// s = Str("%d", i) for a million values of i, against s = '%d' % i. python3 times its own loop, so its start-up
// stays out of the figure, as the interpreter's compile does out of ours.

namespace {

constexpr int kCount = 1000000;

// Times one run of the template loop; false with the reason in error when it fails.
bool TimeTemplateLoop(TemplateTestDriver& driver, double* seconds, std::string* error)
{
    const QByteArray source = "local int i; local string s;\n"
                              "for (i = 0; i < " +
                              QByteArray::number(kCount) +
                              "; i++) s = Str(\"%d\", i);\n"
                              "return s;\n";
    TemplateRunOptions options;
    options.isScript = 1;
    options.run = false;
    const TemplateRun compiled = driver.Run(source, options);
    if (compiled.compileResult != 0) {
        *error = "compile failed: " + compiled.output.toStdString();
        return false;
    }
    const auto started = std::chrono::steady_clock::now();
    const int result = driver.compile.Start();
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (result != 0 || driver.compile.GetReturnValCopyString() != QString::number(kCount - 1)) {
        *error = "the loop did not run to its end";
        return false;
    }
    return true;
}

// The python3 loop's own time; false when python3 cannot be run.
bool TimePythonLoop(double* seconds, std::string* error)
{
    const QString program = QStringLiteral("import time\n"
                                           "t = time.perf_counter()\n"
                                           "for i in range(%1):\n"
                                           "    s = '%d' % i\n"
                                           "print(time.perf_counter() - t)\n")
                                .arg(kCount);
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), program});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        *error = "python3 could not be run";
        return false;
    }
    bool ok = false;
    *seconds = QString::fromLatin1(python.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok) {
        *error = "python3 printed no time";
        return false;
    }
    return true;
}

void BM_StrLoop(benchmark::State& state)
{
    TemplateTestDriver driver;
    std::string error;
    for (auto _ : state) {
        double seconds = 0;
        if (!TimeTemplateLoop(driver, &seconds, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StrLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PythonStrLoop(benchmark::State& state)
{
    std::string error;
    for (auto _ : state) {
        double seconds = 0;
        if (!TimePythonLoop(&seconds, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_PythonStrLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

ZYQ_BENCH_BARS({"BM_StrLoop/iterations:3/manual_time", 3.0, "BM_PythonStrLoop/iterations:3/manual_time"});
