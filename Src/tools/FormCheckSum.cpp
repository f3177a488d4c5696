#include "FormCheckSum.h"

#include "FormEdit.h"
#include "RChecksum.h"
#include "RFile.h"
#include "RMessages.h"
#include "RSettings.h"
#include "RSettingsStream.h"
#include "RUtilNumber.h"

#include <QListWidgetItem>
#include <QPushButton>

TFormCheckSum* FormCheckSum = nullptr;

int TFormCheckSum::fRange = 1;
int TFormCheckSum::fFlags = int(RChecksumAlgorithm::AllMask());
int TFormCheckSum::fIgnoreBytes = 0;
QString TFormCheckSum::fIgnoreRanges;
int TFormCheckSum::fFormWidth = 0;
int TFormCheckSum::fFormHeight = 0;
int TFormCheckSum::fExpanded = 0;
int TFormCheckSum::fCustomCRC16 = 0;
int TFormCheckSum::fCustomCRC16CCITT = 0;
int TFormCheckSum::fCustomCRC32 = 0;
QString TFormCheckSum::fInitCRC16;
QString TFormCheckSum::fInitCRC16CCITT;
QString TFormCheckSum::fInitCRC32;
QString TFormCheckSum::fPolyCRC16;
QString TFormCheckSum::fPolyCRC16CCITT;
QString TFormCheckSum::fPolyCRC32;

namespace {

// Files up to 28 hold only the first seven fields; up to 53 they knew fewer algorithms; before 12000 SHA-384 came
// with SHA-512.
constexpr int kLastVersionWithoutCRCs = 28;
constexpr int kLastVersionWithFewerAlgorithms = 53;
constexpr int kFirstVersionWithOwnSHA384 = 12000;

// The default initial value and polynomial of each CRC row: CRC-16, CRC-16/CCITT, CRC-32.
constexpr quint32 kDefaultInit[3] = {0, 0xFFFF, 0xFFFFFFFFu};
constexpr quint32 kDefaultPoly[3] = {0xA001, 0x1021, 0xEDB88320u};

} // namespace

TFormCheckSum::TFormCheckSum(QWidget* parent, Qt::WindowFlags flags) : RToolDialog(parent, flags)
{
    setupUi(this);
    SetupToolFrame(ButtonBox, QStringLiteral("&OK"), ActionHelp, GroupOptions, fExpanded, fFormWidth, fFormHeight,
                   "CheckSum");
    CheckAlgorithms->setTristate(true);
    connect(CheckAlgorithms, &QCheckBox::clicked, this, &TFormCheckSum::on_CheckAlgorithms_clicked);
    connect(ListAlgorithms, &QListWidget::itemClicked, this, &TFormCheckSum::on_ListAlgorithms_itemClicked);
    // A check box toggled by the keyboard counts as a click of the list too.
    connect(ListAlgorithms, &QListWidget::itemChanged, this, &TFormCheckSum::on_ListAlgorithms_itemClicked);
    connect(GroupIgnore, &QGroupBox::clicked, this, &TFormCheckSum::on_GroupIgnore_clicked);
    connect(ButtonCRC16Reset, &QPushButton::clicked, this, &TFormCheckSum::on_ButtonCRC16Reset_clicked);
    connect(ButtonCRC16CCITTReset, &QPushButton::clicked, this, &TFormCheckSum::on_ButtonCRC16CCITTReset_clicked);
    connect(ButtonCRC32Reset, &QPushButton::clicked, this, &TFormCheckSum::on_ButtonCRC32Reset_clicked);
    for (QCheckBox* box : {CheckCRC16, CheckCRC16CCITT, CheckCRC32})
        connect(box, &QCheckBox::clicked, this, &TFormCheckSum::SetEnabledStates);
}

TFormCheckSum::~TFormCheckSum()
{
    if (FormCheckSum == this)
        FormCheckSum = nullptr;
}

QString TFormCheckSum::DefaultText(quint32 value)
{
    return QStringLiteral("0x") + R_IntToString(Rint64(value), 2, 0, 2);
}

void TFormCheckSum::Setup()
{
    {
        const QSignalBlocker blocker(ListAlgorithms);
        ListAlgorithms->clear();
        for (int position = 0; position < RChecksum::kAlgorithms; ++position) {
            const int id = RChecksum::GetOrder(position);
            auto* item = new QListWidgetItem(QString::fromLatin1(RChecksumAlgorithm::Get(id).name), ListAlgorithms);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(quint32(fFlags) & RChecksumAlgorithm::Mask(id) ? Qt::Checked : Qt::Unchecked);
        }
    }
    UpdateAlgorithmsBox();

    const bool selection = gEdit && gEdit->GetSelSize() > 0;
    RadioSelection->setEnabled(selection);
    if (selection) {
        RadioSelection->setChecked(fRange == 1);
        RadioFile->setChecked(fRange == 0);
    } else {
        RadioFile->setChecked(true);
        RadioSelection->setChecked(false);
    }

    QString* texts[6] = {&fInitCRC16, &fPolyCRC16, &fInitCRC16CCITT, &fPolyCRC16CCITT, &fInitCRC32, &fPolyCRC32};
    for (int row = 0; row < 3; ++row) {
        if (texts[row * 2]->isEmpty())
            *texts[row * 2] = DefaultText(kDefaultInit[row]);
        if (texts[row * 2 + 1]->isEmpty())
            *texts[row * 2 + 1] = DefaultText(kDefaultPoly[row]);
    }
    CheckCRC16->setChecked(fCustomCRC16 != 0);
    CheckCRC16CCITT->setChecked(fCustomCRC16CCITT != 0);
    CheckCRC32->setChecked(fCustomCRC32 != 0);
    EditCRC16Init->setText(fInitCRC16);
    EditCRC16Poly->setText(fPolyCRC16);
    EditCRC16CCITTInit->setText(fInitCRC16CCITT);
    EditCRC16CCITTPoly->setText(fPolyCRC16CCITT);
    EditCRC32Init->setText(fInitCRC32);
    EditCRC32Poly->setText(fPolyCRC32);
    SetEnabledStates();
    GroupIgnore->setChecked(fIgnoreBytes != 0);
    EditIgnore->setText(fIgnoreRanges);
}

void TFormCheckSum::SetEnabledStates()
{
    const struct
    {
        QCheckBox* check;
        QWidget* widgets[3];
    } rows[] = {{CheckCRC16, {EditCRC16Init, EditCRC16Poly, ButtonCRC16Reset}},
                {CheckCRC16CCITT, {EditCRC16CCITTInit, EditCRC16CCITTPoly, ButtonCRC16CCITTReset}},
                {CheckCRC32, {EditCRC32Init, EditCRC32Poly, ButtonCRC32Reset}}};
    for (const auto& row : rows) {
        for (QWidget* widget : row.widgets)
            widget->setEnabled(row.check->isChecked());
    }
}

void TFormCheckSum::UpdateAlgorithmsBox()
{
    int checked = 0;
    for (int i = 0; i < ListAlgorithms->count(); ++i)
        checked += ListAlgorithms->item(i)->checkState() == Qt::Checked ? 1 : 0;
    CheckAlgorithms->setCheckState(checked == 0                        ? Qt::Unchecked
                                   : checked == RChecksum::kAlgorithms ? Qt::Checked
                                                                       : Qt::PartiallyChecked);
}

void TFormCheckSum::on_CheckAlgorithms_clicked(bool)
{
    // The list decides, not the state the tri-state cycle left the box in: every algorithm ticked means none,
    // anything else (a partial box included) means all.
    int ticked = 0;
    for (int i = 0; i < ListAlgorithms->count(); ++i)
        ticked += ListAlgorithms->item(i)->checkState() == Qt::Checked ? 1 : 0;
    const bool checked = ticked < ListAlgorithms->count();
    {
        const QSignalBlocker blocker(ListAlgorithms);
        for (int i = 0; i < ListAlgorithms->count(); ++i)
            ListAlgorithms->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    UpdateAlgorithmsBox();
}

void TFormCheckSum::on_ListAlgorithms_itemClicked(QListWidgetItem*)
{
    UpdateAlgorithmsBox();
}

void TFormCheckSum::on_GroupIgnore_clicked(bool checked)
{
    if (checked)
        EditIgnore->setFocus(Qt::OtherFocusReason);
}

void TFormCheckSum::on_ButtonCRC16Reset_clicked()
{
    EditCRC16Init->setText(DefaultText(kDefaultInit[0]));
    EditCRC16Poly->setText(DefaultText(kDefaultPoly[0]));
    CheckCRC16->setChecked(false);
    SetEnabledStates();
}

void TFormCheckSum::on_ButtonCRC16CCITTReset_clicked()
{
    EditCRC16CCITTInit->setText(DefaultText(kDefaultInit[1]));
    EditCRC16CCITTPoly->setText(DefaultText(kDefaultPoly[1]));
    CheckCRC16CCITT->setChecked(false);
    SetEnabledStates();
}

void TFormCheckSum::on_ButtonCRC32Reset_clicked()
{
    EditCRC32Init->setText(DefaultText(kDefaultInit[2]));
    EditCRC32Poly->setText(DefaultText(kDefaultPoly[2]));
    CheckCRC32->setChecked(false);
    SetEnabledStates();
}

int TFormCheckSum::ValidateInput()
{
    const struct
    {
        QCheckBox* check;
        QLineEdit* edit;
        const char* message;
    } fields[] = {{CheckCRC16, EditCRC16Init, "Invalid CRC-16 initial value."},
                  {CheckCRC16, EditCRC16Poly, "Invalid CRC-16 polynomial."},
                  {CheckCRC16CCITT, EditCRC16CCITTInit, "Invalid CRC-16/CCITT initial value."},
                  {CheckCRC16CCITT, EditCRC16CCITTPoly, "Invalid CRC-16/CCITT polynomial."},
                  {CheckCRC32, EditCRC32Init, "Invalid CRC-32 initial value."},
                  {CheckCRC32, EditCRC32Poly, "Invalid CRC-32 polynomial."}};
    for (const auto& field : fields) {
        if (!field.check->isChecked())
            continue;
        int status = 0;
        const QString text = field.edit->text().trimmed();
        R_StringToInt(text, 1, &status);
        // The parser reads a lone "0x" as zero; a value needs digits.
        if (status != 0 || text.compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
            R_ShowError(QString::fromLatin1(field.message));
            field.edit->setFocus(Qt::OtherFocusReason);
            return -1;
        }
    }
    return 0;
}

void TFormCheckSum::PerformChecksum()
{
    if (ValidateInput() < 0)
        return;
    fCustomCRC16 = CheckCRC16->isChecked() ? 1 : 0;
    fCustomCRC16CCITT = CheckCRC16CCITT->isChecked() ? 1 : 0;
    fCustomCRC32 = CheckCRC32->isChecked() ? 1 : 0;
    fInitCRC16 = EditCRC16Init->text();
    fPolyCRC16 = EditCRC16Poly->text();
    fInitCRC16CCITT = EditCRC16CCITTInit->text();
    fPolyCRC16CCITT = EditCRC16CCITTPoly->text();
    fInitCRC32 = EditCRC32Init->text();
    fPolyCRC32 = EditCRC32Poly->text();
    if (!gEdit)
        return;
    const bool selection = gEdit->GetSelSize() > 0;
    if (selection)
        fRange = RadioSelection->isChecked() ? 1 : 0;

    int mask = 0;
    for (int position = 0; position < ListAlgorithms->count() && position < RChecksum::kAlgorithms; ++position) {
        if (ListAlgorithms->item(position)->checkState() == Qt::Checked)
            mask |= int(RChecksumAlgorithm::Mask(RChecksum::GetOrder(position)));
    }
    if (mask == 0) {
        R_ShowError(QStringLiteral("No algorithms were selected."));
        return;
    }
    fFlags = mask;
    Rint64 start = 0;
    Rint64 size = gEdit->GetDataSize();
    if (fRange == 1 && selection) {
        start = gEdit->GetSelStart();
        size = gEdit->GetSelSize();
    }
    fIgnoreBytes = GroupIgnore->isChecked() ? 1 : 0;
    fIgnoreRanges = EditIgnore->text();

    RChecksumPass* checksum = gEdit->CreateChecksum();
    if (!checksum)
        return;
    const auto value = [](const QString& text) { return Ruint64(R_StringToInt(text, 1)); };
    checksum->SetupCRC16(fCustomCRC16, quint16(value(fInitCRC16)), quint16(value(fPolyCRC16)));
    checksum->SetupCRC16CCITT(fCustomCRC16CCITT, quint16(value(fInitCRC16CCITT)), quint16(value(fPolyCRC16CCITT)));
    checksum->SetupCRC32(fCustomCRC32, quint32(value(fInitCRC32)), quint32(value(fPolyCRC32)));
    R_ShowStatusMessage(QStringLiteral("Calculating Checksum... (press Esc to cancel)"));
    const int result = checksum->ProcessFile(quint32(fFlags), gEdit->GetFile(), start, size, 0,
                                             fIgnoreBytes ? fIgnoreRanges : QString(), 1);
    if (result < 0) {
        R_ClearStatusMessage();
        return;
    }
    emit ShowOutput(5);
    R_ShowStatusMessage(RFile::OpMessage("Checksum", size, 0));
    accept();
}

void TFormCheckSum::showEvent(QShowEvent* event)
{
    RToolDialog::showEvent(event);
    ButtonOK->setFocus(Qt::OtherFocusReason);
}

int TFormCheckSum::ReadOptions(FILE* file, int version)
{
    int ints[7] = {fRange, fFlags, fIgnoreBytes, 0, fFormWidth, fFormHeight, fExpanded};
    QString ranges = fIgnoreRanges;
    for (int i = 0; i < 7; ++i) {
        const bool ok = i == 3 ? R_ReadString(&ranges, file) != 0 : R_ReadInt(&ints[i], file) != 0;
        if (!ok)
            return -1;
    }
    int custom[3] = {fCustomCRC16, fCustomCRC16CCITT, fCustomCRC32};
    QString texts[6] = {fInitCRC16, fInitCRC16CCITT, fInitCRC32, fPolyCRC16, fPolyCRC16CCITT, fPolyCRC32};
    if (version > kLastVersionWithoutCRCs) {
        for (int& value : custom) {
            if (!R_ReadInt(&value, file))
                return -1;
        }
        for (QString& text : texts) {
            if (!R_ReadString(&text, file))
                return -1;
        }
    }
    fRange = ints[0];
    fFlags = ints[1];
    if (version <= kLastVersionWithFewerAlgorithms)
        fFlags = int(RChecksumAlgorithm::AllMask());
    else if (version < kFirstVersionWithOwnSHA384 && (quint32(fFlags) & RChecksumAlgorithm::Mask(kAlgorithmSHA512)))
        fFlags |= int(RChecksumAlgorithm::Mask(kAlgorithmSHA384));
    fIgnoreBytes = ints[2];
    fIgnoreRanges = ranges;
    fFormWidth = ints[4];
    fFormHeight = ints[5];
    fExpanded = ints[6];
    fCustomCRC16 = custom[0];
    fCustomCRC16CCITT = custom[1];
    fCustomCRC32 = custom[2];
    fInitCRC16 = texts[0];
    fInitCRC16CCITT = texts[1];
    fInitCRC32 = texts[2];
    fPolyCRC16 = texts[3];
    fPolyCRC16CCITT = texts[4];
    fPolyCRC32 = texts[5];
    return 0;
}

int TFormCheckSum::WriteOptions(FILE* file, int)
{
    if (FormCheckSum) {
        fFormWidth = FormCheckSum->width();
        fFormHeight = FormCheckSum->height();
        fExpanded = FormCheckSum->IsOptionsExpanded();
    }
    bool ok = R_WriteInt(fRange, file) && R_WriteInt(fFlags, file) && R_WriteInt(fIgnoreBytes, file) &&
              R_WriteString(fIgnoreRanges, file) && R_WriteInt(fFormWidth, file) && R_WriteInt(fFormHeight, file) &&
              R_WriteInt(fExpanded, file) && R_WriteInt(fCustomCRC16, file) && R_WriteInt(fCustomCRC16CCITT, file) &&
              R_WriteInt(fCustomCRC32, file);
    for (const QString* text : {&fInitCRC16, &fInitCRC16CCITT, &fInitCRC32, &fPolyCRC16, &fPolyCRC16CCITT, &fPolyCRC32})
        ok = ok && R_WriteString(*text, file);
    return ok ? 0 : -1;
}
