#include "RTemplateView.h"

#include "FormEdit.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RDocumentFrameLink.h"
#include "RFile.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RTemplateItemDelegate.h"
#include "RTemplateTableModel.h"
#include "RUndoStack.h"
#include "RUtilNumber.h"
#include "RVariable.h"

#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int kDefaultFormat = -1;
constexpr int kHexFormat = 2;
constexpr int kShownWidthWhenUnset = 100;

// A document's grid: its settings changes go out through the document that holds it.
RTemplateGrid* MakeGrid(QWidget* parent)
{
    auto* grid = new RTemplateView(parent);
    for (QWidget* widget = parent; widget; widget = widget->parentWidget())
        if (auto* document = qobject_cast<TFormEdit*>(widget)) {
            QObject::connect(grid, &RTemplateView::OnUpdateAllTemplateResults, document,
                             &TFormEdit::On_UpdateAllTemplateResults);
            break;
        }
    return grid;
}

} // namespace

RTemplateView::RTemplateView(QWidget* parent) : RTableView(parent)
{
    InstallModel();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    setWordWrap(false);
    // Row heights stay fixed and columns keep their stored widths: nothing ever measures the contents, so the
    // cost of a refresh does not grow with the rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    CreateActions();
    ConnectNavigation();
    ConnectMenus();
    retranslateUi();
}

RTemplateView::~RTemplateView()
{
    StopSearch();
}

void RTemplateView::InstallGridFactory()
{
    R_SetTemplateGridFactory(MakeGrid);
}

void RTemplateView::CreateActions()
{
    auto make = [this](const char* name, bool checkable) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(checkable);
        return action;
    };
    ActionExpandAllChildren = make("ActionExpandAllChildren", false);
    ActionExpandAllNodes = make("ActionExpandAllNodes", false);
    ActionExportCSV = make("ActionExportCSV", false);
    ActionFormatCol1TypeName = make("ActionFormatCol1TypeName", true);
    ActionFormatCol1Name = make("ActionFormatCol1Name", true);
    ActionFormatCol2Default = make("ActionFormatCol2Default", true);
    ActionFormatCol2Hex = make("ActionFormatCol2Hex", true);
    ActionFormatCol2Decimal = make("ActionFormatCol2Decimal", true);
    ActionFormatCol2DecimalHex = make("ActionFormatCol2DecimalHex", true);
    ActionFormatCol2Octal = make("ActionFormatCol2Octal", true);
    ActionFormatCol2Binary = make("ActionFormatCol2Binary", true);
    ActionFormatCol3Hex = make("ActionFormatCol3Hex", true);
    ActionFormatCol3Decimal = make("ActionFormatCol3Decimal", true);
    ActionFormatCol3DecimalHex = make("ActionFormatCol3DecimalHex", true);
    ActionFormatCol4Hex = make("ActionFormatCol4Hex", true);
    ActionFormatCol4Decimal = make("ActionFormatCol4Decimal", true);
    ActionFormatCol4DecimalHex = make("ActionFormatCol4DecimalHex", true);
    ActionFormatCol3Show = make("ActionFormatCol3Show", true);
    ActionFormatCol4Show = make("ActionFormatCol4Show", true);
    ActionFormatCol5Show = make("ActionFormatCol5Show", true);
    ActionFormatCol6Show = make("ActionFormatCol6Show", true);
    ActionFormatCol7Show = make("ActionFormatCol7Show", true);
    ActionStartAddressesLocal = make("ActionStartAddressesLocal", true);
    ActionStartAddressesGlobal = make("ActionStartAddressesGlobal", true);
    ActionStartAddressesOffset = make("ActionStartAddressesOffset", true);
    ActionClear = make("ActionClear", false);
    ActionShowLocalVariables = make("ActionShowLocalVariables", true);
    ActionGotoAddress = make("ActionGotoAddress", false);
    ActionGotoSector = make("ActionGotoSector", false);
    ActionGotoDefinition = make("ActionGotoDefinition", false);
    ActionGotoTypeDefinition = make("ActionGotoTypeDefinition", false);
    ActionExportXML = make("ActionExportXML", false);

    // The base class has connected its own slots by name already; a second pass would connect them twice, so the
    // actions of this class are connected here. Expanding, going to, and exporting belong to the navigation and
    // export code, which connects those actions itself.
    const struct
    {
        QAction* action;
        int column;
        int format;
    } formats[] = {
        {ActionFormatCol1TypeName, 0, kFormatTypeAndName},
        {ActionFormatCol1Name, 0, kFormatNameOnly},
        {ActionFormatCol2Default, 1, 0},
        {ActionFormatCol2Hex, 1, 2},
        {ActionFormatCol2Decimal, 1, 1},
        {ActionFormatCol2DecimalHex, 1, 6},
        {ActionFormatCol2Octal, 1, 3},
        {ActionFormatCol2Binary, 1, 4},
        {ActionFormatCol3Hex, 2, 2},
        {ActionFormatCol3Decimal, 2, 1},
        {ActionFormatCol3DecimalHex, 2, 6},
        {ActionFormatCol4Hex, 3, 2},
        {ActionFormatCol4Decimal, 3, 1},
        {ActionFormatCol4DecimalHex, 3, 6},
    };
    for (const auto& entry : formats) {
        const int column = entry.column;
        const int format = entry.format;
        connect(entry.action, &QAction::triggered, this,
                [this, column, format] { SetDisplayFormat(column, format, 0); });
    }
    QAction* const shows[] = {ActionFormatCol3Show, ActionFormatCol4Show, ActionFormatCol5Show, ActionFormatCol6Show,
                              ActionFormatCol7Show};
    for (int i = 0; i < 5; ++i) {
        const int column = i + 2;
        connect(shows[i], &QAction::triggered, this,
                [this, column](bool checked) { SetDisplayFormat(column, kHiddenBit, checked ? 0 : 1); });
    }
    connect(ActionStartAddressesLocal, &QAction::triggered, this, [this] { SetStartAddressesType(1); });
    connect(ActionStartAddressesGlobal, &QAction::triggered, this, [this] { SetStartAddressesType(0); });
    connect(ActionStartAddressesOffset, &QAction::triggered, this, [this] { SetStartAddressesType(2); });
    connect(ActionClear, &QAction::triggered, this, &RTemplateView::Clear);
    connect(ActionShowLocalVariables, &QAction::triggered, this, [this](bool checked) {
        SetShowLocalVariables(checked ? 1 : 0);
        emit OnUpdateAllTemplateResults(1, this);
        RebuildTemplateResults();
        Refresh();
    });
}

void RTemplateView::retranslateUi()
{
    ActionExpandAllChildren->setText(tr("&Expand All Children of Node"));
    ActionExpandAllNodes->setText(tr("E&xpand All Nodes"));
    ActionExportCSV->setText(tr("Export CS&V..."));
    ActionFormatCol1TypeName->setText(tr("&Type and Name"));
    ActionFormatCol1Name->setText(tr("&Name"));
    ActionFormatCol2Default->setText(tr("De&fault"));
    ActionFormatCol2Hex->setText(tr("&Hex"));
    ActionFormatCol2Decimal->setText(tr("&Decimal"));
    ActionFormatCol2DecimalHex->setText(tr("De&cimal/Hex"));
    ActionFormatCol2Octal->setText(tr("&Octal"));
    ActionFormatCol2Binary->setText(tr("&Binary"));
    ActionFormatCol3Hex->setText(tr("&Hex"));
    ActionFormatCol3Decimal->setText(tr("&Decimal"));
    ActionFormatCol3DecimalHex->setText(tr("D&ecimal/Hex"));
    ActionFormatCol4Hex->setText(tr("&Hex"));
    ActionFormatCol4Decimal->setText(tr("&Decimal"));
    ActionFormatCol4DecimalHex->setText(tr("D&ecimal/Hex"));
    for (QAction* show :
         {ActionFormatCol3Show, ActionFormatCol4Show, ActionFormatCol5Show, ActionFormatCol6Show, ActionFormatCol7Show})
        show->setText(tr("&Show Column"));
    ActionStartAddressesLocal->setText(tr("&Local"));
    ActionStartAddressesGlobal->setText(tr("&Global"));
    ActionStartAddressesOffset->setText(tr("From &Offset"));
    ActionClear->setText(tr("C&lear"));
    ActionShowLocalVariables->setText(tr("&Show Local Variables"));
    ActionGotoAddress->setText(tr("Goto &Address"));
    ActionGotoSector->setText(tr("Goto &Sector"));
    ActionGotoDefinition->setText(tr("Goto De&finition"));
    ActionGotoTypeDefinition->setText(tr("Goto T&ype Definition"));
    ActionExportXML->setText(tr("Export X&ML..."));
    ConfigureCopyMenu();
}

void RTemplateView::InstallModel()
{
    QAbstractItemModel* oldModel = model();
    QAbstractItemModel* oldResultsModel = fModel;
    QAbstractItemDelegate* oldDelegate = itemDelegate();
    fModel = new RTemplateTableModel(this, this);
    setModel(fModel);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &RTemplateView::On_CurrentChanged);
    setItemDelegate(new RTemplateItemDelegate(this, this));
    if (oldModel && oldModel != fModel)
        oldModel->deleteLater();
    if (oldResultsModel && oldResultsModel != oldModel)
        oldResultsModel->deleteLater();
    if (oldDelegate)
        oldDelegate->deleteLater();
}

void RTemplateView::ShowOwnModel(QAbstractItemModel* own, QAbstractItemDelegate* delegate)
{
    QAbstractItemModel* oldModel = model();
    QAbstractItemDelegate* oldDelegate = itemDelegate();
    setModel(own);
    setItemDelegate(delegate);
    if (oldModel && oldModel != fModel && oldModel != own)
        oldModel->deleteLater();
    if (oldDelegate && oldDelegate != delegate)
        oldDelegate->deleteLater();
}

// ---- Attaching and settings ----

void RTemplateView::Attach(TFormEdit* document, RCompile* compile, int viewIndex)
{
    if (compile != fCompile)
        StopSearch();
    fEdit = document;
    fFile = document ? document->GetFile() : nullptr;
    fCompile = compile;
    fViewIndex = viewIndex;
    Refresh();
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= 0 && current.column() >= 0 && model())
        return;
    if (model() && model()->rowCount() > 0)
        setCurrentIndex(model()->index(0, 0));
}

void RTemplateView::AttachOptions(int count, int* widths, int* formats, int* startAddressType, int* selectByCells,
                                  int* mouseWheelSelects, int* showLocals)
{
    fColumnCount = count;
    fColWidths = widths;
    fDisplayFormats = formats;
    fStartAddressesType = startAddressType;
    fShowLocalVariables = showLocals;
    RTableView::AttachOptions(selectByCells, mouseWheelSelects);
    SetColWidths(count);
}

void RTemplateView::AttachOptions(int count, int* widths, int* formats, int* startAddressType, int* selectByCells,
                                  int* mouseWheelSelects)
{
    // Document grids follow the configuration's show-locals switch.
    AttachOptions(count, widths, formats, startAddressType, selectByCells, mouseWheelSelects, nullptr);
}

void RTemplateView::SetColWidths(int count)
{
    if (!fColWidths || count <= 0)
        return;
    QHeaderView* header = horizontalHeader();
    for (int i = 0; i < count && i < kColumnCount; ++i)
        if (fColWidths[i] != -1)
            header->resizeSection(i, fColWidths[i]);
    if (count > 3)
        UpdateColumnsVisible();
}

void RTemplateView::SetIsInspector(int inspector)
{
    if ((fIsInspector != 0) == (inspector != 0))
        return;
    fIsInspector = inspector;
    Refresh();
}

void RTemplateView::SetStartAddressesType(int type)
{
    if (fStartAddressesType)
        *fStartAddressesType = type;
    Refresh();
}

int RTemplateView::GetDisplayFormat(int column) const
{
    if (!fDisplayFormats || column < 0 || column >= kColumnCount || fDisplayFormats[column] == -1)
        return kDefaultFormat;
    return fDisplayFormats[column] & ~kHiddenBit;
}

void RTemplateView::SetDisplayFormat(int column, int format, int hide)
{
    if (column < 0)
        return;
    if (fDisplayFormats && column < kColumnCount) {
        int& word = fDisplayFormats[column];
        if (format == kHiddenBit) {
            if (hide)
                word = word == -1 ? kHiddenBit : (word | kHiddenBit);
            else
                word = word == -1 ? 0 : (word & ~kHiddenBit);
        } else {
            word = word == -1 ? format : ((word & kHiddenBit) | (format & ~kHiddenBit));
        }
    }
    if (format == kHiddenBit)
        ShowColumn(column, hide ? 0 : 1);
    Refresh();
    emit OnUpdateAllTemplateResults(0, this);
}

void RTemplateView::ShowColumn(int column, int show)
{
    QHeaderView* header = horizontalHeader();
    if (!show) {
        header->hideSection(column);
        return;
    }
    // Read before showing: showing resizes the section, which stores its old width in the owner's array.
    const int stored = fColWidths && column < kColumnCount ? fColWidths[column] : -1;
    header->showSection(column);
    if (!fColWidths || column >= kColumnCount)
        return;
    const int width = stored == 0 ? kShownWidthWhenUnset : stored;
    if (width > 0 && header->sectionSize(column) != width)
        header->resizeSection(column, width);
}

int RTemplateView::IsColumnVisible(int column) const
{
    if (!fDisplayFormats || column < 0 || column >= kColumnCount)
        return 1;
    const int word = fDisplayFormats[column];
    return word == -1 || (word & kHiddenBit) == 0 ? 1 : 0;
}

void RTemplateView::UpdateColumnVisible(int column)
{
    const bool visible = IsColumnVisible(column) != 0;
    if (visible == !horizontalHeader()->isSectionHidden(column))
        return;
    ShowColumn(column, visible ? 1 : 0);
}

void RTemplateView::UpdateColumnsVisible()
{
    for (int column = 2; column <= 6; ++column)
        UpdateColumnVisible(column);
}

int RTemplateView::GetShowLocalVariables() const
{
    if (fShowLocalVariables)
        return *fShowLocalVariables;
    if (!gConfig)
        return 0;
    return gConfig->fShowLocals[fViewIndex == 1 ? 1 : 0];
}

void RTemplateView::SetShowLocalVariables(int show)
{
    if (fShowLocalVariables)
        *fShowLocalVariables = show;
    else if (gConfig)
        gConfig->fShowLocals[fViewIndex == 1 ? 1 : 0] = show;
}

bool RTemplateView::GetShowLocalVariablesVisible() const
{
    if (fShowLocalVariables)
        return true;
    return fEdit && fCompile && fEdit->GetTemplate() == fCompile;
}

void RTemplateView::UpdateTemplateResults(int rebuild, QWidget* source)
{
    if (source == this)
        return;
    UpdateColumnsVisible();
    if (rebuild)
        RebuildTemplateResults();
    Refresh();
}

void RTemplateView::SetGridFont(const QFont& font)
{
    setFont(font);
    UpdateRowHeight();
}

void RTemplateView::SetGridPalette(const QPalette& palette)
{
    setPalette(palette);
}

void RTemplateView::SetGridLines(int show)
{
    SetShowGrid(show);
}

// ---- Refreshing ----

void RTemplateView::Refresh()
{
    if (fIsInspector && !fBusy && !fInspectorHalted)
        fRerunInspector = 1;
    if (fRefreshLater) {
        QTimer::singleShot(0, this, &RTemplateView::On_Refresh);
        return;
    }
    const QModelIndex current = currentIndex();
    const int row = current.row();
    const int column = current.column();
    fModel->Reset();
    if (row >= 0 && column >= 0 && row < fModel->rowCount() && column < fModel->columnCount())
        setCurrentIndex(fModel->index(row, column));
}

void RTemplateView::On_Refresh()
{
    Refresh();
}

void RTemplateView::RebuildTemplateResults()
{
    if (!fCompile)
        return;
    fCompile->SaveOpenNodes(fViewIndex);
    fCompile->BuildVariableViews(fViewIndex, 1, GetShowLocalVariables(), 0);
    fCompile->ClearOpenNodes();
}

void RTemplateView::RerunInspector()
{
    if (gProgressMain && gProgressMain->depth.load() != 0)
        return;
    if (fCompile && !fInspectorHalted) {
        fCompile->SaveOpenNodes();
        if (fCompile->ExecuteVariable(nullptr, fEdit, 2) != 0)
            fInspectorHalted = 1;
        fCompile->BuildVariableViews(0, 1, 0, 0);
        fCompile->ClearOpenNodes();
        fRerunInspector = 0;
        Refresh();
    }
    fRerunInspector = 0;
}

void RTemplateView::CheckUpdateRanges()
{
    if (!fCompile || !fCompile->rangesAdded)
        return;
    fCompile->rangesAdded = 0;
    if (fEdit)
        fEdit->On_InvalidateAll(1);
}

void RTemplateView::Clear()
{
    if (fCompile && fCompile->scriptMode == 1) {
        TFormEdit* owner = nullptr;
        for (TFormEdit* document : gEditList)
            if (document->GetScript() == fCompile) {
                owner = document;
                break;
            }
        if (!owner)
            return;
        owner->ClearScript();
        owner->ShowTemplateResults();
        R_ShowStatusMessage(tr("Cleared script."), 0);
        return;
    }
    if (!fEdit || !GetVariableViews())
        return;
    TFormEdit* document = fEdit;
    document->ClearTemplate();
    document->ShowTemplateResults();
    R_ShowStatusMessage(tr("Cleared template."), 0);
}

// ---- Rows and cells ----

RList* RTemplateView::GetVariableViews() const
{
    return fCompile ? fCompile->GetVariableViews(fViewIndex) : nullptr;
}

int RTemplateView::GetRowCount() const
{
    const RList* list = GetVariableViews();
    const int n = list ? list->GetCount() : 0;
    if (fIsWatch)
        return !list || n <= 9 ? 10 : n + 1;
    if (list && n > 0)
        return n;
    return fIsInspector ? 17 : 1;
}

int RTemplateView::GetColumnCount() const
{
    if (fIsInspector)
        return 2;
    return fIsBookmarks ? 6 : kColumnCount;
}

QString RTemplateView::FormatNumber(Rint64 value, int format) const
{
    QString text = R_IntToString(value, format, 0, gSettings->hexDisplayFormat);
    if (format == kHexFormat)
        R_AddHexDisplayFormat(text, gSettings->hexDisplayFormat);
    return text;
}

QString RTemplateView::StartText(RList* list, int row, int format) const
{
    auto* rows = static_cast<RVariableViewList*>(list);
    const RVariableView* view = rows->GetRow(row);
    Rint64 start = view->start;
    switch (GetStartAddressesType()) {
    case 1: {
        // The parent is the nearest row above with a lower level; a top-level row has none.
        const int level = view->GetLevel();
        if (level == 0)
            break;
        for (int i = row - 1; i >= 0; --i) {
            const RVariableView* above = rows->GetRow(i);
            if (above->GetLevel() < level) {
                start -= above->start;
                break;
            }
        }
        break;
    }
    case 2:
        start -= fCompile->offsetStart;
        break;
    default:
        if (fFile)
            start = fFile->LocalToVirtualAddress(start);
        break;
    }
    return FormatNumber(start, format);
}

QString RTemplateView::ColorText(RList* list, int row) const
{
    const RVariable* variable = static_cast<RVariableViewList*>(list)->GetRow(row)->variable;
    if (!variable)
        return {};
    const RColor fore = fCompile->ExtractForeColor(variable);
    const RColor back = fCompile->ExtractBackColor(variable);
    QString text = QStringLiteral("Fg:");
    if (fore != gColorNone)
        text += R_ColorToString(fore);
    text += QStringLiteral(" Bg:");
    if (back != gColorNone)
        text += R_ColorToString(back);
    return text;
}

QVariant RTemplateView::GetData(int column, int row)
{
    if (fIsInspector && fRerunInspector)
        RerunInspector();
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (!list || row < 0 || row >= list->GetCount())
        return QString();
    if (!TryLockRows())
        return QString();
    const QString text = CellText(list, column, row);
    UnlockRows();
    return text;
}

bool RTemplateView::TryLockRows() const
{
    if (!fCompile)
        return true;
    if (fCompile->viewSearchLock.try_lock())
        return true;
    fRowsBlocked = 1;
    return false;
}

void RTemplateView::UnlockRows() const
{
    if (fCompile)
        fCompile->viewSearchLock.unlock();
}

QString RTemplateView::CellText(RVariableViewList* list, int column, int row)
{
    int format = GetDisplayFormat(column);
    if (column == 0) {
        QString name = fCompile->GetVariableViewName(list, row, format == kFormatNameOnly ? 0 : 1, fEdit, 1);
        if (fIsBookmarks && name.isEmpty())
            name = QStringLiteral("(bookmark)");
        return name;
    }
    if (format == kDefaultFormat)
        format = kHexFormat;
    switch (column) {
    case 1: {
        const QString text = fCompile->ReadVariableView(list, row, fEdit, format);
        CheckUpdateRanges();
        return text;
    }
    case 4:
        return fCompile->GetVariableViewTypeName(list, row);
    case 6:
        return fCompile->GetVariableViewComment(list, row, fEdit);
    default:
        break;
    }
    if (fCompile->GetVariableViewLocal(list, row))
        return column == 2 ? QStringLiteral("(local)") : QString();
    switch (column) {
    case 2:
        return StartText(list, row, format);
    case 3:
        return FormatNumber(list->GetRow(row)->size, format);
    case 5:
        return ColorText(list, row);
    default:
        return QString();
    }
}

// ---- Editing ----

int RTemplateView::GetVarEditor(int column, int row) const
{
    if (column != 1 || !fEdit)
        return 0;
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (!list)
        return 0;
    return fCompile->GetVariableViewEditor(list, row);
}

bool RTemplateView::IsEditable(int column, int row) const
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (column == 1)
        return list && fEdit && fCompile->GetVariableViewEditable(list, row) != 0;
    if (column == 0 && fIsWatch && fAllowNameEdit) {
        const int n = list ? list->GetCount() : 0;
        if (row == n)
            return true;
        if (row < 0 || row > n)
            return false;
        return list->GetRow(row)->GetLevel() == 0;
    }
    return false;
}

bool RTemplateView::SetData(int column, int row, const QString& text)
{
    fRefreshLater = 1;
    bool changed = false;
    if (GetData(column, row).toString() != text) {
        if (column == 1 && fCompile) {
            auto* list = static_cast<RVariableViewList*>(GetVariableViews());
            // 0 is a stored value; a failed write function reports itself and gives a positive code.
            int result = -90; // rows held by a search are not written; nothing to report
            if (TryLockRows()) {
                result = fCompile->WriteVariableView(list, row, fEdit, text);
                UnlockRows();
            }
            if (result < 0 && result != -90) {
                R_ShowStatusWarning(tr("Invalid value '") + text + tr("' or out of range."), -1, 1);
            } else if (result == 0) {
                R_ShowStatusMessage(tr("Edited template variable."), 0);
                if (RUndoStack* undo = fFile ? fFile->GetUndoStack() : nullptr) {
                    const int type = fIsBookmarks ? 19 : 18;
                    if (undo->CheckTypeValid(type))
                        undo->SetUndoType(type);
                }
                changed = true;
            }
        } else if (column == 0) {
            emit OnTemplateVariableNameChanged(row, text);
            changed = true;
        }
    }
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->UpdateStatusBarValue();
    fRefreshLater = 0;
    setFocus(Qt::OtherFocusReason);
    if (fModel && row >= 0 && row < fModel->rowCount() && column >= 0 && column < fModel->columnCount())
        setCurrentIndex(fModel->index(row, column));
    return changed;
}

Rint64 RTemplateView::ExtractValue(const QString& text)
{
    QString number = text;
    const int open = number.indexOf(QStringLiteral(" ("));
    if (open >= 0) {
        const int close = number.indexOf(QLatin1Char(')'), open + 2);
        if (close >= 0)
            number = number.mid(open + 2, close - open - 2);
    }
    const int blank = number.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        number.truncate(blank);
    int status = 0;
    const Rint64 value = R_StringToInt(number, 1, &status);
    return status == 0 ? value : 0;
}
