#include "FormConverter.h"

#include "FormEdit.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RLinefeeds.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RUtilCore.h"
#include "RUtilNumber.h"

#include <QPushButton>
#include <algorithm>
#include <vector>

TFormConverter* FormConverter = nullptr;

int TFormConverter::fRange = 1;
int TFormConverter::fFormWidth = 0;
int TFormConverter::fFormHeight = 0;
int TFormConverter::fExpanded = 0;
int TFormConverter::fByteValue = 32;
int TFormConverter::fTargetCharSet = 0;
int TFormConverter::fTargetLinefeed = 0;
int TFormConverter::fIncludeBOM = 0;

namespace {

constexpr int kDecimal = 1;
constexpr int kHex = 2;
constexpr int kMaxRecent = 4;
// Files before this one hold no remembered BOM choice.
constexpr int kFirstVersionWithBOM = 40;

const QString kSeparator = QStringLiteral("---");

RCharSet* CharSetOfEntry(const QString& text, int* endian)
{
    *endian = -1;
    if (text.isEmpty() || text == kSeparator)
        return nullptr;
    return gCharSetList->FindCharSetFromText(text, endian);
}

int LinefeedGroupOf(const RCharSet* set)
{
    return set ? set->fLinefeedGroup : 0;
}

} // namespace

TFormConverter::TFormConverter(QWidget* parent, Qt::WindowFlags flags) : RToolDialog(parent, flags)
{
    setupUi(this);
    SetupToolFrame(ButtonBox, QStringLiteral("Con&vert"), ActionHelp, GroupOptions, fExpanded, fFormWidth, fFormHeight,
                   "Convert");
    connect(ListTargetCharSet, &QListWidget::currentRowChanged, this,
            &TFormConverter::on_ListTargetCharSet_currentRowChanged);
    connect(ListTargetCharSet, &QListWidget::itemActivated, this, &TFormConverter::on_ListTargetCharSet_itemActivated);
    connect(ListTargetLinefeeds, &QListWidget::itemActivated, this,
            &TFormConverter::on_ListTargetLinefeeds_itemActivated);
    connect(RadioFile, &QRadioButton::clicked, this, &TFormConverter::on_RadioFile_clicked);
    connect(RadioSelection, &QRadioButton::clicked, this, &TFormConverter::on_RadioSelection_clicked);
    connect(EditValueChar, &QLineEdit::textEdited, this, &TFormConverter::on_EditValueChar_textEdited);
    connect(EditValueHex, &QLineEdit::textEdited, this, &TFormConverter::on_EditValueHex_textEdited);
    connect(EditValueDecimal, &QLineEdit::textEdited, this, &TFormConverter::on_EditValueDecimal_textEdited);
}

TFormConverter::~TFormConverter()
{
    if (FormConverter == this)
        FormConverter = nullptr;
}

QStringList TFormConverter::GetCharSetEntries()
{
    QList<QString> entries;
    const int count = gCharSetList->GetCount();
    for (int i = 0; i < count; ++i) {
        const RCharSet* set = gCharSetList->Get(i);
        if (set && set->fKeepOnTop)
            set->AddToList(entries, 1, 1);
    }
    std::vector<const RCharSet*> recent;
    for (int i = 0; i < count; ++i) {
        const RCharSet* set = gCharSetList->Get(i);
        if (set && set->fRecent > 0)
            recent.push_back(set);
    }
    std::stable_sort(recent.begin(), recent.end(),
                     [](const RCharSet* a, const RCharSet* b) { return a->fRecent < b->fRecent; });
    for (size_t i = 0; i < recent.size() && i < size_t(kMaxRecent); ++i)
        recent[i]->AddToList(entries, 1, 0);
    entries.append(kSeparator);
    for (int i = 0; i < count; ++i)
        if (const RCharSet* set = gCharSetList->Get(i))
            set->AddToList(entries, 1, 1);
    return entries;
}

void TFormConverter::Setup()
{
    const QStringList entries = GetCharSetEntries();
    ComboSourceCharSet->clear();
    ComboSourceCharSet->addItems(entries);

    int index = 0;
    if (gEdit && gEdit->GetCharSet())
        index = gEdit->GetCharSet()->FindInList(entries, 1, 1, gEdit->GetEndian());
    ComboSourceCharSet->setCurrentIndex(index);
    ListTargetLinefeeds->clear();
    {
        const QSignalBlocker blocker(ListTargetCharSet);
        ListTargetCharSet->clear();
        ListTargetCharSet->addItems(entries);
    }
    ListTargetCharSet->setCurrentRow(index);
    on_ListTargetCharSet_currentRowChanged(ListTargetCharSet->currentRow());
    ListTargetLinefeeds->setCurrentRow(0);

    const bool selection = gEdit && gEdit->GetSelSize() > 0;
    RadioFile->setEnabled(selection);
    RadioSelection->setEnabled(selection);
    if (selection) {
        RadioFile->setChecked(fRange == 0);
        RadioSelection->setChecked(fRange == 1);
    } else {
        RadioFile->setChecked(true);
        RadioSelection->setChecked(false);
    }

    EditValueChar->setText(R_IsPrintableAscii(fByteValue) ? QString(QChar(fByteValue)) : QString());
    EditValueHex->setText(R_IntToString(fByteValue, kHex));
    EditValueDecimal->setText(R_IntToString(fByteValue, kDecimal));

    QString text = QStringLiteral("Include &Byte Order Mark (BOM)");
    unsigned char mark[4] = {};
    const RCharSet* own = gEdit ? gEdit->GetCharSet() : nullptr;
    const int ownMark = own ? own->GetBOMBytes(mark, gEdit->GetEndian()) : 0;
    if (ownMark < 1) {
        fUseBOMOption = 1;
        CheckBOM->setChecked(fIncludeBOM != 0);
    } else {
        fUseBOMOption = 0;
        const bool present = gEdit && gEdit->GetBOMSize() > 0;
        CheckBOM->setChecked(present);
        text += present ? QStringLiteral(" (currently exists)") : QStringLiteral(" (not present)");
    }
    CheckBOM->setText(text);
    UpdateBOMEnabled();
}

RCharSet* TFormConverter::GetSourceCharSet() const
{
    int endian = -1;
    return CharSetOfEntry(ComboSourceCharSet->currentText(), &endian);
}

int TFormConverter::GetSourceEndian() const
{
    int endian = -1;
    CharSetOfEntry(ComboSourceCharSet->currentText(), &endian);
    return endian >= 0 ? endian : (gEdit ? gEdit->GetEndian() : 0);
}

RCharSet* TFormConverter::GetTargetCharSet() const
{
    const QListWidgetItem* item = ListTargetCharSet->currentItem();
    int endian = -1;
    return item ? CharSetOfEntry(item->text(), &endian) : nullptr;
}

int TFormConverter::GetTargetEndian() const
{
    const QListWidgetItem* item = ListTargetCharSet->currentItem();
    int endian = -1;
    if (item)
        CharSetOfEntry(item->text(), &endian);
    return endian >= 0 ? endian : (gEdit ? gEdit->GetEndian() : 0);
}

int TFormConverter::GetTargetLinefeeds() const
{
    return IndexToLinefeedType(LinefeedGroupOf(GetTargetCharSet()), ListTargetLinefeeds->currentRow());
}

int TFormConverter::GetIncludeBOM() const
{
    if (!CheckBOM->isEnabled())
        return -1;
    return CheckBOM->isChecked() ? 1 : 0;
}

int TFormConverter::IndexToLinefeedType(int group, int row)
{
    if (row <= 0)
        return 0;
    int kind = 0;
    RLinefeeds::GetLinefeedName(group, row - 1, &kind);
    return kind;
}

bool TFormConverter::IsNullConversion() const
{
    bool bomChanges = false;
    const int bomSize = gEdit ? gEdit->GetBOMSize() : 0;
    if (fUseBOMOption == 0 && bomSize >= 0)
        bomChanges = (bomSize > 0 && !CheckBOM->isChecked()) || (bomSize == 0 && CheckBOM->isChecked());
    if (!GetSourceCharSet() || !GetTargetCharSet())
        return true;
    return ComboSourceCharSet->currentIndex() == ListTargetCharSet->currentRow() &&
           ListTargetLinefeeds->currentRow() <= 0 && !bomChanges;
}

void TFormConverter::UpdateBOMEnabled()
{
    const RCharSet* target = GetTargetCharSet();
    if (!target)
        return;
    unsigned char mark[4] = {};
    bool enabled = target->GetBOMBytes(mark, GetTargetEndian()) > 0;
    if (enabled && RadioSelection->isChecked() && gEdit && gEdit->GetSelSize() > 0)
        enabled = gEdit->GetSelStart() == 0;
    CheckBOM->setEnabled(enabled);
}

void TFormConverter::on_ListTargetCharSet_currentRowChanged(int)
{
    const int remembered = ListTargetLinefeeds->currentRow();
    ListTargetLinefeeds->clear();
    ListTargetLinefeeds->addItem(QStringLiteral("(No Change)"));
    const int group = LinefeedGroupOf(GetTargetCharSet());
    const int names = RLinefeeds::GetLinefeedGroupSize(group);
    for (int i = 0; i < names; ++i) {
        int kind = 0;
        ListTargetLinefeeds->addItem(RLinefeeds::GetLinefeedName(group, i, &kind));
    }
    ListTargetLinefeeds->setCurrentRow(remembered >= 0 && remembered < ListTargetLinefeeds->count() ? remembered : 0);
    UpdateBOMEnabled();
}

void TFormConverter::on_ListTargetCharSet_itemActivated(QListWidgetItem*)
{
    if (!IsNullConversion())
        PerformAccept();
}

void TFormConverter::on_ListTargetLinefeeds_itemActivated(QListWidgetItem*)
{
    if (!IsNullConversion())
        PerformAccept();
}

void TFormConverter::on_RadioFile_clicked()
{
    UpdateBOMEnabled();
}

void TFormConverter::on_RadioSelection_clicked()
{
    UpdateBOMEnabled();
}

void TFormConverter::FillValueFields(int value, QLineEdit* first, QLineEdit* second, int firstFormat, bool secondIsChar)
{
    if (value < 0) {
        first->clear();
        second->clear();
        return;
    }
    first->setText(R_IntToString(value, firstFormat));
    if (secondIsChar)
        second->setText(R_IsPrintableAscii(value) ? QString(QChar(value)) : QString());
    else
        second->setText(R_IntToString(value, kHex));
}

void TFormConverter::on_EditValueChar_textEdited(const QString& text)
{
    const int value = text.size() == 1 && text.at(0).unicode() < 256 ? text.at(0).unicode() : -1;
    FillValueFields(value, EditValueDecimal, EditValueHex, kDecimal, false);
}

void TFormConverter::on_EditValueHex_textEdited(const QString& text)
{
    int status = 0;
    const int value = int(quint32(R_StringToInt(text, kHex, &status)));
    FillValueFields(status == 0 ? value : -1, EditValueDecimal, EditValueChar, kDecimal, true);
}

void TFormConverter::on_EditValueDecimal_textEdited(const QString& text)
{
    int status = 0;
    const int value = int(quint32(R_StringToInt(text, kDecimal, &status)));
    FillValueFields(status == 0 ? value : -1, EditValueHex, EditValueChar, kHex, true);
}

void TFormConverter::PerformAccept()
{
    if (IsNullConversion()) {
        R_ShowInfo(QStringLiteral("Please choose a conversion to apply to the file."));
        return;
    }
    int status = 0;
    const int value = int(quint32(R_StringToInt(EditValueDecimal->text(), kDecimal, &status)));
    if (status != 0 || value < 0) {
        R_ShowError(QStringLiteral("Invalid byte value."));
        EditValueHex->setFocus();
        return;
    }
    fByteValue = value;
    if (fUseBOMOption == 1)
        fIncludeBOM = CheckBOM->isChecked() ? 1 : 0;
    if (gEdit && gEdit->GetSelSize() > 0)
        fRange = RadioSelection->isChecked() ? 1 : 0;
    accept();
}

void TFormConverter::showEvent(QShowEvent* event)
{
    RToolDialog::showEvent(event);
    if (ButtonOK)
        ButtonOK->setFocus();
}

int TFormConverter::ReadOptions(FILE* file, int version)
{
    int values[8] = {fRange,     fFormWidth,     fFormHeight,     fExpanded,
                     fByteValue, fTargetCharSet, fTargetLinefeed, fIncludeBOM};
    const int count = version >= kFirstVersionWithBOM ? 8 : 7;
    for (int i = 0; i < count; ++i)
        if (!R_ReadInt(&values[i], file))
            return -1;
    fRange = values[0];
    fFormWidth = values[1];
    fFormHeight = values[2];
    fExpanded = values[3];
    fByteValue = values[4];
    fTargetCharSet = values[5];
    fTargetLinefeed = values[6];
    fIncludeBOM = values[7];
    return 0;
}

int TFormConverter::WriteOptions(FILE* file, int)
{
    if (FormConverter) {
        fFormWidth = FormConverter->width();
        fFormHeight = FormConverter->height();
        fExpanded = FormConverter->IsOptionsExpanded();
    }
    for (int value :
         {fRange, fFormWidth, fFormHeight, fExpanded, fByteValue, fTargetCharSet, fTargetLinefeed, fIncludeBOM})
        if (!R_WriteInt(value, file))
            return -1;
    return 0;
}
