#include "BenchBars.h"
#include "RCharSet.h"
#include "RCodecs.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <memory>

// Decoding throughput of ToUnicode against glibc's iconv(3), run in this process over the same 256 MB of text.
// ToUnicode reads 8 KiB chunks carrying a converter state, as a text view reading a file would; iconv gets the
// whole input at once and a 64 KiB output buffer, its best case.
ZYQ_BENCH_BARS({"BM_ToUnicode/Windows1252", 1 / 0.3, "BM_Iconv/Windows1252"},
               {"BM_ToUnicode/UTF8", 1 / 0.3, "BM_Iconv/UTF8"},
               {"BM_ToUnicodeCustomTable", 1.0, "BM_Iconv/Windows1252"});

namespace {

constexpr qsizetype kDataSize = qsizetype(256) << 20;
constexpr int kChunk = 8192;

QByteArray Repeat(const QByteArray& piece)
{
    QByteArray data;
    data.reserve(kDataSize);
    while (data.size() + piece.size() <= kDataSize)
        data += piece;
    data += piece.left(kDataSize - data.size());
    return data;
}

const QByteArray& Windows1252Text()
{
    static const QByteArray data = Repeat(QByteArray("Caf\xE9 cr\xE8me br\xFBl\xE9\x65, na\xEFve \x80 5 \x93quoted\x94 "
                                                     "plain ASCII words in between; line end\r\n"));
    return data;
}

const QByteArray& Utf8Text()
{
    static const QByteArray data = Repeat(QStringLiteral("Café crème, naïve € 5 — ASCII in between; "
                                                         "日本語のテキスト, Ελληνικά, Кириллица.\n")
                                              .toUtf8());
    return data;
}

void Iconv(benchmark::State& state, const char* from, const QByteArray& data)
{
    iconv_t cd = iconv_open("UTF-16LE", from);
    if (cd == iconv_t(-1)) {
        state.SkipWithError("iconv_open failed");
        return;
    }
    std::unique_ptr<char[]> out(new char[65536]);
    for (auto _ : state) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(data.constData());
        size_t inLeft = size_t(data.size());
        while (inLeft > 0) {
            char* o = out.get();
            size_t outLeft = 65536;
            if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1) && errno != E2BIG) {
                state.SkipWithError("iconv failed");
                break;
            }
            benchmark::DoNotOptimize(out.get());
        }
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * data.size());
}

void Decode(benchmark::State& state, const RCharSet& set, const QByteArray& data)
{
    for (auto _ : state) {
        QTextCodec::ConverterState converter(QTextCodec::IgnoreHeader);
        for (qsizetype at = 0; at < data.size(); at += kChunk) {
            const QString text = set.ToUnicode(0, data.constData() + at, kChunk, &converter);
            benchmark::DoNotOptimize(text.constData());
        }
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_Iconv(benchmark::State& state, const char* encoding)
{
    Iconv(state, encoding, QByteArray(encoding) == "UTF-8" ? Utf8Text() : Windows1252Text());
}
BENCHMARK_CAPTURE(BM_Iconv, Windows1252, "WINDOWS-1252")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Iconv, UTF8, "UTF-8")->Unit(benchmark::kMillisecond);

void BM_ToUnicode(benchmark::State& state, const char* encoding)
{
    R_InitializeCustomCodecs();
    const RCharSet set(1, "Test", encoding, "T", 0, 0, 0);
    Decode(state, set, QByteArray(encoding) == "UTF-8" ? Utf8Text() : Windows1252Text());
}
BENCHMARK_CAPTURE(BM_ToUnicode, Windows1252, "Windows-1252")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToUnicode, UTF8, "UTF-8")->Unit(benchmark::kMillisecond);

void BM_ToUnicodeCustomTable(benchmark::State& state)
{
    R_InitializeCustomCodecs();
    RCharSet set(1000, "Custom", "Windows-1252", "CUST", 2, 1, 0);
    set.SetTableItem(0x80, 0x263A);
    Decode(state, set, Windows1252Text());
}
BENCHMARK(BM_ToUnicodeCustomTable)->Unit(benchmark::kMillisecond);

} // namespace
