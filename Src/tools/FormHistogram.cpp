#include "FormHistogram.h"

#include "FormEdit.h"
#include "RGroupBox.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RTypeNames.h"
#include "RUtilNumber.h"
#include "RVariant.h"

#include <QPushButton>
#include <climits>

TFormHistogram* FormHistogram = nullptr;

int TFormHistogram::fRange = 1;
int TFormHistogram::fType = kTypeUnsignedByte;
QString TFormHistogram::fNumBuckets[kTypes];
QString TFormHistogram::fMinValue[kTypes];
QString TFormHistogram::fMaxValue[kTypes];
int TFormHistogram::fFormWidth = 0;
int TFormHistogram::fFormHeight = 0;
int TFormHistogram::fExpanded = 0;
int TFormHistogram::fCalculateHistogram = 1;
int TFormHistogram::fCalculateEntropy = 1;
Rint64 TFormHistogram::fBlockSize = 512;
Rint64 TFormHistogram::fMaxBlocks = 10000000;

namespace {

// Files up to this version have no entropy choices.
constexpr int kLastVersionWithoutEntropy = 16009;

bool IsFloatType(int type)
{
    return type == kTypeFloat || type == kTypeDouble;
}

int CurrentType()
{
    return TFormHistogram::fType >= 0 && TFormHistogram::fType < TFormHistogram::kTypes ? TFormHistogram::fType
                                                                                        : kTypeUnsignedByte;
}

QString Stored(const QString* texts, const QString& fallback)
{
    const QString& text = texts[CurrentType()];
    return text.isEmpty() ? fallback : text;
}

void Store(QString* texts, const QString& text, const QString& fallback)
{
    texts[CurrentType()] = text == fallback ? QString() : text;
}

} // namespace

TFormHistogram::TFormHistogram(QWidget* parent, Qt::WindowFlags flags) : RToolDialog(parent, flags)
{
    setupUi(this);
    SetupToolFrame(ButtonBox, QStringLiteral("&OK"), ActionHelp, GroupOptions, fExpanded, fFormWidth, fFormHeight,
                   "Histograms");
    connect(ComboType, &QComboBox::currentIndexChanged, this, &TFormHistogram::on_ComboType_currentIndexChanged);
    connect(EditNumBuckets, &QLineEdit::textEdited, this, &TFormHistogram::on_EditNumBuckets_textEdited);
    connect(EditMinValue, &QLineEdit::textEdited, this, &TFormHistogram::on_EditMinValue_textEdited);
    connect(EditMaxValue, &QLineEdit::textEdited, this, &TFormHistogram::on_EditMaxValue_textEdited);
}

TFormHistogram::~TFormHistogram()
{
    if (FormHistogram == this)
        FormHistogram = nullptr;
}

QString TFormHistogram::GetDefaultNumBuckets()
{
    return QStringLiteral("256");
}

QString TFormHistogram::GetDefaultMinValue()
{
    const int type = CurrentType();
    if (IsFloatType(type))
        return QStringLiteral("0.0");
    return R_IntToString(gTypeMin[type], 1);
}

QString TFormHistogram::GetDefaultMaxValue()
{
    const int type = CurrentType();
    if (IsFloatType(type))
        return QStringLiteral("1000000.0");
    // The unsigned 64-bit type proposes the signed maximum: the whole range gives buckets too wide to be useful.
    if (type == kTypeUnsignedInt64)
        return R_IntToString(Rint64(gTypeMax[kTypeSignedInt64]), 1);
    return R_IntToString(Rint64(gTypeMax[type]), 1);
}

QString TFormHistogram::GetNumBuckets()
{
    return Stored(fNumBuckets, GetDefaultNumBuckets());
}

QString TFormHistogram::GetMinValue()
{
    return Stored(fMinValue, GetDefaultMinValue());
}

QString TFormHistogram::GetMaxValue()
{
    return Stored(fMaxValue, GetDefaultMaxValue());
}

void TFormHistogram::SetNumBuckets(const QString& text)
{
    Store(fNumBuckets, text, GetDefaultNumBuckets());
}

void TFormHistogram::SetMinValue(const QString& text)
{
    Store(fMinValue, text, GetDefaultMinValue());
}

void TFormHistogram::SetMaxValue(const QString& text)
{
    Store(fMaxValue, text, GetDefaultMaxValue());
}

void TFormHistogram::ChangeType(int type)
{
    fType = type >= 0 && type < kTypes ? type : kTypeUnsignedByte;
    if (ComboType->currentIndex() != fType) {
        const QSignalBlocker blocker(ComboType);
        ComboType->setCurrentIndex(fType);
    }
    EditNumBuckets->setText(GetNumBuckets());
    EditMinValue->setText(GetMinValue());
    EditMaxValue->setText(GetMaxValue());
    FrameEndian->setVisible(fType > kTypeUnsignedByte);
}

void TFormHistogram::on_ComboType_currentIndexChanged(int index)
{
    if (index >= 0)
        ChangeType(index);
}

void TFormHistogram::Setup()
{
    CheckHistogram->setChecked(fCalculateHistogram != 0);
    CheckEntropy->setChecked(fCalculateEntropy != 0);
    const bool selection = gEdit && gEdit->GetSelSize() > 0;
    RadioFile->setEnabled(selection);
    RadioSelection->setEnabled(selection);
    if (selection) {
        RadioFile->setChecked(fRange == 0);
        RadioSelection->setChecked(fRange == 1);
    } else {
        RadioFile->setChecked(true);
    }
    if (ComboType->count() == 0) {
        const QSignalBlocker blocker(ComboType);
        for (int type = 0; type < kTypes; ++type)
            ComboType->addItem(QString::fromLatin1(gTypeNames[type]));
    }
    const int endian = gEdit ? gEdit->GetOperatorEndian() : 0;
    RadioLittleEndian->setChecked(endian == 0);
    RadioBigEndian->setChecked(endian == 1);
    ChangeType(fType);
    EditBlockSize->setText(R_IntToString(fBlockSize, 1));
    EditMaxBlocks->setText(R_IntToString(fMaxBlocks, 1));
}

void TFormHistogram::Refuse(const char* message, QWidget* field)
{
    R_ShowError(QString::fromLatin1(message));
    if (!GroupOptions->expanded)
        GroupOptions->SetExpanded(1);
    field->setFocus(Qt::OtherFocusReason);
}

void TFormHistogram::PerformHistogram()
{
    if (!CheckHistogram->isChecked() && !CheckEntropy->isChecked()) {
        R_ShowError(QStringLiteral("Please select either histogram or entropy to calculate."));
        return;
    }
    fCalculateHistogram = CheckHistogram->isChecked() ? 1 : 0;
    fCalculateEntropy = CheckEntropy->isChecked() ? 1 : 0;
    if (gEdit && gEdit->GetSelSize() > 0)
        fRange = RadioSelection->isChecked() ? 1 : 0;
    if (gEdit)
        gEdit->SetOperatorEndian(RadioLittleEndian->isChecked() ? 0 : 1);

    const int type = CurrentType();
    int status = 0;
    const Rint64 buckets = R_StringToInt(GetNumBuckets(), 1, &status);
    if (status != 0 || buckets < 1)
        return Refuse("Number of buckets contains an invalid value.", EditNumBuckets);
    auto valid = [type](const QString& text) {
        if (IsFloatType(type)) {
            bool ok = false;
            text.toDouble(&ok);
            return ok;
        }
        int parsed = 0;
        R_StringToInt(text, 1, &parsed, RVariant::IsTypeSigned(type) ? 1 : 0);
        return parsed == 0;
    };
    if (!valid(GetMaxValue()))
        return Refuse("Maximum value contains an invalid value.", EditMaxValue);
    if (!valid(GetMinValue()))
        return Refuse("Minimum value contains an invalid value.", EditMinValue);
    // The engine's blocks are 32-bit byte counts.
    const Rint64 blockSize = R_StringToInt(EditBlockSize->text(), 1, &status);
    if (status != 0 || blockSize < 1 || blockSize > INT_MAX / gTypeSizes[type])
        return Refuse("Enter a valid block size.", EditBlockSize);
    const Rint64 maxBlocks = R_StringToInt(EditMaxBlocks->text(), 1, &status);
    if (status != 0 || maxBlocks < 1)
        return Refuse("Enter a valid maximum number of blocks.", EditMaxBlocks);
    fBlockSize = blockSize;
    fMaxBlocks = maxBlocks;
    accept();
}

void TFormHistogram::showEvent(QShowEvent* event)
{
    RToolDialog::showEvent(event);
    ComboType->setFocus(Qt::OtherFocusReason);
}

int TFormHistogram::ReadOptions(FILE* file, int version)
{
    int range = fRange;
    int type = fType;
    QString texts[3][kTypes];
    int size[3] = {fFormWidth, fFormHeight, fExpanded};
    if (!R_ReadInt(&range, file) || !R_ReadInt(&type, file))
        return -1;
    for (auto& list : texts) {
        for (QString& text : list) {
            if (!R_ReadString(&text, file))
                return -1;
        }
    }
    for (int& value : size) {
        if (!R_ReadInt(&value, file))
            return -1;
    }
    int flags[2] = {fCalculateHistogram, fCalculateEntropy};
    Rint64 blocks[2] = {fBlockSize, fMaxBlocks};
    if (version > kLastVersionWithoutEntropy) {
        if (!R_ReadInt(&flags[0], file) || !R_ReadInt(&flags[1], file) || !R_ReadInt64(&blocks[0], file) ||
            !R_ReadInt64(&blocks[1], file))
            return -1;
    }
    fRange = range == 0 ? 0 : 1;
    // A damaged type falls back to the default one rather than indexing past the texts.
    fType = type >= 0 && type < kTypes ? type : kTypeUnsignedByte;
    for (int i = 0; i < kTypes; ++i) {
        fNumBuckets[i] = texts[0][i];
        fMinValue[i] = texts[1][i];
        fMaxValue[i] = texts[2][i];
    }
    fFormWidth = size[0];
    fFormHeight = size[1];
    fExpanded = size[2];
    fCalculateHistogram = flags[0];
    fCalculateEntropy = flags[1];
    fBlockSize = blocks[0];
    fMaxBlocks = blocks[1];
    return 0;
}

int TFormHistogram::WriteOptions(FILE* file, int)
{
    if (FormHistogram) {
        fFormWidth = FormHistogram->width();
        fFormHeight = FormHistogram->height();
        fExpanded = FormHistogram->IsOptionsExpanded();
    }
    bool ok = R_WriteInt(fRange, file) && R_WriteInt(fType, file);
    for (const QString* list : {fNumBuckets, fMinValue, fMaxValue}) {
        for (int i = 0; i < kTypes; ++i)
            ok = ok && R_WriteString(list[i], file);
    }
    ok = ok && R_WriteInt(fFormWidth, file) && R_WriteInt(fFormHeight, file) && R_WriteInt(fExpanded, file) &&
         R_WriteInt(fCalculateHistogram, file) && R_WriteInt(fCalculateEntropy, file) &&
         R_WriteInt64(fBlockSize, file) && R_WriteInt64(fMaxBlocks, file);
    return ok ? 0 : -1;
}
