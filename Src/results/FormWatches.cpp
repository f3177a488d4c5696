#include "FormWatches.h"

#include "FormEdit.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RPanelHost.h"
#include "RSettingsStream.h"
#include "RTemplateTableModel.h"
#include "RTemplateView.h"
#include "RVariable.h"
#include "RVariableView.h"
#include "RVariableViewList.h"
#include "RWindowPlacement.h"

#include <QMenu>
#include <algorithm>
#include <vector>

TFormWatches* FormWatches = nullptr;

namespace {

// Records before this version hold nothing for the panel; later ones changed the defaults as noted below.
constexpr int kWatchesFirstRecord = 10011;
constexpr int kWatchesNameFormatResetBelow = 14002;
constexpr int kWatchesColorWidthResetUpTo = 14009;
constexpr int kWatchesShowLocalsAfter = 10012;
constexpr int kWatchesSelectByAfter = 14003;
constexpr int kWatchesWheelAfter = 15023;
constexpr int kWatchesColorWidth = 62;
constexpr int kWatchesColorColumn = 5;
constexpr int kWatchesDefaultWidths[RTemplatePanel::kColumns] = {120, 120, 80, 80, 95, 62, 210};
constexpr int kWatchesDefaultFormats[RTemplatePanel::kColumns] = {10001, 0, 2, 2, 0, -1, -1};

} // namespace

TFormWatches::TFormWatches(QWidget* parent, Qt::WindowFlags flags)
    : RTemplatePanel(parent, flags, kWatchesDefaultWidths, kWatchesDefaultFormats, &RConfig::fInspectorFont)
{
    setupUi(this);
    AttachGrid(GridWatches, &fShowLocalVariables);
    GridWatches->SetIsWatch(1);
    connect(GridWatches, &RTemplateView::OnTemplateVariableNameChanged, this,
            &TFormWatches::On_TemplateVariableNameChanged);
    connect(GridWatches, &RTemplateView::OnDeleteRow, this, &TFormWatches::On_TemplateVariableDeleted);
    connect(GridWatches, &QWidget::customContextMenuRequested, this,
            &TFormWatches::on_GridWatches_customContextMenuRequested);
    connect(ActionAddWatch, &QAction::triggered, this, &TFormWatches::on_ActionAddWatch_triggered);
    connect(ActionRemoveWatch, &QAction::triggered, this, &TFormWatches::on_ActionRemoveWatch_triggered);
    connect(ActionClearAllWatches, &QAction::triggered, this, &TFormWatches::on_ActionClearAllWatches_triggered);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormWatches::on_ActionExportCSV_triggered);
    connect(ActionExportXML, &QAction::triggered, this, &TFormWatches::on_ActionExportXML_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormWatches::on_ActionAllowDocking_triggered);
    FormWatches = this;
}

TFormWatches::~TFormWatches()
{
    // The grid outlives this body by a moment; it must not reach the compile once that is gone.
    GridWatches->Attach(nullptr, nullptr, 0);
    if (FormWatches == this)
        FormWatches = nullptr;
}

RCompile* TFormWatches::StoppedRun() const
{
    return fDebugCompile && fDebugCompile->breakStopped.load() ? fDebugCompile : nullptr;
}

TFormEdit* TFormWatches::RunDocument(const RCompile* run)
{
    if (!run || !run->targetDocument)
        return nullptr;
    for (TFormEdit* document : gEditList)
        if (static_cast<RDocumentLink*>(document) == run->targetDocument)
            return document;
    return nullptr;
}

int TFormWatches::ShownRowCount() const
{
    if (!fWatchCompile || GridWatches->GetCompile() != fWatchCompile.get())
        return 0;
    const RList* list = GridWatches->GetVariableViews();
    return list ? list->GetCount() : 0;
}

void TFormWatches::SetDebugCompile(RCompile* compile)
{
    if (compile == fDebugCompile)
        return;
    // The rows still show the old run's members, which are alive until it goes on: remember which were open.
    if (!compile && fWatchCompile)
        fWatchCompile->SaveOpenNodes(0);
    fDebugCompile = compile;
    Recompile(compile ? 1 : 0);
}

void TFormWatches::Recompile(int flag)
{
    if (!fWatchCompile) {
        Refresh();
        return;
    }
    RCompile* run = StoppedRun();
    if (flag)
        fWatchCompile->Compile(QStringLiteral("Watches"), 1, QString(), run ? run->targetDocument : nullptr, run,
                               run ? run->bigEndian : 0, run ? run->permissions : 0, 4, QStringList(), 0, 0, 0, 0);
    fWatchCompile->ExecuteWatches(run);
    // The old rows may point into members the evaluation replaced: they are not read again, only rebuilt.
    fWatchCompile->BuildVariableViews(0, 1, fShowLocalVariables, 0);
    Refresh();
}

void TFormWatches::Refresh()
{
    TFormEdit* document = RunDocument(fDebugCompile);
    RCompile* compile = fWatchCompile.get();
    if (GridWatches->GetEdit() != document || GridWatches->GetCompile() != compile)
        GridWatches->Attach(document, compile, 0);
    else
        GridWatches->Refresh();
}

void TFormWatches::On_TemplateVariableNameChanged(int row, const QString& text)
{
    const int shown = ShownRowCount();
    if (!fWatchCompile) {
        if (row != shown || text.isEmpty())
            return;
        fWatchCompile = std::make_unique<RCompile>();
        fWatchCompile->AddWatch(text);
        Recompile(1);
    } else {
        fWatchCompile->SaveOpenNodes(0);
        RVariableViewList* list = fWatchCompile->GetVariableViews(0);
        if (row == shown) {
            if (text.isEmpty())
                return;
            fWatchCompile->AddWatch(text);
        } else if (row >= 0 && row < shown && list->GetRow(row)->GetLevel() == 0) {
            const RVariable* variable = list->GetRow(row)->variable;
            int index = -1;
            for (int i = 0; i < fWatchCompile->GetNumWatches() && index < 0; ++i)
                if (fWatchCompile->GetVariable(i) == variable)
                    index = i;
            if (index < 0)
                return;
            if (text.isEmpty())
                fWatchCompile->DeleteWatch(index);
            else
                fWatchCompile->SetWatchName(index, text);
        } else {
            return;
        }
        Recompile(1);
    }
    // A new structure watch shows its members at once.
    if (fWatchCompile->CheckWatchAutoOpen(fWatchCompile->GetVariableViews(0), row, 0))
        Refresh();
}

void TFormWatches::On_TemplateVariableDeleted(int row)
{
    On_TemplateVariableNameChanged(row, QString());
}

void TFormWatches::On_WatchAdded(const QString& text)
{
    On_TemplateVariableNameChanged(ShownRowCount(), text);
}

void TFormWatches::On_CallStackActivated()
{
    if (fWatchCompile)
        fWatchCompile->SaveOpenNodes(0);
    Recompile(0);
}

void TFormWatches::on_ActionAddWatch_triggered()
{
    RTemplateTableModel* model = GridWatches->GetModel();
    const int row = ShownRowCount();
    if (!model || row >= model->rowCount())
        return;
    const QModelIndex index = model->index(row, 0);
    GridWatches->setFocus(Qt::OtherFocusReason);
    GridWatches->setCurrentIndex(index);
    GridWatches->edit(index);
}

void TFormWatches::on_ActionRemoveWatch_triggered()
{
    const int shown = ShownRowCount();
    int row = GridWatches->currentIndex().row();
    if (row < 0 || row >= shown)
        return;
    const RVariableViewList* list = fWatchCompile->GetVariableViews(0);
    while (row >= 0 && list->GetRow(row)->GetLevel() > 0)
        --row;
    if (row < 0)
        return;
    On_TemplateVariableNameChanged(row, QString());
    if (RTemplateTableModel* model = GridWatches->GetModel(); model && row < model->rowCount())
        GridWatches->setCurrentIndex(model->index(row, 0));
}

void TFormWatches::on_ActionClearAllWatches_triggered()
{
    if (!fWatchCompile)
        return;
    fWatchCompile->Clear(1);
    Recompile(0);
    if (RTemplateTableModel* model = GridWatches->GetModel(); model && model->rowCount() > 0)
        GridWatches->setCurrentIndex(model->index(0, 0));
}

void TFormWatches::on_ActionExportCSV_triggered()
{
    ExportCSV(QStringLiteral("Watch"), GridWatches);
}

void TFormWatches::on_ActionExportXML_triggered()
{
    if (RPanelHost* host = R_GetPanelHost())
        host->ExportXMLFromTable(QStringLiteral("Watch"), GridWatches);
}

void TFormWatches::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

// ---- Debug hints ----

// ---- Context menu ----

void TFormWatches::CreateContextMenu()
{
    fContextMenu = new QMenu(this);
    fContextMenu->addAction(ActionAddWatch);
    fContextMenu->addAction(ActionRemoveWatch);
    fContextMenu->addSeparator();
    GridWatches->CreateCopyContextMenu(fContextMenu);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionExportCSV);
    fContextMenu->addSeparator();
    fContextMenu->addMenu(GridWatches->CreateFormatContextMenu());
    fContextMenu->addAction(GridWatches->ActionShowLocalVariables);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionClearAllWatches);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionAllowDocking);
}

void TFormWatches::ConfigureContextMenu()
{
    const int row = GridWatches->currentIndex().row();
    ActionAddWatch->setVisible(true);
    ActionClearAllWatches->setVisible(true);
    ActionRemoveWatch->setVisible(row >= 0 && row < ShownRowCount());
    GridWatches->ConfigureContextMenu();
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
}

void TFormWatches::on_GridWatches_customContextMenuRequested(const QPoint& point)
{
    if (!fContextMenu)
        CreateContextMenu();
    ConfigureContextMenu();
    GridWatches->Popup(fContextMenu, point);
}

// ---- Options ----

int TFormWatches::WriteOptions(FILE* file, int, TFormWatches* panel)
{
    R_DockWriteStatus(file, panel, 0);
    const int* widths = panel ? panel->fColWidths : kWatchesDefaultWidths;
    const int* formats = panel ? panel->fDisplayFormats : kWatchesDefaultFormats;
    bool ok = R_WriteInt(kColumns, file);
    for (int i = 0; i < kColumns; ++i)
        ok = ok && R_WriteInt(widths[i], file);
    for (int i = 0; i < kColumns; ++i)
        ok = ok && R_WriteInt(formats[i], file);
    for (int value : {panel ? panel->fStartAddressesType : 0, panel ? panel->fShowLocalVariables : 1,
                      panel ? panel->fSelectByCells : 0, panel ? panel->fMouseWheelSelects : 0})
        ok = ok && R_WriteInt(value, file);
    return ok ? 0 : -1;
}

int TFormWatches::ReadOptions(FILE* file, int version, TFormWatches* panel)
{
    if (version < kWatchesFirstRecord)
        return 0;
    RecordValues values = LoadValues(panel, kWatchesDefaultWidths, kWatchesDefaultFormats);
    int showLocals = panel ? panel->fShowLocalVariables : 1;
    bool ok = ReadGridColumns(file, panel, kColumns, values.widths, values.formats) &&
              R_ReadInt(&values.startAddresses, file);
    if (ok && version > kWatchesShowLocalsAfter)
        ok = R_ReadInt(&showLocals, file) != 0;
    if (ok && version > kWatchesSelectByAfter)
        ok = R_ReadInt(&values.selectByCells, file) != 0;
    if (ok && version > kWatchesWheelAfter)
        ok = R_ReadInt(&values.wheel, file) != 0;
    if (version < kWatchesNameFormatResetBelow)
        values.formats[0] = RTemplateView::kFormatNameOnly;
    if (version <= kWatchesColorWidthResetUpTo)
        values.widths[kWatchesColorColumn] = kWatchesColorWidth;
    if (panel && ok)
        panel->fShowLocalVariables = showLocals;
    StoreValues(panel, values, ok);
    return ok ? 0 : -1;
}
