#include "FormBaseConverter.h"

#include "FormEdit.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RUtilCharBuffer.h"
#include "RUtilNumber.h"
#include "RUtilText.h"
#include "RUtilTyped.h"
#include "RWindowPlacement.h"

#include <QPushButton>
#include <cmath>
#include <cstring>
#include <memory>

TFormBaseConverter* FormBaseConverter = nullptr;

QRect TFormBaseConverter::fGeometry;
int TFormBaseConverter::fVisible = 0;
int TFormBaseConverter::fEndian = 0;

namespace {

// Keeps a conversion from starting inside another (the program's own setText of a field).
int gLocked = 0;

constexpr int kFieldCount = 9;
constexpr int kFieldBinary = 3;
constexpr int kFieldFloat = 4;
constexpr int kFieldDouble = 5;
constexpr int kFieldAscii = 6;
constexpr int kFieldEbcdic = 7;
constexpr int kFieldUnicode = 8;
constexpr int kFormatHex = 2;
constexpr int kFormatFloat = 8;
constexpr int kFormatDouble = 9;
constexpr int kCharSetAnsi = 1;
constexpr int kStatusTooManyDigits = -3;

int DocumentCharSet()
{
    return gEdit ? gEdit->GetCharSetID() : kCharSetAnsi;
}

int DocumentEndian()
{
    return gEdit ? gEdit->GetEndian() : 0;
}

// The bytes read as a value stored in the byte order, in general format; empty for NaN and infinities.
template <typename T> QString ConvertReal(const unsigned char* bytes, int bigEndian, int digits)
{
    unsigned char copy[sizeof(T)];
    std::memcpy(copy, bytes, sizeof(T));
    if (bigEndian)
        R_SwapBytes(copy, int(sizeof(T)));
    T value;
    std::memcpy(&value, copy, sizeof(T));
    if (!std::isfinite(value))
        return QString();
    return QString::asprintf("%.*g", digits, double(value));
}

} // namespace

TFormBaseConverter::TFormBaseConverter(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetupDialog(this);
    ButtonBox->clear();
    fButtonClose = ButtonBox->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    fButtonHelp = ButtonBox->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    fButtonClose->setDefault(true);
    disconnect(ButtonBox, &QDialogButtonBox::rejected, nullptr, nullptr);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormBaseConverter::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormBaseConverter::on_ActionHelp_triggered);
    connect(RadioLittleEndian, &QRadioButton::clicked, this, &TFormBaseConverter::on_RadioLittleEndian_clicked);
    connect(RadioBigEndian, &QRadioButton::clicked, this, &TFormBaseConverter::on_RadioBigEndian_clicked);
    static constexpr int kFormats[kFieldCount] = {1, 2, 3, 4, kFormatFloat, kFormatDouble, 0, 0, 0};
    for (int field = 0; field < kFieldCount; ++field)
        connect(Field(field), &QLineEdit::textEdited, this,
                [this, field](const QString& text) { ConvertValue(text, kFormats[field], field); });
}

TFormBaseConverter::~TFormBaseConverter()
{
    if (FormBaseConverter == this)
        FormBaseConverter = nullptr;
}

Qt::WindowFlags TFormBaseConverter::WindowFlags()
{
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

void TFormBaseConverter::CheckForShow(QWidget* parent)
{
    if (!fVisible)
        return;
    if (!FormBaseConverter)
        FormBaseConverter = new TFormBaseConverter(parent, WindowFlags());
    FormBaseConverter->ApplyGeometry();
    FormBaseConverter->show();
}

void TFormBaseConverter::ApplyGeometry()
{
    if (fGeometry.right() - fGeometry.left() >= 0)
        setGeometry(fGeometry);
    R_CheckWindowPosition(this);
}

QLineEdit* TFormBaseConverter::Field(int index) const
{
    QLineEdit* const fields[kFieldCount] = {EditDecimal, EditHex,   EditOctal,  EditBinary, EditFloat,
                                            EditDouble,  EditAscii, EditEbcdic, EditUnicode};
    return fields[index];
}

void TFormBaseConverter::SetOthers(int field, int index, const QString& text)
{
    if (index != field)
        Field(index)->setText(text);
}

void TFormBaseConverter::ClearOthers(int field)
{
    for (int index = 0; index < kFieldCount; ++index)
        SetOthers(field, index, QString());
}

void TFormBaseConverter::ConvertValue(const QString& text, int format, int field)
{
    if (gLocked)
        return;
    gLocked = 1;
    fLastText = text;
    fLastFormat = format;
    fLastField = field;
    R_ClearStatusMessage();

    if (text.isEmpty()) {
        ClearOthers(field);
        gLocked = 0;
        return;
    }

    if (field <= kFieldBinary) {
        int status = -1;
        Rint64 value = 0;
        if (!(field == kFieldBinary && fByteMode == 1))
            value = R_StringToInt(text, format, &status, 1);
        // A prefix alone is no number yet, nor a byte.
        if (text.trimmed().compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
            ClearOthers(field);
            gLocked = 0;
            return;
        }
        if (status == 0) {
            const bool negative = value < 0;
            const Ruint64 magnitude = negative ? Ruint64(0) - Ruint64(value) : Ruint64(value);
            const QString sign = negative ? QStringLiteral("-") : QString();
            for (int index = 0; index <= kFieldBinary; ++index)
                SetOthers(field, index, sign + R_IntToString(Rint64(magnitude), index + 1));
            if (text.startsWith(QLatin1Char('-'))) {
                for (int index = kFieldFloat; index < kFieldCount; ++index)
                    SetOthers(field, index, QString());
            } else {
                unsigned char bytes[8];
                for (int i = 0; i < 8; ++i)
                    bytes[i] = static_cast<unsigned char>(magnitude >> (8 * i));
                const int hexLength = int((field == 1 ? text : EditHex->text()).size());
                SetOthers(field, kFieldFloat, hexLength == 8 ? ConvertFloat(bytes, fEndian) : QString());
                SetOthers(field, kFieldDouble, hexLength == 16 ? ConvertDouble(bytes, fEndian) : QString());
                SetOthers(field, kFieldAscii, ConvertAsciiChar(Rint64(magnitude)));
                SetOthers(field, kFieldEbcdic, ConvertEbcdicChar(Rint64(magnitude)));
                SetOthers(field, kFieldUnicode, QString());
            }
            fByteMode = 0;
            gLocked = 0;
            return;
        }
        const QByteArray local = text.toLocal8Bit();
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[size_t(local.size()) / 2 + 2]);
        const int count = R_StringToHexBytes(local.constData(), format, bytes.get());
        if (count > 0) {
            FillFromBytes(bytes.get(), count, field);
        } else {
            if (status == kStatusTooManyDigits)
                R_ShowStatusWarning(QStringLiteral("Numeric overflow on conversion."));
            ClearOthers(field);
        }
        gLocked = 0;
        return;
    }

    if (field == kFieldFloat || field == kFieldDouble) {
        unsigned char bytes[8] = {};
        if (R_StringToType(text, format, bytes, nullptr, fEndian ? 1 : 0) == 0)
            FillFromBytes(bytes, format == kFormatFloat ? 4 : 8, field);
        else
            ClearOthers(field);
        gLocked = 0;
        return;
    }

    if (field == kFieldAscii || field == kFieldEbcdic) {
        const int count = int(text.size());
        int length = 0;
        std::unique_ptr<char[]> encoded(R_QStringToCString(text, DocumentCharSet(), DocumentEndian(), &length, 1));
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[size_t(count)]());
        for (int i = 0; i < count && i < length; ++i) {
            const auto byte = static_cast<unsigned char>(encoded[size_t(i)]);
            bytes[size_t(i)] = field == kFieldEbcdic ? R_AsciiToEbcdic(byte) : byte;
        }
        FillFromBytes(bytes.get(), count, field);
        gLocked = 0;
        return;
    }

    const int count = int(text.size()) * 2;
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size_t(count)]);
    R_ConvertQStringToUNICODE(text, bytes.get(), count, fEndian);
    FillFromBytes(bytes.get(), count, field);
    gLocked = 0;
}

void TFormBaseConverter::FillFromBytes(const unsigned char* bytes, int count, int field)
{
    for (int index = 0; index <= kFieldBinary; ++index)
        SetOthers(field, index, R_ConvertHexBytesToStr(bytes, count, index + 1));
    SetOthers(field, kFieldFloat, count == 4 ? ConvertFloat(bytes, fEndian) : QString());
    SetOthers(field, kFieldDouble, count == 8 ? ConvertDouble(bytes, fEndian) : QString());
    SetOthers(field, kFieldAscii, field == kFieldEbcdic ? QString() : ConvertAsciiString(bytes, count));
    SetOthers(field, kFieldEbcdic, field == kFieldAscii ? QString() : ConvertEbcdicString(bytes, count));
    SetOthers(field, kFieldUnicode, count % 2 ? QString() : R_ConvertUNICODEToQString(bytes, count, fEndian));
    fByteMode = 1;
}

void TFormBaseConverter::RedoLastConversion()
{
    if (fLastField != -1)
        ConvertValue(fLastText, fLastFormat, fLastField);
}

QString TFormBaseConverter::ConvertFloat(const unsigned char* bytes, int bigEndian)
{
    return ConvertReal<float>(bytes, bigEndian, 7);
}

QString TFormBaseConverter::ConvertDouble(const unsigned char* bytes, int bigEndian)
{
    return ConvertReal<double>(bytes, bigEndian, 15);
}

QString TFormBaseConverter::ConvertAsciiChar(Rint64 value)
{
    if (value < 0 || value > 255)
        return QString();
    const QChar character(R_MapCharacterToUnicode(DocumentCharSet(), static_cast<unsigned char>(value)));
    return character.isPrint() ? QString(character) : QString();
}

QString TFormBaseConverter::ConvertEbcdicChar(Rint64 value)
{
    if (value < 0 || value > 255)
        return QString();
    const int mapped = R_EbcdicToAscii(static_cast<unsigned char>(value));
    return mapped >= 32 && mapped <= 127 ? QString(QChar(mapped)) : QString();
}

QString TFormBaseConverter::ConvertAsciiString(const unsigned char* bytes, int length)
{
    const QString text =
        R_CStringToQString(reinterpret_cast<const char*>(bytes), DocumentCharSet(), length, DocumentEndian());
    for (const QChar character : text)
        if (!character.isPrint())
            return QString();
    return text;
}

QString TFormBaseConverter::ConvertEbcdicString(const unsigned char* bytes, int length)
{
    QString text;
    for (int i = 0; i < length; ++i) {
        const int mapped = R_EbcdicToAscii(bytes[i]);
        if (mapped < 32 || mapped > 127)
            return QString();
        text += QChar(mapped);
    }
    return text;
}

void TFormBaseConverter::on_RadioLittleEndian_clicked(bool checked)
{
    if (!checked)
        return;
    fEndian = 0;
    RadioBigEndian->setChecked(false);
    RedoLastConversion();
}

void TFormBaseConverter::on_RadioBigEndian_clicked(bool checked)
{
    if (!checked)
        return;
    fEndian = 1;
    RadioLittleEndian->setChecked(false);
    RedoLastConversion();
}

void TFormBaseConverter::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonClose)
        hide();
    else if (button == fButtonHelp)
        on_ActionHelp_triggered();
}

void TFormBaseConverter::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("BaseConverter", nullptr);
}

void TFormBaseConverter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RadioLittleEndian->setChecked(fEndian == 0);
    RadioBigEndian->setChecked(fEndian == 1);
    EditDecimal->setFocus(Qt::OtherFocusReason);
}

void TFormBaseConverter::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    emit Hidden();
}

int TFormBaseConverter::ReadOptions(FILE* file, int)
{
    QRect rect = fGeometry;
    int visible = fVisible;
    int endian = fEndian;
    if (R_ReadRect(&rect, file) != 0 || !R_ReadInt(&visible, file) || !R_ReadInt(&endian, file))
        return -1;
    fGeometry = rect;
    fVisible = visible;
    fEndian = endian == 1 ? 1 : 0;
    return 0;
}

int TFormBaseConverter::WriteOptions(FILE* file, int)
{
    if (FormBaseConverter) {
        fGeometry = FormBaseConverter->geometry();
        fVisible = FormBaseConverter->isVisible() ? 1 : 0;
    }
    return R_WriteRect(fGeometry, file) && R_WriteInt(fVisible, file) && R_WriteInt(fEndian, file) ? 0 : -1;
}
