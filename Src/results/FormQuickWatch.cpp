#include "FormQuickWatch.h"

#include "FormEdit.h"
#include "FormWatches.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RConfigSections.h"
#include "RDialogButtons.h"
#include "RFile.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RTemplateView.h"
#include "RUtilCharBuffer.h"
#include "RUtilInterface.h"
#include "RUtilText.h"
#include "RVariableViewList.h"
#include "RWindowPlacement.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

TFormQuickWatch* FormQuickWatch = nullptr;
TFormQuickWatchOptions TFormQuickWatch::fOptions;

namespace {

// Records before this version hold nothing for the dialog; later ones changed the defaults as noted below.
constexpr int kQuickWatchFirstRecord = 10012;
constexpr int kQuickWatchNameFormatResetBelow = 14002;
constexpr int kQuickWatchColorWidthResetUpTo = 14009;
constexpr int kQuickWatchSelectByAfter = 14003;
constexpr int kQuickWatchWheelAfter = 15023;
constexpr int kQuickWatchColorWidth = 62;
constexpr int kQuickWatchColorColumn = 5;
constexpr Rint64 kQuickWatchMaxSelection = 1024;

} // namespace

// ---- Options ----

int TFormQuickWatchOptions::ReadOptions(FILE* file, int version)
{
    if (version < kQuickWatchFirstRecord)
        return 0;
    int size[3] = {};
    for (int& value : size)
        if (!R_ReadInt(&value, file))
            return -1;
    int widths[kColumns];
    int formats[kColumns];
    std::copy(std::begin(colWidths), std::end(colWidths), widths);
    std::copy(std::begin(displayFormats), std::end(displayFormats), formats);
    if (size[2] < 0 || !RTableView::ReadWidthsAndFormats(file, widths, formats, size[2], kColumns))
        return -1;
    if (version < kQuickWatchNameFormatResetBelow)
        formats[0] = RTemplateView::kFormatNameOnly;
    if (version <= kQuickWatchColorWidthResetUpTo)
        widths[kQuickWatchColorColumn] = kQuickWatchColorWidth;
    int values[4] = {startAddressesType, showLocalVariables, selectByCells, mouseWheelSelects};
    bool ok = R_ReadInt(&values[0], file);
    // The first records end with the history right after the start-address mode.
    if (ok && version > kQuickWatchFirstRecord) {
        ok = R_ReadInt(&values[1], file);
        if (ok && version > kQuickWatchSelectByAfter)
            ok = R_ReadInt(&values[2], file);
        if (ok && version > kQuickWatchWheelAfter)
            ok = R_ReadInt(&values[3], file);
    }
    if (!ok || history.ReadBounded(file) < 0)
        return -1;
    width = size[0];
    height = size[1];
    std::copy(widths, widths + kColumns, colWidths);
    std::copy(formats, formats + kColumns, displayFormats);
    startAddressesType = values[0];
    showLocalVariables = values[1];
    selectByCells = values[2];
    mouseWheelSelects = values[3];
    if (FormQuickWatch)
        FormQuickWatch->GridWatches->SetColWidths(kColumns);
    return 0;
}

int TFormQuickWatchOptions::WriteOptions(FILE* file, int)
{
    if (FormQuickWatch)
        FormQuickWatch->StoreOptions();
    bool ok = R_WriteInt(width, file) && R_WriteInt(height, file) && R_WriteInt(kColumns, file);
    for (int value : colWidths)
        ok = ok && R_WriteInt(value, file);
    for (int value : displayFormats)
        ok = ok && R_WriteInt(value, file);
    for (int value : {startAddressesType, showLocalVariables, selectByCells, mouseWheelSelects})
        ok = ok && R_WriteInt(value, file);
    return ok && history.Write(file) >= 0 ? 0 : -1;
}

void TFormQuickWatch::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormQuickWatchOptions, R_OptionsBlock(fOptions));
}

// ---- The dialog ----

TFormQuickWatch::TFormQuickWatch(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    R_SetupDialog(this);
    fWatchCompile = std::make_unique<RCompile>();

    // Only on_ButtonBox_clicked acts on the box's buttons.
    fCloseButton = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Close"), nullptr, &fHelpButton);
    for (QPushButton* button : {fCloseButton, fHelpButton})
        button->setAutoDefault(false);
    ButtonEvaluate->setDefault(true);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormQuickWatch::on_ButtonBox_clicked);
    connect(ButtonEvaluate, &QPushButton::clicked, this, &TFormQuickWatch::on_ButtonEvaluate_clicked);
    connect(ButtonAddWatch, &QPushButton::clicked, this, &TFormQuickWatch::on_ButtonAddWatch_clicked);
    connect(ActionShowLocalVariables, &QAction::triggered, this,
            &TFormQuickWatch::on_ActionShowLocalVariables_triggered);
    connect(ActionHelp, &QAction::triggered, this, &TFormQuickWatch::on_ActionHelp_triggered);
    addAction(ActionHelp);

    GridWatches->AttachOptions(TFormQuickWatchOptions::kColumns, fOptions.colWidths, fOptions.displayFormats,
                               &fOptions.startAddressesType, &fOptions.selectByCells, &fOptions.mouseWheelSelects,
                               &fOptions.showLocalVariables);
    GridWatches->SetIsWatch(1);
    GridWatches->SetAllowNameEdit(0);
    GridWatches->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridWatches, &QWidget::customContextMenuRequested, this,
            &TFormQuickWatch::on_GridWatches_customContextMenuRequested);

    ComboExpression->setInsertPolicy(QComboBox::NoInsert);
    ComboExpression->setMinimumContentsLength(10);
    // Return is caught before the line edit: left to it, the dialog's default button would evaluate a second time.
    if (QLineEdit* edit = ComboExpression->lineEdit())
        edit->installEventFilter(this);

    if (fOptions.width > 0 && fOptions.height > 0)
        resize(fOptions.width, fOptions.height);
    R_SetDialogDisplayPosition(this);
}

TFormQuickWatch::~TFormQuickWatch()
{
    GridWatches->Attach(nullptr, nullptr, 0);
    if (FormQuickWatch == this)
        FormQuickWatch = nullptr;
}

RCompile* TFormQuickWatch::StoppedRun() const
{
    return fDebugCompile && fDebugCompile->breakStopped.load() ? fDebugCompile : nullptr;
}

void TFormQuickWatch::Setup(RCompile* debugCompile, const QPalette& palette, const QFont& font, int showGrid)
{
    GridWatches->SetGridPalette(palette);
    GridWatches->SetGridLines(showGrid);
    if (GridWatches->font() != font)
        GridWatches->SetGridFont(font);

    fOptions.history.AddToCombo(ComboExpression, 1);
    if (ComboExpression->currentText().isEmpty() && fOptions.history.GetCount() > 0)
        ComboExpression->setEditText(fOptions.history.Get(0));

    fDebugCompile = debugCompile;
    fWatchCompile->Clear(1);
    Recompile(0);
    if (GrabCurrentSelection())
        Evaluate();
    R_FixPalettes(this);
}

bool TFormQuickWatch::GrabCurrentSelection()
{
    TFormEdit* document = gEdit;
    if (!document || !document->GetFile())
        return false;
    const Rint64 size = document->GetSelSize();
    if (size < 1 || size > kQuickWatchMaxSelection)
        return false;
    QByteArray bytes(int(size), '\0');
    if (document->GetFile()->ReadBytes(document->GetSelStart(), size, reinterpret_cast<unsigned char*>(bytes.data()),
                                       1) != size)
        return false;
    ComboExpression->setEditText(
        R_CStringToQString(bytes.constData(), document->GetCharSetID(), int(size), document->GetEndian()));
    return true;
}

void TFormQuickWatch::Evaluate()
{
    const QString text = ComboExpression->currentText();
    if (text.isEmpty()) {
        R_ShowError(tr("Please enter an expression."));
        ComboExpression->setFocus();
        return;
    }
    fOptions.history.Add(text);
    fOptions.history.AddToCombo(ComboExpression, 1);
    if (fWatchCompile->GetNumWatches() > 0)
        fWatchCompile->SetWatchName(0, text);
    else
        fWatchCompile->AddWatch(text);
    // Rows opened for another expression say nothing about this one.
    fWatchCompile->ClearOpenNodes();
    Recompile(1);
    if (fWatchCompile->CheckWatchAutoOpen(fWatchCompile->GetVariableViews(0), 0, 0))
        Refresh();
}

void TFormQuickWatch::Recompile(int flag)
{
    RCompile* run = StoppedRun();
    if (flag)
        fWatchCompile->Compile(QStringLiteral("Quick Watch"), 1, QString(), run ? run->targetDocument : nullptr, run,
                               run ? run->bigEndian : 0, run ? run->permissions : 0, 4, QStringList(), 0, 0, 0, 0);
    fWatchCompile->ExecuteWatches(run);
    fWatchCompile->BuildVariableViews(0, 1, fOptions.showLocalVariables, 0);
    Refresh();
}

void TFormQuickWatch::Refresh()
{
    TFormEdit* document = TFormWatches::RunDocument(fDebugCompile);
    if (GridWatches->GetEdit() != document || GridWatches->GetCompile() != fWatchCompile.get())
        GridWatches->Attach(document, fWatchCompile.get(), 0);
    else
        GridWatches->Refresh();
}

void TFormQuickWatch::StoreOptions()
{
    fOptions.width = width();
    fOptions.height = height();
}

void TFormQuickWatch::on_ButtonEvaluate_clicked()
{
    Evaluate();
}

void TFormQuickWatch::On_ComboExpression_returnPressed()
{
    Evaluate();
}

void TFormQuickWatch::on_ButtonAddWatch_clicked()
{
    const QString text = ComboExpression->currentText();
    if (text.isEmpty()) {
        R_ShowError(tr("Please enter an expression."));
        ComboExpression->setFocus();
        return;
    }
    emit OnWatchAdded(text);
}

void TFormQuickWatch::on_ActionShowLocalVariables_triggered(bool checked)
{
    fWatchCompile->SaveOpenNodes(0);
    fOptions.showLocalVariables = checked ? 1 : 0;
    Recompile(0);
}

void TFormQuickWatch::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("Debug", nullptr);
}

void TFormQuickWatch::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fCloseButton)
        reject();
    else if (button == fHelpButton)
        on_ActionHelp_triggered();
}

void TFormQuickWatch::on_GridWatches_customContextMenuRequested(const QPoint& point)
{
    if (!fContextMenu) {
        fContextMenu = new QMenu(this);
        GridWatches->CreateCopyContextMenu(fContextMenu);
        fContextMenu->addSeparator();
        fContextMenu->addMenu(GridWatches->CreateFormatContextMenu());
        fContextMenu->addAction(GridWatches->ActionShowLocalVariables);
    }
    GridWatches->ConfigureContextMenu();
    GridWatches->Popup(fContextMenu, point);
}

void TFormQuickWatch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ComboExpression->setFocus();
    if (QLineEdit* edit = ComboExpression->lineEdit())
        edit->selectAll();
}

bool TFormQuickWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ComboExpression->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            On_ComboExpression_returnPressed();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
