#include "RApplication.h"
#include "RUtilProcess.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

class ScopedWaitLimit
{
public:
    explicit ScopedWaitLimit(int ms) : fOld(gShellExecuteWaitMs.exchange(ms)) {}
    ~ScopedWaitLimit() { gShellExecuteWaitMs = fOld; }

private:
    int fOld;
};

QStringList List(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// A shell script that stands in for a program; executable, in the test's folder.
QString WriteScript(const TestDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.Write(name, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// A detached child may be slow to start on a busy machine: the bound is only for a child that never writes.
bool WaitForFile(const QString& path)
{
    for (int i = 0; i < 3000 && !QFile::exists(path); ++i)
        QThread::msleep(10);
    return QFile::exists(path);
}

} // namespace

TEST(ExternalProgramsSplit, QuotesAndSpacesFollowTheTable)
{
    struct Case
    {
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {"a b  c", List({"a", "b", "c"})},
        {"\"My File.txt\" -x", List({"My File.txt", "-x"})},
        {"\"x\"", List({"\"x\""})},
        {"'it''s'", List({"'it''s'"})},
        {"x \"unclosed text", List({"x", "\"unclosed text"})},
        {"", QStringList()},
        {"   ", QStringList()},
        {"  lead trail  ", List({"lead", "trail"})},
        {"'single quoted'", List({"single quoted"})},
        {"\"'both kinds'\"", List({"both kinds"})},
        {"pre\"fix mid\"post", List({"pre\"fix mid\"post"})},
        {"\" \"", List({" "})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_SplitArguments(QString::fromUtf8(c.text)), c.expected) << "split of [" << c.text << "]";
}

TEST(ExternalProgramsRun, WaitHandsOutTheExitCode)
{
    int code = 99;
    EXPECT_EQ(R_ShellExecute(QStringLiteral("/bin/sh"), QStringLiteral("-c \"exit 3\""), QString(), 1, &code), 0);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(R_ShellExecute(QStringLiteral("/bin/sh"), QStringLiteral("-c \"exit 0\""), QString(), 1, &code), 0);
    EXPECT_EQ(code, 0);
    // The exit code is optional.
    EXPECT_EQ(R_ShellExecute(QStringLiteral("/bin/sh"), QStringLiteral("-c true"), QString(), 1, nullptr), 0);
}

TEST(ExternalProgramsRun, CrashAndStartFailureGiveMinusOne)
{
    int code = 99;
    EXPECT_EQ(R_ShellExecute(QStringLiteral("/bin/sh"), QStringLiteral("-c \"kill -SEGV $$\""), QString(), 1, &code),
              -1);
    EXPECT_EQ(code, -1);

    code = 99;
    EXPECT_EQ(R_ShellExecute(QStringLiteral("/nonexistent/program"), QString(), QString(), 1, &code), -1);
    EXPECT_EQ(code, -1);

    EXPECT_EQ(R_ShellExecute(QStringLiteral("/nonexistent/program"), QString(), QString(), 0), -1);
}

TEST(ExternalProgramsRun, ProgramStillRunningAtTheLimitFailsAndIsKilled)
{
    TestDir dir;
    const QString pidFile = dir.Path(QStringLiteral("pid"));
    const ScopedWaitLimit limit(400);
    int code = 99;
    const int result =
        R_ShellExecute(QStringLiteral("/bin/sh"),
                       QStringList{QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; exec sleep 30"), pidFile},
                       QString(), 1, &code);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(code, -1);
    const pid_t pid = pid_t(ReadAll(pidFile).trimmed().toLongLong());
    ASSERT_GT(pid, 0);
    errno = 0;
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(ExternalProgramsRun, WorkingFolderIsUsed)
{
    TestDir dir;
    int code = -5;
    ASSERT_EQ(R_ShellExecute(QStringLiteral("/bin/sh"), QStringLiteral("-c \"pwd > here.txt\""), dir.Path(QString()), 1,
                             &code),
              0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(QString::fromUtf8(ReadAll(dir.Path(QStringLiteral("here.txt"))).trimmed()),
              QFileInfo(dir.Path(QString())).canonicalFilePath());
}

TEST(ExternalProgramsRun, ListFormKeepsQuotesInsideOneArgument)
{
    TestDir dir;
    const QString out = dir.Path(QStringLiteral("args.txt"));
    const QString script = WriteScript(dir, QStringLiteral("args.sh"), "printf '%s\\n' \"$#\" \"$@\" > \"$ZYQ_OUT\"\n");
    const ScopedEnv env("ZYQ_OUT", out.toUtf8().constData());
    const QString tricky = QStringLiteral("a \"b\" 'c'.txt");
    ASSERT_EQ(R_ShellExecute(script, QStringList{tricky}, QString(), 1), 0);
    EXPECT_EQ(QString::fromUtf8(ReadAll(out)), QStringLiteral("1\n") + tricky + QLatin1Char('\n'));
}

TEST(ExternalProgramsRun, DetachedStartReturnsAtOnce)
{
    TestDir dir;
    const QString marker = dir.Path(QStringLiteral("ran"));
    EXPECT_EQ(R_ShellExecute(QStringLiteral("/bin/sh"),
                             QStringList{QStringLiteral("-c"), QStringLiteral("touch \"$0\""), marker}, QString(), 0),
              0);
    EXPECT_TRUE(WaitForFile(marker));
}

class ExternalProgramsElevate : public ::testing::Test
{
protected:
    void TearDown() override { RApplication::SetApplicationFilePathForTest(QString()); }
};

TEST_F(ExternalProgramsElevate, ArgumentsPassOnlyTheSetDisplayVariables)
{
    const ScopedEnv display("DISPLAY", ":7");
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv xauth("XAUTHORITY", nullptr);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
    const ScopedEnv platform("QT_QPA_PLATFORM", "");
    const ScopedEnv shadow("QT_NO_SHADOW", nullptr);

    EXPECT_EQ(R_GetElevatedArguments(QStringLiteral("/opt/app/zyq"),
                                     QStringList{QStringLiteral("-x"), QStringLiteral("a b")}),
              List({"env", "DISPLAY=:7", "XDG_RUNTIME_DIR=/run/user/1000", "/opt/app/zyq", "-x", "a b"}));
}

TEST_F(ExternalProgramsElevate, OnlyTheProgramItselfIsElevated)
{
    // A stand-in pkexec on the search path records what it was asked to run; the real one never runs here.
    TestDir dir;
    const QString record = dir.Path(QStringLiteral("pkexec.txt"));
    // Written aside and renamed, so that the record appears whole.
    WriteScript(dir, QStringLiteral("pkexec"),
                "printf '%s\\n' \"$@\" > \"$ZYQ_PKEXEC_RECORD.part\" && /bin/mv \"$ZYQ_PKEXEC_RECORD.part\" "
                "\"$ZYQ_PKEXEC_RECORD\"\n");
    const ScopedEnv path("PATH", dir.Path(QString()).toUtf8().constData());
    const ScopedEnv out("ZYQ_PKEXEC_RECORD", record.toUtf8().constData());
    const ScopedEnv display("DISPLAY", ":3");
    const QString self = dir.Path(QStringLiteral("zyqeditor"));
    RApplication::SetApplicationFilePathForTest(self);

    EXPECT_EQ(R_ShellExecute(QStringLiteral("/bin/sh"), QStringLiteral("-c true"), QString(), 0, nullptr, 1), -1);
    EXPECT_EQ(R_ShellExecute(QStringLiteral("zyqeditor"), QString(), QString(), 0, nullptr, 1), -1); // relative
    QThread::msleep(100);
    EXPECT_FALSE(QFile::exists(record));

    ASSERT_EQ(R_ShellExecute(self, QStringLiteral("-restart \"a file.bin\""), QString(), 0, nullptr, 1), 0);
    ASSERT_TRUE(WaitForFile(record));
    const QStringList args = QString::fromUtf8(ReadAll(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(args.value(0), QStringLiteral("env"));
    EXPECT_TRUE(args.contains(QStringLiteral("DISPLAY=:3")));
    EXPECT_EQ(args.mid(args.indexOf(self)),
              QStringList({self, QStringLiteral("-restart"), QStringLiteral("a file.bin")}));
}

TEST_F(ExternalProgramsElevate, MissingPkexecFails)
{
    TestDir dir;
    const ScopedEnv path("PATH", dir.Path(QString()).toUtf8().constData());
    const QString self = dir.Path(QStringLiteral("zyqeditor"));
    RApplication::SetApplicationFilePathForTest(self);
    EXPECT_EQ(R_ShellExecute(self, QString(), QString(), 0, nullptr, 1), -1);
}

TEST(ExternalProgramsEnv, GetAndSetRoundTrip)
{
    const ScopedEnv guard("ZYQ_TEST_VALUE", nullptr);
    EXPECT_TRUE(R_GetEnv(QStringLiteral("ZYQ_TEST_VALUE")).isEmpty());
    const QString value = QStringLiteral("Grüße \u65E5\u672C \U0001F600");
    ASSERT_EQ(R_SetEnv(QStringLiteral("ZYQ_TEST_VALUE"), value), 0);
    EXPECT_EQ(R_GetEnv(QStringLiteral("ZYQ_TEST_VALUE")), value);
    EXPECT_EQ(qgetenv("ZYQ_TEST_VALUE"), value.toUtf8());
    ASSERT_EQ(R_SetEnv(QStringLiteral("ZYQ_TEST_VALUE"), QStringLiteral("second")), 0);
    EXPECT_EQ(R_GetEnv(QStringLiteral("ZYQ_TEST_VALUE")), QStringLiteral("second"));
}

TEST(ExternalProgramsEnv, BadNamesAreRefused)
{
    EXPECT_EQ(R_SetEnv(QString(), QStringLiteral("x")), -1);
    EXPECT_EQ(R_SetEnv(QStringLiteral("A=B"), QStringLiteral("x")), -1);
    EXPECT_TRUE(R_GetEnv(QString()).isEmpty());

    const ScopedEnv pair("ZYQ_A", "B=C");
    EXPECT_EQ(R_GetEnv(QStringLiteral("ZYQ_A")), QStringLiteral("B=C"));
    EXPECT_TRUE(R_GetEnv(QStringLiteral("ZYQ_A=B")).isEmpty());

    const QByteArray longName = QByteArray(510, 'Z');
    const ScopedEnv atLimit(longName.constData(), "fits");
    EXPECT_EQ(R_GetEnv(QString::fromLatin1(longName)), QStringLiteral("fits"));
    const QByteArray tooLong = longName + 'Z';
    const ScopedEnv overLimit(tooLong.constData(), "hidden");
    EXPECT_TRUE(R_GetEnv(QString::fromLatin1(tooLong)).isEmpty());
}

TEST(ExternalProgramsEnv, AddEnvArgumentSkipsUnsetAndEmpty)
{
    const ScopedEnv set("ZYQ_SET", "v=1");
    const ScopedEnv empty("ZYQ_EMPTY", "");
    const ScopedEnv unset("ZYQ_UNSET", nullptr);
    QStringList list;
    R_AddEnvArgument(list, "ZYQ_UNSET");
    R_AddEnvArgument(list, "ZYQ_EMPTY");
    R_AddEnvArgument(list, "ZYQ_SET");
    EXPECT_EQ(list, List({"ZYQ_SET=v=1"}));
}
