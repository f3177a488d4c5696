#include "RCompile.h"
#include "RCompileConnect.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"
#include "TurnEvents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// Refreshing the rows of a template that still runs on its own thread: the run stands still while rows are built.

namespace {

using namespace std::chrono_literals;

class ResultsRowsRunning : public ::testing::Test
{
protected:
    void Compile(const QByteArray& source)
    {
        TemplateRunOptions options;
        options.run = false;
        const TemplateRun run = driver.Run(source, options);
        ASSERT_EQ(0, run.compileResult) << run.output.toStdString();
    }
    void TearDown() override { RTestCompile::probe = nullptr; }

    TemplateTestDriver driver;
    RTestCompile& compile = driver.compile;
};

// The user opens the structure's row while the run may still be inside its body.
TEST_F(ResultsRowsRunning, AppendKeepsShownRowsAndAddsNewOnes)
{
    constexpr int kCount = 20000;
    driver.SetData(QByteArray(kCount + 2, '\x01'));
    // The run asks a question after the structure and goes on only once it is answered, which the loop below
    // does after opening the row: the row is opened while the run goes on, however the threads are scheduled.
    Compile("struct P { uchar a; uchar b; } first; TestProbe(); local int i; for (i = 0; i < 20000; i++) uchar b;");
    driver.receiver.answers.push_back({1, 0});
    RTestCompile::probe = [](RTestCompile* c, _node*, RList*) {
        int answer = 0;
        emit c->connect->onMessageBox(int(QMessageBox::Question), QStringLiteral("Go on?"), QStringLiteral("&Yes"), 1,
                                      QString(), 0, QString(), 0, QString(), 0, QString(), &answer);
        c->connect->WaitForSlot();
        return RVariant(4, answer);
    };

    int result = -99;
    std::atomic<bool> done{false};
    std::thread interpreter([&] {
        result = compile.Start();
        done = true;
    });
    // The refresh timer only fires for a run that has started.
    while (!compile.running && !done)
        std::this_thread::yield();

    std::vector<const RVariableView*> shown; // the rows of the last refresh, which must stay in place
    int refreshes = 0;
    bool opened = false;
    while (!done) {
        compile.RefreshRunningVariableViews(0, 0);
        RVariableViewList* list = compile.GetVariableViews(1);
        refreshes++;
        ASSERT_GE(list->GetCount(), int(shown.size()));
        for (size_t i = 0; i < shown.size(); i++)
            ASSERT_EQ(shown[i], list->GetRow(int(i))) << "row " << i << " moved at refresh " << refreshes;
        if (!opened && list->GetCount() > 0) {
            // Opened by the user while the run goes on; it must stay open.
            ASSERT_EQ(1, compile.SetVariableViewOpen(list, 0, 1, 1, 0));
            opened = true;
        }
        if (opened) {
            EXPECT_TRUE(list->GetRow(0)->IsOpen());
        }
        shown.clear();
        for (int i = 0; i < list->GetCount(); i++)
            shown.push_back(list->GetRow(i));
        if (opened)
            QCoreApplication::processEvents();
    }
    interpreter.join();
    ASSERT_EQ(0, result);
    EXPECT_EQ(QStringList{"Go on?"}, driver.receiver.questions);

    compile.BuildAllVariableViews(1, 0, 0, 1);
    RVariableViewList* list = compile.GetVariableViews(1);
    ASSERT_EQ(3 + kCount, list->GetCount());
    EXPECT_TRUE(list->GetRow(0)->IsOpen());
    EXPECT_EQ("a", list->GetRow(1)->variable->name);
    EXPECT_EQ("b", list->GetRow(2)->variable->name);
    for (int i = 3; i < list->GetCount(); i++) {
        ASSERT_EQ(0, list->GetRow(i)->GetLevel());
        ASSERT_EQ(i - 1, list->GetRow(i)->start);
    }
    EXPECT_GT(refreshes, 0);
}

// A run that waits for the main thread (a dialog) already stands still: the refresh must not wait for it.
TEST_F(ResultsRowsRunning, RefreshWhileTheRunWaitsForADialog)
{
    driver.SetData(QByteArray(8, '\x02'));
    Compile("uchar a; TestProbe(); uchar b;");
    // The driver's receiver is the one that answers the box.
    driver.receiver.answers.push_back({7, 0});
    static std::atomic<int> seen{0};
    seen = 0;
    RTestCompile::probe = [](RTestCompile* c, _node*, RList*) {
        int answer = 0;
        emit c->connect->onMessageBox(int(QMessageBox::Question), QStringLiteral("Go on?"), QStringLiteral("&Yes"), 7,
                                      QString(), 0, QString(), 0, QString(), 0, QString(), &answer);
        c->connect->WaitForSlot();
        seen = answer;
        return RVariant(4, answer);
    };

    int result = -99;
    std::atomic<bool> done{false};
    std::thread interpreter([&] {
        result = compile.Start();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!driver.bridge.IsWaiting() && !done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(driver.bridge.IsWaiting());

    // A bound of a day: only the wait for the dialog can end it.
    ASSERT_EQ(1, compile.RefreshRunningVariableViews(0, 0, 24 * 3600 * 1000));
    RVariableViewList* list = compile.GetVariableViews(1);
    ASSERT_EQ(1, list->GetCount());
    EXPECT_EQ("a", list->GetRow(0)->variable->name);

    while (!done && std::chrono::steady_clock::now() < deadline)
        TurnEvents(10);
    interpreter.join();
    EXPECT_EQ(0, result);
    EXPECT_EQ(7, seen.load());
    EXPECT_EQ(QStringList{"Go on?"}, driver.receiver.questions);
    compile.BuildAllVariableViews(1, 0, 0, 1);
    EXPECT_EQ(2, compile.GetVariableViews(1)->GetCount());
}

// A structure whose body still runs reads count 1 inside the run; its row must still open into members, not into
// one element, so that the members added later land under it.
TEST_F(ResultsRowsRunning, StructureOpenedWhileItsBodyRunsGetsItsMembers)
{
    driver.SetData(QByteArray(8, '\x05'));
    Compile("struct P { uchar a; TestProbe(); uchar b; } first; uchar c;");
    RTestCompile::probe = [](RTestCompile* c, _node*, RList*) {
        int answer = 0;
        emit c->connect->onMessageBox(int(QMessageBox::Question), QStringLiteral("Go on?"), QStringLiteral("&Yes"), 1,
                                      QString(), 0, QString(), 0, QString(), 0, QString(), &answer);
        c->connect->WaitForSlot();
        return RVariant(4, answer);
    };
    compile.BuildAllVariableViews(1, 0, 0, 0);

    int result = -99;
    std::atomic<bool> done{false};
    std::thread interpreter([&] {
        result = compile.Start();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!driver.bridge.IsWaiting() && !done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(driver.bridge.IsWaiting());

    // The run waits inside first's body, between its members.
    ASSERT_EQ(1, compile.RefreshRunningVariableViews(0, 0));
    RVariableViewList* list = compile.GetVariableViews(1);
    ASSERT_EQ(1, list->GetCount());
    EXPECT_EQ(0, compile.GetVariableViewOpen(list, 0));
    EXPECT_EQ("first", compile.GetVariableViewName(list, 0, 0, nullptr, 0));
    ASSERT_EQ(1, compile.SetVariableViewOpen(list, 0, 1, 1, 0));
    ASSERT_EQ(2, list->GetCount());
    EXPECT_EQ("a", list->GetRow(1)->variable->name);
    EXPECT_EQ(-1, list->GetRow(1)->element);

    while (!done && std::chrono::steady_clock::now() < deadline)
        TurnEvents(10);
    interpreter.join();
    ASSERT_EQ(0, result);
    compile.BuildAllVariableViews(1, 0, 0, 1);
    QStringList names;
    for (int i = 0; i < list->GetCount(); i++)
        names << QString::fromStdString(list->GetRow(i)->variable->name) + QString::number(list->GetRow(i)->GetLevel());
    EXPECT_EQ((QStringList{"first0", "a1", "b1", "c0"}), names);
}

// A run blocked in a built-in reaches no evaluation: the refresh gives up, changes nothing, and leaves no request
// behind that would stop the run once it goes on.
TEST_F(ResultsRowsRunning, RunBlockedInABuiltInIsNotWaitedFor)
{
    driver.SetData(QByteArray(8, '\x04'));
    Compile("struct S { uchar a; uchar b; } s; TestProbe(); uchar c;");
    static std::atomic<int> stage{0}; // 1 the probe blocks, 2 it may go on
    stage = 0;
    RTestCompile::probe = [](RTestCompile*, _node*, RList*) {
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::sleep_for(1ms);
        return RVariant(4, 0);
    };
    // Made before the run, so that nothing below builds rows unasked.
    compile.BuildAllVariableViews(1, 0, 0, 0);

    int result = -99;
    std::atomic<bool> done{false};
    std::thread interpreter([&] {
        result = compile.Start();
        done = true;
    });
    while (stage.load() != 1)
        std::this_thread::yield();

    EXPECT_EQ(0, compile.RefreshRunningVariableViews(0, 0, 20));
    RVariableViewList* list = compile.GetVariableViews(1);
    EXPECT_EQ(0, list->GetCount());

    stage = 2;
    interpreter.join();
    EXPECT_EQ(0, result);
    EXPECT_EQ(1, compile.RefreshRunningVariableViews(0, 0, 20));
    ASSERT_EQ(2, list->GetCount());
    EXPECT_EQ("c", list->GetRow(1)->variable->name);
}

// A refresh after the run ended neither waits nor stops the next run from starting.
TEST_F(ResultsRowsRunning, RefreshOfAFinishedRunReturnsAtOnce)
{
    driver.SetData(QByteArray(4, '\x03'));
    Compile("uchar a[4];");
    ASSERT_EQ(0, compile.Start());
    compile.RefreshRunningVariableViews(0, 0);
    EXPECT_EQ(1, compile.GetVariableViews(1)->GetCount());
    // Nothing of the stand-still is left behind to stop the next run.
    const TemplateRun next = driver.Run("uchar a; uchar b;");
    EXPECT_EQ(0, next.startResult);
}

} // namespace
