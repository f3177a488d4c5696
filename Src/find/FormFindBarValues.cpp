// The find bar's values: types and their names, input checks, the hex previews, the histories and taking the
// document's selection as the find value.

#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormFindClearHistory.h"
#include "FormFloatingList.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFind.h"
#include "RInterface.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RToolButton.h"
#include "RUtilCharBuffer.h"
#include "RUtilCore.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"
#include "RUtilText.h"

#include <QFileDialog>
#include <memory>
#include <oniguruma.h>
#include <vector>

namespace {

struct TypeName
{
    const char* longName;
    const char* shortName;
};

constexpr TypeName kTypeNames[RFind::kNumFindTypes] = {
    {"Text", "Text"},
    {"Hex Bytes", "Hex Bytes"},
    {"ASCII String", "ASCII"},
    {"Unicode String", "Unicode"},
    {"EBCDIC String", "EBCDIC"},
    {"Signed Byte", "Byte"},
    {"Unsigned Byte", "UByte"},
    {"Signed Short", "Short"},
    {"Unsigned Short", "UShort"},
    {"Signed Int", "Int"},
    {"Unsigned Int", "UInt"},
    {"Signed Int64", "Int64"},
    {"Unsigned Int64", "UInt64"},
    {"Float", "Float"},
    {"Double", "Double"},
    {"Variable Name", "Name"},
    {"Variable Value", "Value"},
    {"Variable Comment", "Comment"},
};

const QString kEnterDirectory = QStringLiteral("(enter a directory)");
const QString kClearFindHistory = QStringLiteral("(clear find history)");

QStringList WithoutSuffixes(const RHistoryList& history)
{
    QStringList items;
    for (int i = 0; i < history.GetCount(); ++i) {
        QString plain;
        RFind::ParseType(history.Get(i), &plain, 1);
        items << plain;
    }
    return items;
}

QStringList AllOf(const RHistoryList& history)
{
    QStringList items;
    for (int i = 0; i < history.GetCount(); ++i)
        items << history.Get(i);
    return items;
}

} // namespace

QString TFormFindBar::GetFindTypeText(int type, int shortName, int withSpecifier)
{
    if (type < 0 || type >= RFind::kNumFindTypes)
        return {};
    const TypeName& name = kTypeNames[type];
    QString text = QString::fromLatin1(shortName ? name.shortName : name.longName);
    if (withSpecifier)
        text += QStringLiteral(" (") + GetFindTypeSpecifier(type) + QLatin1Char(')');
    return text;
}

QString TFormFindBar::GetFindTypeSpecifier(int type)
{
    if (type < 0 || type >= RFind::kNumFindTypes)
        return {};
    return QString::fromLatin1(RFind::gFindTypeId[type]);
}

int TFormFindBar::GetFinalFindType() const
{
    if (fOptions.fTypeSpecifiers) {
        const int type = RFind::ParseType(EditFindValue->text(), nullptr, 1);
        if (type >= 0)
            return type;
    }
    return fFindType[fFindGroup];
}

int TFormFindBar::GetCharsetForSearch() const
{
    if (gEdit)
        return gEdit->GetCharSetID();
    if (gConfig) {
        if (RInterface* profile = gConfig->FindInterface(QStringLiteral("&Text")))
            return profile->fCharSetID;
    }
    return 1;
}

int TFormFindBar::GetByteOrderForSearch() const
{
    if (gEdit)
        return gEdit->GetEndian();
    if (gConfig && gConfig->fInterfaces.GetCount() > 0)
        return static_cast<RInterface*>(gConfig->fInterfaces.Get(0))->fEndian;
    return 0;
}

// ---- Input checks ----

int TFormFindBar::ValidateInput(int silent)
{
    auto report = [silent](const QString& message, QLineEdit* field) {
        if (!silent) {
            R_ShowError(message);
            field->setFocus();
        }
        return -1;
    };
    DetermineFindGroup();
    const int byteOrder = GetByteOrderForSearch();
    const int charSet = GetCharsetForSearch();
    const int finalType = GetFinalFindType();
    RFind* find = GetFindObject();
    int error = 0;
    find->FindValueToHexBytes(EditFindValue->text(), fFindType[fFindGroup], byteOrder, charSet, fOptions, &error);
    if (IsTemplateType(finalType)) {
        if (EditFindValue->text().isEmpty())
            return report(QStringLiteral("Please enter a value to find."), EditFindValue);
    } else if (error == -1) {
        if (find->GetRegexError())
            return report(QStringLiteral("Invalid regular expression (") + find->GetRegexErrorText() +
                              QStringLiteral(")."),
                          EditFindValue);
        return report(QStringLiteral("Invalid find value."), EditFindValue);
    } else if (error == RFind::kNoBytes) {
        return report(QStringLiteral("Please enter a value to find."), EditFindValue);
    } else if (error == RFind::kNoFixedBytes) {
        return report(QStringLiteral("Find value must contain some non-wildcards."), EditFindValue);
    }

    if (fMode == kReplace || fMode == kReplaceInFiles) {
        int replaceError = 0;
        find->ReplaceValueToHexBytes(EditReplaceValue->text(), fReplaceType[fFindGroup], byteOrder, charSet, fOptions,
                                     &replaceError);
        if (replaceError != 0)
            return report(QStringLiteral("Invalid replace value."), EditReplaceValue);
    }

    if (fMode == kFindInFiles || fMode == kReplaceInFiles) {
        const QString place = EditFindIn->text();
        if (place.isEmpty() || place == kEnterDirectory)
            return report(QStringLiteral("Please enter a directory to search."), EditFindIn);
        if (!RFind::IsSpecialFindPlace(place) && !R_DirectoryExists(place))
            return report(QStringLiteral("Directory '") + place + QStringLiteral("' does not exist."), EditFindIn);
    }
    return 0;
}

// ---- Hex previews ----

void TFormFindBar::ShowFindHexBytes()
{
    EditFindHexBytes->setText(GetFindObject()->FindValueToHexBytes(EditFindValue->text(), fFindType[fFindGroup],
                                                                   GetByteOrderForSearch(), GetCharsetForSearch(),
                                                                   fOptions, nullptr));
    EditFindHexBytes->setCursorPosition(0);
}

void TFormFindBar::ShowReplaceHexBytes()
{
    EditReplaceHexBytes->setText(
        GetFindObject()->ReplaceValueToHexBytes(EditReplaceValue->text(), fReplaceType[fFindGroup],
                                                GetByteOrderForSearch(), GetCharsetForSearch(), fOptions, nullptr));
    EditReplaceHexBytes->setCursorPosition(0);
}

void TFormFindBar::RefreshHexBytes()
{
    ShowFindHexBytes();
    if (fMode == kReplace || fMode == kReplaceInFiles)
        ShowReplaceHexBytes();
}

void TFormFindBar::RefreshFindHexBytes()
{
    ShowFindHexBytes();
    // A padded replacement follows the find value's length.
    if (fOptions.fPadWithZeros && (fMode == kReplace || fMode == kReplaceInFiles))
        ShowReplaceHexBytes();
}

void TFormFindBar::on_EditReplaceValue_textEdited(const QString&)
{
    ShowReplaceHexBytes();
}

// ---- Type lists ----

void TFormFindBar::on_ButtonFindType_pressed()
{
    QStringList items;
    for (int type = 0; type < RFind::kNumFindTypes; ++type)
        items << GetFindTypeText(type, 0, 1);
    TFormFloatingList::GetWindow(this)->Display(
        ScreenRect(ButtonFindType), fPopupUp ? TFormFloatingList::kAbove : TFormFloatingList::kBelow, ButtonFindType,
        GetFindTypeText(fFindType[fFindGroup], 0, 1), items, this, &TFormFindBar::On_ListFindType_selected);
}

void TFormFindBar::on_ButtonReplaceType_pressed()
{
    QStringList items;
    for (int type = 0; type < kNumReplaceTypes; ++type)
        items << GetFindTypeText(type, 0, 1);
    TFormFloatingList::GetWindow(this)->Display(ScreenRect(ButtonReplaceType),
                                                fPopupUp ? TFormFloatingList::kAbove : TFormFloatingList::kBelow,
                                                ButtonReplaceType, GetFindTypeText(fReplaceType[fFindGroup], 0, 1),
                                                items, this, &TFormFindBar::On_ListReplaceType_selected);
}

void TFormFindBar::On_ListFindType_selected(const QString&, int index)
{
    if (index < 0 || index >= RFind::kNumFindTypes)
        return;
    if (index != fFindType[fFindGroup]) {
        fFindType[fFindGroup] = index;
        fFindHistoryIndex = -1;
    }
    ButtonFindType->setText(GetFindTypeText(index, 1, 0) + QLatin1Char(':'));
    Layout();
    RefreshFindHexBytes();
    activateWindow();
    EditFindValue->setFocus();
}

void TFormFindBar::On_ListReplaceType_selected(const QString&, int index)
{
    if (index < 0 || index >= kNumReplaceTypes)
        return;
    if (index != fReplaceType[fFindGroup]) {
        fReplaceType[fFindGroup] = index;
        fReplaceHistoryIndex = -1;
    }
    ButtonReplaceType->setText(GetFindTypeText(index, 1, 0) + QLatin1Char(':'));
    Layout();
    ShowReplaceHexBytes();
    activateWindow();
    EditReplaceValue->setFocus();
}

// ---- Histories ----

int TFormFindBar::AddToHistoryList(int which, const QString& value, int type)
{
    if (!gConfig || (which != 0 && which != 1))
        return 0;
    QString stored = value;
    if (RFind::ParseType(value, nullptr, 1) < 0)
        stored += QLatin1Char(',') + GetFindTypeSpecifier(type);
    if (stored.size() > kMaxHistoryText)
        return 0;
    (which == 0 ? gConfig->fFindHistory : gConfig->fReplaceHistory).Add(stored);
    return 0;
}

QStringList TFormFindBar::GetFindHistoryList() const
{
    return gConfig ? WithoutSuffixes(gConfig->fFindHistory) : QStringList();
}

QStringList TFormFindBar::GetReplaceHistoryList() const
{
    return gConfig ? WithoutSuffixes(gConfig->fReplaceHistory) : QStringList();
}

QStringList TFormFindBar::GetFindInHistoryList() const
{
    QStringList items;
    for (int i = 0; i < RFind::GetNumSpecialFindPlaces(); ++i)
        items << RFind::GetSpecialFindPlace(i);
    if (gConfig) {
        for (const QString& entry : AllOf(gConfig->fFindInFilesDirHistory)) {
            if (!RFind::IsSpecialFindPlace(entry))
                items << entry;
        }
    }
    return items;
}

QStringList TFormFindBar::GetFileTypesHistoryList() const
{
    return gConfig ? AllOf(gConfig->fFindInFilesTypeHistory) : QStringList();
}

void TFormFindBar::On_EditFindValue_popup()
{
    QStringList items = GetFindHistoryList();
    items << kClearFindHistory;
    TFormFloatingList::GetWindow(this)->Display(
        ScreenRect(EditFindValue), fPopupUp ? TFormFloatingList::kAbove : TFormFloatingList::kBelow,
        EditFindValue->arrowButton(), EditFindValue->text(), items, this, &TFormFindBar::On_ListFindHistory_selected);
}

void TFormFindBar::On_EditReplaceValue_popup()
{
    TFormFloatingList::GetWindow(this)->Display(
        ScreenRect(EditReplaceValue), fPopupUp ? TFormFloatingList::kAbove : TFormFloatingList::kBelow,
        EditReplaceValue->arrowButton(), EditReplaceValue->text(), GetReplaceHistoryList(), this,
        &TFormFindBar::On_ListReplaceHistory_selected);
}

void TFormFindBar::On_EditFindIn_popup()
{
    TFormFloatingList::GetWindow(this)->Display(ScreenRect(EditFindIn),
                                                fPopupUp ? TFormFloatingList::kAbove : TFormFloatingList::kBelow,
                                                EditFindIn->arrowButton(), EditFindIn->text(), GetFindInHistoryList(),
                                                this, &TFormFindBar::On_ListFindInHistory_selected);
}

void TFormFindBar::On_EditFileTypes_popup()
{
    TFormFloatingList::GetWindow(this)->Display(
        ScreenRect(EditFileTypes), fPopupUp ? TFormFloatingList::kAbove : TFormFloatingList::kBelow,
        EditFileTypes->arrowButton(), EditFileTypes->text(), GetFileTypesHistoryList(), this,
        &TFormFindBar::On_ListFileTypesHistory_selected);
}

void TFormFindBar::On_ListFindHistory_selected(const QString& text, int index)
{
    if (index == int(GetFindHistoryList().size())) {
        EditFindValue->clear();
        fFindHistoryIndex = -1;
        ClearFindHistory();
    } else {
        fFindHistoryIndex = index;
        EditFindValue->setText(text);
    }
    EditFindValue->setFocus();
    activateWindow();
    RefreshFindHexBytes();
}

void TFormFindBar::On_ListReplaceHistory_selected(const QString& text, int index)
{
    fReplaceHistoryIndex = index;
    EditReplaceValue->setText(text);
    EditReplaceValue->setFocus();
    activateWindow();
    ShowReplaceHexBytes();
}

void TFormFindBar::On_ListFindInHistory_selected(const QString& text, int index)
{
    fFindInHistoryIndex = index;
    EditFindIn->setText(text);
    EditFindIn->setFocus();
    activateWindow();
    UpdateEnabledState();
}

void TFormFindBar::On_ListFileTypesHistory_selected(const QString& text, int index)
{
    fFileTypesHistoryIndex = index;
    EditFileTypes->setText(text);
    EditFileTypes->setFocus();
    activateWindow();
}

void TFormFindBar::SelectHistory(QObject* field, int step)
{
    QStringList items;
    int* position = nullptr;
    QLineEdit* edit = nullptr;
    if (field == EditFindValue) {
        items = GetFindHistoryList();
        position = &fFindHistoryIndex;
        edit = EditFindValue;
    } else if (field == EditReplaceValue) {
        items = GetReplaceHistoryList();
        position = &fReplaceHistoryIndex;
        edit = EditReplaceValue;
    } else if (field == EditFindIn) {
        items = GetFindInHistoryList();
        position = &fFindInHistoryIndex;
        edit = EditFindIn;
    } else if (field == EditFileTypes) {
        items = GetFileTypesHistoryList();
        position = &fFileTypesHistoryIndex;
        edit = EditFileTypes;
    }
    if (!edit || items.isEmpty())
        return;
    const int next = std::clamp(*position + step, 0, int(items.size()) - 1);
    if (next == *position)
        return;
    *position = next;
    edit->setText(items[next]);
    if (edit == EditFindValue)
        RefreshFindHexBytes();
    else if (edit == EditReplaceValue)
        ShowReplaceHexBytes();
}

void TFormFindBar::ClearFindHistory()
{
    if (gConfig && TFormFindClearHistory::Run(window(), *gConfig))
        fFindHistoryIndex = -1;
}

// ---- The selection as the find value ----

bool TFormFindBar::GrabCurrentSelection()
{
    TFormEdit* edit = gEdit;
    const int type = fFindType[fFindGroup];
    if (!edit || type < RFind::kTypeText || type > RFind::kTypeUnicode)
        return false;
    const Rint64 size = edit->GetSelSize();
    if (size <= 0 || size > kMaxGrabbedBytes || !edit->GetFile())
        return false;
    std::vector<unsigned char> bytes(size_t(size) + 2, 0);
    edit->GetFile()->ReadBytes(edit->GetSelStart(), size, bytes.data(), 1);

    const bool regex = fOptions.fMethod == RFindOptions::kMethodRegex;
    const QString current = EditFindValue->text();
    if (regex && R_LastDelimiter(current, QStringLiteral(".[]^$()\\/*{}?+|:&")) >= 0 &&
        MatchesRegularExpression(current, bytes.data(), int(size), type, edit->GetEndian(), edit->GetCharSetID()))
        return false;

    QString text;
    if (type == RFind::kTypeHex)
        text = regex ? R_ConvertHexBytesToRegExStr(bytes.data(), int(size))
                     : R_ConvertHexBytesToStr(bytes.data(), int(size), 2);
    else
        text = R_CStringToQString(reinterpret_cast<const char*>(bytes.data()), edit->GetCharSetID(), int(size),
                                  edit->GetEndian());
    EditFindValue->setText(text);
    return true;
}

bool TFormFindBar::MatchesRegularExpression(const QString& pattern, const unsigned char* bytes, int length, int type,
                                            int byteOrder, int charSet) const
{
    int set = RFind::CalculateFindCharSet(charSet, type);
    if (set == -1)
        set = 1;
    int patternLength = 0;
    std::unique_ptr<char[]> encoded(R_QStringToCString(pattern, set, byteOrder, &patternLength, 0));
    if (!encoded)
        return false;
    OnigEncoding encoding = ONIG_ENCODING_ISO_8859_1;
    if (RCharSet* known = RCharSet::LocateCharSet(set, 0))
        encoding = known->GetOnigCharSet(byteOrder);
    OnigOptionType options = fOptions.fMatchCase ? ONIG_OPTION_NONE : ONIG_OPTION_IGNORECASE;
    regex_t* regex = nullptr;
    OnigErrorInfo info;
    const auto* start = reinterpret_cast<const OnigUChar*>(encoded.get());
    if (onig_new(&regex, start, start + patternLength, options, encoding, ONIG_SYNTAX_DEFAULT, &info) != ONIG_NORMAL)
        return false;
    const int matched = onig_match(regex, bytes, bytes + length, bytes, nullptr, ONIG_OPTION_NONE);
    onig_free(regex);
    return matched == length;
}

QString TFormFindBar::ShortenFindValue(const QString& value)
{
    QString result = value;
    if (result.size() >= kShortValueLength)
        result = result.left(kShortValueLength) + QStringLiteral("...");
    if (result.contains(QLatin1Char('\n')))
        result = R_RemoveLinefeeds(result);
    return result;
}

void TFormFindBar::on_ButtonBrowse_clicked()
{
    QString start;
    if (R_ExpandEnv(EditFindIn->text(), &start) < 0)
        start = EditFindIn->text();
    QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Select Directory"), start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    R_EnsureSlash(chosen, true);
    EditFindIn->setText(chosen);
}

QString TFormFindBar::BuildRegExForHighlighter(int* ok, int* flags) const
{
    QString text = EditFindValue->text();
    int type = RFind::ParseType(text, nullptr, 1);
    if (type < 0) {
        type = fFindType[fFindGroup];
        if (type != RFind::kTypeText && type != RFind::kTypeAscii && type != RFind::kTypeUnicode)
            text += QLatin1Char(',') + GetFindTypeSpecifier(type);
    }
    if (IsTemplateType(type)) {
        if (ok)
            *ok = 0;
        return {};
    }
    if (ok)
        *ok = 1;
    if (flags) {
        *flags = fOptions.fMatchCase ? 1 : 0;
        if (fOptions.fWholeWord)
            *flags = fOptions.fMatchCase ? 3 : 2;
    }
    return text;
}
