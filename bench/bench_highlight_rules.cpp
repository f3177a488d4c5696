#include "BenchBars.h"
#include "RVariant.h"
#include "TemplateTestDriver.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

// A template's line function built from the comment, string, block and keyword rules, run line by line over 1 MiB
// of C text as the editor would call it while painting. The keyword rule reaches the keywords through the list's
// 256-slot map, so 1,000 keywords (first letters spread over the alphabet) cost about what 10 do. And a
// pathological expression ends within the highlighting retry limits.

namespace {

QStringList MakeLines()
{
    const QStringList samples = {
        QStringLiteral("int main(int argc, char** argv) { /* start of the block"),
        QStringLiteral("    still inside the block */ return count + 42; // a comment"),
        QStringLiteral("    const char* text = \"a string with \\\"quotes\\\" inside\";"),
        QStringLiteral("    for (size_t index = 0; index < length; ++index) total += values[index];"),
        QStringLiteral("    if (total > limit) { while (busy) wait(); } else { break; }"),
    };
    QStringList lines;
    qsizetype bytes = 0;
    for (int i = 0; bytes < (1 << 20); ++i) {
        lines << samples[i % samples.size()];
        bytes += lines.back().size() + 1;
    }
    return lines;
}

QByteArray LineFunction(int keywords)
{
    QByteArray list = "local TKeywordList kw = HighlightBuildKeywordList(HIGHLIGHT_WHOLEWORD";
    const char* common[] = {"int", "char", "const", "for", "if", "else", "while", "return", "break", "size_t"};
    for (int i = 0; i < keywords; ++i) {
        if (i < 10)
            list += QByteArray(", \"") + common[i] + "\"";
        else
            list += ", \"" + QByteArray(1, char('a' + i % 26)) + "kw" + QByteArray::number(i) + "\"";
    }
    list += ");\n";
    return list + "local int sc = HighlightFindStyle(\"comment\"); local int ss = HighlightFindStyle(\"string\");\n"
                  "local int sk = HighlightFindStyle(\"keyword\");\n"
                  "void HighlightLineRealtime(int64 line, wchar_t text[], int fg[], int bg[], int count, "
                  "ushort &state) {\n"
                  "  local int p = 0; local int st = state;\n"
                  "  while (p < count) {\n"
                  "    if (HighlightCheckMultiLineRule(text, count, L\"/*\", L\"*/\", p, st, 0, 1, fg, bg, sc)) "
                  "continue;\n"
                  "    if (HighlightCheckCommentRule(text, count, L\"//\", p, fg, bg, sc)) continue;\n"
                  "    if (HighlightCheckSingleLineRule(text, count, L\"\\\"\", L\"\\\"\", p, fg, bg, ss, "
                  "HIGHLIGHT_CSTRING)) continue;\n"
                  "    if (HighlightCheckKeywordRule(text, count, kw, p, fg, bg, sk)) continue;\n"
                  "    p = HighlightGetNextToken(text, count, p);\n"
                  "  }\n"
                  "  state = st;\n"
                  "}\n";
}

void BM_LineRules(benchmark::State& state)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray("x\n"));
    const TemplateRun run = driver.Run(LineFunction(int(state.range(0))));
    if (run.startResult != 0) {
        state.SkipWithError(("the template failed: " + run.output.toStdString()).c_str());
        return;
    }
    const QStringList lines = MakeLines();
    RVariant text(RVariant::kWString);
    RVariant fore(RVariant::kArray + 4);
    RVariant back(RVariant::kArray + 4);
    text.InitArray(RVariant::kWString, 256);
    fore.InitArray(RVariant::kArray + 4, 256);
    back.InitArray(RVariant::kArray + 4, 256);
    for (auto _ : state) {
        int lineState = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            std::copy(line.utf16(), line.utf16() + line.size(), static_cast<char16_t*>(text.data.p));
            if (driver.compile.ExecuteHighlightRealtime(i, &text, &fore, &back, int(line.size()), &lineState,
                                                        driver.Document()) != 0) {
                state.SkipWithError("the line function failed");
                return;
            }
        }
    }
}
BENCHMARK(BM_LineRules)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PathologicalExpression(benchmark::State& state)
{
    TemplateTestDriver driver;
    TemplateRunOptions options;
    options.isScript = 1;
    options.run = false;
    const TemplateRun compiled =
        driver.Run("local wchar_t t[41]; local int i; for (i = 0; i < 40; i++) t[i] = 'a'; local int n;\n"
                   "return HighlightMatchString(t, 40, L\"(a+)+b\", 0, HIGHLIGHT_REGEX) + "
                   "HighlightFindString(t, 40, L\"(a+)+b\", 0, n, HIGHLIGHT_REGEX);",
                   options);
    if (compiled.compileResult != 0) {
        state.SkipWithError("compile failed");
        return;
    }
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        if (driver.compile.Start() != 0) {
            state.SkipWithError("the script failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
}
BENCHMARK(BM_PathologicalExpression)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

ZYQ_BENCH_BARS({"BM_LineRules/1000/iterations:1", 1.5, "BM_LineRules/10/iterations:1"},
               ZYQ_BAR_TIME("BM_PathologicalExpression/iterations:3/manual_time", 100e6));
