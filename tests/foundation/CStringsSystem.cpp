#include "RUtilCore.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QObject>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <climits>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

QStringList gCapturedDebug;

void CaptureDebug(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg)
        gCapturedDebug << message;
}

bool InMainThreadOnWorker()
{
    bool result = true;
    std::thread worker([&] { result = R_InMainThread(); });
    worker.join();
    return result;
}

} // namespace

TEST(CStringsTime, ClockIsMonotonicMilliseconds)
{
    const Ruint64 first = R_GetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const Ruint64 second = R_GetTime();
    EXPECT_GE(second, first + 29);
}

TEST(CStringsTime, TimeOperationReportsSecondsSincePreviousCall)
{
    gCapturedDebug.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CaptureDebug);
    R_TimeOperation(nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    R_TimeOperation("load");
    R_TimeOperation("again");
    qInstallMessageHandler(previous);

    ASSERT_EQ(gCapturedDebug.size(), 2);
    const QRegularExpression format(QStringLiteral("^load: (\\d+\\.\\d{4})s\\n$"));
    const QRegularExpressionMatch match = format.match(gCapturedDebug.at(0));
    ASSERT_TRUE(match.hasMatch()) << gCapturedDebug.at(0).toStdString();
    EXPECT_GE(match.captured(1).toDouble(), 0.045);
    EXPECT_LT(match.captured(1).toDouble(), 60.0); // seconds, not milliseconds or nanoseconds
    EXPECT_TRUE(gCapturedDebug.at(1).startsWith(QStringLiteral("again: ")));
}

TEST(CStringsTime, RandomStaysInRange)
{
    R_Randomize();
    for (int i = 0; i < 1000; ++i) {
        const int r = R_Random(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
    }
    EXPECT_EQ(R_Random(1), 0);
    EXPECT_EQ(R_Random(0), 0);
    EXPECT_EQ(R_Random(-3), 0);
}

class CStringsCursor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(R_IsWaitCursorShown());
        ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    void TearDown() override
    {
        R_ShowNormalCursor();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
};

TEST_F(CStringsCursor, OneNormalUndoesAnyNumberOfWaits)
{
    R_ShowWaitCursor();
    R_ShowWaitCursor();
    EXPECT_TRUE(R_IsWaitCursorShown());
    EXPECT_TRUE(gShowWaitCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    R_ShowNormalCursor();
    EXPECT_FALSE(R_IsWaitCursorShown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CStringsCursor, LeavesOtherOverridesAlone)
{
    // Only the override this flag pushed is popped, however often the normal cursor is asked for.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    R_ShowWaitCursor();
    R_ShowNormalCursor();
    R_ShowNormalCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
}

class CStringsMainThread : public ::testing::Test
{
protected:
    void TearDown() override { R_SetMainWindowObject(nullptr); }
};

TEST_F(CStringsMainThread, EveryThreadCountsBeforeTheWindowExists)
{
    EXPECT_TRUE(R_InMainThread());
    EXPECT_TRUE(InMainThreadOnWorker());
}

TEST_F(CStringsMainThread, ComparesWithTheWindowThread)
{
    QObject window;
    R_SetMainWindowObject(&window);
    EXPECT_TRUE(R_InMainThread());
    EXPECT_FALSE(InMainThreadOnWorker());

    // The window's thread decides, not the thread that registered it. Futures, not Qt's queue, hand results
    // over so that ThreadSanitizer sees the ordering.
    std::promise<bool> onOther;
    std::promise<void> mainChecked;
    std::unique_ptr<QThread> other(QThread::create([&] {
        QObject elsewhere;
        R_SetMainWindowObject(&elsewhere);
        onOther.set_value(R_InMainThread());
        mainChecked.get_future().wait();
        R_SetMainWindowObject(nullptr);
    }));
    other->start();
    EXPECT_TRUE(onOther.get_future().get());
    EXPECT_FALSE(R_InMainThread());
    mainChecked.set_value();
    other->wait();
}

TEST(CStringsSystem, ExitApplicationEndsTheEventLoopWithTheCode)
{
    // The application's own loop, as in the program: it starts and ends clean, where exiting a nested loop would
    // leave every later one (a message box's in a later test) returning at once.
    QTimer::singleShot(0, [] { R_ExitApplication(7); });
    QTimer giveUp; // stopped with the test, so that it never reaches a later one
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(-99); });
    giveUp.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 7);
}

TEST(CStringsSystem, QueriesAndPlatformStubs)
{
    EXPECT_GT(R_GetPhysicalMemorySize(), Ruint64(0));
    EXPECT_TRUE(R_GetLastWindowsErrorMessage().isEmpty());
    EXPECT_EQ(R_FixFormat(3), 0);
    R_AllocConsole();

    TestDir dir;
    EXPECT_TRUE(R_DirectoryExists(dir.Path(QString())));
    EXPECT_FALSE(R_DirectoryExists(dir.Write(QStringLiteral("f.bin"), "x")));
    EXPECT_FALSE(R_DirectoryExists(dir.Path(QStringLiteral("missing"))));
    EXPECT_FALSE(R_DirectoryExists(QString()));
}

TEST(CStringsSystem, MinMaxAndRound)
{
    EXPECT_EQ(R_Min(INT64_MIN, 0), INT64_MIN);
    EXPECT_EQ(R_Max(Rint64(1) << 40, 5), Rint64(1) << 40);

    const struct
    {
        double x;
        int rounded;
    } cases[] = {{2.5, 3}, {-2.5, -2},       {2.49, 2},         {-0.5, 0},           {-0.51, -1},
                 {0.0, 0}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {INFINITY, INT_MAX}, {NAN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(R_Round(c.x), c.rounded) << c.x;
}
