// The Inspector panel: built-in rows or a custom inspector template run against the active document, what a missing
// or failing template does, its context menu, and its options record.

#include "FormInspector.h"
#include "InspectorTestSupport.h"
#include "RAppGlobals.h"
#include "RResultsPanelLink.h"
#include "RSettingsStream.h"
#include "RWindowPlacement.h"
#include "TestFiles.h"

#include <QHeaderView>
#include <QMenu>
#include <cstdio>
#include <stdexcept>

namespace {

// The main window as the panels reach it: the run's bridge is the driver's, and no options dialog exists.
class PanelLink : public RResultsPanelLink
{
public:
    explicit PanelLink(RCompileConnect* connect) : fConnect(connect) {}
    void ToggleInspectorDock() override { ++toggled; }
    void ShowTemplateResultsPanel() override { ++templatePanel; }
    bool IsPreparingRun() override { return preparing; }
    RCompileConnect* GetCompileConnect() override { return fConnect; }
    bool CanShowOptions() override { return options; }
    void ShowOptions(int page) override { shownPage = page; }

    int toggled = 0;
    int templatePanel = 0;
    bool preparing = false;
    bool options = false;
    int shownPage = -1;

private:
    RCompileConnect* fConnect;
};

} // namespace

class InspectorPanel : public InspectorFixture
{
protected:
    void SetUp() override
    {
        InspectorFixture::SetUp();
        R_SetResultsPanelLink(&link);
    }
    void TearDown() override
    {
        panel.reset();
        R_SetResultsPanelLink(nullptr);
        InspectorFixture::TearDown();
    }
    void MakePanel()
    {
        panel = std::make_unique<TFormInspector>(nullptr);
        panel->resize(300, 600);
    }
    RTemplateAutoView* Grid() const { return panel->GridAuto; }
    // An inspector run's output goes to the status bar.
    int Runs() const { return int(driver.window.statusWarnings.filter(QStringLiteral("run;")).size()); }
    void UseTemplate(const QByteArray& source, const QString& name = QStringLiteral("inspector.bt"))
    {
        config.fCustomInspector = 1;
        config.fInspectorTemplate = driver.AddFile(name, source);
    }
    // Reads every value cell, as a painting does.
    void Paint()
    {
        for (int row = 0; row < Grid()->model()->rowCount(); ++row)
            Grid()->model()->data(Grid()->model()->index(row, 1));
    }

    PanelLink link{&driver.bridge};
    std::unique_ptr<TFormInspector> panel;
};

TEST_F(InspectorPanel, WithTheOptionOffTheBuiltInRowsFollowTheCursor)
{
    config.fCustomInspector = 0;
    MakePanel();
    TFormEdit* document = OpenActive(QByteArray("\x01\x02\x03\x04", 4));
    panel->Refresh();
    EXPECT_EQ(Grid()->IsAutoInspector(), 1);
    EXPECT_EQ(Grid()->model()->rowCount(), RTemplateAutoView::kRowCount);
    EXPECT_EQ(Grid()->GetAutoCell(1, 2), QStringLiteral("1"));
    document->SetCursor(2, 0, -1, 0, -1);
    panel->UpdateAutoInspector(document, 0);
    EXPECT_EQ(Grid()->GetAutoCell(1, 2), QStringLiteral("3"));
    EXPECT_EQ(panel->GetCompile(), nullptr);
}

TEST_F(InspectorPanel, ACustomTemplateShowsItsVariablesAndRunsAgainAfterEachMove)
{
    UseTemplate("Printf(\"run;\"); uchar first; uchar second;");
    MakePanel();
    TFormEdit* a = OpenActive(QByteArray("\x0A\x0B\x0C\x0D", 4));
    panel->Refresh();
    ASSERT_EQ(Grid()->IsAutoInspector(), 0);
    ASSERT_TRUE(panel->GetCompile());
    EXPECT_EQ(Grid()->model()->columnCount(), 2);
    Paint();
    // The first refresh runs it, and the grid runs it for the cells it paints.
    const int first = Runs();
    EXPECT_GE(first, 1);
    EXPECT_TRUE(Cell(Grid(), 0, 0).contains(QStringLiteral("first"))) << Cell(Grid(), 0, 0).toStdString();
    EXPECT_TRUE(Cell(Grid(), 0, 1).contains(QStringLiteral("second")));
    a->SetCursor(1, 0, -1, 0, -1);
    panel->UpdateAutoInspector(a, 0);
    Paint();
    EXPECT_EQ(Runs(), first + 1);

    // Another document gets a run of its own.
    TFormEdit* b = OpenActive(QByteArray("\x01\x02", 2));
    panel->Refresh();
    EXPECT_EQ(panel->GetCompile()->targetDocument, static_cast<RDocumentLink*>(b));
    EXPECT_EQ(Grid()->GetEdit(), b);

    // Turning the option off goes back to the built-in rows.
    config.fCustomInspector = 0;
    panel->Refresh();
    EXPECT_EQ(Grid()->IsAutoInspector(), 1);
    EXPECT_EQ(Grid()->model()->rowCount(), RTemplateAutoView::kRowCount);
}

TEST_F(InspectorPanel, AMissingTemplateIsReportedAndLeavesTheGridEmpty)
{
    config.fCustomInspector = 1;
    config.fInspectorTemplate = driver.AddFile(QStringLiteral("x.bt"), "") + QStringLiteral("-gone");
    MakePanel();
    OpenActive(QByteArray(8, 'a'));
    driver.window.statusWarnings.clear();
    panel->Refresh();
    EXPECT_EQ(driver.window.statusWarnings,
              QStringList(QStringLiteral("Inspector template '") + config.fInspectorTemplate +
                          QStringLiteral("' does not exist.")));
    for (int row = 0; row < Grid()->model()->rowCount(); ++row)
        EXPECT_EQ(Cell(Grid(), 0, row), QString()) << row;
}

TEST_F(InspectorPanel, ARunThatFailedIsNotStartedAgainByCursorMoves)
{
    UseTemplate("Printf(\"run;\"); uchar first; Assert(0);");
    MakePanel();
    TFormEdit* document = OpenActive(QByteArray(16, 'a'));
    panel->Refresh();
    Paint();
    ASSERT_EQ(Runs(), 1);
    EXPECT_EQ(Grid()->IsInspectorHalted(), 1);
    for (Rint64 position : {1, 2, 3}) {
        document->SetCursor(position, 0, -1, 0, -1);
        panel->UpdateAutoInspector(document, 0);
        Paint();
    }
    EXPECT_EQ(Runs(), 1);
    // A new document, or a changed template, runs it again.
    UseTemplate("Printf(\"run;\"); uchar first;", QStringLiteral("other.bt"));
    panel->Refresh();
    Paint();
    EXPECT_GE(Runs(), 2);
    EXPECT_EQ(Grid()->IsInspectorHalted(), 0);
}

namespace {

// A main window whose status bar fails on the text: an exception that the run does not expect.
class FailingStatusWindow : public FakeStatusWindow
{
public:
    void ShowStatusWarning(const QString& text, int hold, int beep) override
    {
        if (text.contains(QStringLiteral("fail;")))
            throw std::runtime_error("status bar");
        FakeStatusWindow::ShowStatusWarning(text, hold, beep);
    }
};

} // namespace

TEST_F(InspectorPanel, AnExceptionEscapingTheRunIsReportedAndTheRunHalts)
{
    UseTemplate("uchar first; Printf(\"fail;\");");
    MakePanel();
    OpenActive(QByteArray(16, 'a'));
    FailingStatusWindow window;
    RMainWindowLink* saved = R_GetMainWindowLink();
    R_SetMainWindowLink(&window);
    const bool savedNoInterface = gNoInterface;
    const bool savedSuppress = gSuppressErrors;
    const int savedExitCode = gExitCode;
    gNoInterface = true; // the box's text goes to stderr
    gSuppressErrors = false;
    ::testing::internal::CaptureStderr();
    panel->Refresh();
    Paint();
    const std::string said = ::testing::internal::GetCapturedStderr();
    gNoInterface = savedNoInterface;
    gSuppressErrors = savedSuppress;
    gExitCode = savedExitCode;
    R_SetMainWindowLink(saved);
    EXPECT_NE(said.find("An internal error occurred executing the custom inspector template."), std::string::npos)
        << said;
    EXPECT_EQ(Grid()->IsInspectorHalted(), 1);
}

TEST_F(InspectorPanel, TheContextMenuHoldsItsEntriesInOrder)
{
    MakePanel();
    OpenActive(QByteArray(8, 'a'));
    panel->Refresh();
    panel->on_GridAuto_customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = panel->GetContextMenu();
    ASSERT_TRUE(menu);
    menu->close();
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-")
                  : action->menu()      ? QStringLiteral("[menu]")
                                        : action->text());
    const int exportAt = int(texts.indexOf(QStringLiteral("Export CS&V...")));
    ASSERT_GT(exportAt, 0);
    EXPECT_EQ(texts.mid(exportAt), (QStringList{QStringLiteral("Export CS&V..."), "-", "Goto &Address", "Goto &Sector",
                                                "-", "[menu]", "-", "C&ustomize...", "-", "&Allow Docking"}));
    EXPECT_EQ(texts[exportAt - 1], QStringLiteral("-"));
    EXPECT_FALSE(panel->ActionCustomAutoInspector->isEnabled());
    link.options = true;
    panel->ConfigureContextMenu();
    EXPECT_TRUE(panel->ActionCustomAutoInspector->isEnabled());
    panel->ActionCustomAutoInspector->trigger();
    EXPECT_EQ(link.shownPage, 23);
}

// ---- Options record ----

namespace {

struct RecordField
{
    std::vector<int> ints;
    int pad = 0; // bytes of an older block
};

QByteArray Record(const std::vector<int>& ints, int pad)
{
    QByteArray bytes(pad, '\x55');
    for (int value : ints)
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    return bytes;
}

struct OptionsCase
{
    const char* what;
    int version;
    QByteArray record;
    int result;
    long consumed;
    int widths[2];
    int formats[2];
    int selectBy;
    int wheel;
};

} // namespace

class InspectorPanelOptions : public InspectorPanel, public ::testing::WithParamInterface<OptionsCase>
{
};

TEST_P(InspectorPanelOptions, ReadsTheRecordOfEachVersion)
{
    const OptionsCase& c = GetParam();
    MakePanel();
    TestDir dir;
    const QString name = dir.Write(QStringLiteral("options.bin"), c.record + Record({77}, 0));
    FILE* file = std::fopen(name.toLocal8Bit().constData(), "rb");
    ASSERT_TRUE(file);
    EXPECT_EQ(TFormInspector::ReadOptions(file, c.version, panel.get()), c.result);
    if (c.consumed >= 0) {
        EXPECT_EQ(std::ftell(file), c.consumed);
    }
    std::fclose(file);
    EXPECT_EQ(panel->fColWidths[0], c.widths[0]);
    EXPECT_EQ(panel->fColWidths[1], c.widths[1]);
    EXPECT_EQ(panel->fDisplayFormats[0], c.formats[0]);
    EXPECT_EQ(panel->fDisplayFormats[1], c.formats[1]);
    EXPECT_EQ(panel->fSelectByCells, c.selectBy);
    EXPECT_EQ(panel->fMouseWheelSelects, c.wheel);
}

INSTANTIATE_TEST_SUITE_P(
    , InspectorPanelOptions,
    ::testing::Values(
        OptionsCase{"old small block", 13, Record({}, 224), 0, 224, {100, 100}, {-1, 1}, 0, 0},
        OptionsCase{"old large block", 8011, Record({}, 264), 0, 264, {100, 100}, {-1, 1}, 0, 0},
        OptionsCase{"before the switches", 14004, Record({1, 2, 150, 160, 2, 4}, 0), 0, 24, {150, 160}, {2, 4}, 0, 0},
        OptionsCase{"select by cells", 15023, Record({1, 2, 150, 160, 2, 4, 1}, 0), 0, 28, {150, 160}, {2, 4}, 1, 0},
        OptionsCase{"both switches", 15024, Record({1, 2, 150, 160, 2, 4, 1, 1}, 0), 0, 32, {150, 160}, {2, 4}, 1, 1},
        OptionsCase{"five columns",
                    15024,
                    Record({1, 5, 150, 160, 9, 9, 9, 2, 4, 8, 8, 8, 1, 1}, 0),
                    0,
                    56,
                    {150, 160},
                    {2, 4},
                    1,
                    1},
        OptionsCase{"a thousand columns", 15024, Record({1, 1000, 150, 160}, 0), -1, -1, {100, 100}, {-1, 1}, 0, 0},
        OptionsCase{"negative count", 15024, Record({1, -1, 150, 160}, 0), -1, -1, {100, 100}, {-1, 1}, 0, 0}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(InspectorPanel, ARecordCutAtAnyByteReadsWithoutHarm)
{
    MakePanel();
    // The widths written are the header's, as the user dragged them.
    panel->GridAuto->horizontalHeader()->resizeSection(0, 123);
    panel->fSelectByCells = 1;
    TestDir dir;
    const QString full = dir.Path(QStringLiteral("full.bin"));
    {
        FILE* file = std::fopen(full.toLocal8Bit().constData(), "wb");
        ASSERT_TRUE(file);
        ASSERT_EQ(TFormInspector::WriteOptions(file, 16000, panel.get()), 0);
        std::fclose(file);
    }
    QFile source(full);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    ASSERT_EQ(bytes.size(), 32);
    for (int cut = 0; cut <= bytes.size(); ++cut) {
        TFormInspector reader(nullptr);
        const QString name = dir.Write(QStringLiteral("cut.bin"), bytes.left(cut));
        FILE* file = std::fopen(name.toLocal8Bit().constData(), "rb");
        ASSERT_TRUE(file);
        const int result = TFormInspector::ReadOptions(file, 16000, &reader);
        std::fclose(file);
        EXPECT_EQ(result, cut == bytes.size() ? 0 : -1) << cut;
        if (cut == bytes.size()) {
            EXPECT_EQ(reader.fColWidths[0], 123);
            EXPECT_EQ(reader.fSelectByCells, 1);
        }
    }
}
