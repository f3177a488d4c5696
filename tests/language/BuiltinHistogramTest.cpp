#include "BuiltinTestSupport.h"
#include "RHistogramEngine.h"
#include "RHistogramPass.h"

#include <QRandomGenerator>
#include <map>

// The Histogram built-in over the histogram engine: byte counts into the script's array, the range after the data
// window, and the refusals.

namespace {

class BuiltinHistogram : public BuiltinFixture
{
protected:
    void SetUp() override { R_InstallHistogramEngine(); }
    void TearDown() override { R_SetHistogramPassFactory(nullptr); }
};

// Prints the counts of the values the test looks at, then returns the built-in's result.
const char kCounts[] = "int64 counts[256]; int64 n = Histogram(%s, counts); "
                       "return Str(\"%%Ld %%Ld %%Ld %%Ld %%Ld\", n, counts[0], counts[0x41], counts[255], counts[1]);";

std::string WithRange(const char* range)
{
    return QString::asprintf(kCounts, range).toStdString();
}

} // namespace

TEST_F(BuiltinHistogram, CountsByteValuesOfTheRange)
{
    driver.SetData(QByteArray::fromHex("000041FF"));
    const BuiltinCase cases[] = {
        {"whole file", WithRange("0, 4"), "4 2 1 1 0"},
        {"start and size", WithRange("1, 2"), "2 1 1 0 0"},
        {"window start shifts the range", "OffsetSetStart(2); " + WithRange("0, 2"), "2 0 1 1 0"},
        {"size past the end is cut", WithRange("2, 100"), "2 0 1 1 0"},
        {"empty range fails and leaves zeros", WithRange("0, 0"), "-1 0 0 0 0"},
        {"array too small", "int64 counts[255]; return Histogram(0, 4, counts);",
         "Array not big enough to hold histogram.", true},
        {"array of another type", "int counts[256]; return Histogram(0, 4, counts);",
         "For function 'Histogram', argument 3 was an incompatible type.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinHistogram, NoEngineEndsTheRun)
{
    R_SetHistogramPassFactory(nullptr);
    driver.SetData(QByteArray::fromHex("00"));
    const BuiltinCase cases[] = {
        {"no engine", "int64 c[256]; return Histogram(0, 1, c);", "No histogram engine is available.", true}};
    ExpectCases(cases);
}

TEST_F(BuiltinHistogram, CountsOfARandomMebibyteMatchAnIndependentCount)
{
    QByteArray data(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(90);
    random.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
    driver.SetData(data);
    const TemplateRun run = Run("int64 c[256]; int i; Histogram(0, FileSize(), c); "
                                "for (i = 0; i < 256; i++) Printf(\"%Ld\\n\", c[i]);");
    std::map<int, qint64> expected;
    for (char c : data)
        ++expected[static_cast<unsigned char>(c)];
    const QStringList lines = driver.receiver.PlainOutput().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(256, lines.size()) << driver.receiver.PlainOutput().toStdString();
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(expected[v], lines[v].toLongLong()) << v;
}
