// The document window's form: its actions, its widget tree and the state the constructor leaves, and the own
// signals that carry worker-thread requests over to the main thread.

#include "DocumentFixture.h"
#include "RDockHeader.h"
#include "RTableView.h"
#include "RTemplateGrid.h"

#include <QAction>
#include <QCoreApplication>
#include <QMetaMethod>
#include <QSplitter>
#include <thread>

namespace {

struct ActionCase
{
    const char* name;
    const char* text;
    bool checkable;
};

const ActionCase kActions[] = {
    {"ActionPositionBottom", "&Bottom", true},
    {"ActionPositionRight", "&Right", true},
    {"ActionRepositorySubmit", "Submit to Repository...", false},
    {"ActionRepositoryUpdate", "&Update from Repository", false},
    {"ActionRepositoryCheck", "Check for &Modifications...", false},
    {"ActionRepositoryDiff", "Diff...", false},
    {"ActionRepositoryRevert", "Revert...", false},
    {"ActionRepositoryViewInstalled", "View &Installed Information...", false},
    {"ActionRepositoryViewLog", "&View Repository Information...", false},
    {"ActionRepositoryView", "&View Repository...", false},
    {"ActionRepositoryDelete", "Delete...", false},
    {"ActionFileBarRunScript", "Show Run &Script", true},
    {"ActionFileBarRunTemplate", "Show Run &Template", true},
    {"ActionFileBarSyntax", "Show S&yntax", true},
    {"ActionFileBarRepository", "Show &Repository", true},
    {"ActionFileBarRunFile", "Show Run on &File", true},
    {"ActionFileBarFloatingRun", "Show Overlaid &Run Icon", true},
    {"ActionFileBarFloatingRepository", "Show Overlaid R&epository Icon", true},
    {"ActionFileBarFloatingDebug", "Show Overlaid &Debug Icons", true},
};

using DocForm = DocumentFixture;

// QObject::isSignalConnected is protected; a member pointer taken through a derived class reaches it.
struct SignalProbe : QObject
{
    using QObject::isSignalConnected;
};

bool IsConnected(const QObject* object, const QMetaMethod& signal)
{
    bool (QObject::*probe)(const QMetaMethod&) const = &SignalProbe::isSignalConnected;
    return (object->*probe)(signal);
}

TEST_F(DocForm, ActionsExistWithTheirTexts)
{
    TFormEdit document;
    EXPECT_EQ(QStringLiteral("FormEdit"), document.objectName());
    EXPECT_EQ(QStringLiteral("Edit"), document.windowTitle());
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.name);
        auto* action = document.findChild<QAction*>(QString::fromLatin1(c.name));
        ASSERT_NE(nullptr, action);
        EXPECT_EQ(QString::fromUtf8(c.text), action->text());
        EXPECT_EQ(c.checkable, action->isCheckable());
        EXPECT_EQ(&document, action->parent());
    }
    EXPECT_EQ(19, document.findChildren<QAction*>(Qt::FindDirectChildrenOnly).size());
}

TEST_F(DocForm, WidgetTreeAndStartState)
{
    TFormEdit document;
    auto* bottom = document.findChild<QSplitter*>(QStringLiteral("SplitterBottom"));
    auto* top = document.findChild<QSplitter*>(QStringLiteral("SplitterTop"));
    ASSERT_NE(nullptr, bottom);
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(Qt::Vertical, bottom->orientation());
    EXPECT_EQ(Qt::Vertical, top->orientation());
    ASSERT_EQ(2, top->count());
    EXPECT_EQ(QStringLiteral("ScrollAreaTop"), top->widget(0)->objectName());
    EXPECT_EQ(QStringLiteral("ScrollArea"), top->widget(1)->objectName());
    ASSERT_EQ(2, bottom->count());
    EXPECT_EQ(top, bottom->widget(0));
    QWidget* panel = bottom->widget(1);
    EXPECT_EQ(QStringLiteral("ScrollAreaBottom"), panel->objectName());

    auto* header = panel->findChild<RDockHeader*>(QStringLiteral("DockHeader"));
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(QStringLiteral("Template Results"), header->text());
    EXPECT_EQ(16, header->minimumHeight());
    auto* grid = panel->findChild<RTableView*>(QStringLiteral("GridAuto"));
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(QFrame::NoFrame, grid->frameShape());
    // Without a results layer the grid is a plain table with one empty row and the shared columns.
    ASSERT_NE(nullptr, grid->model());
    EXPECT_EQ(1, grid->model()->rowCount());
    EXPECT_EQ(7, grid->model()->columnCount());

    // The sizes the constructor set, before any layout: split view and panel collapsed.
    document.resize(400, 300);
    document.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(3, top->handleWidth());
    EXPECT_EQ(3, bottom->handleWidth());
    EXPECT_TRUE(top->opaqueResize());
    EXPECT_TRUE(document.ScrollAreaTop->isHidden());
    EXPECT_TRUE(document.ScrollAreaBottom->isHidden());
    EXPECT_FALSE(document.IsSplitVisible());
    EXPECT_FALSE(document.IsTemplateVisible(0));
    EXPECT_TRUE(document.ScrollAreaTop->ButtonShow->isHidden());
    EXPECT_EQ(document.ScrollArea->Editor, document.GetCurrentEditor());
    EXPECT_EQ(2048, document.GetDataCapacity());
    EXPECT_TRUE(document.IsDataDirty());
    EXPECT_TRUE(document.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(DocForm, ConstructorSetsTheCollapsedSizes)
{
    // The sizes the splitters hold before the hidden panes are shown: (0, 100) and (100, 0).
    TFormEdit document;
    document.ScrollAreaTop->show();
    document.ScrollAreaBottom->show();
    document.resize(400, 300);
    document.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(0, document.SplitterTop->sizes()[0]);
    EXPECT_GT(document.SplitterTop->sizes()[1], 0);
    EXPECT_GT(document.SplitterBottom->sizes()[0], 0);
    EXPECT_EQ(0, document.SplitterBottom->sizes()[1]);
}

TEST_F(DocForm, OwnSignalsFromAWorkerRunOnTheMainThread)
{
    TFormEdit* document = OpenDocument(Counting(5000));
    const char* signalNames[] = {"onParseFinished", "onInvalidateRange", "onInvalidateByte",  "onInvalidateAll",
                                 "onSetDataSize",   "onSetTitle",        "onUpdateInspector", "onCheckResize",
                                 "onSetSelection",  "onSetCursor"};
    const QMetaObject* meta = document->metaObject();
    for (const char* name : signalNames) {
        SCOPED_TRACE(name);
        QMetaMethod signal;
        for (int i = 0; i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == name)
                signal = meta->method(i);
        ASSERT_TRUE(signal.isValid());
        EXPECT_TRUE(IsConnected(document, signal));
    }

    // Requests made on a worker thread take effect only once the main thread runs its events.
    document->SetDirty(false);
    std::thread worker([&] {
        emit document->onSetDataSize(1234);
        emit document->onSetCursor(100, 0, -1, 0, -1);
        emit document->onSetSelection(10, 20, 0);
        emit document->onInvalidateAll(0);
    });
    worker.join();
    EXPECT_EQ(5000, document->GetDataSize());
    EXPECT_FALSE(document->IsDataDirty());
    QCoreApplication::processEvents();
    EXPECT_EQ(1234, document->GetDataSize());
    EXPECT_EQ(100, document->GetCursorPos());
    EXPECT_EQ(10, document->GetSelStart());
    EXPECT_EQ(20, document->GetSelSize());
    EXPECT_TRUE(document->IsDataDirty());
}

} // namespace

namespace {

// A results grid as the results layer would install it, recording what the document hands it.
class RecordingGrid : public RTemplateGrid
{
public:
    explicit RecordingGrid(QWidget* parent) : fView(new RTableView(parent)) {}
    RTableView* GetView() override { return fView; }
    void AttachOptions(int count, int* widths, int* formats, int* startAddressType, int* selectByCells,
                       int* mouseWheelSelects) override
    {
        columns = count;
        fWidths = widths;
        fFormats = formats;
        optionsAttached = startAddressType && selectByCells && mouseWheelSelects;
    }
    void Attach(TFormEdit*, RCompile*, int) override {}
    void Refresh() override { ++refreshes; }
    void UpdateTemplateResults(int, QWidget*) override {}
    void SetGridFont(const QFont&) override {}
    void SetGridPalette(const QPalette&) override {}
    void SetGridLines(int) override {}
    int JumpToTemplateVariable(Rint64, int, int) override { return -1; }
    int JumpToTemplateRow(int, Rint64, int, int) override { return -1; }
    void RecordIsAtLastLine() override {}
    void RestoreIsAtLastLine() override {}
    void CreateVariablesContextMenu(QMenu*) override {}
    void ConfigureContextMenu() override {}
    QAction* GetShowLocalVariablesAction() override { return nullptr; }
    QAction* GetClearAction() override { return nullptr; }

    int columns = 0;
    int* fWidths = nullptr;
    int* fFormats = nullptr;
    bool optionsAttached = false;
    int refreshes = 0;

private:
    RTableView* fView;
};

RecordingGrid* gLastGrid = nullptr;

RTemplateGrid* MakeRecordingGrid(QWidget* parent)
{
    gLastGrid = new RecordingGrid(parent);
    return gLastGrid;
}

TEST_F(DocForm, InstalledGridFactoryProvidesGridAuto)
{
    R_SetTemplateGridFactory(&MakeRecordingGrid);
    {
        TFormEdit document;
        R_SetTemplateGridFactory(nullptr);
        ASSERT_NE(nullptr, gLastGrid);
        EXPECT_EQ(gLastGrid, document.GetGrid());
        EXPECT_EQ(gLastGrid->GetView(), document.GridAuto);
        EXPECT_EQ(gLastGrid->GetView(), document.findChild<RTableView*>(QStringLiteral("GridAuto")));
        EXPECT_EQ(1, document.findChildren<RTableView*>().size());
        EXPECT_EQ(document.vboxLayout->indexOf(gLastGrid->GetView()), 1);
        // The shared options, handed over by address.
        EXPECT_EQ(7, gLastGrid->columns);
        EXPECT_EQ(TFormEdit::fColWidths, gLastGrid->fWidths);
        EXPECT_EQ(TFormEdit::fDisplayFormats, gLastGrid->fFormats);
        EXPECT_TRUE(gLastGrid->optionsAttached);
        EXPECT_EQ(210, gLastGrid->fWidths[0]);
        EXPECT_EQ(10001, gLastGrid->fFormats[0]);

        // A repaint that asks for the grid refreshes it only while the panel shows.
        document.SetFile(nullptr);
        emit document.onInvalidateRange(0, 10, 1);
        EXPECT_EQ(0, gLastGrid->refreshes);
        document.resize(400, 300);
        document.show();
        document.ScrollAreaBottom->show();
        document.SplitterBottom->setSizes({100, 100});
        emit document.onInvalidateRange(0, 10, 1);
        EXPECT_EQ(1, gLastGrid->refreshes);
        emit document.onInvalidateRange(0, 10, 0);
        EXPECT_EQ(1, gLastGrid->refreshes);
    }
    gLastGrid = nullptr;
}

} // namespace
