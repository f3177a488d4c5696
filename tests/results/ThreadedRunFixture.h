#pragma once

#include "BridgeTestSupport.h"
#include "TemplateTestDriver.h"

#include <QByteArray>
#include <QCoreApplication>

// A script compiled by the test driver and then run on the interpreter thread, whose window requests reach a fake
// window through the bridge.
class ThreadedRunFixture : public ::testing::Test
{
protected:
    void SetUp() override { thread.GetReceiver()->SetWindowLink(&window); }

    // Compiles the script into the driver's compile without running it.
    void Compile(const QByteArray& source)
    {
        TemplateRunOptions options;
        options.isScript = 1;
        options.run = false;
        const TemplateRun compiled = driver.Run(source, options);
        ASSERT_EQ(compiled.compileResult, 0) << compiled.output.toStdString();
    }

    // Runs the compiled script on the interpreter thread.
    void RunOnThread()
    {
        driver.compile.connect = thread.GetConnect();
        thread.compile = &driver.compile;
        thread.start();
        ASSERT_TRUE(thread.FinishThroughEvents());
        QCoreApplication::sendPostedEvents();
        thread.compile = nullptr;
    }

    TemplateTestDriver driver;
    FakeBridgeWindow window;
    MarkedCompileThread thread;
};
