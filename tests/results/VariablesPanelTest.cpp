// The Variables panel: which run it shows for the active document, its place per document, which grid the search
// and the jump use, its menu, and its options record.

#include "FormVariables.h"
#include "InspectorTestSupport.h"
#include "RResultsPanelLink.h"
#include "TestFiles.h"

#include <QMenu>
#include <QScrollBar>
#include <cstdio>

namespace {

class GridPlaceLink : public RResultsPanelLink
{
public:
    void ToggleInspectorDock() override { calls << QStringLiteral("toggle inspector"); }
    void ShowTemplateResultsPanel() override { calls << QStringLiteral("template panel"); }
    bool IsPreparingRun() override { return false; }
    RCompileConnect* GetCompileConnect() override { return nullptr; }
    bool CanShowOptions() override { return false; }
    void ShowOptions(int) override {}
    QStringList calls;
};

} // namespace

class VariablesPanel : public InspectorFixture
{
protected:
    void SetUp() override
    {
        InspectorFixture::SetUp();
        R_SetResultsPanelLink(&link);
        panel = std::make_unique<TFormVariables>(nullptr);
        panel->resize(300, 400);
        templateProfile.fID = TFormEdit::kTemplateInterfaceID;
        scriptProfile.fID = TFormEdit::kScriptInterfaceID;
    }
    void TearDown() override
    {
        panel.reset();
        R_SetResultsPanelLink(nullptr);
        InspectorFixture::TearDown();
    }
    RTemplateView* Grid() const { return panel->GridVariables; }

    GridPlaceLink link;
    RInterface templateProfile;
    RInterface scriptProfile;
    std::unique_ptr<TFormVariables> panel;
};

TEST_F(VariablesPanel, ShowsTheRunThatBelongsToTheActiveDocument)
{
    TFormEdit* data = Open(QByteArray(16, '\x01'));
    RCompile* templateRun = Run(data, "uchar t;");
    RCompile* scriptRun = Run(data, "local int s = 3;", 0, 1);
    TFormEdit* templateSource = Open(QByteArray("uchar t;"));
    templateSource->SetInterfacePointer(&templateProfile);
    templateSource->SetFileTarget(data);
    TFormEdit* scriptSource = Open(QByteArray("local int s;"));
    scriptSource->SetInterfacePointer(&scriptProfile);
    RCompile* sourceScript = scriptSource->CreateScript();
    sourceScript->targetDocument = data;

    struct
    {
        const char* what;
        TFormEdit* active;
        TFormEdit* document;
        RCompile* run;
    } cases[] = {{"data file", data, data, templateRun},
                 {"template source", templateSource, data, templateRun},
                 {"script source", scriptSource, data, sourceScript},
                 {"nothing active", nullptr, nullptr, nullptr}};
    for (const auto& c : cases) {
        gEdit = c.active;
        panel->Refresh();
        EXPECT_EQ(Grid()->GetEdit(), c.document) << c.what;
        EXPECT_EQ(Grid()->GetCompile(), c.run) << c.what;
        EXPECT_EQ(Grid()->GetViewIndex(), 0) << c.what;
        EXPECT_EQ(panel->GetVariableList() != nullptr, c.active != nullptr && c.run != nullptr) << c.what;
    }
    // Without template results the script's variables show.
    gEdit = data;
    data->ClearTemplate();
    panel->Refresh();
    EXPECT_EQ(Grid()->GetCompile(), scriptRun);
}

TEST_F(VariablesPanel, KeepsItsPlaceInEachDocument)
{
    TFormEdit* a = Open(QByteArray(4096, '\x02'));
    Run(a, "local int i; for (i = 0; i < 800; i++) { uchar v; }");
    TFormEdit* b = Open(QByteArray(64, '\x03'));
    Run(b, "uchar w;");
    panel->show();
    gEdit = a;
    panel->Refresh();
    Grid()->ExpandAll();
    ASSERT_GT(Grid()->model()->rowCount(), 600);
    Grid()->setCurrentIndex(Grid()->model()->index(500, 1));
    Grid()->scrollTo(Grid()->model()->index(500, 1));
    const int scrollY = Grid()->verticalScrollBar()->value();
    ASSERT_GT(scrollY, 0);
    const int scrollX = Grid()->horizontalScrollBar()->value();

    panel->SaveInspectorVariablesScrollState();
    gEdit = b;
    panel->Refresh();
    panel->RestoreInspectorVariablesScrollState();
    EXPECT_EQ(Grid()->verticalScrollBar()->value(), 0);
    panel->SaveInspectorVariablesScrollState();
    gEdit = a;
    panel->Refresh();
    panel->RestoreInspectorVariablesScrollState();
    EXPECT_EQ(Grid()->currentIndex().row(), 500);
    EXPECT_EQ(Grid()->currentIndex().column(), 1);
    EXPECT_EQ(Grid()->verticalScrollBar()->value(), scrollY);
    EXPECT_EQ(Grid()->horizontalScrollBar()->value(), scrollX);
}

struct GridPlaceCase
{
    const char* what;
    bool documentPanel;
    bool panelVisible;
    int focusRecord;
    int show;
    int place;
    const char* call; // what the main window was asked, or empty
};

class VariablesPanelPlace : public VariablesPanel, public ::testing::WithParamInterface<GridPlaceCase>
{
};

TEST_P(VariablesPanelPlace, DecidesWhichGridTheResultsAreIn)
{
    const GridPlaceCase& c = GetParam();
    TFormEdit* data = Open(QByteArray(16, '\x01'));
    Run(data, "uchar t;");
    gEdit = data;
    data->ScrollAreaBottom->setHidden(!c.documentPanel);
    panel->setVisible(c.panelVisible);
    config.fTemplateGridFocus = c.focusRecord;
    EXPECT_EQ(panel->DetermineWhichTemplateGrid(c.show), c.place);
    EXPECT_EQ(link.calls, *c.call ? QStringList(QString::fromLatin1(c.call)) : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    , VariablesPanelPlace,
    ::testing::Values(GridPlaceCase{"document panel", true, true, 0, 1, TFormVariables::kDocumentGrid, ""},
                      GridPlaceCase{"this panel", false, true, 1, 1, TFormVariables::kPanelGrid, ""},
                      GridPlaceCase{"record without show", false, false, 1, 0, TFormVariables::kDocumentGrid, ""},
                      GridPlaceCase{"record panel without show", false, false, 0, 0, TFormVariables::kPanelGrid, ""},
                      GridPlaceCase{"record panel", false, false, 0, 1, TFormVariables::kPanelGrid, "toggle inspector"},
                      GridPlaceCase{"record document", false, false, 1, 1, TFormVariables::kDocumentGrid,
                                    "template panel"}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(VariablesPanel, FocusClearsTheDocumentGridRecordAndJumpsReachTheGrid)
{
    TFormEdit* data = Open(QByteArray(16, '\x01'));
    Run(data, "uchar a; uchar b; uchar c;");
    gEdit = data;
    panel->Refresh();
    config.fTemplateGridFocus = 1;
    emit Grid()->OnFocus(Qt::MouseFocusReason);
    EXPECT_EQ(config.fTemplateGridFocus, 0);
    EXPECT_EQ(panel->JumpToTemplateVariable(2, 0, 0), 0);
    EXPECT_EQ(Grid()->currentIndex().row(), 2);
    panel->JumpToTemplateRow(1, 1, 0, 0);
    EXPECT_EQ(Grid()->currentIndex().row(), 1);
}

TEST_F(VariablesPanel, TheContextMenuEndsWithLocalsClearAndDocking)
{
    TFormEdit* data = Open(QByteArray(16, '\x01'));
    Run(data, "uchar a;");
    gEdit = data;
    panel->Refresh();
    panel->on_GridVariables_customContextMenuRequested(QPoint(4, 4));
    QMenu* menu = panel->GetContextMenu();
    ASSERT_TRUE(menu);
    menu->close();
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    ASSERT_GE(texts.size(), 5);
    EXPECT_EQ(texts.mid(texts.size() - 5),
              (QStringList{QStringLiteral("&Show Local Variables"), "-", "C&lear", "-", "&Allow Docking"}));
}

// ---- Options record ----

namespace {

QByteArray Ints(const std::vector<int>& ints)
{
    QByteArray bytes;
    for (int value : ints)
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    return bytes;
}

struct VariablesOptionsCase
{
    const char* what;
    int version;
    QByteArray record;
    int result;
    int nameFormat;
    int colorWidth;
    int startAddresses;
    int selectBy;
    int wheel;
};

} // namespace

class VariablesPanelOptions : public VariablesPanel, public ::testing::WithParamInterface<VariablesOptionsCase>
{
};

TEST_P(VariablesPanelOptions, ReadsTheRecordOfEachVersion)
{
    const VariablesOptionsCase& c = GetParam();
    TestDir dir;
    const QString name = dir.Write(QStringLiteral("options.bin"), c.record);
    FILE* file = std::fopen(name.toLocal8Bit().constData(), "rb");
    ASSERT_TRUE(file);
    EXPECT_EQ(TFormVariables::ReadOptions(file, c.version, panel.get()), c.result);
    std::fclose(file);
    EXPECT_EQ(panel->fDisplayFormats[0], c.nameFormat);
    EXPECT_EQ(panel->fColWidths[5], c.colorWidth);
    EXPECT_EQ(panel->fStartAddressesType, c.startAddresses);
    EXPECT_EQ(panel->fSelectByCells, c.selectBy);
    EXPECT_EQ(panel->fMouseWheelSelects, c.wheel);
}

INSTANTIATE_TEST_SUITE_P(
    , VariablesPanelOptions,
    ::testing::Values(VariablesOptionsCase{"no record", 8012, Ints({5, 5, 5}), 0, 10001, 62, 0, 0, 0},
                      VariablesOptionsCase{"resets name and color", 14001,
                                           Ints({1, 7, 11, 12, 13, 14, 15, 99, 17, 10000, 1, 2, 2, 0, -1, -1, 2}), 0,
                                           10001, 62, 2, 0, 0},
                      VariablesOptionsCase{"resets color only", 14004,
                                           Ints({1, 7, 11, 12, 13, 14, 15, 99, 17, 10000, 1, 2, 2, 0, -1, -1, 1, 1}), 0,
                                           10000, 62, 1, 1, 0},
                      VariablesOptionsCase{"everything", 15024,
                                           Ints({1, 7, 11, 12, 13, 14, 15, 99, 17, 10000, 1, 2, 2, 0, -1, -1, 2, 1, 1}),
                                           0, 10000, 99, 2, 1, 1},
                      VariablesOptionsCase{"a thousand columns", 15024, Ints({1, 1000, 5, 5}), -1, 10001, 62, 0, 0, 0},
                      VariablesOptionsCase{"negative count", 15024, Ints({1, -1, 5, 5}), -1, 10001, 62, 0, 0, 0},
                      VariablesOptionsCase{"cut short", 15024, Ints({1, 7, 11, 12, 13}), -1, 10001, 62, 0, 0, 0}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });
