// The Output panel's error-line follow-up inside the main window: the load question for a file that is not open
// (which kind it opens as, where its cursor lands, when debugging is offered), the debug question for an open file
// under each "When errors occur:" setting, and the whole road from a template's error line to a double click.

#include "ExecuteFixture.h"
#include "FormOutput.h"

#include <QDockWidget>
#include <QTextCursor>

namespace {

// Three lines: the third begins at byte 5.
constexpr char kThreeLines[] = "a\nbb\nccc\n";
constexpr Rint64 kLineThree = 5;

class OutputErrorLineFixture : public ExecuteFixture
{
protected:
    void SetUp() override
    {
        ExecuteFixture::SetUp();
        ASSERT_NE(FormOutput, nullptr);
        fWindow->DockOutput->hide();
    }

    // What the interpreter bridge passes for an error of a run that is not cancelled.
    void ShowErrorLine(const QString& file, int isScript, int* debug, int fromWorkspace = 0, int cancelled = 0)
    {
        FormOutput->On_ShowErrorLine(0, isScript, file, cancelled, 1, 3, -1, 1, debug, fromWorkspace);
    }

    bool DockShown() const { return !fWindow->DockOutput->isHidden(); }

    // A box's buttons in the order the caller gave them is not the order the platform lays them out in.
    static QStringList Sorted(QStringList buttons)
    {
        buttons.sort();
        return buttons;
    }
};

using OutputPanelErrorLine = OutputErrorLineFixture;

struct LoadCase
{
    const char* name;
    const char* file;
    int isScript;
    bool offerDebug; // the caller passes where to store a debug request
    int debuggerOn;
    int fromWorkspace;
    const char* press; // a button's text, or "" for Escape
    bool debugAsked;   // the question offers "&Debug"
    int opensAs;       // 0 nothing opened, 1 a script, 2 a template
    int debugStored;
};

std::ostream& operator<<(std::ostream& out, const LoadCase& c)
{
    return out << c.name;
}

class OutputPanelErrorLineLoad : public OutputErrorLineFixture, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(OutputPanelErrorLineLoad, AsksAndOpensTheFileAtTheLine)
{
    const LoadCase& c = GetParam();
    TFormEdit* data = Open(QStringLiteral("s.bin"), Counting(16));
    ASSERT_NE(data, nullptr);
    const QString file = Source(QString::fromLatin1(c.file), kThreeLines);
    fWindow->fDebugEnabled = c.debuggerOn;
    CloseBoxes(*c.press ? Press(QString::fromLatin1(c.press)) : BoxAction(PressEsc));
    int debug = 0;
    ShowErrorLine(file, c.isScript, c.offerDebug ? &debug : nullptr, c.fromWorkspace);

    EXPECT_TRUE(DockShown());
    ASSERT_EQ(fCloser->seen.size(), 1u);
    const SeenBox& box = fCloser->seen.front();
    const QString message = QStringLiteral("An error occurred in the file '") + file + QStringLiteral("'. ");
    if (c.debugAsked) {
        EXPECT_EQ(box.text, message + QStringLiteral("Would you like to load or debug this file?"));
        EXPECT_EQ(Sorted(box.buttons),
                  (QStringList{QStringLiteral("&Debug"), QStringLiteral("&Ignore"), QStringLiteral("&Load")}));
    } else {
        EXPECT_EQ(box.text, message + QStringLiteral("Would you like to load this file?"));
        EXPECT_EQ(Sorted(box.buttons), (QStringList{QStringLiteral("&Ignore"), QStringLiteral("&Load")}));
    }
    EXPECT_EQ(debug, c.debugStored);
    if (c.opensAs == 0) {
        EXPECT_EQ(gEdit, data);
        EXPECT_EQ(FormOutput->errorLineShown, 0);
        return;
    }
    ASSERT_NE(gEdit, data);
    ASSERT_NE(gEdit, nullptr);
    EXPECT_EQ(gEdit->GetFilename(), file);
    EXPECT_EQ(gEdit->IsScript(), c.opensAs == 1 ? 1 : 0);
    EXPECT_EQ(gEdit->IsTemplate(), c.opensAs == 2 ? 1 : 0);
    EXPECT_EQ(gEdit->GetCursorPos(), kLineThree);
    EXPECT_EQ(FormOutput->errorLineShown, 1);
}

INSTANTIATE_TEST_SUITE_P(
    OutputPanel, OutputPanelErrorLineLoad,
    ::testing::Values(LoadCase{"EscapeIgnores", "x.bt", 0, false, 1, 0, "", false, 0, 0},
                      LoadCase{"IgnoreOpensNothing", "x.bt", 0, false, 1, 0, "&Ignore", false, 0, 0},
                      LoadCase{"LoadOpensATemplateAtTheLine", "x.bt", 0, false, 1, 0, "&Load", false, 2, 0},
                      LoadCase{"UpperCaseBtIsATemplateAfterAScript", "X.BT", 1, false, 1, 0, "&Load", false, 2, 0},
                      LoadCase{"ZscIsAlwaysAScript", "y.zsc", 0, false, 1, 0, "&Load", false, 1, 0},
                      LoadCase{"OtherExtensionFollowsAScriptRun", "z.txt", 1, false, 1, 0, "&Load", false, 1, 0},
                      LoadCase{"OtherExtensionFollowsATemplateRun", "z.txt", 0, false, 1, 0, "&Load", false, 2, 0},
                      LoadCase{"DebugOpensAndStoresTheRequest", "x.bt", 0, true, 1, 0, "&Debug", true, 2, 1},
                      LoadCase{"LoadWithDebugOfferedStoresNothing", "x.bt", 0, true, 1, 0, "&Load", true, 2, 0},
                      LoadCase{"DebuggerOffOffersLoadOnly", "x.bt", 0, true, 0, 0, "&Load", false, 2, 0},
                      LoadCase{"WorkspaceRunOffersLoadOnly", "x.bt", 0, true, 1, 1, "&Load", false, 2, 0}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(OutputPanelErrorLine, IncludeFileIsNamedAsSuch)
{
    const QString file = Source(QStringLiteral("inc.bt"), kThreeLines);
    CloseBoxes();
    FormOutput->On_ShowErrorLine(1, 0, file, 0, 1, 3, -1, 1, nullptr, 0);
    ASSERT_EQ(fCloser->seen.size(), 1u);
    EXPECT_EQ(fCloser->seen.front().text, QStringLiteral("An error occurred in the include file '") + file +
                                              QStringLiteral("'. Would you like to load this file?"));
}

TEST_F(OutputPanelErrorLine, CancelledRunShowsAndAsksNothing)
{
    const QString file = Source(QStringLiteral("x.bt"), kThreeLines);
    CloseBoxes(Press(QStringLiteral("&Load")));
    int debug = 0;
    ShowErrorLine(file, 0, &debug, 0, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fCloser->seen.empty());
    EXPECT_FALSE(DockShown());
    EXPECT_EQ(fWindow->FindFilePtr(file, 0), nullptr);
    EXPECT_EQ(debug, 0);
}

TEST_F(OutputPanelErrorLine, FileThatCannotBeOpenedMovesNothing)
{
    TFormEdit* data = Open(QStringLiteral("s.bin"), Counting(16));
    // "&Load" on the load question; the open's own report of its failure is closed.
    CloseBoxes([](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QStringLiteral("&Load"))
                return button->click();
        PressEsc(box);
    });
    int debug = 0;
    ShowErrorLine(fDir.Path(QStringLiteral("gone.bt")), 0, &debug);
    ASSERT_GE(fCloser->seen.size(), 1u);
    EXPECT_EQ(gEdit, data);
    EXPECT_EQ(FormOutput->errorLineShown, 0);
    EXPECT_EQ(debug, 0);
}

struct OpenCase
{
    const char* name;
    int action; // "When errors occur:": 0 ask, 1 start the debugger, 2 do not
    int answer; // the role the debug question answers with
    bool tick;
    bool asked;
    int debugStored;
    int actionAfter;
};

std::ostream& operator<<(std::ostream& out, const OpenCase& c)
{
    return out << c.name;
}

class OutputPanelErrorLineOpen : public OutputErrorLineFixture, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(OutputPanelErrorLineOpen, BringsTheFileToTheLineAndActsOnTheSetting)
{
    const OpenCase& c = GetParam();
    TFormEdit* source = Open(QStringLiteral("x.bt"), kThreeLines);
    TFormEdit* data = Open(QStringLiteral("s.bin"), Counting(16));
    ASSERT_TRUE(source && data);
    ASSERT_EQ(gEdit, data);
    gConfig->fCompileErrorAction = c.action;
    QString asked;
    QString checkText;
    QStringList buttons;
    RMainDocumentOpen::fAsk = [&](QMessageBox::Icon, const QString& text, const QString& check, int* checked,
                                  const QString& label1, int, const QString& label2, int, const QString&, int,
                                  const QString&, int) {
        asked = text;
        checkText = check;
        buttons = QStringList{label1, label2};
        *checked = c.tick ? 1 : 0;
        return c.answer;
    };
    CloseBoxes();
    int debug = 0;
    ShowErrorLine(source->GetFilename(), 0, &debug);

    EXPECT_TRUE(fCloser->seen.empty()) << "no load question for an open file";
    EXPECT_EQ(gEdit, source);
    EXPECT_EQ(source->GetCursorPos(), kLineThree);
    EXPECT_EQ(FormOutput->errorLineShown, 1);
    EXPECT_EQ(!asked.isEmpty(), c.asked);
    if (c.asked) {
        EXPECT_EQ(asked, QStringLiteral("An error occurred in the file '") + source->GetFilename() +
                             QStringLiteral("'. Would you like to debug this file?"));
        EXPECT_EQ(checkText, QStringLiteral("Always use this action"));
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Debug"), QStringLiteral("&Ignore")}));
    }
    EXPECT_EQ(debug, c.debugStored);
    EXPECT_EQ(gConfig->fCompileErrorAction, c.actionAfter);
}

INSTANTIATE_TEST_SUITE_P(OutputPanel, OutputPanelErrorLineOpen,
                         ::testing::Values(OpenCase{"StartTheDebuggerStoresWithoutAsking", 1, -1, false, false, 1, 1},
                                           OpenCase{"DoNotDebugAsksNothing", 2, -1, false, false, 0, 2},
                                           OpenCase{"AskDebug", 0, QMessageBox::YesRole, false, true, 1, 0},
                                           OpenCase{"AskDebugAlways", 0, QMessageBox::YesRole, true, true, 1, 1},
                                           OpenCase{"AskIgnore", 0, QMessageBox::NoRole, false, true, 0, 0},
                                           OpenCase{"AskIgnoreAlways", 0, QMessageBox::NoRole, true, true, 0, 2},
                                           OpenCase{"AskClosedTickedChangesNothing", 0, QMessageBox::RejectRole, true,
                                                    true, 0, 0}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(OutputPanelErrorLine, DoubleClickOnATemplatesErrorLineLoadsItAtTheLine)
{
    TFormEdit* data = Open(QStringLiteral("s.bin"), Counting(16));
    const QString source = Source(QStringLiteral("bad.bt"), "uchar a;\nuchar b;\nnosuchtype c;\n");
    // The run's own load question, if it asks, is ignored.
    CloseBoxes(Press(QStringLiteral("&Ignore")));
    // A template that does not compile: the run ends at once with its error line.
    Queue(2, data, source);
    ASSERT_TRUE(WaitIdle());
    const QString output = FormOutput->GetOutput();
    const qsizetype at = output.indexOf(QStringLiteral("*ERROR Line 3"));
    ASSERT_GE(at, 0) << output.toStdString();
    EXPECT_EQ(fWindow->FindFilePtr(source, 0), nullptr);
    const size_t before = fCloser->seen.size();

    fCloser = std::make_unique<BoxCloser>(Press(QStringLiteral("&Load")));
    QTextCursor cursor(FormOutput->OutputEdit->document());
    cursor.setPosition(int(at) + 1);
    FormOutput->OutputEdit->setTextCursor(cursor);
    FormOutput->on_OutputEdit_doubleClicked();

    ASSERT_EQ(fCloser->seen.size(), 1u) << "asked before: " << before;
    EXPECT_EQ(fCloser->seen.front().text, QStringLiteral("An error occurred in the file '") + source +
                                              QStringLiteral("'. Would you like to load this file?"));
    ASSERT_NE(gEdit, data);
    EXPECT_EQ(gEdit->GetFilename(), source);
    EXPECT_EQ(gEdit->IsTemplate(), 1);
    EXPECT_EQ(gEdit->GetCursorPos(), 18);
    // Running the loaded template runs it on the file it ran on before.
    EXPECT_EQ(gEdit->GetFileTargetName(), data->GetFilename());
}

} // namespace
