#include "FormInspector.h"

#include "FormEdit.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RMessages.h"
#include "RPanelHost.h"
#include "RProgress.h"
#include "RResultsPanelLink.h"
#include "RSettingsStream.h"
#include "RStandardPaths.h"
#include "RWindowPlacement.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <vector>

TFormInspector* FormInspector = nullptr;

namespace {

// Records up to this version hold an older block the panel no longer reads.
constexpr int kInspectorOldBlockUpTo = 8011;
constexpr int kInspectorOldBlockSmallUpTo = 13;
constexpr int kInspectorOldBlockSmall = 224;
constexpr int kInspectorOldBlockLarge = 264;
constexpr int kInspectorSelectByAfter = 14004;
constexpr int kInspectorWheelAfter = 15023;
constexpr int kTemplateKindInspector = 2;
// Whatever the run did not expect ends it with this, whether the run or the panel caught it.
const char* const kInternalErrorText = "An internal error occurred executing the custom inspector template.";

} // namespace

TFormInspector::TFormInspector(QWidget* parent, Qt::WindowFlags flags) : RResultPanel(parent)
{
    setWindowFlags(windowFlags() | flags);
    setupUi(this);
    GridAuto->SetIsInspector(1);
    GridAuto->horizontalHeader()->setStretchLastSection(true);
    GridAuto->AttachOptions(kColumns, fColWidths, fDisplayFormats, nullptr, &fSelectByCells, &fMouseWheelSelects,
                            nullptr);
    GridAuto->SetIsAutoInspector(gConfig && gConfig->fCustomInspector ? 0 : 1);
    GridAuto->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridAuto, &QWidget::customContextMenuRequested, this,
            &TFormInspector::on_GridAuto_customContextMenuRequested);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormInspector::on_ActionExportCSV_triggered);
    connect(ActionExportXML, &QAction::triggered, this, &TFormInspector::on_ActionExportXML_triggered);
    connect(ActionCustomAutoInspector, &QAction::triggered, this,
            &TFormInspector::on_ActionCustomAutoInspector_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormInspector::on_ActionAllowDocking_triggered);
    FormInspector = this;
}

TFormInspector::~TFormInspector()
{
    // The grid goes with the form's children after this body: it must not show a run that is already gone.
    GridAuto->Attach(nullptr, nullptr, 0);
    if (FormInspector == this)
        FormInspector = nullptr;
}

void TFormInspector::Initialize()
{
    GridAuto->SetColWidths(kColumns);
    ApplyFonts();
}

void TFormInspector::ApplyFonts()
{
    if (gConfig && font() != gConfig->fInspectorFont) {
        setFont(gConfig->fInspectorFont);
        GridAuto->UpdateRowHeight();
    }
}

int TFormInspector::GetHeaderHeight() const
{
    return GridAuto->horizontalHeader()->height();
}

void TFormInspector::showEvent(QShowEvent* event)
{
    RResultPanel::showEvent(event);
    Refresh();
}

void TFormInspector::UpdateAutoInspector(TFormEdit* document, int byteOrder)
{
    GridAuto->UpdateAutoInspector(document, byteOrder);
}

void TFormInspector::Refresh()
{
    const bool custom = gConfig && gConfig->fCustomInspector;
    RCompile* shown = nullptr;
    if (custom && gEdit) {
        CheckCompileAutoInspector();
        shown = fCompile.get();
    }
    if (!custom)
        fCompiledFor = nullptr;
    GridAuto->SetIsAutoInspector(custom ? 0 : 1);
    if (GridAuto->GetEdit() == gEdit && GridAuto->GetCompile() == shown)
        GridAuto->Refresh();
    else
        GridAuto->Attach(gEdit, shown, 0);
    if (!custom)
        GridAuto->UpdateAutoInspector(gEdit, gEdit ? gEdit->GetOperatorEndian() : 0);
}

void TFormInspector::ForgetCompile()
{
    if (fCompile)
        fCompile->Clear(1);
    fCompiledFor = nullptr;
    fCompiledName.clear();
    GridAuto->SetInspectorHalted(0);
}

void TFormInspector::CheckCompileAutoInspector()
{
    RResultsPanelLink* link = R_GetResultsPanelLink();
    TFormEdit* document = gEdit;
    if (!document || (link && link->IsPreparingRun())) {
        if (fCompile)
            ForgetCompile();
        return;
    }
    if (!fCompile)
        fCompile = std::make_unique<RCompile>();
    QString name;
    R_ExpandEnv(gConfig ? gConfig->fInspectorTemplate : QString(), &name);
    if (!QFileInfo(name).isFile()) {
        R_ShowStatusWarning(QStringLiteral("Inspector template '") + name + QStringLiteral("' does not exist."));
        ForgetCompile();
        return;
    }
    if (fCompiledFor == document && fCompiledName == name)
        return;

    const int permissions = gConfig ? gConfig->RetrieveTemplatePermissions(name) : 0;
    if (link)
        fCompile->connect = link->GetCompileConnect();
    fCompile->runFailedText = QString::fromLatin1(kInternalErrorText);
    RProgress* progress = RProgress::StartProgress(0);
    fCompile->SaveOpenNodes(0);
    int result = 0;
    try {
        result = fCompile->Compile(name, 0, name, document, nullptr, document->GetEndian(), permissions,
                                   kTemplateKindInspector, QStringList(), 0, 0, 0, 0);
        if (result == 0)
            result = fCompile->Start();
    } catch (...) {
        R_ShowError(QString::fromLatin1(kInternalErrorText));
        result = -1;
    }
    const bool cancelled = progress && progress->cancelState.load() == 1;
    fCompile->BuildVariableViews(0, 1, 0, 0);
    fCompile->ClearOpenNodes();
    if (progress)
        progress->PopProgress();
    fCompiledFor = document;
    fCompiledName = name;
    GridAuto->SetInspectorHalted(result != 0 || cancelled ? 1 : 0);
}

// ---- Context menu and commands ----

void TFormInspector::on_GridAuto_customContextMenuRequested(const QPoint& point)
{
    if (!fContextMenu) {
        fContextMenu = new QMenu(this);
        GridAuto->CreateCopyContextMenu(fContextMenu);
        fContextMenu->addSeparator();
        fContextMenu->addAction(ActionExportCSV);
        fContextMenu->addSeparator();
        fContextMenu->addActions({GridAuto->ActionGotoAddress, GridAuto->ActionGotoSector});
        fContextMenu->addSeparator();
        fContextMenu->addMenu(GridAuto->CreateFormatContextMenu());
        fContextMenu->addSeparator();
        fContextMenu->addAction(ActionCustomAutoInspector);
        fContextMenu->addSeparator();
        fContextMenu->addAction(ActionAllowDocking);
        // A run that stopped is not run again by cursor moves; a refresh asked for through the menu runs it anew.
        connect(fContextMenu, &QMenu::triggered, this, [this] {
            if (GridAuto->IsInspectorHalted() && !GridAuto->IsAutoInspector()) {
                ForgetCompile();
                Refresh();
            }
        });
    }
    ConfigureContextMenu();
    GridAuto->Popup(fContextMenu, point);
}

void TFormInspector::ConfigureContextMenu()
{
    GridAuto->ConfigureContextMenu();
    RResultsPanelLink* link = R_GetResultsPanelLink();
    ActionCustomAutoInspector->setVisible(true);
    ActionCustomAutoInspector->setEnabled(link && link->CanShowOptions());
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
}

void TFormInspector::on_ActionExportCSV_triggered(bool)
{
    ExportCSV(QStringLiteral("Inspector"), GridAuto);
}

void TFormInspector::on_ActionExportXML_triggered(bool)
{
    if (RPanelHost* host = R_GetPanelHost())
        host->ExportXMLFromTable(QStringLiteral("Inspector"), GridAuto);
}

void TFormInspector::on_ActionCustomAutoInspector_triggered(bool)
{
    RResultsPanelLink* link = R_GetResultsPanelLink();
    if (link && link->CanShowOptions())
        link->ShowOptions(kOptionsPage);
}

void TFormInspector::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

// ---- Options ----

int TFormInspector::WriteOptions(FILE* file, int, TFormInspector* panel)
{
    int widths[kColumns] = {100, 100};
    int formats[kColumns] = {-1, 1};
    if (panel) {
        // The header has the widths the user dragged to.
        for (int i = 0; i < kColumns; ++i) {
            panel->fColWidths[i] = panel->GridAuto->horizontalHeader()->sectionSize(i);
            widths[i] = panel->fColWidths[i];
            formats[i] = panel->fDisplayFormats[i];
        }
    }
    R_DockWriteStatus(file, panel, 0);
    bool ok = R_WriteInt(kColumns, file) != 0;
    for (int i = 0; i < kColumns; ++i)
        ok = ok && R_WriteInt(widths[i], file);
    for (int i = 0; i < kColumns; ++i)
        ok = ok && R_WriteInt(formats[i], file);
    ok = ok && R_WriteInt(panel ? panel->fSelectByCells : 0, file) &&
         R_WriteInt(panel ? panel->fMouseWheelSelects : 0, file);
    return ok ? 0 : -1;
}

int TFormInspector::ReadOptions(FILE* file, int version, TFormInspector* panel)
{
    if (version <= kInspectorOldBlockUpTo) {
        const size_t size = version <= kInspectorOldBlockSmallUpTo ? kInspectorOldBlockSmall : kInspectorOldBlockLarge;
        std::vector<unsigned char> skipped(size);
        return fread(skipped.data(), 1, size, file) == size ? 0 : -1;
    }
    int widths[kColumns] = {100, 100};
    int formats[kColumns] = {-1, 1};
    int selectByCells = 0;
    int wheel = 0;
    if (panel) {
        std::copy(panel->fColWidths, panel->fColWidths + kColumns, widths);
        std::copy(panel->fDisplayFormats, panel->fDisplayFormats + kColumns, formats);
        selectByCells = panel->fSelectByCells;
        wheel = panel->fMouseWheelSelects;
    }
    bool ok = ReadGridColumns(file, panel, kColumns, widths, formats);
    if (ok && version > kInspectorSelectByAfter)
        ok = R_ReadInt(&selectByCells, file) != 0;
    if (ok && version > kInspectorWheelAfter)
        ok = R_ReadInt(&wheel, file) != 0;
    if (panel) {
        std::copy(widths, widths + kColumns, panel->fColWidths);
        std::copy(formats, formats + kColumns, panel->fDisplayFormats);
        if (ok) {
            panel->fSelectByCells = selectByCells;
            panel->fMouseWheelSelects = wheel;
        }
        panel->GridAuto->SetColWidths(kColumns);
    }
    return ok ? 0 : -1;
}
