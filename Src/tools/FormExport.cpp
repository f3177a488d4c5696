#include "FormExport.h"

#include "FormEdit.h"
#include "RConfig.h"
#include "RExport.h"
#include "RExportNames.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RHistoryList.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RUtilFile.h"
#include "RUtilInterface.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"

#include <QPushButton>

TFormExport* FormExport = nullptr;

int TFormExport::fFormWidth = 0;
int TFormExport::fFormHeight = 0;
int TFormExport::fExpanded = 1;
int TFormExport::fShown = 0;
std::unique_ptr<RHistoryList> TFormExport::fFileHistory = std::make_unique<RHistoryList>(TFormExport::kHistorySize);

namespace {

// The configuration's bytes per row family of each format: text and Python, C and Java, Intel, Motorola, areas
// text, HTML, RTF, Base64, Uuencode.
constexpr int kWidthFamily[kNumExportNames] = {0, 0, 0, 1, 1, 0, 2, 2, 2, 3, 3, 3, 4, 5, 6, 7, 8};

RConfigSettings& Settings()
{
    static RConfigSettings defaults;
    return gConfig ? static_cast<RConfigSettings&>(*gConfig) : defaults;
}

bool IsOpenDocument(const QString& name)
{
    for (RFile* file : RFile::GetOpenFiles()) {
        if (file->GetType() == RFile::kDocument && file->GetName() == name)
            return true;
    }
    return false;
}

} // namespace

TFormExport::TFormExport(QWidget* parent, Qt::WindowFlags flags) : RToolDialog(parent, flags)
{
    setupUi(this);
    SetupToolFrame(ButtonBox, QStringLiteral("&Export"), ActionHelp, GroupOptions, fExpanded, fFormWidth, fFormHeight,
                   "ImportExport");
    EditWidth->setValue(16);
    for (const char* name : gExportNames)
        ComboExportType->addItem(QLatin1String(name));
    ComboExportType->setMaxVisibleItems(kNumExportNames);
    connect(ComboExportType, &QComboBox::activated, this, &TFormExport::on_ComboExportType_activated);
    connect(ButtonBrowse, &QPushButton::clicked, this, &TFormExport::on_ButtonBrowse_clicked);
}

TFormExport::~TFormExport()
{
    if (FormExport == this)
        FormExport = nullptr;
}

void TFormExport::showEvent(QShowEvent* event)
{
    RToolDialog::showEvent(event);
    ComboFileName->setFocus();
    fShown = 1;
}

void TFormExport::Setup(int format, const QString& fileName)
{
    setWindowTitle(QStringLiteral("Export Hex - ") + fileName);
    const bool selection = gEdit && gEdit->GetSelSize() > 0;
    RadioSelection->setEnabled(selection);
    if (selection && Settings().fExportRange == 1)
        RadioSelection->setChecked(true);
    else
        RadioFile->setChecked(true);
    fFileHistory->AddToCombo(ComboFileName, 0);
    CheckHexTextSpaces->setChecked(Settings().fHexTextSpaces != 0);
    CheckHexTextLinefeeds->setChecked(Settings().fHexTextLinefeeds != 0);
    SetExportType(format);
    R_FixPalettes(this);
}

void TFormExport::SetExportType(int format)
{
    if (format < 0 || format >= kNumExportNames)
        format = 0;
    fFormat = format;
    ComboExportType->setCurrentIndex(format);
    const RConfigSettings& settings = Settings();

    const bool forcedZero = format <= 2 || format >= 15;
    const bool forcedStart = format >= 12 && format <= 14;
    for (QWidget* widget : {static_cast<QWidget*>(RadioZero), static_cast<QWidget*>(RadioStart),
                            static_cast<QWidget*>(RadioCustom), static_cast<QWidget*>(EditCustom)})
        widget->setEnabled(!forcedZero && !forcedStart);
    if (forcedZero) {
        RadioZero->setChecked(true);
    } else if (forcedStart) {
        RadioStart->setChecked(true);
    } else {
        const int mode = settings.fExportAddressMode;
        (mode == 1 ? RadioStart : mode == 2 ? RadioCustom : RadioZero)->setChecked(true);
        EditCustom->setText(settings.fExportAddressText);
    }

    const int saved = settings.fExportLines[kWidthFamily[format]];
    if (saved > 0)
        EditWidth->setValue(saved);

    GroupHexText->setEnabled(format == RExport::kHexText);
    const bool records = format >= RExport::kIntel8 && format <= RExport::kS37;
    QRadioButton* units[4] = {RadioIntelHexAddressBytes, RadioIntelHexAddressShorts, RadioMotorolaHexAddressBytes,
                              RadioMotorolaHexAddressShorts};
    GroupHexAddresses->setEnabled(records);
    LabelIntelHexAddressFormat->setEnabled(records);
    for (QRadioButton* button : units)
        button->setEnabled(records);
    if (records) {
        (settings.fIntelHexAddressing == 1 ? RadioIntelHexAddressShorts : RadioIntelHexAddressBytes)->setChecked(true);
        (settings.fMotorolaAddressing == 1 ? RadioMotorolaHexAddressShorts : RadioMotorolaHexAddressBytes)
            ->setChecked(true);
    } else {
        for (QButtonGroup* group : {ButtonGroupIntel, ButtonGroupMotorola})
            group->setExclusive(false);
        for (QRadioButton* button : units)
            button->setChecked(false);
        for (QButtonGroup* group : {ButtonGroupIntel, ButtonGroupMotorola})
            group->setExclusive(true);
    }
}

QString TFormExport::GetFileName() const
{
    return ComboFileName->currentText();
}

void TFormExport::SetFileName(const QString& name)
{
    ComboFileName->setEditText(name);
}

int TFormExport::GetExportType() const
{
    return ComboExportType->currentIndex();
}

Rint64 TFormExport::GetStart() const
{
    return RadioSelection->isChecked() && gEdit ? gEdit->GetSelStart() : 0;
}

Rint64 TFormExport::GetSize() const
{
    if (!gEdit)
        return 0;
    return RadioSelection->isChecked() ? gEdit->GetSelSize() : gEdit->GetDataSize();
}

int TFormExport::GetWidth() const
{
    return int(R_StringToInt(EditWidth->text(), 1));
}

int TFormExport::GetWriteShorts(int) const
{
    if (fFormat >= RExport::kIntel8 && fFormat <= RExport::kIntel32)
        return RadioIntelHexAddressShorts->isChecked() ? 1 : 0;
    if (fFormat >= RExport::kS19 && fFormat <= RExport::kS37)
        return RadioMotorolaHexAddressShorts->isChecked() ? 1 : 0;
    return 0;
}

Rint64 TFormExport::GetAddress() const
{
    if (fFormat <= RExport::kBinaryText)
        return 0;
    if (RadioZero->isChecked())
        return 0;
    if (RadioStart->isChecked()) {
        if (!gEdit)
            return 0;
        if (RadioSelection->isChecked() && gEdit->GetSelSize() > 0)
            return gEdit->GetVirtualSelStart();
        return gEdit->LocalToVirtualAddress(0);
    }
    if (RadioCustom->isChecked())
        return R_StringToInt(EditCustom->text(), 1);
    return 0;
}

void TFormExport::on_ComboExportType_activated(int index)
{
    SetExportType(index);
    const QString extension = R_GetFilterExtension(QLatin1String(gExportNames[GetExportType()]), 0);
    const QString name = GetFileName();
    if (!name.isEmpty() && !extension.isEmpty())
        SetFileName(R_SetExtension(name, extension));
}

void TFormExport::on_ButtonBrowse_clicked()
{
    QString selected = QLatin1String(gExportNames[GetExportType()]);
    const QString name =
        RFileDialog::getSaveFileName(this, QStringLiteral("Export File"), GetFileName(), R_GetExportFilter(), &selected,
                                     QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return;
    SetFileName(name);
    for (int format = 0; format < kNumExportNames; ++format) {
        if (selected == QLatin1String(gExportNames[format])) {
            SetExportType(format);
            break;
        }
    }
}

int TFormExport::ExportFile()
{
    if (GetWidth() < 1) {
        R_ShowError(QStringLiteral("Bytes per row cannot be zero."));
        EditWidth->setFocus();
        return -1;
    }
    if (RadioCustom->isChecked()) {
        int status = 0;
        R_StringToInt(EditCustom->text(), 1, &status);
        if (status != 0) {
            R_ShowError(QStringLiteral("Invalid custom address value."));
            EditCustom->setFocus();
            return -1;
        }
    }
    const QString name = GetFileName();
    if (IsOpenDocument(name)) {
        R_ShowError(QStringLiteral("Could not export to file because the file is already open in the editor."));
        ComboFileName->setFocus();
        return -1;
    }
    if (R_FileExists(name) &&
        R_MessageBox(QMessageBox::Question,
                     QStringLiteral("'") + name + QStringLiteral("' already exists.\nWould you like to replace it?"),
                     QStringLiteral("&Yes"), QMessageBox::YesRole, QStringLiteral("&No"),
                     QMessageBox::NoRole) != QMessageBox::YesRole)
        return -1;

    fFileHistory->Add(name);
    RConfigSettings& settings = Settings();
    const int format = GetExportType();
    if (gEdit && gEdit->GetSelSize() > 0)
        settings.fExportRange = RadioSelection->isChecked() ? 1 : 0;
    if (format >= RExport::kCCode)
        settings.fExportAddressMode = RadioStart->isChecked() ? 1 : RadioCustom->isChecked() ? 2 : 0;
    settings.fExportLines[kWidthFamily[format]] = GetWidth();
    settings.fExportAddressText = EditCustom->text();
    if (format >= RExport::kIntel8 && format <= RExport::kS37) {
        settings.fIntelHexAddressing = RadioIntelHexAddressShorts->isChecked() ? 1 : 0;
        settings.fMotorolaAddressing = RadioMotorolaHexAddressShorts->isChecked() ? 1 : 0;
    }
    settings.fHexTextSpaces = CheckHexTextSpaces->isChecked() ? 1 : 0;
    settings.fHexTextLinefeeds = CheckHexTextLinefeeds->isChecked() ? 1 : 0;
    accept();
    return 0;
}

int TFormExport::ReadOptions(FILE* file, int)
{
    int width = 0;
    int height = 0;
    int expanded = 1;
    if (!R_ReadInt(&width, file) || !R_ReadInt(&height, file))
        return -1;
    fFormWidth = width;
    fFormHeight = height;
    if (fFileHistory->Read(file) != 0)
        return -1;
    if (!R_ReadInt(&expanded, file))
        return -1;
    fExpanded = expanded;
    return 0;
}

int TFormExport::WriteOptions(FILE* file, int)
{
    if (FormExport && fShown) {
        fFormWidth = FormExport->width();
        fFormHeight = FormExport->height();
        fExpanded = FormExport->IsOptionsExpanded();
    }
    const bool ok = R_WriteInt(fFormWidth, file) && R_WriteInt(fFormHeight, file) && fFileHistory->Write(file) == 0 &&
                    R_WriteInt(fExpanded, file);
    return ok ? 0 : -1;
}
