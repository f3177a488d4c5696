// Hostile templates run by the program itself without a window ("-noui", a fresh home): each ends with its status
// and message, in bounded memory, and leaves the file it describes and that file's mode as they were.

#include "ChildSandbox.h"

#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>

#if defined(__SANITIZE_THREAD__)
#define ZYQ_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZYQ_THREAD_SANITIZER 1
#endif
#endif

namespace {

#ifdef ZYQ_THREAD_SANITIZER
// ThreadSanitizer keeps shadow memory beside what a run touches: the same run holds up to three times as much.
constexpr long kResidentFactor = 3;
#else
constexpr long kResidentFactor = 1;
#endif

// -100 as the shell sees it.
constexpr int kFailedStatus = 156;

int ModeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The largest resident size of any child this process waited for, in KiB.
long ChildrenPeakKiB()
{
    rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

struct NoUiCase
{
    const char* name;
    QByteArray source;
    int status;
    const char* message; // expected on stderr; none for an empty one
    const char* absent;  // must not be on stderr
    long peakMiB = 256;  // the run's peak resident memory above the idle run's

    friend void PrintTo(const NoUiCase& c, std::ostream* os) { *os << c.name; }
};

class HostileTemplateNoUi : public ::testing::TestWithParam<NoUiCase>
{
};

TEST_P(HostileTemplateNoUi, EndsWithItsMessageInBoundedMemoryTouchingNothing)
{
    const NoUiCase& c = GetParam();
    ChildSandbox box;
    const QByteArray bytes("\x7f"
                           "ELF, then bytes a template describes");
    const QString data = box.Write(QStringLiteral("s.bin"), bytes);
    ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    box.Write(QStringLiteral("idle.bt"), "uchar first;\n");
    box.Write(QStringLiteral("hostile.bt"), c.source);

    // The same program on the same file doing nothing sets the bar; children are measured by their peak.
    const ChildRun idle =
        box.Run({QStringLiteral("-noui"), QStringLiteral("s.bin"), QStringLiteral("-template:idle.bt")});
    ASSERT_TRUE(idle.finished);
    const long idlePeak = ChildrenPeakKiB();

    const ChildRun run =
        box.Run({QStringLiteral("-noui"), QStringLiteral("s.bin"), QStringLiteral("-template:hostile.bt")});
    ASSERT_TRUE(run.finished) << "still running after " << ChildSandbox::kDeadlineMs << " ms";
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, c.status) << run.err.toStdString();
    if (*c.message) {
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
    if (*c.absent) {
        EXPECT_FALSE(run.err.contains(QLatin1String(c.absent))) << run.err.toStdString();
    }
    EXPECT_LT(ChildrenPeakKiB() - idlePeak, c.peakMiB * 1024 * kResidentFactor)
        << "peak KiB " << ChildrenPeakKiB() << ", idle " << idlePeak;

    EXPECT_EQ(ModeOf(data), 0640);
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    , HostileTemplateNoUi,
    ::testing::Values(
        NoUiCase{"MakesItsFileWorldWritable", "uchar first;\nSetFileAttributesUnix(0x3330);\n", kFailedStatus,
                 "Function 'SetFileAttributesUnix' can only be executed in a script.", ""},
        NoUiCase{"HugeWidthsAndPrecisions",
                 "uchar first;\nPrintf(\"%999999999d|\", 1);\nPrintf(\"%.999999999f\", 1.0);\n"
                 "Printf(\"%*d\", 2147483647, 1);\n",
                 0, "", "ERROR"},
        NoUiCase{
            "FormatDoubledPastTheLimit",
            "uchar first;\nlocal string f = \"abc\";\nlocal int i;\nfor (i = 0; i < 23; i++) f += f;\nPrintf(f);\n",
            kFailedStatus, "Formatted text of function 'Printf' is longer than the limit of 16777216 bytes.",
            "abcabcab"},
        // The last text allowed is 2^29 bytes; the one refused would be twice that and is never allocated.
        NoUiCase{"StringDoubledWithoutEnd", "uchar first;\nlocal string s = \"x\";\nwhile (1) s += s;\n", kFailedStatus,
                 "Could not allocate array. String too large.", "", 1024}),
    [](const ::testing::TestParamInfo<NoUiCase>& info) { return std::string(info.param.name); });

} // namespace
