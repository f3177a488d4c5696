#include "FormAddBookmark.h"

#include "FormEdit.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RDialogButtons.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RQuickList.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RTypeNames.h"
#include "RTypedef.h"
#include "RUtilInterface.h"
#include "RUtilNumber.h"
#include "RVariable.h"
#include "RWindowPlacement.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

TFormAddBookmark* FormAddBookmark = nullptr;

QString TFormAddBookmark::fType;
int TFormAddBookmark::fFloating = 0;
RHistoryList TFormAddBookmark::fArrayHistory{64};
RTextColor TFormAddBookmark::fCustomBookmarkColor{-1, 0xFFFFC4};
int TFormAddBookmark::fUseCustomColor = 0;
int TFormAddBookmark::fFormWidth = 0;
int TFormAddBookmark::fFormHeight = 0;
int TFormAddBookmark::fExpanded = 0;
void (*TFormAddBookmark::fSelectBookmarkRow)(TFormEdit* document, RVariable* bookmark) = nullptr;

namespace {

constexpr int kBookmarkStructBase = 200;
constexpr int kBookmarkNavigationPlain = 0;
constexpr int kBookmarkNavigation = 8;
// The options record gained its last four fields after this version.
constexpr int kBookmarkOptionsWideAfter = 8014;
const QString kNoArray = QStringLiteral("(none)");

RTextColor ThemeBookmarkColor()
{
    return gTheme ? gTheme->GetBookmarkColor() : RTextColor{-1, 0xFFFFC4};
}

bool IsInternalName(const std::string& name)
{
    return name.compare(0, 10, "__internal") == 0;
}

// "%lld [%llXh]" of a value.
QString DecimalAndHex(Rint64 value)
{
    return QStringLiteral("%1 [%2h]").arg(value).arg(QString::number(Ruint64(value), 16).toUpper());
}

void SelectRange(TFormEdit* document, Rint64 start, Rint64 size, int navigation)
{
    document->SetSelection(start, size, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
    document->SetCursor(start, 0, -1, REditZyq::kScrollCentred, navigation);
}

} // namespace

TFormAddBookmark::TFormAddBookmark(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    // The buttons are handled one by one in on_ButtonBox_clicked.
    fButtonAdd = R_ReplaceDialogButtons(this, ButtonBox, tr("&Add"), &fButtonCancel, &fButtonHelp);
    if (QLineEdit* edit = ComboArraySize->lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &TFormAddBookmark::On_ComboArraySize_editTextChanged);
    connect(ComboType, &QComboBox::currentIndexChanged, this, &TFormAddBookmark::on_ComboType_currentIndexChanged);
    connect(ComboArraySize, &QComboBox::currentIndexChanged, this,
            &TFormAddBookmark::on_ComboArraySize_currentIndexChanged);
    connect(CheckUseCustomColor, &QCheckBox::clicked, this, &TFormAddBookmark::on_CheckUseCustomColor_clicked);
    connect(RadioLittle, &QRadioButton::clicked, this, &TFormAddBookmark::on_RadioLittle_clicked);
    connect(RadioBig, &QRadioButton::clicked, this, &TFormAddBookmark::on_RadioBig_clicked);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormAddBookmark::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormAddBookmark::on_ActionHelp_triggered);
    GroupOptions->SetExpandable(1);
    GroupOptions->SetExpanded(fExpanded, 1);
    if (fFormWidth > 0 && fFormHeight > 0)
        resize(fFormWidth, fFormHeight);
    R_SetDialogDisplayPosition(this);
}

TFormAddBookmark::~TFormAddBookmark()
{
    if (FormAddBookmark == this)
        FormAddBookmark = nullptr;
}

// ---- The dialog ----

void TFormAddBookmark::FillTypeCombo()
{
    ComboType->clear();
    for (int i = 0; i < kTypeCount; ++i)
        ComboType->addItem(QString::fromLatin1(gTypeNames[i]));
    RCompile* compile = gEdit ? gEdit->GetTemplate() : nullptr;
    if (!compile)
        return;
    for (int i = 0; i < compile->GetNumTypes(); ++i) {
        const RTypedef* type = compile->GetType(i);
        if (type && !IsInternalName(type->name))
            ComboType->addItem(QString::fromStdString(type->name));
    }
}

int TFormAddBookmark::GetTypeFromIndex(int index) const
{
    if (index < 0)
        return -1;
    if (index < kTypeCount)
        return RCompile::FindTypedefFromBaseType(index);
    RCompile* compile = gEdit ? gEdit->GetTemplate() : nullptr;
    if (!compile)
        return -1;
    const std::string text = ComboType->itemText(index).toStdString();
    for (int i = 0; i < compile->GetNumTypes(); ++i) {
        const RTypedef* type = compile->GetType(i);
        if (type && !IsInternalName(type->name) && type->name == text)
            return kUserTypeBase + i;
    }
    return -1;
}

int TFormAddBookmark::FindTypeInCombo(const QString& name) const
{
    if (name.isEmpty())
        return -1;
    for (int i = ComboType->count() - 1; i >= 0; --i)
        if (ComboType->itemText(i) == name)
            return i;
    return -1;
}

void TFormAddBookmark::Setup(Rint64 start, Rint64 size)
{
    fArraySizeEdited = false;
    fSettingUp = true;
    fRangeStart = start;
    fRangeSize = size;
    fInitialSize = size;
    FillTypeCombo();
    ComboArraySize->clear();
    fArrayHistory.AddToCombo(ComboArraySize, 0);

    RVariable* bookmark = gEdit ? FindBookmark(gEdit, start, nullptr) : nullptr;
    const RTextColor theme = ThemeBookmarkColor();
    int bigEndian = 0;
    if (bookmark) {
        EditName->setText(QString::fromStdString(bookmark->name));
        ComboArraySize->setEditText(bookmark->count > 0 ? QString::number(bookmark->count) : kNoArray);
        int comboIndex = 0;
        if (bookmark->typeId < kBaseTypeCount) {
            comboIndex = gBaseTypedefs[bookmark->typeId].baseType;
        } else if (const RTypedef* type = gEdit->GetBookmarks()->GetTypedef(bookmark->typeId)) {
            comboIndex = std::max(0, FindTypeInCombo(QString::fromStdString(type->name)));
        }
        ComboType->setCurrentIndex(comboIndex < ComboType->count() ? comboIndex : 0);
        ColorFore->SetColor(bookmark->color.fore);
        ColorBack->SetColor(bookmark->color.back);
        CheckUseCustomColor->setChecked(!(bookmark->color == theme));
        bigEndian = (bookmark->flags & FLAG_BIG_ENDIAN) ? 1 : 0;
        fRangeStart = bookmark->start;
        fRangeSize = bookmark->size;
        fInitialSize = bookmark->size;
        fEditing = true;
        setWindowTitle(tr("Edit Bookmark"));
        fButtonAdd->setText(tr("&Update"));
        CheckFloating->setChecked(IsFloating(bookmark) != 0);
    } else {
        EditName->clear();
        ComboType->setCurrentIndex(std::max(0, FindTypeInCombo(fType)));
        CalculateArraySize();
        CheckUseCustomColor->setChecked(fUseCustomColor != 0);
        const RTextColor shown = fUseCustomColor ? fCustomBookmarkColor : theme;
        ColorFore->SetColor(shown.fore);
        ColorBack->SetColor(shown.back);
        bigEndian = gEdit ? gEdit->GetEndian() : 0;
        fEditing = false;
        setWindowTitle(tr("Add Bookmark"));
        fButtonAdd->setText(tr("&Add"));
        CheckFloating->setChecked(fFloating != 0);
    }
    fSettingUp = false;
    UpdateColorPicker();
    RadioBig->setChecked(bigEndian != 0);
    RadioLittle->setChecked(bigEndian == 0);
    R_FixPalettes(this);
    CalculateSize();
}

void TFormAddBookmark::CalculateArraySize()
{
    if (fArraySizeEdited)
        return;
    const int index = ComboType->currentIndex();
    QString text = kNoArray;
    if (index >= kTypeCount) {
        const int type = GetTypeFromIndex(index);
        RCompile* compile = gEdit ? gEdit->GetTemplate() : nullptr;
        const RTypedef* definition = compile && type >= 0 ? compile->GetTypedef(type) : nullptr;
        if (definition && definition->arrayLength != -1)
            text = QString::number(definition->arrayLength);
    } else if (index >= 0 && fInitialSize != 0 && fInitialSize != -1) {
        const Rint64 count = fInitialSize / gTypeSizes[index];
        if (count > 1)
            text = QString::number(count);
    }
    ComboArraySize->setEditText(text);
}

void TFormAddBookmark::CalculateSize()
{
    const QString text = ComboArraySize->currentText();
    Rint64 count = 1;
    if (!text.isEmpty() && text != kNoArray) {
        int status = 0;
        count = R_StringToInt(text, 1, &status);
        if (status != 0 || count <= 0)
            count = 1;
    }
    int index = ComboType->currentIndex();
    if (index == -1)
        index = 0;
    if (index < kTypeCount) {
        fRangeSize = BookmarkSize(RCompile::FindTypedefFromBaseType(index), count);
    } else if (!(fEditing && fRangeSize != -1)) {
        fRangeSize = -1;
        const int type = GetTypeFromIndex(index);
        RCompile* compile = gEdit ? gEdit->GetTemplate() : nullptr;
        const RTypedef* definition = compile && type >= 0 ? compile->GetTypedef(type) : nullptr;
        if (definition && definition->baseType < kTypeCount)
            fRangeSize = BookmarkSize(RCompile::FindTypedefFromBaseType(definition->baseType), count);
    }
    const Rint64 shownStart = gEdit ? gEdit->LocalToVirtualAddress(fRangeStart) : fRangeStart;
    EditStartAddress->setText(DecimalAndHex(shownStart));
    EditSize->setText(fRangeSize == -1 ? QStringLiteral("???") : DecimalAndHex(fRangeSize));
    if (fRangeSize != -1 && gEdit && (gEdit->GetSelStart() != fRangeStart || gEdit->GetSelSize() != fRangeSize))
        SelectRange(gEdit, fRangeStart, fRangeSize, kBookmarkNavigationPlain);
}

void TFormAddBookmark::UpdateColorPicker()
{
    const bool on = CheckUseCustomColor->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(LabelForeColor), static_cast<QWidget*>(ColorFore),
                            static_cast<QWidget*>(LabelBackgroundColor), static_cast<QWidget*>(ColorBack)})
        widget->setEnabled(on);
}

RVariable* TFormAddBookmark::AddBookmark(Rint64 start, Rint64 size)
{
    TFormEdit* document = gEdit;
    if (!document)
        return nullptr;
    const QString name = EditName->text();
    const QString arrayText = ComboArraySize->currentText();
    const int comboIndex = ComboType->currentIndex();
    const int bigEndian = RadioBig->isChecked() ? 1 : 0;

    Rint64 arraySize = -1;
    if (!arrayText.isEmpty() && arrayText != kNoArray) {
        int status = 0;
        arraySize = R_StringToInt(arrayText, 1, &status);
        if (status != 0 || arraySize <= 0) {
            R_ShowError(tr("Invalidate array size."));
            ComboArraySize->setFocus();
            return nullptr;
        }
    }
    if (comboIndex >= kTypeCount && AdoptTemplateTypes(document) < 0)
        return nullptr;
    const int type = GetTypeFromIndex(comboIndex);
    if (type == -1) {
        R_ShowError(tr("Invalid type."));
        ComboType->setFocus();
        return nullptr;
    }
    int index = -1;
    bool redefined = false;
    RVariable* bookmark = PlaceBookmark(document, start, name, &index, &redefined);
    if (!bookmark)
        return nullptr;
    if (!redefined) {
        fUseCustomColor = CheckUseCustomColor->isChecked() ? 1 : 0;
        if (fUseCustomColor)
            fCustomBookmarkColor = RTextColor(ColorFore->GetColor(), ColorBack->GetColor());
    }
    ShowBookmarkMessage(redefined ? tr("Edited bookmark") : tr("Added bookmark"), bookmark, false);
    DefineBookmark(document, bookmark, type, arraySize, start, std::max<Rint64>(size, 0), bigEndian,
                   RTextColor(ColorFore->GetColor(), ColorBack->GetColor()), CheckFloating->isChecked() ? 1 : 0);
    UpdateOrderForBookmark(document, bookmark, index);
    UpdateInspector(document, 1, 0);
    UpdateColors(document);
    fArrayHistory.Add(arrayText.isEmpty() ? kNoArray : arrayText);
    fType = ComboType->currentText();
    fFloating = CheckFloating->isChecked() ? 1 : 0;
    return bookmark;
}

void TFormAddBookmark::on_ComboType_currentIndexChanged(int index)
{
    if (fSettingUp)
        return;
    fEditing = false;
    if (index != -1)
        CalculateArraySize();
    CalculateSize();
}

void TFormAddBookmark::on_ComboArraySize_currentIndexChanged(int)
{
    if (fSettingUp)
        return;
    fArraySizeEdited = true;
    fEditing = false;
    CalculateSize();
}

void TFormAddBookmark::On_ComboArraySize_editTextChanged(const QString&)
{
    fArraySizeEdited = true;
    fEditing = false;
    CalculateSize();
}

void TFormAddBookmark::on_CheckUseCustomColor_clicked(bool checked)
{
    RTextColor pair = ThemeBookmarkColor();
    if (checked) {
        RVariable* bookmark = gEdit ? FindBookmark(gEdit, fRangeStart, nullptr) : nullptr;
        pair = bookmark && !(bookmark->color == pair) ? bookmark->color : fCustomBookmarkColor;
    }
    ColorFore->SetColor(pair.fore);
    ColorBack->SetColor(pair.back);
    UpdateColorPicker();
}

void TFormAddBookmark::on_RadioLittle_clicked(bool)
{
    RadioLittle->setChecked(true);
    RadioBig->setChecked(false);
}

void TFormAddBookmark::on_RadioBig_clicked(bool)
{
    RadioBig->setChecked(true);
    RadioLittle->setChecked(false);
}

void TFormAddBookmark::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonAdd) {
        if (AddBookmark(fRangeStart, fRangeSize))
            accept();
    } else if (button == fButtonCancel) {
        reject();
    } else if (button == fButtonHelp) {
        RHelp::ShowTopic("Bookmarks", nullptr);
    }
}

void TFormAddBookmark::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("Bookmarks", nullptr);
}

void TFormAddBookmark::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EditName->setFocus();
}

void TFormAddBookmark::closeEvent(QCloseEvent* event)
{
    // A progress on the main thread runs inside this dialog's event loop; closing now would pull it away.
    if (gProgressMain && gProgressMain->depth.load() > 0) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// ---- Options ----

int TFormAddBookmark::ReadOptions(FILE* file, int version)
{
    bool ok = R_ReadString(&fType, file) && R_ReadInt(&fFloating, file) && fArrayHistory.Read(file) >= 0 &&
              R_ReadInt(&fCustomBookmarkColor.fore, file) && R_ReadInt(&fCustomBookmarkColor.back, file);
    if (ok && version > kBookmarkOptionsWideAfter)
        ok = R_ReadInt(&fUseCustomColor, file) && R_ReadInt(&fFormWidth, file) && R_ReadInt(&fFormHeight, file) &&
             R_ReadInt(&fExpanded, file);
    return ok ? 0 : -1;
}

int TFormAddBookmark::WriteOptions(FILE* file, int)
{
    if (FormAddBookmark) {
        fFormWidth = FormAddBookmark->width();
        fFormHeight = FormAddBookmark->height();
        fExpanded = FormAddBookmark->GroupOptions->expanded ? 1 : 0;
    }
    const bool ok = R_WriteString(fType, file) && R_WriteInt(fFloating, file) && fArrayHistory.Write(file) >= 0 &&
                    R_WriteInt(fCustomBookmarkColor.fore, file) && R_WriteInt(fCustomBookmarkColor.back, file) &&
                    R_WriteInt(fUseCustomColor, file) && R_WriteInt(fFormWidth, file) &&
                    R_WriteInt(fFormHeight, file) && R_WriteInt(fExpanded, file);
    return ok ? 0 : -1;
}

void TFormAddBookmark::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormAddBookmark,
                         {[](FILE* f, int version) { return ReadOptions(f, version); },
                          [](FILE* f, int version) { return WriteOptions(f, version); }});
}
