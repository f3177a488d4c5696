#include "RCompile.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>

// The exit built-ins called while the source is still being parsed (an enum value) fail the compile: the tree is
// only half built, so it must not run.

namespace {

TEST(LangRunParseTimeExit, ExitInAnEnumValueFailsTheCompile)
{
    for (const char* call : {"Exit(3)", "Terminate(0)"}) {
        SCOPED_TRACE(call);
        TemplateTestDriver driver;
        driver.SetData(QByteArray(4, '\x07'));
        const QByteArray source = QByteArray("enum E { A = ") + call + " , B };\nuchar x;\n";
        const TemplateRun run = driver.Run(source);
        EXPECT_EQ(run.compileResult, -1) << run.output.toStdString();
        EXPECT_FALSE(run.started);
        EXPECT_EQ(driver.compile.GetNumVariables(), 0);
    }
}

} // namespace
