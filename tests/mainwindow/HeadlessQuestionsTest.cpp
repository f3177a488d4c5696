// Without a window ("-noui") nobody can answer a question: none waits, each takes its default answer and says so
// on stderr, and a run that failed ends with a failing status.

#include "ChildSandbox.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// -100 as the shell sees it.
constexpr int kFailedStatus = 156;

TEST(HeadlessQuestions, TemplateSyntaxErrorEndsAtOnceWithItsLineAlone)
{
    ChildSandbox box;
    box.Write(QStringLiteral("s.bin"), QByteArray(16, '\1'));
    box.Write(QStringLiteral("bad.bt"), "uchar a;\nint x = ;\n");
    const ChildRun run =
        box.Run({QStringLiteral("-noui"), QStringLiteral("s.bin"), QStringLiteral("-template:bad.bt")});
    ASSERT_TRUE(run.finished) << "the run waits for something: " << run.err.toStdString();
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, kFailedStatus) << run.err.toStdString();
    // The error line and nothing about loading the template into an editor that is not there.
    EXPECT_EQ(run.err.trimmed(), QStringLiteral("*ERROR Line 2(9): Syntax error.")) << run.err.toStdString();
}

TEST(HeadlessQuestions, ScriptQuestionsTakeTheirDefaultAndSaySo)
{
    struct Case
    {
        const char* name;
        int buttons;      // the script's button mask
        int exitCode;     // the button the script got back
        const char* said; // the answer stderr names
    };
    // OK 1, Cancel 2, Yes 4, No 8: a question with a cancelling button takes that one, else its first.
    const Case cases[] = {
        {"OK and Cancel", 1 | 2, 2, "Cancel"},
        {"Yes, No and Cancel", 4 | 8 | 2, 2, "Cancel"},
        {"Yes and No", 4 | 8, 4, "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildSandbox box;
        box.Write(QStringLiteral("ask.zsc"),
                  QByteArray("Exit(MessageBox(") + QByteArray::number(c.buttons) + ", \"Check\", \"Go on?\"));\n");
        const ChildRun run = box.Run({QStringLiteral("-noui"), QStringLiteral("-script:ask.zsc")});
        ASSERT_TRUE(run.finished) << run.err.toStdString();
        ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_EQ(run.err.trimmed(),
                  QStringLiteral("Go on?\n(Not asked without a window: answered '%1'.)").arg(QLatin1String(c.said)))
            << run.err.toStdString();
    }
}

} // namespace
