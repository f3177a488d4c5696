#include "FormSelect.h"

#include "FormEdit.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RConfigSections.h"
#include "RDialogButtons.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RUtilCore.h"
#include "RUtilInterface.h"
#include "RUtilNumber.h"
#include "RWindowPlacement.h"

#include <QPushButton>

TFormSelect* FormInsertBytes = nullptr;
TFormSelect* FormOverwriteBytes = nullptr;
TFormSelect* FormSetFileSize = nullptr;
TFormSelect* FormStartingAddress = nullptr;

int TFormSelect::fFormat[kModeCount] = {1, 1, 1, 1, 1, 1, 1};
int TFormSelect::fMethod[kModeCount] = {};
int TFormSelect::fExpanded[kModeCount] = {};
int TFormSelect::fFormWidth[kModeCount] = {};
int TFormSelect::fFormHeight[kModeCount] = {};
int TFormSelect::fValue = 0;
const char* TFormSelect::HelpContext = "SelectRange";

namespace {

struct ModeLook
{
    const char* title;
    const char* rangeTitle;
    const char* okText;
    const char* help;
    bool start, size, value, options;
};

// Per mode: window title, range group title, OK text, help topic and which parts show.
const ModeLook kModes[TFormSelect::kModeCount] = {
    {"Select Range", "Range", "&Select", "SelectRange", true, true, false, true},
    {"Insert Bytes", "Range", "&Insert", "InsertBytes", true, true, true, true},
    {"Overwrite Bytes", "Range", "&Overwrite", "InsertBytes", true, true, true, true},
    {"Set File Size", "File Size", "&OK", "SetFileSize", false, true, true, false},
    {"Goto", "Position", "&Goto", "Goto", true, false, false, true},
    {"Limit File", "Range", "&Limit File", "LimitFile", true, true, false, true},
    {"Set Starting Address", "", "&OK", "UsingHexEditor", true, false, false, false},
};

bool ValidMode(int mode)
{
    return mode >= 0 && mode < TFormSelect::kModeCount;
}

} // namespace

TFormSelect::TFormSelect(int mode, QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    // OK checks first: only Perform accepts.
    fButtonOK = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&OK"), &fButtonCancel, &fButtonHelp);
    GroupRange->plainLook = 1;
    GroupOptions->SetExpandable(1);

    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormSelect::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormSelect::on_ActionHelp_triggered);
    connect(this, &QDialog::rejected, this, &TFormSelect::On_Form_rejected);
    connect(RadioDecimal, &QRadioButton::clicked, this, &TFormSelect::on_RadioDecimal_clicked);
    connect(RadioHex, &QRadioButton::clicked, this, &TFormSelect::on_RadioHex_clicked);
    connect(RadioMethodSize, &QRadioButton::clicked, this, &TFormSelect::on_RadioMethodSize_clicked);
    connect(RadioMethodEnd, &QRadioButton::clicked, this, &TFormSelect::on_RadioMethodEnd_clicked);
    connect(EditValueChar, &QLineEdit::textEdited, this, &TFormSelect::on_EditValueChar_textEdited);
    connect(EditValueHex, &QLineEdit::textEdited, this, &TFormSelect::on_EditValueHex_textEdited);
    connect(EditValueDecimal, &QLineEdit::textEdited, this, &TFormSelect::on_EditValueDecimal_textEdited);

    Setup(mode, 0, 0, 0);
    R_SetDialogDisplayPosition(this);
}

TFormSelect::~TFormSelect()
{
    for (TFormSelect** global : {&FormInsertBytes, &FormOverwriteBytes, &FormSetFileSize, &FormStartingAddress})
        if (*global == this)
            *global = nullptr;
}

void TFormSelect::Setup(int mode, Rint64 start, Rint64 size, Rint64 limit)
{
    if (!ValidMode(mode))
        mode = kSelectRange;
    fMode = mode;
    fStart = start;
    fSize = size;
    fLimit = limit;
    LabelStart->setText(QStringLiteral("Start &Address:"));
    FrameStart->show();
    FrameSize->show();
    GroupRange->drawNothing = 0;
    fHelpAnchor = nullptr;

    const ModeLook& look = kModes[mode];
    setWindowTitle(QString::fromLatin1(look.title));
    GroupRange->setTitle(QString::fromLatin1(look.rangeTitle));
    FrameStart->setVisible(look.start);
    FrameSize->setVisible(look.size);
    GroupValue->setVisible(look.value);
    GroupOptions->setVisible(look.options);
    GroupMethod->setVisible(mode != kGoto);
    fButtonOK->setText(QString::fromLatin1(look.okText));
    HelpContext = look.help;
    if (mode == kStartingAddress) {
        LabelStart->setText(QStringLiteral("Starting &Address:"));
        fHelpAnchor = "startingaddress";
        GroupRange->drawNothing = 1;
    }

    const int format = fFormat[mode];
    if (gConfig)
        gConfig->fSelectStartHistory.AddToCombo(ComboStart, 0);
    if (mode != kStartingAddress || start != 0)
        ComboStart->setEditText(start == -1 ? QString() : R_IntToString(start, format, 0));
    else if (gConfig && gConfig->fSelectStartHistory.GetCount() > 0)
        ComboStart->setEditText(gConfig->fSelectStartHistory.Get(0));
    else
        ComboStart->setEditText(QStringLiteral("0"));

    if (gConfig)
        gConfig->fSelectSizeHistory.AddToCombo(ComboSize, 0);
    if ((mode == kSelectRange || mode == kOverwriteBytes || mode == kSetFileSize) && size != -1)
        ComboSize->setEditText(
            R_IntToString(fMethod[mode] == 1 && mode != kSetFileSize ? start + size : size, format, 0));
    else
        ComboSize->setEditText(ComboSize->count() > 0 ? ComboSize->itemText(0) : QString());

    RadioMethodSize->setChecked(fMethod[mode] == 0);
    RadioMethodEnd->setChecked(fMethod[mode] == 1);
    SetMethod(fMethod[mode]);

    ShowByteValue(fValue, nullptr);

    RadioDecimal->setChecked(format != kHex);
    RadioHex->setChecked(format == kHex);
    R_FixPalettes(this);
    GroupOptions->SetExpanded(fExpanded[mode], 1);
    if (fFormWidth[mode] >= 1 && fFormHeight[mode] >= 1)
        resize(fFormWidth[mode], fFormHeight[mode]);
}

void TFormSelect::ShowByteValue(int value, QLineEdit* skip)
{
    if (skip != EditValueChar)
        EditValueChar->setText(R_IsPrintableAscii(value) ? QString(QChar(value)) : QString());
    if (skip != EditValueHex)
        EditValueHex->setText(R_IntToString(value, kHex, 0));
    if (skip != EditValueDecimal)
        EditValueDecimal->setText(R_IntToString(value, kDecimal, 0));
}

bool TFormSelect::ReadNumber(const QString& text, Rint64* value) const
{
    int status = 0;
    *value = R_StringToInt(text, ValidMode(fMode) ? fFormat[fMode] : kDecimal, &status, 0, 0);
    return status >= 0;
}

Rint64 TFormSelect::GetStart() const
{
    Rint64 start = 0;
    if (!ReadNumber(ComboStart->currentText(), &start))
        return 0;
    if (gEdit && fMode != kStartingAddress)
        start = gEdit->VirtualToLocalAddress(start);
    return start;
}

Rint64 TFormSelect::GetSize() const
{
    Rint64 size = 0;
    if (!ReadNumber(ComboSize->currentText(), &size))
        return 0;
    if (fMethod[fMode] == 1 && fMode != kSetFileSize) {
        Rint64 start = 0;
        ReadNumber(ComboStart->currentText(), &start);
        size -= start;
    }
    return size;
}

int TFormSelect::GetValue() const
{
    return int(R_StringToInt(EditValueHex->text(), kHex));
}

void TFormSelect::RememberGeometry()
{
    if (!ValidMode(fMode))
        return;
    fFormWidth[fMode] = width();
    fFormHeight[fMode] = height();
    fExpanded[fMode] = GroupOptions->expanded ? 1 : 0;
}

void TFormSelect::Fail(const QString& text, QWidget* field)
{
    R_ShowError(text);
    if (field)
        field->setFocus();
}

void TFormSelect::Perform()
{
    RememberGeometry();
    const bool endMethod = fMethod[fMode] == 1 && fMode != kSetFileSize;
    const QString startText = ComboStart->currentText();
    const QString sizeText = ComboSize->currentText();
    Rint64 start = 0;
    Rint64 size = 0;
    if (fMode != kSetFileSize) {
        if (startText.isEmpty())
            return Fail(QStringLiteral("Enter a start value."), ComboStart);
        if (!ReadNumber(startText, &start))
            return Fail(QStringLiteral("Invalid start value."), ComboStart);
        if (fMode == kStartingAddress) {
            if (gConfig)
                gConfig->fSelectStartHistory.Add(startText);
            accept();
            return;
        }
    }
    if (fMode != kGoto) {
        if (sizeText.isEmpty())
            return Fail(endMethod ? QStringLiteral("Enter an end value.") : QStringLiteral("Enter a size value."),
                        ComboSize);
        if (!ReadNumber(sizeText, &size))
            return Fail(endMethod ? QStringLiteral("Invalid end value.") : QStringLiteral("Invalid size value."),
                        ComboSize);
        if (endMethod) {
            if (size <= start)
                return Fail(QStringLiteral("Invalid end value. End address should be greater than the start address."),
                            ComboSize);
            size -= start;
        }
    }

    if (EditValueChar->text().size() > 1)
        return Fail(QStringLiteral("Invalid char value."), EditValueChar);
    if (EditValueHex->text().isEmpty())
        return Fail(QStringLiteral("Enter a byte value."), EditValueHex);
    int status = 0;
    const Rint64 value = R_StringToInt(EditValueHex->text(), kHex, &status);
    if (status < 0 || value < 0 || value > 255)
        return Fail(QStringLiteral("Invalid byte value."), EditValueHex);
    fValue = int(value);

    if (gEdit)
        start = gEdit->VirtualToLocalAddress(start);
    if (fMode == kSetFileSize || fMode == kGoto) {
        if (gConfig) {
            if (fMode == kSetFileSize)
                gConfig->fSelectSizeHistory.Add(sizeText);
            else
                gConfig->fSelectStartHistory.Add(startText);
        }
        accept();
        return;
    }
    if (start > fLimit)
        return Fail(QStringLiteral("Start address is past the end of the file."), ComboStart);
    if (fMode != kInsertBytes && start + size > fLimit)
        return Fail(QStringLiteral("Selection is past the end of the file."), ComboSize);
    if (size == 0)
        return Fail(QStringLiteral("Size is zero."), ComboSize);
    if (gConfig) {
        gConfig->fSelectStartHistory.Add(startText);
        gConfig->fSelectSizeHistory.Add(sizeText);
    }
    accept();
}

void TFormSelect::On_Form_rejected()
{
    RememberGeometry();
}

void TFormSelect::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonOK)
        Perform();
    else if (button == fButtonCancel)
        reject();
    else if (button == fButtonHelp)
        on_ActionHelp_triggered();
}

void TFormSelect::on_ActionHelp_triggered()
{
    RHelp::ShowTopic(HelpContext, fHelpAnchor);
}

void TFormSelect::SetFormat(int format)
{
    if (ValidMode(fMode))
        fFormat[fMode] = format;
}

void TFormSelect::SetMethod(int method)
{
    if (ValidMode(fMode))
        fMethod[fMode] = method;
    LabelSize->setText(method == 1 ? QStringLiteral("E&nd Address:") : QStringLiteral("&Size:"));
}

void TFormSelect::on_RadioDecimal_clicked()
{
    SetFormat(kDecimal);
}

void TFormSelect::on_RadioHex_clicked()
{
    SetFormat(kHex);
}

void TFormSelect::on_RadioMethodSize_clicked()
{
    SetMethod(0);
}

void TFormSelect::on_RadioMethodEnd_clicked()
{
    SetMethod(1);
}

void TFormSelect::on_EditValueChar_textEdited(const QString& text)
{
    if (text.size() != 1) {
        EditValueHex->clear();
        EditValueDecimal->clear();
        return;
    }
    const int code = text.at(0).unicode();
    const int value = code < 256 ? code : 0;
    EditValueHex->setText(R_IntToString(value, kHex, 0));
    EditValueDecimal->setText(R_IntToString(value, kDecimal, 0));
}

void TFormSelect::on_EditValueHex_textEdited(const QString& text)
{
    int status = 0;
    const int value = int(R_StringToInt(text, kHex, &status));
    if (status < 0 || value < 0) {
        EditValueDecimal->clear();
        EditValueChar->clear();
        return;
    }
    EditValueDecimal->setText(R_IntToString(value, kDecimal, 0));
    EditValueChar->setText(R_IsPrintableAscii(value) ? QString(QChar(value)) : QString());
}

void TFormSelect::on_EditValueDecimal_textEdited(const QString& text)
{
    int status = 0;
    const int value = int(R_StringToInt(text, kDecimal, &status));
    if (status < 0 || value < 0) {
        EditValueHex->clear();
        EditValueChar->clear();
        return;
    }
    EditValueHex->setText(R_IntToString(value, kHex, 0));
    EditValueChar->setText(R_IsPrintableAscii(value) ? QString(QChar(value)) : QString());
}

void TFormSelect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QComboBox* field = fMode == kSetFileSize ? ComboSize : ComboStart;
    field->setFocus();
    if (field->lineEdit())
        field->lineEdit()->selectAll();
}

int TFormSelect::ReadOptions(FILE* file, int version)
{
    int value = 0;
    if (!R_ReadInt(&value, file))
        return -1;
    fValue = value;
    int count = 5;
    if (version >= kCountFrom && !R_ReadInt(&count, file))
        return -1;
    // Every record is read so that the next block starts where it should; only the modes known are kept.
    for (int i = 0; i < count; ++i) {
        int record[5] = {};
        if (!R_ReadInts(record, file))
            return -1;
        if (i >= kModeCount)
            continue;
        fFormat[i] = record[0] == kHex ? kHex : kDecimal;
        fFormWidth[i] = record[1];
        fFormHeight[i] = record[2];
        fExpanded[i] = record[3] ? 1 : 0;
        fMethod[i] = record[4] == 1 ? 1 : 0;
    }
    return 0;
}

int TFormSelect::WriteOptions(FILE* file, int)
{
    if (!R_WriteInt(fValue, file) || !R_WriteInt(int(kModeCount), file))
        return -1;
    for (int i = 0; i < kModeCount; ++i)
        if (!R_WriteInts({fFormat[i], fFormWidth[i], fFormHeight[i], fExpanded[i], fMethod[i]}, file))
            return -1;
    return 0;
}

void TFormSelect::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormSelect, R_FormBlock<TFormSelect>());
}
