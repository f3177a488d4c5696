#include "FormDisasm.h"

#include "FormEdit.h"
#include "RColor.h"
#include "RCompile.h"
#include "RDialogButtons.h"
#include "RDisasm.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RTypeNames.h"
#include "RUtilText.h"
#include "RVariable.h"
#include "RVariableFlags.h"
#include "RWindowPlacement.h"

#include <QPushButton>
#include <QShowEvent>

TFormDisasm* FormDisasm = nullptr;
TFormDisasmOptions TFormDisasm::fOptions;

namespace {

// Files up to this version hold no record of the dialog.
constexpr int kDisasmNoRecordUpTo = 12005;
constexpr int kAttSyntax = 0x20;

struct ArchOption
{
    int arch;
    const char* text;
    int bit;
};

// The check boxes of each architecture, in their order.
constexpr ArchOption kArchOptions[] = {
    {4, "ARM v8", 0x40},      {4, "ARM MClass", 0x80}, {4, "ARM Thumb Mode", 0x100}, {6, "MIPS Micro", 0x200},
    {6, "MIPS 32r6", 0x400},  {6, "MIPS ii", 0x800},   {6, "MIPS iii", 0x1000},      {7, "MIPS Micro", 0x200},
    {7, "MIPS ii", 0x800},    {7, "MIPS iii", 0x1000}, {8, "PowerPC QPX", 0x2000},   {9, "PowerPC QPX", 0x2000},
    {10, "SPARC v9", 0x4000}, {13, "68010", 0x8000},   {13, "68020", 0x10000},       {13, "68030", 0x20000},
    {13, "68040", 0x40000},   {13, "68060", 0x80000},
};

constexpr int kArchM68K = 13;

} // namespace

int TFormDisasmOptions::ReadOptions(FILE* file, int version)
{
    if (version <= kDisasmNoRecordUpTo)
        return 0;
    int* fields[] = {&width, &height, &range, &architecture, &options, &syntax, &splitterWidths[0], &splitterWidths[1]};
    for (int* field : fields)
        if (!R_ReadInt(field, file))
            return -1;
    return 0;
}

int TFormDisasmOptions::WriteOptions(FILE* file, int)
{
    if (FormDisasm)
        FormDisasm->StoreOptions();
    const int fields[] = {width, height, range, architecture, options, syntax, splitterWidths[0], splitterWidths[1]};
    for (const int field : fields)
        if (!R_WriteInt(field, file))
            return -1;
    return 0;
}

TFormDisasm::TFormDisasm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetupDialog(this);
    fChecks[0] = Check1;
    fChecks[1] = Check2;
    fChecks[2] = Check3;
    fChecks[3] = Check4;
    fChecks[4] = Check5;
    // Every button goes through the clicked handler, which decides.
    fButtonDisassemble = R_ReplaceDialogButtons(this, ButtonBox, tr("&Disassemble"), &fButtonCancel, &fButtonHelp);
    ClearCheckboxes();
    if (fOptions.width > 0 && fOptions.height > 0)
        resize(fOptions.width, fOptions.height);
    R_SetDialogDisplayPosition(this);
    ListArch->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormDisasm::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormDisasm::on_ActionHelp_triggered);
    connect(ListArch, &QListWidget::currentRowChanged, this, &TFormDisasm::on_ListArch_currentRowChanged);
    for (int i = 0; i < 5; ++i)
        connect(fChecks[i], &QCheckBox::clicked, this, [this, i](bool checked) { ToggleCheckbox(i, checked); });
    connect(RadioEndianLittle, &QRadioButton::clicked, this, &TFormDisasm::on_RadioEndianLittle_clicked);
    connect(RadioEndianBig, &QRadioButton::clicked, this, &TFormDisasm::on_RadioEndianBig_clicked);
    connect(ComboSyntax, &QComboBox::currentIndexChanged, this, &TFormDisasm::on_ComboSyntax_currentIndexChanged);
}

TFormDisasm::~TFormDisasm()
{
    if (FormDisasm == this)
        FormDisasm = nullptr;
}

void TFormDisasm::Setup()
{
    const int row = fOptions.architecture - 1;
    if (ListArch->currentRow() != row)
        ListArch->setCurrentRow(row);
    else
        SetArch(fOptions.architecture);
    fEndian = gEdit && gEdit->GetEndian() == 1 ? 1 : 0;
    UpdateEndian();
    {
        const QSignalBlocker blocker(ComboSyntax);
        ComboSyntax->setCurrentIndex(fOptions.syntax == 1 ? 1 : 0);
    }
    const bool selection = gEdit && gEdit->GetSelSize() > 0;
    RadioSelection->setEnabled(selection);
    if (selection && fOptions.range == 1)
        RadioSelection->setChecked(true);
    else
        RadioFile->setChecked(true);
}

int TFormDisasm::GetArch() const
{
    return fOptions.architecture | (fOptions.options & RDisasm::GetAvailableOptionsForArch(fOptions.architecture));
}

void TFormDisasm::SetArch(int arch)
{
    fOptions.architecture = arch;
    ClearCheckboxes();
    UpdateEndian();
    fExclusive = 0;
    for (const ArchOption& option : kArchOptions)
        if (option.arch == arch)
            AddCheckbox(option.text, option.bit);
    if (arch == kArchM68K)
        fExclusive = 1;
}

void TFormDisasm::AddCheckbox(const char* text, int bit)
{
    if (fCheckCount >= 5)
        return;
    QCheckBox* box = fChecks[fCheckCount];
    box->setText(QString::fromLatin1(text));
    box->setVisible(true);
    box->setChecked((fOptions.options & bit) != 0);
    fCheckBits[fCheckCount] = bit;
    ++fCheckCount;
}

void TFormDisasm::ToggleCheckbox(int index, bool checked)
{
    if (index < 0 || index >= fCheckCount)
        return;
    const int bit = fCheckBits[index];
    if (!checked) {
        fOptions.options &= ~bit;
        fChecks[index]->setChecked(false);
        return;
    }
    fOptions.options |= bit;
    fChecks[index]->setChecked(true);
    if (!fExclusive)
        return;
    for (int other = 0; other < fCheckCount; ++other)
        if (other != index && (fOptions.options & fCheckBits[other]))
            ToggleCheckbox(other, false);
}

void TFormDisasm::ClearCheckboxes()
{
    for (QCheckBox* box : fChecks)
        box->setVisible(false);
    fCheckCount = 0;
}

void TFormDisasm::UpdateEndian()
{
    const int arch = fOptions.architecture;
    const bool selectable = RDisasm::GetArchUsesEndian(arch) != 0;
    RadioEndianLittle->setEnabled(selectable);
    RadioEndianBig->setEnabled(selectable);
    const int shown = selectable ? fEndian : RDisasm::GetArchDefaultEndian(arch);
    if (shown == 1)
        RadioEndianBig->setChecked(true);
    else
        RadioEndianLittle->setChecked(true);
}

void TFormDisasm::SetEndian(int endian)
{
    if (!RDisasm::GetArchUsesEndian(fOptions.architecture))
        return;
    fEndian = endian;
    UpdateEndian();
}

int TFormDisasm::PerformDisasm()
{
    R_ClearStatusMessage();
    TFormEdit* document = gEdit;
    if (!document)
        return -1;
    Rint64 start = 0;
    Rint64 size = 0;
    if (document->GetSelSize() > 0 && RadioSelection->isChecked()) {
        fOptions.range = 1;
        start = document->GetSelStart();
        size = document->GetSelSize();
    } else {
        if (document->GetSelSize() > 0)
            fOptions.range = 0;
        size = document->GetDataSize();
    }
    const int mode = GetArch() | (fOptions.syntax == 1 ? kAttSyntax : 0);
    const int endian = RDisasm::GetArchUsesEndian(fOptions.architecture)
                           ? fEndian
                           : RDisasm::GetArchDefaultEndian(fOptions.architecture);

    RCompile* results = document->CreateDisasmResults();
    results->Clear(1);
    if (size <= 0)
        return 0;
    const int typeId = std::max(0, RCompile::FindTypedefFromBaseType(kTypeOpcode));
    RVariable* variable = results->NewVariable(nullptr, "op", typeId, kTypeOpcode, 0, -1, 1, nullptr, 0);
    variable->flags = endian == 1 ? FLAG_BIG_ENDIAN : 0;
    variable->start = start;
    variable->size = size;
    variable->count = size;
    variable->SetDisasmMode(mode);
    variable->color = RTextColor{gColorNone, gColorNone};
    results->BuildVariableViews(0, 0, 0, 0);
    results->SetVariableViewOpen(results->GetVariableViews(0), 0, 1, 0, 0);
    R_ShowStatusMessage(QStringLiteral("Disassembled ") + QString::number(size) + QStringLiteral(" bytes."));
    return 0;
}

void TFormDisasm::StoreOptions()
{
    if (fFirstShow)
        return;
    fOptions.width = width();
    fOptions.height = height();
    R_SaveSplitterWidths(Splitter, fOptions.splitterWidths, 2);
}

void TFormDisasm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (fFirstShow) {
        R_ApplySplitterWidths(Splitter, fOptions.splitterWidths, Splitter->sizeHint().width(), 2);
        fFirstShow = 0;
    }
    fButtonDisassemble->setFocus();
}

void TFormDisasm::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonDisassemble)
        accept();
    else if (button == fButtonCancel)
        reject();
    else if (button == fButtonHelp)
        RHelp::ShowTopic("Disassembler", nullptr);
}

void TFormDisasm::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("Disassembler", nullptr);
}

void TFormDisasm::on_ListArch_currentRowChanged(int row)
{
    if (row >= 0)
        SetArch(row + 1);
}

void TFormDisasm::on_RadioEndianLittle_clicked(bool)
{
    SetEndian(0);
}

void TFormDisasm::on_RadioEndianBig_clicked(bool)
{
    SetEndian(1);
}

void TFormDisasm::on_ComboSyntax_currentIndexChanged(int index)
{
    fOptions.syntax = index;
}
