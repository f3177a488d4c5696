#include "FormOperation.h"

#include "FormEdit.h"
#include "RFile.h"
#include "RGroupBox.h"
#include "RMessages.h"
#include "ROperation.h"
#include "RSettingsStream.h"
#include "RTypeNames.h"
#include "RUtilNumber.h"
#include "RVariant.h"

#include <QListWidgetItem>
#include <QPushButton>

TFormOperation* FormOperation = nullptr;

int TFormOperation::fOp = 0;
int TFormOperation::fType = 0;
int TFormOperation::fFormat = 1;
int TFormOperation::fRange = 1;
QString TFormOperation::fOperand;
QString TFormOperation::fStep;
QString TFormOperation::fSkip;
int TFormOperation::fFormWidth = 0;
int TFormOperation::fFormHeight = 0;
int TFormOperation::fExpanded = 0;

namespace {

constexpr int kOperationRows = 22;
constexpr int kRowHeight = 15;
// The number types offered for the arithmetic operations; the bit operations take the integers only.
constexpr int kArithmeticTypes = 10;

bool TakesNoOperand(int op)
{
    return op == kOpNegate || op == kOpSwapBytes || op == kOpBinaryInvert;
}

// A value of the type read from the text in the base; false for an empty text or one the type cannot hold.
bool ParseOperandValue(const QString& text, int type, int format, RVariant* value)
{
    *value = RVariant(type);
    value->data.uq = 0;
    if (text.trimmed().isEmpty())
        return false;
    return value->ReadFromString(text, format) >= 0;
}

} // namespace

TFormOperation::TFormOperation(QWidget* parent, Qt::WindowFlags flags) : RToolDialog(parent, flags)
{
    setupUi(this);
    SetupToolFrame(ButtonBox, QStringLiteral("&OK"), ActionHelp, GroupOptions, fExpanded, fFormWidth, fFormHeight,
                   "Operations");
    connect(ListOps, &QListWidget::currentRowChanged, this, &TFormOperation::On_ListOps_currentRowChanged);
}

TFormOperation::~TFormOperation()
{
    if (FormOperation == this)
        FormOperation = nullptr;
}

int TFormOperation::GetRowOperation(int row) const
{
    return row >= 0 && row < kOperationRows ? fOpOfRow[row] : -1;
}

int TFormOperation::GetOperationRow(int op) const
{
    return op >= 0 && op < kOpCount ? fRowOfOp[op] : -1;
}

void TFormOperation::Setup(int op)
{
    if (ListOps->count() == 0) {
        const QSignalBlocker blocker(ListOps);
        int row = 0;
        for (int id = 0; id < kOpCount; ++id) {
            auto* item = new QListWidgetItem(QString::fromLatin1(gOpNames[id]), ListOps);
            item->setSizeHint(QSize(0, kRowHeight));
            fRowOfOp[id] = row;
            fOpOfRow[row++] = id;
            // Empty, disabled rows part the groups: arithmetic, bitwise, shifts.
            if (id == kOpSwapBytes || id == kOpBinaryInvert) {
                auto* separator = new QListWidgetItem(QString(), ListOps);
                separator->setFlags(Qt::NoItemFlags);
                separator->setSizeHint(QSize(0, kRowHeight));
                fOpOfRow[row++] = -1;
            }
        }
    }
    if (ComboType->count() == 0) {
        for (int t = 0; t < kArithmeticTypes; ++t)
            ComboType->addItem(QString::fromLatin1(gTypeNames[t]));
    }
    ComboType->setCurrentIndex(fType < ComboType->count() ? fType : 0);
    EditOperand->setText(fOperand);
    EditStep->setText(fStep);
    EditSkip->setText(fSkip);
    RadioDecimal->setChecked(fFormat != 2);
    RadioHex->setChecked(fFormat == 2);

    const bool selection = gEdit && gEdit->GetSelSize() > 0;
    RadioSelection->setEnabled(selection);
    if (selection) {
        RadioFile->setChecked(fRange == 0);
        RadioSelection->setChecked(fRange != 0);
    } else {
        RadioFile->setChecked(true);
    }
    const int endian = gEdit ? gEdit->GetOperatorEndian() : 0;
    RadioEndianLittle->setChecked(endian == 0);
    RadioEndianBig->setChecked(endian == 1);
    SelectOperation(op);
}

void TFormOperation::SelectOperation(int op)
{
    if (op < 0 || op >= kOpCount)
        return;
    fOp = op;
    LabelCurrent->setText(QString::fromLatin1(gOpNames[op]));
    const bool operand = !TakesNoOperand(op);
    for (QWidget* widget : {static_cast<QWidget*>(LabelOperand), static_cast<QWidget*>(EditOperand),
                            static_cast<QWidget*>(LabelStep), static_cast<QWidget*>(EditStep)})
        widget->setEnabled(operand);

    const int types = op <= kOpSwapBytes ? kArithmeticTypes : kIntegerTypeCount;
    if (ComboType->count() != types) {
        const int previous = ComboType->currentIndex();
        const QSignalBlocker blocker(ComboType);
        ComboType->clear();
        for (int t = 0; t < types; ++t)
            ComboType->addItem(QString::fromLatin1(gTypeNames[t]));
        ComboType->setCurrentIndex(previous >= 0 && previous < types ? previous : 0);
    }
    LabelDescription->setText(QString::fromLatin1(gOpDescription[op]));
    if (ListOps->currentRow() != fRowOfOp[op]) {
        const QSignalBlocker blocker(ListOps);
        ListOps->setCurrentRow(fRowOfOp[op]);
    }
}

void TFormOperation::On_ListOps_currentRowChanged(int row)
{
    const int op = GetRowOperation(row);
    if (op >= 0)
        SelectOperation(op);
}

int TFormOperation::TakesOperand() const
{
    return TakesNoOperand(fOp) ? 0 : 1;
}

void TFormOperation::showEvent(QShowEvent* event)
{
    RToolDialog::showEvent(event);
    if (EditOperand->isEnabled())
        EditOperand->setFocus(Qt::OtherFocusReason);
    else
        ButtonOK->setFocus(Qt::OtherFocusReason);
}

int TFormOperation::ValidateInput()
{
    const int type = ComboType->currentIndex();
    const int format = RadioDecimal->isChecked() ? 1 : 2;
    if (type < 0) {
        R_ShowError(QStringLiteral("Choose a type to treat the data as."));
        ComboType->setFocus();
        return -1;
    }
    RVariant value;
    if (TakesOperand() && !ParseOperandValue(EditOperand->text(), type, format, &value)) {
        R_ShowError(QStringLiteral("Operand contains an invalid value."));
        if (EditOperand->isEnabled())
            EditOperand->setFocus();
        return -1;
    }
    if (!EditStep->text().isEmpty() && !ParseOperandValue(EditStep->text(), type, format, &value)) {
        R_ShowError(QStringLiteral("Operand Step contains an invalid value."));
        if (!GroupOptions->expanded)
            GroupOptions->SetExpanded(1);
        EditStep->setFocus();
        return -1;
    }
    if (!EditSkip->text().isEmpty()) {
        int status = 0;
        const Rint64 skip = R_StringToInt(EditSkip->text(), format, &status, 1);
        if (status != 0 || skip < 0) {
            R_ShowError(QStringLiteral("Skip Bytes contains an invalid value."));
            if (!GroupOptions->expanded)
                GroupOptions->SetExpanded(1);
            EditSkip->setFocus();
            return -1;
        }
    }
    fType = type;
    fFormat = format;
    fOperand = EditOperand->text();
    fStep = EditStep->text();
    fSkip = EditSkip->text();
    if (gEdit && gEdit->GetSelSize() > 0)
        fRange = RadioSelection->isChecked() ? 1 : 0;
    return 0;
}

void TFormOperation::PerformAccept()
{
    if (ValidateInput() >= 0)
        accept();
}

Rint64 TFormOperation::PerformOperation()
{
    if (!gEdit || !gEdit->GetFile())
        return -1;
    const bool selection = fRange == 1 && gEdit->GetSelSize() > 0;
    const Rint64 start = selection ? gEdit->GetSelStart() : 0;
    const Rint64 size = selection ? gEdit->GetSelSize() : gEdit->GetDataSize();
    const int endian = RadioEndianLittle->isChecked() ? 0 : 1;
    gEdit->SetOperatorEndian(endian);
    if (fOp == kOpSwapBytes && gTypeSizes[fType] == 1) {
        R_ShowError(QStringLiteral("Swapping single bytes produces no changes to the data."));
        return -1;
    }
    RVariant operand;
    ParseOperandValue(fOperand, fType, fFormat, &operand);
    RVariant step;
    ParseOperandValue(fStep, fType, fFormat, &step);
    const Rint64 skip = fSkip.isEmpty() ? 0 : R_StringToInt(fSkip, fFormat, nullptr, 1);

    R_ShowStatusMessage(QStringLiteral("Performing operation.... (press Esc to cancel)"));
    const Rint64 result =
        ROperation::PerformOperation(gEdit->GetFile(), start, size, fOp, &operand, &step, skip, endian);
    R_ClearStatusMessage();
    if (result == 0) {
        R_ShowError(QStringLiteral("Not enough bytes in the ") +
                    (selection ? QStringLiteral("selection") : QStringLiteral("file")) +
                    QStringLiteral(" to perform the operation."));
    } else if (result == -9) {
    } else if (result < 0) {
        R_ShowError(QStringLiteral("An error occurred performing the operation. The operand might be out of range."));
    } else {
        R_ShowStatusMessage(RFile::OpMessage("Performed operation", size, 0));
    }
    return result;
}

int TFormOperation::ReadOptions(FILE* file, int)
{
    int ints[4] = {fOp, fType, fFormat, fRange};
    QString texts[3] = {fOperand, fStep, fSkip};
    int sizes[3] = {fFormWidth, fFormHeight, fExpanded};
    if (!R_ReadInts(ints, file))
        return -1;
    for (QString& text : texts) {
        if (!R_ReadString(&text, file))
            return -1;
    }
    if (!R_ReadInts(sizes, file))
        return -1;
    fOp = ints[0];
    fType = ints[1];
    fFormat = ints[2];
    fRange = ints[3];
    fOperand = texts[0];
    fStep = texts[1];
    fSkip = texts[2];
    fFormWidth = sizes[0];
    fFormHeight = sizes[1];
    fExpanded = sizes[2];
    return 0;
}

int TFormOperation::WriteOptions(FILE* file, int)
{
    if (FormOperation) {
        fFormWidth = FormOperation->width();
        fFormHeight = FormOperation->height();
        fExpanded = FormOperation->IsOptionsExpanded();
    }
    const bool ok = R_WriteInt(fOp, file) && R_WriteInt(fType, file) && R_WriteInt(fFormat, file) &&
                    R_WriteInt(fRange, file) && R_WriteString(fOperand, file) && R_WriteString(fStep, file) &&
                    R_WriteString(fSkip, file) && R_WriteInt(fFormWidth, file) && R_WriteInt(fFormHeight, file) &&
                    R_WriteInt(fExpanded, file);
    return ok ? 0 : -1;
}
