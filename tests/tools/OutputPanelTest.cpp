#include "FormOutput.h"
#include "MessagesTestSupport.h"
#include "RConfig.h"
#include "RPanelHost.h"
#include "RProgress.h"
#include "RSettingsStream.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The main window as the panel reaches it: records the panels it is asked to show and answers the export dialog.
class RecordingPanelHost : public RPanelHost
{
public:
    void DoHideSubWindow(QWidget* panel) override { hidden.push_back(panel); }
    int ExportCSVFromTable(const QString&, RTableView*) override { return -90; }
    int ExportXMLFromTable(const QString&, RTableView*) override { return -90; }
    QString GetCSVImportFilename(const QString&) override { return QString(); }
    QString GetTextExportFilename(const QString& defaultName) override
    {
        proposed.push_back(defaultName);
        return answer;
    }
    void On_ShowOutput(int index) override { shown.push_back(index); }
    void RenameDockWidget(QWidget*, const QString&) override {}

    std::vector<QWidget*> hidden;
    std::vector<int> shown;
    QStringList proposed;
    QString answer;
};

class OutputPanelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        R_SetPanelHost(&fHost);
        fPanel = std::make_unique<TFormOutput>();
        fPanel->resize(600, 300);
        fPanel->show();
    }
    void TearDown() override
    {
        fPanel.reset();
        R_SetPanelHost(nullptr);
        gConfig = fSavedConfig;
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    // Puts the cursor into the text at the first occurrence of needle, as the first click of a double click does.
    void PlaceCursorAt(const QString& needle)
    {
        const int at = fPanel->OutputEdit->toPlainText().indexOf(needle);
        ASSERT_GE(at, 0) << needle.toStdString();
        QTextCursor cursor(fPanel->OutputEdit->document());
        cursor.setPosition(at + 1);
        fPanel->OutputEdit->setTextCursor(cursor);
    }

    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
    bool fOwnProgress = false;
    RecordingPanelHost fHost;
    std::unique_ptr<TFormOutput> fPanel;
    TestDir fDir;
};

} // namespace

using OutputPanel = OutputPanelFixture;

TEST_F(OutputPanel, NewPanelShowsWelcomeAndKeepsPlainSpacesAndHtmlMarkup)
{
    EXPECT_EQ(fPanel->GetOutput(), QStringLiteral("(This panel displays the results from running a script or "
                                                  "template)\n(Press Esc to hide this panel)\n"));
    fPanel->ClearOutput();
    fPanel->LogOutput(QStringLiteral("a   b\n\tc\n"), -1, 0, 1, 0);
    fPanel->LogOutput(QStringLiteral("<b>bold</b><br>"), -1, 1, 1, 0);
    EXPECT_EQ(fPanel->GetOutput(), QStringLiteral("a   b\n\tc\nbold\n"));
    EXPECT_TRUE(fPanel->OutputEdit->toHtml().contains(QStringLiteral("font-weight")));
}

struct AutoShowCase
{
    const char* name;
    int scriptsOption;
    int templatesOption;
    int loadingWorkspace;
    int fromScript;
    std::vector<int> shows;  // the show argument of each logged piece, in order
    std::vector<int> resets; // the reset argument of each piece
    int expectedShows;
};

std::ostream& operator<<(std::ostream& out, const AutoShowCase& c)
{
    return out << c.name;
}

class OutputPanelAutoShow : public OutputPanelFixture, public ::testing::WithParamInterface<AutoShowCase>
{
};

TEST_P(OutputPanelAutoShow, ShowsThePanelAsTheOptionsSay)
{
    const AutoShowCase& c = GetParam();
    fConfig.fOutputScripts = c.scriptsOption;
    fConfig.fOutputTemplates = c.templatesOption;
    fPanel->loadingWorkspace = c.loadingWorkspace;
    fPanel->StartOutput();
    for (size_t i = 0; i < c.shows.size(); ++i)
        fPanel->LogOutput(QStringLiteral("line\n"), c.shows[i], 0, c.fromScript, c.resets[i]);
    EXPECT_EQ(int(fHost.shown.size()), c.expectedShows);
    for (int index : fHost.shown)
        EXPECT_EQ(index, 0);
}

INSTANTIATE_TEST_SUITE_P(
    OutputPanel, OutputPanelAutoShow,
    ::testing::Values(AutoShowCase{"NeverWithMinusOne", 1, 1, 0, 1, {-1, -1}, {0, 0}, 0},
                      AutoShowCase{"AlwaysWithOneEvenWithOptionsOff", 0, 0, 0, 1, {1, 1}, {0, 0}, 2},
                      AutoShowCase{"NotWhileAWorkspaceLoads", 1, 1, 1, 1, {1, 0}, {0, 0}, 0},
                      AutoShowCase{"ScriptsOnByDefaultShowOnceOnFirstOutput", 1, 0, 0, 1, {0, 0, 0}, {0, 0, 0}, 1},
                      AutoShowCase{"TemplatesOffShowNothing", 1, 0, 0, 0, {0, 0}, {0, 0}, 0},
                      AutoShowCase{"TemplatesOnShowOnce", 0, 1, 0, 0, {0, 0}, {0, 0}, 1},
                      AutoShowCase{"StartLineLeavesTheNextLineFreeToShow", 1, 0, 0, 1, {-1, 0, 0}, {1, 0, 0}, 1}),
    [](const ::testing::TestParamInfo<AutoShowCase>& info) { return std::string(info.param.name); });

TEST_F(OutputPanel, StartLineDoesNotCountAsOutput)
{
    fPanel->StartOutput();
    fPanel->LogOutput(QStringLiteral("Executing script 'x'...<br>"), -1, 1, 1, 1);
    EXPECT_EQ(fPanel->outputWritten, 0);
    EXPECT_TRUE(fPanel->GetRunOutput().isEmpty());
    fPanel->LogOutput(QStringLiteral("*ERROR Line 3: bad\n"), -1, 0, 1, 0);
    EXPECT_EQ(fPanel->outputWritten, 1);
    EXPECT_EQ(fPanel->GetRunOutput(), QStringLiteral("*ERROR Line 3: bad\n"));
}

struct ErrorLineCase
{
    const char* name;
    const char* text;
    int line;         // -1: the line is no error line
    const char* file; // the file the jump goes to
};

std::ostream& operator<<(std::ostream& out, const ErrorLineCase& c)
{
    return out << c.name;
}

class OutputPanelErrorLines : public OutputPanelFixture, public ::testing::WithParamInterface<ErrorLineCase>
{
};

TEST_P(OutputPanelErrorLines, ReadsTheLineAndFile)
{
    const ErrorLineCase& c = GetParam();
    fPanel->SetLastOutputFilename(QStringLiteral("run.bt"), 0);
    QString file;
    EXPECT_EQ(fPanel->ParseErrorLine(QString::fromUtf8(c.text), &file), c.line);
    if (c.line >= 0) {
        EXPECT_EQ(file, QString::fromUtf8(c.file));
    }
}

INSTANTIATE_TEST_SUITE_P(OutputPanel, OutputPanelErrorLines,
                         ::testing::Values(ErrorLineCase{"Error", "*ERROR Line 12: x", 12, "run.bt"},
                                           ErrorLineCase{"IncludeFile", "*ERROR (inc.bt) Line 7: x", 7, "inc.bt"},
                                           ErrorLineCase{"Warning", "*WARNING Line 3: x", 3, "run.bt"},
                                           ErrorLineCase{"LowerCase", "*error Line 3", -1, ""},
                                           ErrorLineCase{"NoStar", "ERROR Line 3", -1, ""},
                                           ErrorLineCase{"NoNumber", "*ERROR Line x", -1, ""},
                                           ErrorLineCase{"ColumnIgnored", "*ERROR Line 9 (4): x", 9, "run.bt"}),
                         [](const ::testing::TestParamInfo<ErrorLineCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(OutputPanel, DoubleClickReadsTheSecondOfTwoJoinedLines)
{
    fPanel->ClearOutput();
    fPanel->LogOutput(QStringLiteral("*ERROR Line 4: first<br>*WARNING Line 8: second<br>"), -1, 1, 1, 0);
    PlaceCursorAt(QStringLiteral("WARNING"));
    QString file;
    EXPECT_EQ(fPanel->ParseErrorLine(fPanel->LineUnderCursor(), &file), 8);
    PlaceCursorAt(QStringLiteral("ERROR Line 4"));
    EXPECT_EQ(fPanel->ParseErrorLine(fPanel->LineUnderCursor(), &file), 4);
}

TEST_F(OutputPanel, ExportTextWritesThePlainTextAsUtf8WithoutMark)
{
    fPanel->ClearOutput();
    fPanel->LogOutput(QStringLiteral("äö line\n"), -1, 0, 1, 0);
    fPanel->LogOutput(QStringLiteral("<i>html</i><br>"), -1, 1, 1, 0);
    fHost.answer = fDir.Path(QStringLiteral("out.txt"));
    fPanel->on_ActionExportText_triggered();
    EXPECT_EQ(fHost.proposed, QStringList{QStringLiteral("Output.txt")});
    QFile file(fHost.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("äö line\nhtml\n").toUtf8());
}

TEST_F(OutputPanel, ExportTextToAnUnwritableNameGivesTheWriteErrorAndNoFile)
{
    fPanel->ClearOutput();
    fPanel->LogOutput(QStringLiteral("kept\n"), -1, 0, 1, 0);
    const QString folder = fDir.Path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : {folder, fDir.Path(QStringLiteral("missing/out.txt"))}) {
        BoxCloser closer;
        fHost.answer = name;
        fPanel->on_ActionExportText_triggered();
        ASSERT_EQ(closer.seen.size(), 1u) << name.toStdString();
        EXPECT_EQ(closer.seen.front().text,
                  QStringLiteral("Error: Could not write to file '") + name + QStringLiteral("'."));
        EXPECT_EQ(closer.seen.front().buttons, QStringList{QStringLiteral("&OK")});
        EXPECT_TRUE(QFileInfo(name).isDir() || !QFileInfo::exists(name)) << name.toStdString();
    }
    EXPECT_EQ(QDir(fDir.Path(QString())).entryList(QDir::Files), QStringList());
    EXPECT_EQ(fPanel->GetOutput(), QStringLiteral("kept\n")) << "the panel's text stays";
}

TEST_F(OutputPanel, ExportTextEmptyAnswerWritesNothing)
{
    fHost.answer.clear();
    fPanel->on_ActionExportText_triggered();
    EXPECT_EQ(fHost.proposed.size(), 1);
    EXPECT_TRUE(QDir(fDir.Path(QString())).entryList(QDir::Files).isEmpty());
}

TEST_F(OutputPanel, ClearFromMenuStillShowsLaterHtml)
{
    fPanel->on_ActionClearOutput_triggered();
    EXPECT_TRUE(fPanel->GetOutput().isEmpty());
    fPanel->LogOutput(QStringLiteral("<b>after</b><br>"), -1, 1, 1, 0);
    EXPECT_EQ(fPanel->GetOutput(), QStringLiteral("after\n"));
}

TEST_F(OutputPanel, PrintFileShowsTitleAndAWholeLongLine)
{
    const QByteArray line(10000, 'q');
    const QString path = fDir.Write(QStringLiteral("tree.txt"), line + "\n");
    fPanel->PrintFile(QStringLiteral("Syntax Tree a"), path);
    EXPECT_EQ(fPanel->GetOutput(), QStringLiteral("Syntax Tree a\n") + QString::fromLatin1(line) + "\n");
    fPanel->PrintFile(QStringLiteral("Missing"), fDir.Path(QStringLiteral("none.txt")));
    EXPECT_EQ(fPanel->GetOutput(), QStringLiteral("Missing\n"));
}

TEST_F(OutputPanel, OptionBlockRoundTripsAndACutBlockFails)
{
    const QString path = fDir.Path(QStringLiteral("block.bin"));
    FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(TFormOutput::WriteOptions(out, 17013), 0);
    std::fclose(out);
    EXPECT_EQ(QFileInfo(path).size(), 4);
    FILE* in = std::fopen(path.toLocal8Bit().constData(), "rb");
    EXPECT_EQ(TFormOutput::ReadOptions(in, 17013), 0);
    std::fclose(in);
    // An old file carries 480 more bytes; this one is cut short.
    in = std::fopen(path.toLocal8Bit().constData(), "rb");
    EXPECT_EQ(TFormOutput::ReadOptions(in, 8009), -1);
    std::fclose(in);
}
