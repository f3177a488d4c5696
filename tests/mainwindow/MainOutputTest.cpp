#include "ExecuteFixture.h"
#include "FormOutput.h"
#include "RCompileConnectBase.h"

#include <QClipboard>
#include <QGuiApplication>
#include <ostream>

// The window's side of the run output: one text for every run, kept also without a window.

class MainOutput : public ExecuteFixture
{
};

struct ConstructionCase
{
    const char* name;
    bool noInterface;
};

std::ostream& operator<<(std::ostream& out, const ConstructionCase& c)
{
    return out << c.name;
}

class MainOutputConstruction : public MainWindowFixture, public ::testing::WithParamInterface<ConstructionCase>
{
protected:
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        gNoInterface = false;
    }
};

TEST_P(MainOutputConstruction, WindowOwnsOneText)
{
    gNoInterface = GetParam().noInterface;
    Build();
    ASSERT_NE(FormOutput, nullptr);
    EXPECT_EQ(FormOutput->parentWidget(), fWindow->DockOutput);
    EXPECT_TRUE(fWindow->RunEngine()->GetOutput().startsWith(QStringLiteral("(This panel displays")));
    // The bridge's panel is the Output panel once the interpreter thread exists.
    fWindow->RunEngine()->CreateCompileThread();
    EXPECT_EQ(fWindow->GetCompileThread()->GetReceiver()->GetOutputPanel(), static_cast<ROutputPanelLink*>(FormOutput));
}

INSTANTIATE_TEST_SUITE_P(MainOutputModes, MainOutputConstruction,
                         ::testing::Values(ConstructionCase{"window", false}, ConstructionCase{"noui", true}));

TEST_F(MainOutput, TemplateThenScriptSavedInOrder)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString tmpl = Source("t.bt", "uchar b[16];\n");
    const QString saved = fDir.Path("out.txt");
    const QString script = Source("s.zsc", QByteArray("Printf(\"size=%d\\n\", FileSize());\nOutputPaneSave(\"") +
                                               saved.toUtf8() + "\");\n");
    ASSERT_EQ(Queue(2, data, tmpl), 0);
    ASSERT_EQ(Queue(1, data, script, QString(), 0), 0);
    ASSERT_TRUE(WaitIdle());

    const QString templateLine =
        QStringLiteral("Executing template '") + tmpl + QStringLiteral("' on '") + data->GetFilename() + "'...";
    const QString scriptLine =
        QStringLiteral("Executing script '") + script + QStringLiteral("' on '") + data->GetFilename() + "'...";
    EXPECT_EQ(QString::fromUtf8(ReadAll(saved)), templateLine + QStringLiteral("\nTemplate executed successfully.\n") +
                                                     scriptLine + QStringLiteral("\nsize=256\n"));
    // The script printed, so the success line stays out of the output.
    EXPECT_TRUE(Output().endsWith(QStringLiteral("size=256\n")));
}

TEST_F(MainOutput, ThreadClearReturnsAfterTextIsEmpty)
{
    TFormEdit* data = Open("s.bin", Counting(16));
    const QString saved = fDir.Path("cleared.txt");
    const QString script = Source("c.zsc", QByteArray("Printf(\"before\\n\");\nOutputPaneClear();\nOutputPaneSave(\"") +
                                               saved.toUtf8() + "\");\nPrintf(\"after\\n\");\n");
    ASSERT_EQ(Queue(1, data, script), 0);
    ASSERT_TRUE(WaitIdle());
    // What was printed before the clear is gone by the time the script goes on.
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(ReadAll(saved), QByteArray());
    EXPECT_EQ(Output(), QStringLiteral("after\n"));
}

TEST_F(MainOutput, CopyPutsTheTextOnTheClipboard)
{
    TFormEdit* data = Open("s.bin", Counting(16));
    const QString script = Source("copy.zsc", "Printf(\"copied line\\n\");\nOutputPaneCopy();\n");
    ASSERT_EQ(Queue(1, data, script), 0);
    ASSERT_TRUE(WaitIdle());
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(clip.endsWith(QStringLiteral("copied line\n"))) << clip.toStdString();
    EXPECT_TRUE(Output().startsWith(clip));
}

TEST_F(MainOutput, SaveOfUnwritableNameFailsAndKeepsText)
{
    TFormEdit* data = Open("s.bin", Counting(16));
    const QString missing = fDir.Path("no/such/folder/out.txt");
    const QString script =
        Source("bad.zsc", QByteArray("Printf(\"r=%d\\n\", OutputPaneSave(\"") + missing.toUtf8() + "\"));\n");
    ASSERT_EQ(Queue(1, data, script), 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Output().contains(QStringLiteral("r=-1"))) << Output().toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(MainOutput, SecondStartMovesTheSuccessMark)
{
    TFormEdit* data = Open("s.bin", Counting(16));
    const QString printing = Source("p.bt", "Printf(\"printed\\n\");\n");
    int result = 0;
    ASSERT_EQ(fWindow->RunEngine()->Execute(2, data, printing, 0, QString(), 1, &result, 0, -1, -1, 0), 0);
    EXPECT_FALSE(Output().contains(QStringLiteral("Template executed successfully.")));

    // From a new start on, the same finished run has written nothing: it gets its line.
    fWindow->RunEngine()->StartOutput();
    fWindow->RunEngine()->ExecuteFinished(data->GetTemplate());
    EXPECT_TRUE(Output().endsWith(QStringLiteral("printed\nTemplate executed successfully.\n")))
        << Output().toStdString();
}

// ---- Lines printed on the interpreter thread reach the panel through the bridge's queue ----

using OutputPanelRun = ExecuteFixture;

TEST_F(OutputPanelRun, TenThousandLinesArriveCompleteAndInOrder)
{
    TFormEdit* data = Open("s.bin", Counting(16));
    const QString script = Source("many.zsc", "local int i;\nfor (i = 0; i < 10000; i++) Printf(\"line %d\\n\", i);\n");
    ASSERT_EQ(Queue(1, data, script), 0);
    ASSERT_TRUE(WaitIdle());
    const QStringList lines = FormOutput->GetRunOutput().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10000) << lines.mid(lines.size() - 3).join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(lines[i], QStringLiteral("line %1").arg(i)) << "line " << i;
    // A run that wrote something does not get the success line.
    EXPECT_FALSE(Output().contains(QStringLiteral("executed successfully")));
}
