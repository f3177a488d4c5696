// The program run without a window ("-noui", no display) as a child in a sandbox of its own: a batch run ends
// with its script's exit code, and bad input fails loudly on stderr with a failing status, touching nothing.

#include "ChildSandbox.h"
#include "CommaLocale.h"
#include "TestEnv.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>
#include <ostream>
#include <unistd.h>

namespace {

// -100 as the shell sees it.
constexpr int kFailedStatus = 156;

QByteArray Counting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i);
    return bytes;
}

} // namespace

TEST(HeadlessRun, TemplateThenScriptEndWithTheScriptsExitCode)
{
    ChildSandbox box;
    const QString data = box.Write(QStringLiteral("s.bin"), Counting(256));
    box.Write(QStringLiteral("hdr.bt"), "struct HDR { uchar magic[4]; uint count; uchar rest[8]; } hdr;\n");
    box.Write(QStringLiteral("out.zsc"),
              "Printf(\"size=%d\\n\", FileSize());\nOutputPaneSave(GetArg(0));\nExit(3);\nPrintf(\"after\\n\");\n");
    const QString saved = box.Work(QStringLiteral("out.txt"));

    const ChildRun run = box.Run({QStringLiteral("-noui"), QStringLiteral("s.bin"), QStringLiteral("-template:hdr.bt"),
                                  QStringLiteral("-script:out.zsc:(") + saved + QLatin1Char(')')});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    QFile out(saved);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(out.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Template executed successfully."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("size=256"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("after"))) << text.toStdString();
    QFile input(data);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    EXPECT_EQ(input.readAll(), Counting(256));
}

// A user whose locale writes numbers with a decimal comma runs the same scripts: what the language reads and
// prints of numbers does not change with it.
TEST(HeadlessRun, NumbersKeepTheirPointUnderACommaLocale)
{
    const CommaLocale comma;
    if (comma.Name().empty())
        GTEST_SKIP() << "no locale with a decimal comma, nor localedef and its sources";
    const ScopedEnv all("LC_ALL", comma.Name().c_str());
    ChildSandbox box;
    box.Write(QStringLiteral("s.bin"), Counting(16));
    box.Write(QStringLiteral("numbers.zsc"), "local double d; local int n = SScanf(\"2.25\", \"%lf\", d);\n"
                                             "Printf(\"%f|%g|%d|%g\\n\", Atof(\"  3.5e2xyz\"), 0.5, n, d);\n");
    const ChildRun run =
        box.Run({QStringLiteral("-noui"), QStringLiteral("s.bin"), QStringLiteral("-script:numbers.zsc")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.OutLines().contains(QStringLiteral("350.000000|0.5|1|2.25"))) << run.out.toStdString();
}

struct BadInputCase
{
    const char* name;
    QStringList arguments;
    // The one message expected on stderr ("<work>/" stands for the work folder); none for an empty one.
    QStringList messages;
    bool asNobody = false;

    friend void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }
};

class HeadlessRunBadInput : public ::testing::TestWithParam<BadInputCase>
{
};

TEST_P(HeadlessRunBadInput, FailsOnStderrAndTouchesNothing)
{
    const BadInputCase& c = GetParam();
    ChildSandbox box;
    box.Write(QStringLiteral("s.bin"), Counting(64));
    box.Write(QStringLiteral("bad.bt"), "uchar a;\nint x = ;\n");
    ASSERT_TRUE(QDir().mkpath(box.Work(QStringLiteral("folder"))));
    const QString locked = box.Write(QStringLiteral("locked.bin"), Counting(8));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const bool asNobody = c.asNobody && ::geteuid() == 0;
    if (asNobody)
        box.OpenToEveryone();
    const QMap<QString, QByteArray> before = box.Files();

    const ChildRun run = box.Run(QStringList{QStringLiteral("-noui")} + c.arguments, QString(), asNobody);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, kFailedStatus) << run.err.toStdString();
    for (QString message : c.messages) {
        message.replace(QLatin1String("<work>/"), box.Work(QString()));
        EXPECT_EQ(run.err.count(message), 1) << message.toStdString() << "\nin: " << run.err.toStdString();
    }
    if (c.messages.isEmpty()) {
        EXPECT_TRUE(run.err.trimmed().isEmpty()) << run.err.toStdString();
    }
    // Neither a created nor a changed file, and so no configuration either.
    EXPECT_EQ(box.Files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    , HeadlessRunBadInput,
    ::testing::Values(
        BadInputCase{"MissingFile",
                     {"missing.bin"},
                     {"Error: A problem occurred loading file '<work>/missing.bin'.\nThe file could not be opened."}},
        BadInputCase{
            "Folder", {"folder"}, {"Error: A problem occurred loading file '<work>/folder'.", "It is a folder."}},
        BadInputCase{
            "Device", {"/dev/null"}, {"Error: A problem occurred loading file '/dev/null'.", "It is a device."}},
        BadInputCase{
            "Unreadable", {"locked.bin"}, {"Error: A problem occurred loading file '<work>/locked.bin'."}, true},
        BadInputCase{"UnknownOption", {"s.bin", "-bogus"}, {"Unrecognized command line argument: '-bogus'."}},
        BadInputCase{"MissingTemplate", {"s.bin", "-template:missing.bt"}, {"'<work>/missing.bt'"}},
        BadInputCase{"TemplateSyntaxError", {"s.bin", "-template:bad.bt"}, {"*ERROR Line 2(9): Syntax error."}},
        BadInputCase{"SuppressedErrorStillFails", {"-nowarnings", "-close"}, {}}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.name); });
