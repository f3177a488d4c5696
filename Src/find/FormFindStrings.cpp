#include "FormFindStrings.h"

#include "RConfig.h"
#include "RDialogButtons.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RUtilInterface.h"
#include "RUtilNumber.h"
#include "RWindowPlacement.h"

#include <QPushButton>
#include <QTimer>

TFormFindStrings* FormFindStrings = nullptr;
std::function<void(TFormFindStrings*)> TFormFindStrings::fAnswer;

int TFormFindStrings::fFormWidth = 0;
int TFormFindStrings::fFormHeight = 0;
int TFormFindStrings::fExpanded = 0;
int TFormFindStrings::fMinLength = 5;
int TFormFindStrings::fRange = 0;
int TFormFindStrings::fType = 0;
int TFormFindStrings::fRequireNull = 0;
int TFormFindStrings::fMatchingChars = kLetters | kNumbers | kSymbols | kUnderscore | kSpaces;
QString TFormFindStrings::fCustom;

const QString TFormFindStrings::kErrorMissingStart =
    QStringLiteral("Invalid range in custom string. Missing starting value.");
const QString TFormFindStrings::kErrorMissingEndQuote =
    QStringLiteral("Invalid number in custom string. Missing end quote.");
const QString TFormFindStrings::kErrorInvalidNumber = QStringLiteral("Invalid number in custom string.");
const QString TFormFindStrings::kErrorRangeLess =
    QStringLiteral("Invalid range in custom string. Ending value is less that the starting value.");
const QString TFormFindStrings::kErrorMissingEnd = QStringLiteral("Invalid range in custom string. Missing end value.");

namespace {

constexpr int kMaxUnit = TFormFindStrings::kTableSize - 1;

// One code of a custom text at *at: a character, "\\", or "\'number'". Moves *at behind it.
enum class CodeRead
{
    Code,
    Ignored, // the number -1
    Error
};

CodeRead ReadCode(const QString& text, qsizetype* at, Rint64* code, const QString** error)
{
    const qsizetype i = *at;
    const QChar c = text.at(i);
    if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
        *code = c.unicode();
        *at = i + 1;
        return CodeRead::Code;
    }
    const QChar next = text.at(i + 1);
    if (next == QLatin1Char('\\')) {
        *code = '\\';
        *at = i + 2;
        return CodeRead::Code;
    }
    if (next != QLatin1Char('\'')) {
        // A lone backslash stands for itself; what follows is read on its own.
        *code = '\\';
        *at = i + 1;
        return CodeRead::Code;
    }
    const qsizetype close = text.indexOf(QLatin1Char('\''), i + 2);
    if (close < 0) {
        *error = &TFormFindStrings::kErrorMissingEndQuote;
        return CodeRead::Error;
    }
    int status = 0;
    const Rint64 value = R_StringToInt(text.mid(i + 2, close - i - 2), 1, &status, 1);
    if (status != 0) {
        *error = &TFormFindStrings::kErrorInvalidNumber;
        return CodeRead::Error;
    }
    *at = close + 1;
    *code = value;
    return value == -1 ? CodeRead::Ignored : CodeRead::Code;
}

bool IsRange(const QString& text, qsizetype at)
{
    return at + 1 < text.size() && text.at(at) == QLatin1Char('.') && text.at(at + 1) == QLatin1Char('.');
}

// Codes outside the table are ignored.
void Mark(unsigned char* table, Rint64 first, Rint64 last)
{
    if (!table)
        return;
    first = std::max<Rint64>(first, 0);
    last = std::min<Rint64>(last, kMaxUnit);
    for (Rint64 code = first; code <= last; ++code)
        table[code] = 1;
}

} // namespace

TFormFindStrings::TFormFindStrings(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    addAction(ActionHelp);

    // Find checks the settings before the dialog may close, so the box's own accept is cut off.
    fFindButton = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Find"), &fCancelButton, &fHelpButton);

    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormFindStrings::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormFindStrings::on_ActionHelp_triggered);
    connect(CheckCustom, &QCheckBox::clicked, this, &TFormFindStrings::on_CheckCustom_clicked);

    ComboType->addItems({QStringLiteral("ASCII"), QStringLiteral("Unicode"), QStringLiteral("ASCII and Unicode")});

    GroupAdvancedOptions->SetExpandable(1);
    GroupAdvancedOptions->relayoutWindow = 0;
    GroupAdvancedOptions->SetExpanded(fExpanded, 1);
    GroupAdvancedOptions->relayoutWindow = 1;

    if (fFormWidth > 0 && fFormHeight > 0)
        resize(fFormWidth, fFormHeight);
    R_SetDialogDisplayPosition(this);
}

TFormFindStrings::~TFormFindStrings()
{
    if (FormFindStrings == this)
        FormFindStrings = nullptr;
}

void TFormFindStrings::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EditMatchLength->setFocus();
    EditMatchLength->selectAll();
}

int TFormFindStrings::exec()
{
    if (!fAnswer)
        return QDialog::exec();
    setResult(0);
    show();
    fAnswer(this);
    if (isVisible())
        reject();
    return result();
}

void TFormFindStrings::Setup(bool hasSelection)
{
    RadioFile->setEnabled(hasSelection);
    RadioSelection->setEnabled(hasSelection);
    if (hasSelection && fRange == 1)
        RadioSelection->setChecked(true);
    else
        RadioFile->setChecked(true);

    EditMatchLength->setValue(fMinLength);
    ComboType->setCurrentIndex(qBound(0, fType, 2));
    CheckNull->setChecked(fRequireNull != 0);
    const std::pair<QCheckBox*, int> boxes[] = {
        {CheckLetters, kLetters},       {CheckLettersAll, kLettersAll}, {CheckNumbers, kNumbers},
        {CheckNumbersAll, kNumbersAll}, {CheckSymbols, kSymbols},       {CheckUnderscore, kUnderscore},
        {CheckSpaces, kSpaces},         {CheckLinefeeds, kLinefeeds},   {CheckCustom, kCustom}};
    for (const auto& [box, flag] : boxes)
        box->setChecked((fMatchingChars & flag) != 0);
    EditCustom->setText(fCustom);
    EditCustom->setEnabled((fMatchingChars & kCustom) != 0);
    R_FixPalettes(this);
}

void TFormFindStrings::PerFormFindStrings()
{
    if (CheckCustom->isChecked() && ParseCustomString(EditCustom->text(), 1, nullptr) < 0) {
        EditCustom->setFocus();
        return;
    }
    fMinLength = EditMatchLength->value();
    fType = ComboType->currentIndex();
    fRequireNull = CheckNull->isChecked() ? 1 : 0;
    int flags = 0;
    const std::pair<QCheckBox*, int> boxes[] = {
        {CheckLetters, kLetters},       {CheckLettersAll, kLettersAll}, {CheckNumbers, kNumbers},
        {CheckNumbersAll, kNumbersAll}, {CheckSymbols, kSymbols},       {CheckUnderscore, kUnderscore},
        {CheckSpaces, kSpaces},         {CheckLinefeeds, kLinefeeds},   {CheckCustom, kCustom}};
    for (const auto& [box, flag] : boxes)
        if (box->isChecked())
            flags |= flag;
    fMatchingChars = flags;
    fCustom = EditCustom->text();
    if (RadioSelection->isEnabled())
        fRange = RadioSelection->isChecked() ? 1 : 0;
    fExpanded = GroupAdvancedOptions->expanded;
    accept();
}

std::unique_ptr<unsigned char[]> TFormFindStrings::GetMatchingCharArray() const
{
    return GetMatchingCharArray(fMatchingChars, fCustom);
}

std::unique_ptr<unsigned char[]> TFormFindStrings::GetMatchingCharArray(int flags, const QString& custom)
{
    auto table = std::make_unique<unsigned char[]>(kTableSize);
    for (int u = 0; u < kTableSize; ++u) {
        const QChar c{char16_t(u)};
        const bool latinLetter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        const bool digit = u >= '0' && u <= '9';
        bool accepted = false;
        if (flags & kLetters)
            accepted |= latinLetter;
        if (flags & kLettersAll)
            accepted |= latinLetter || (u >= 0x80 && c.isLetter());
        if (flags & kNumbers)
            accepted |= digit;
        if (flags & kNumbersAll)
            accepted |= digit || (u >= 0x80 && c.isNumber());
        if (flags & kSymbols)
            accepted |= u >= 0x20 && u <= 0x7F && u != '_' && (c.isSymbol() || c.isMark() || c.isPunct());
        if (flags & kUnderscore)
            accepted |= u == '_';
        if (flags & kSpaces)
            accepted |= u == 0x20 || u == 0x85 || u == 0xA0 || (u >= 0x80 && c.isSpace());
        if (flags & kLinefeeds)
            accepted |= u == 0x0A || u == 0x0D;
        table[u] = accepted ? 1 : 0;
    }
    if (flags & kCustom)
        ParseCustomString(custom, 0, table.get());
    return table;
}

int TFormFindStrings::ParseCustomString(const QString& text, int showErrors, unsigned char* table)
{
    auto fail = [&](const QString& message) {
        if (showErrors)
            R_ShowError(message);
        return -1;
    };
    bool hasPrevious = false;
    Rint64 previous = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        if (IsRange(text, at)) {
            if (!hasPrevious)
                return fail(kErrorMissingStart);
            at += 2;
            if (at >= text.size())
                return fail(kErrorMissingEnd);
            if (IsRange(text, at))
                return fail(kErrorMissingStart);
            Rint64 last = 0;
            const QString* error = nullptr;
            const CodeRead read = ReadCode(text, &at, &last, &error);
            if (read == CodeRead::Error)
                return fail(*error);
            if (read == CodeRead::Ignored) {
                hasPrevious = false;
                continue;
            }
            if (last < previous)
                return fail(kErrorRangeLess);
            Mark(table, previous, last);
            // The end of a range may start the next one.
            previous = last;
            continue;
        }
        Rint64 code = 0;
        const QString* error = nullptr;
        const CodeRead read = ReadCode(text, &at, &code, &error);
        if (read == CodeRead::Error)
            return fail(*error);
        if (read == CodeRead::Ignored) {
            hasPrevious = false;
            continue;
        }
        Mark(table, code, code);
        previous = code;
        hasPrevious = true;
    }
    return 0;
}

int TFormFindStrings::ReadOptions(FILE* file, int version)
{
    if (version < 30)
        return 0;
    int values[8] = {fFormWidth, fFormHeight, fExpanded, fMinLength, fRange, fType, fRequireNull, fMatchingChars};
    if (!R_ReadInts(values, file))
        return -1;
    QString custom;
    if (!R_ReadString(&custom, file))
        return -1;
    fFormWidth = values[0];
    fFormHeight = values[1];
    fExpanded = values[2];
    fMinLength = values[3];
    fRange = values[4];
    fType = values[5];
    fRequireNull = values[6];
    fMatchingChars = values[7];
    fCustom = custom;
    return 0;
}

int TFormFindStrings::WriteOptions(FILE* file, int)
{
    if (FormFindStrings) {
        fFormWidth = FormFindStrings->width();
        fFormHeight = FormFindStrings->height();
        fExpanded = FormFindStrings->GroupAdvancedOptions->expanded;
    }
    if (!R_WriteInts({fFormWidth, fFormHeight, fExpanded, fMinLength, fRange, fType, fRequireNull, fMatchingChars},
                     file))
        return -1;
    return R_WriteString(fCustom, file) ? 0 : -1;
}

void TFormFindStrings::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormFindStrings,
                         {&TFormFindStrings::ReadOptions, &TFormFindStrings::WriteOptions});
}

void TFormFindStrings::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fFindButton)
        PerFormFindStrings();
    else if (button == fCancelButton)
        reject();
    else if (button == fHelpButton)
        on_ActionHelp_triggered(false);
}

void TFormFindStrings::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("FindStrings", nullptr);
}

void TFormFindStrings::on_CheckCustom_clicked(bool checked)
{
    EditCustom->setEnabled(checked);
}
