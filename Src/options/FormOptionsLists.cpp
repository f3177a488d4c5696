// The machinery every list page shares: the working lists by kind, filling a list widget, loading the selected
// entry into the page, and adding, deleting, moving and renaming entries.
//
// To add a list kind: its working list and selected entry in TFormOptions; its cases in NameOf and DeleteEntry
// here, in ClearSelectedEntry, GetList, GetListBox, GetSelectedEntry, SetSelectedItem, LoadListPage,
// RetrieveSelectedItems and, for kinds the user adds to, DoListNewItem; its slots in SetupListPages; and its page's
// copy-in, write-back, checks and defaults in ROptionsListPage.

#include "FormOptions.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RExternal.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RMessages.h"
#include "RNewFileOptions.h"
#include "ROptionsColorsPage.h"
#include "ROptionsPage.h"
#include "ROptionsPermissionsPage.h"
#include "RScript.h"
#include "RSyntax.h"
#include "RTemplate.h"
#include "RTemplatePermissions.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"

#include <QListWidget>
#include <climits>

int gUpdating = 0;

namespace {

QString* NameOf(int kind, void* entry)
{
    if (!entry)
        return nullptr;
    switch (kind) {
    case TFormOptions::kListExternal:
        return &static_cast<RExternal*>(entry)->fName;
    case TFormOptions::kListHighlight:
        return &static_cast<RHighlight*>(entry)->fName;
    case TFormOptions::kListInterface:
        return &static_cast<RInterface*>(entry)->fName;
    case TFormOptions::kListCharSet:
        return &static_cast<RCharSet*>(entry)->fName;
    case TFormOptions::kListScript:
        return &static_cast<RScript*>(entry)->name;
    case TFormOptions::kListTemplate:
        return &static_cast<RTemplate*>(entry)->fName;
    case TFormOptions::kListNewFileType:
        return &static_cast<RNewFileOptions*>(entry)->fName;
    case TFormOptions::kListPermission:
        return &static_cast<RTemplatePermissions*>(entry)->fFilename;
    case TFormOptions::kListSyntax:
        return &static_cast<RSyntax*>(entry)->fName;
    default:
        return nullptr;
    }
}

void DeleteEntry(int kind, void* entry)
{
    switch (kind) {
    case TFormOptions::kListExternal:
        delete static_cast<RExternal*>(entry);
        break;
    case TFormOptions::kListHighlight:
        delete static_cast<RHighlight*>(entry);
        break;
    case TFormOptions::kListInterface:
        delete static_cast<RInterface*>(entry);
        break;
    case TFormOptions::kListCharSet:
        delete static_cast<RCharSet*>(entry);
        break;
    case TFormOptions::kListScript:
        delete static_cast<RScript*>(entry);
        break;
    case TFormOptions::kListTemplate:
        delete static_cast<RTemplate*>(entry);
        break;
    case TFormOptions::kListPermission:
        delete static_cast<RTemplatePermissions*>(entry);
        break;
    case TFormOptions::kListSyntax:
        delete static_cast<RSyntax*>(entry);
        break;
    default:
        break;
    }
}

} // namespace

void TFormOptions::SetupListPages()
{
    for (QAction* action :
         {ActionArgumentFileName, ActionArgumentCursorPos, ActionArgumentSelStart, ActionArgumentSelectSize})
        fArgumentsMenu.addAction(action);
    ButtonExternalInsert->setMenu(&fArgumentsMenu);
    connect(&fArgumentsMenu, &QMenu::triggered, this, &TFormOptions::On_MenuArguments_triggered);

    connect(ListExternals, &QListWidget::currentRowChanged, this, &TFormOptions::on_ListExternals_currentRowChanged);
    connect(ListHighlights, &QListWidget::currentRowChanged, this, &TFormOptions::on_ListHighlights_currentRowChanged);
    connect(ButtonExternalNew, &QPushButton::clicked, this, &TFormOptions::on_ButtonExternalNew_clicked);
    connect(ButtonHighlightNew, &QPushButton::clicked, this, &TFormOptions::on_ButtonHighlightNew_clicked);
    connect(ButtonExternalDelete, &QPushButton::clicked, this, &TFormOptions::on_ButtonExternalDelete_clicked);
    connect(ButtonHighlightDelete, &QPushButton::clicked, this, &TFormOptions::on_ButtonHighlightDelete_clicked);
    connect(ButtonExternalMoveUp, &QPushButton::clicked, this, &TFormOptions::on_ButtonExternalMoveUp_clicked);
    connect(ButtonHighlightMoveUp, &QPushButton::clicked, this, &TFormOptions::on_ButtonHighlightMoveUp_clicked);
    connect(ButtonExternalMoveDown, &QPushButton::clicked, this, &TFormOptions::on_ButtonExternalMoveDown_clicked);
    connect(ButtonHighlightMoveDown, &QPushButton::clicked, this, &TFormOptions::on_ButtonHighlightMoveDown_clicked);
    connect(EditExternalName, &QLineEdit::textEdited, this, &TFormOptions::on_EditExternalName_textEdited);
    connect(EditHighlightName, &QLineEdit::textEdited, this, &TFormOptions::on_EditHighlightName_textEdited);
    connect(RadioHighlightDefault, &QRadioButton::clicked, this, &TFormOptions::on_RadioHighlightDefault_clicked);
    connect(RadioHighlightCustom, &QRadioButton::clicked, this, &TFormOptions::on_RadioHighlightCustom_clicked);
    connect(ButtonHighlightDefaultColor, &QPushButton::clicked, this,
            &TFormOptions::on_ButtonHighlightDefaultColor_clicked);
    connect(ButtonBrowseExternalProgram, &QToolButton::clicked, this,
            &TFormOptions::on_ButtonBrowseExternalProgram_clicked);
    connect(ButtonBrowseExternalWorkingDir, &QToolButton::clicked, this,
            &TFormOptions::on_ButtonBrowseExternalWorkingDir_clicked);
    SetupScriptPages();
    SetupSyntaxPage();
}

void TFormOptions::ClearSelectedEntry(int kind)
{
    switch (kind) {
    case kListExternal:
        fSelectedExternal = nullptr;
        break;
    case kListHighlight:
        fSelectedHighlight = nullptr;
        break;
    case kListInterface:
        fSelectedInterface = nullptr;
        break;
    case kListCharSet:
        fSelectedCharSet = nullptr;
        break;
    case kListScript:
        fSelectedScript = nullptr;
        break;
    case kListTemplate:
        fSelectedTemplate = nullptr;
        break;
    case kListSyntax:
        fSelectedSyntax = nullptr;
        break;
    default:
        break;
    }
}

void TFormOptions::FollowCharSets()
{
    UpdateInterfaceCharSetCombo();
    CheckInterfaceEnabledStates();
    UpdateInterfaceLinefeeds();
}

void TFormOptions::FollowListReset(int kind)
{
    if (kind != kListCharSet)
        ToolbarAndCustomMenuCheckOrphanActions(kind);
    RefreshActionTrees();
    if (kind == kListInterface)
        FillInterfaceCombos();
}

RList* TFormOptions::GetList(int kind)
{
    switch (kind) {
    case kListExternal:
        return &fExternals;
    case kListHighlight:
        return &fHighlights;
    case kListInterface:
        return &fInterfaces;
    case kListCharSet:
        return &fCharSets;
    case kListScript:
        return &fScripts;
    case kListTemplate:
        return &fTemplates;
    case kListNewFileType:
        return &fNewFileOptions;
    case kListHotkey:
        return &fHotkeys;
    case kListPermission:
        return &fTemplatePermissions;
    case kListSyntax:
        return &fSyntaxes;
    default:
        return nullptr;
    }
}

int TFormOptions::GetListSize(int kind)
{
    const RList* list = GetList(kind);
    return list ? list->GetCount() : 0;
}

QString TFormOptions::GetListName(int kind)
{
    static const char* const kNames[kNumListKinds] = {"External",      "Highlight",    "Interface", "Script",
                                                      "Template",      "Hotkey",       "Syntax",    "Permission",
                                                      "Character Set", "New File Type"};
    return kind >= 0 && kind < kNumListKinds ? QLatin1String(kNames[kind]) : QString();
}

QListWidget* TFormOptions::GetListBox(int kind) const
{
    switch (kind) {
    case kListExternal:
        return ListExternals;
    case kListHighlight:
        return ListHighlights;
    case kListInterface:
        return ListInterfaces;
    case kListCharSet:
        return ListCharSets;
    case kListScript:
        return ListScripts;
    case kListTemplate:
        return ListTemplates;
    case kListSyntax:
        return ListSyntax;
    default:
        return nullptr;
    }
}

int TFormOptions::GetSelectedItem(int kind) const
{
    if (kind == kListPermission)
        return ROptionsPermissionsPage::SelectedRow(*this);
    const QListWidget* box = GetListBox(kind);
    return box ? box->currentRow() : -1;
}

void* TFormOptions::GetSelectedEntry(int kind) const
{
    switch (kind) {
    case kListExternal:
        return fSelectedExternal;
    case kListHighlight:
        return fSelectedHighlight;
    case kListInterface:
        return fSelectedInterface;
    case kListCharSet:
        return fSelectedCharSet;
    case kListScript:
        return fSelectedScript;
    case kListTemplate:
        return fSelectedTemplate;
    case kListSyntax:
        return fSelectedSyntax;
    default:
        return nullptr;
    }
}

QString TFormOptions::GetListItem(int kind, int index, int removeAmpersand, int withCategory)
{
    RList* list = GetList(kind);
    if (!list || index < 0 || index >= list->GetCount())
        return QString();
    const QString* name = NameOf(kind, list->Get(index));
    if (!name)
        return QString();
    QString text = removeAmpersand ? R_RemoveAmpersand(*name) : *name;
    // Only scripts and templates carry a category.
    if (withCategory) {
        const QString category = kind == kListScript     ? static_cast<const RScript*>(list->Get(index))->category
                                 : kind == kListTemplate ? static_cast<const RTemplate*>(list->Get(index))->fCategory
                                                         : QString();
        if (!category.isEmpty())
            text = category + QStringLiteral(" > ") + text;
    }
    return text;
}

void TFormOptions::SetListItem(int kind, int index, const QString& name)
{
    RList* list = GetList(kind);
    if (!list || index < 0 || index >= list->GetCount())
        return;
    if (QString* stored = NameOf(kind, list->Get(index)))
        *stored = name;
}

void TFormOptions::FillList(int kind)
{
    if (kind == kListPermission) {
        ROptionsPermissionsPage::FillTable(*this, *this);
        return;
    }
    QListWidget* box = GetListBox(kind);
    if (!box)
        return;
    ROptionsUpdatingScope updating;
    const int count = GetListSize(kind);
    while (box->count() < count)
        box->addItem(QString());
    while (box->count() > count)
        delete box->takeItem(box->count() - 1);
    for (int i = 0; i < count; ++i)
        box->item(i)->setText(GetListItem(kind, i, 1, 1));
}

void TFormOptions::SetSelectedItem(int kind, int index)
{
    if (kind == kListPermission) {
        ROptionsPermissionsPage::SelectRow(*this, index);
        return;
    }
    QListWidget* box = GetListBox(kind);
    if (!box)
        return;
    ROptionsUpdatingScope updating;
    if (box->count() > 0) {
        if (index < 0 || index >= box->count())
            index = 0;
    } else {
        index = -1;
    }
    box->setCurrentRow(index);
    RList* list = GetList(kind);
    void* entry = index >= 0 && list && index < list->GetCount() ? list->Get(index) : nullptr;
    switch (kind) {
    case kListExternal:
        fSelectedExternal = static_cast<RExternal*>(entry);
        break;
    case kListHighlight:
        fSelectedHighlight = static_cast<RHighlight*>(entry);
        break;
    case kListInterface:
        fSelectedInterface = static_cast<RInterface*>(entry);
        break;
    case kListCharSet:
        fSelectedCharSet = static_cast<RCharSet*>(entry);
        break;
    case kListScript:
        fSelectedScript = static_cast<RScript*>(entry);
        break;
    case kListTemplate:
        fSelectedTemplate = static_cast<RTemplate*>(entry);
        break;
    case kListSyntax:
        fSelectedSyntax = static_cast<RSyntax*>(entry);
        break;
    default:
        break;
    }
    LoadListPage(kind, entry);
}

void TFormOptions::LoadListPage(int kind, void* entry)
{
    const bool has = entry != nullptr;
    if (kind == kListExternal) {
        const auto* program = static_cast<const RExternal*>(entry);
        for (QWidget* widget :
             std::initializer_list<QWidget*>{EditExternalName, CheckExternalVisible, EditExternalProgram,
                                             EditExternalArguments, EditExternalWorkingDir, CheckExternalHexAddresses})
            widget->setEnabled(has);
        EditExternalName->setText(has ? program->fName : QString());
        CheckExternalVisible->setChecked(has && program->fVisible);
        EditExternalProgram->setText(has ? program->fProgram : QString());
        EditExternalArguments->setText(has ? program->fArguments : QString());
        EditExternalWorkingDir->setText(has ? program->fWorkingDir : QString());
        CheckExternalHexAddresses->setChecked(has && program->fHexNumbers);
    } else if (kind == kListHighlight) {
        const auto* rule = static_cast<const RHighlight*>(entry);
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 EditHighlightName, CheckHighlightVisible, ComboHighlightMethod, EditHighlightRanges,
                 RadioHighlightDefault, RadioHighlightCustom, LabelHighlightColorFore, ColorHighlightCustomFore,
                 LabelHighlightColorBack, ColorHighlightCustomBack, ButtonHighlightDefaultColor, ComboHighlightScope})
            widget->setEnabled(has);
        EditHighlightName->setText(has ? rule->fName : QString());
        CheckHighlightVisible->setChecked(has && rule->fVisible);
        ComboHighlightMethod->setCurrentIndex(has ? rule->fMethod : 0);
        EditHighlightRanges->setText(has ? rule->GetRanges() : QString());
        RadioHighlightDefault->setChecked(has && !rule->fCustomColor);
        RadioHighlightCustom->setChecked(has && rule->fCustomColor);
        CheckHighlightMatchCase->setChecked(has && rule->fMatchCase);
        CheckHighlightWholeWord->setChecked(has && rule->fWholeWord);
        ComboHighlightScope->setCurrentIndex(has ? rule->fScope : 0);
        if (has) {
            ColorHighlightCustomFore->SetColor(rule->fColor.fore);
            ColorHighlightCustomBack->SetColor(rule->fColor.back);
        }
        CheckHighlightEnabledStates();
        UpdateHighlightLabel();
    } else if (kind == kListInterface) {
        const auto* profile = static_cast<const RInterface*>(entry);
        const bool text = has && !profile->IsHexInterface();
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 EditInterfaceName, CheckInterfaceVisible, EditInterfaceFileMask, ButtonInterfaceFont,
                 CheckInterfaceFontDefault, ComboInterfaceCharSet, CheckInterfaceBOM, EditInterfaceLinefeeds})
            widget->setEnabled(has);
        for (QWidget* widget : std::initializer_list<QWidget*>{EditTabSize, EditIndentSize, CheckInsertSpace})
            widget->setEnabled(text);
        GroupInterfaces->setTitle(!has   ? QStringLiteral("Edit As Options")
                                  : text ? QStringLiteral("Edit As Options (Text)")
                                         : QStringLiteral("Edit As Options (Hex)"));
        EditInterfaceName->setText(has ? profile->fName : QString());
        CheckInterfaceVisible->setChecked(has && profile->fVisible);
        EditInterfaceFileMask->setText(has ? profile->fFileMask : QString());
        CheckInterfaceBOM->setChecked(has && profile->fWriteBOM);
        UpdateInterfaceCharSetCombo();
        CheckInterfaceEnabledStates();
        UpdateInterfaceLinefeeds();
        UpdateInterfaceTabs();
        UpdateInterfaceFont();
    } else if (kind == kListCharSet) {
        auto* set = static_cast<RCharSet*>(entry);
        const bool custom = has && set->fGroup == 2;
        for (QWidget* widget :
             std::initializer_list<QWidget*>{EditCharSetName, CheckCharSetKeepOnTop, EditCharSetStatus})
            widget->setEnabled(has);
        for (QWidget* widget :
             std::initializer_list<QWidget*>{ComboCharSetEncoding, EditCharSetID, CheckCharSetLimit128})
            widget->setEnabled(custom);
        EditCharSetName->setText(has ? set->fName : QString());
        CheckCharSetKeepOnTop->setChecked(has && set->fKeepOnTop);
        // Codec names differ in case from the sets' own; a name the codecs do not list joins the list.
        int encoding = has ? ComboCharSetEncoding->findText(set->fEncoding, Qt::MatchFixedString) : -1;
        if (has && encoding < 0) {
            ComboCharSetEncoding->addItem(set->fEncoding);
            encoding = ComboCharSetEncoding->count() - 1;
        }
        ComboCharSetEncoding->setCurrentIndex(encoding);
        EditCharSetStatus->setText(has ? set->fStatusText : QString());
        EditCharSetID->setText(has ? QString::number(set->fID) : QString());
        CheckCharSetLimit128->setChecked(has && set->fLimit128);
        CharSetViewer->SetCharSet(set);
    } else if (kind == kListScript || kind == kListTemplate) {
        LoadScriptOrTemplatePage(kind, entry);
    } else if (kind == kListSyntax) {
        LoadSyntaxPage(static_cast<RSyntax*>(entry));
    }
}

int TFormOptions::RetrieveSelectedItems()
{
    if (RExternal* program = fSelectedExternal) {
        program->fName = EditExternalName->text();
        program->fVisible = CheckExternalVisible->isChecked() ? 1 : 0;
        program->fProgram = EditExternalProgram->text();
        program->fArguments = EditExternalArguments->text();
        program->fWorkingDir = EditExternalWorkingDir->text();
        program->fHexNumbers = CheckExternalHexAddresses->isChecked() ? 1 : 0;
    }
    if (RHighlight* rule = fSelectedHighlight) {
        rule->fName = EditHighlightName->text();
        rule->SetMethod(ComboHighlightMethod->currentIndex());
        rule->fVisible = CheckHighlightVisible->isChecked() ? 1 : 0;
        rule->SetRanges(EditHighlightRanges->text());
        rule->fCustomColor = RadioHighlightCustom->isChecked() ? 1 : 0;
        rule->fColor = ROptionsColorsPage::GetColor(ColorHighlightCustomFore, ColorHighlightCustomBack);
        rule->fMatchCase = CheckHighlightMatchCase->isChecked() ? 1 : 0;
        rule->fWholeWord = CheckHighlightWholeWord->isChecked() ? 1 : 0;
        rule->fScope = ComboHighlightScope->currentIndex();
        UpdateHighlightLabel();
    }
    if (RCharSet* set = fSelectedCharSet) {
        set->fName = EditCharSetName->text();
        set->fKeepOnTop = CheckCharSetKeepOnTop->isChecked() ? 1 : 0;
        set->fStatusText = EditCharSetStatus->text();
        set->fLimit128 = CheckCharSetLimit128->isChecked() ? 1 : 0;
        if (set->fGroup == 2) {
            // Custom IDs start at 1000; anything else keeps the ID the set has.
            int status = 0;
            const Rint64 id = R_StringToInt(EditCharSetID->text(), 1, &status);
            if (status == 0 && id > 999 && id <= INT_MAX)
                set->fID = int(id);
        }
    }
    RetrieveScriptOrTemplate();
    ROptionsPermissionsPage::RetrieveTable(*this, *this);
    RetrieveSyntax();
    if (RInterface* profile = fSelectedInterface) {
        profile->fName = EditInterfaceName->text();
        profile->fVisible = CheckInterfaceVisible->isChecked() ? 1 : 0;
        profile->fFileMask = EditInterfaceFileMask->text();
        // An empty field keeps the value; text that is no 32-bit number gives 0 for the check to refuse.
        const auto number = [](const QLineEdit* edit) {
            int status = 0;
            const Rint64 value = R_StringToInt(edit->text(), 1, &status);
            return status == 0 && value <= INT_MAX ? int(value) : 0;
        };
        if (!EditTabSize->text().isEmpty())
            profile->fTabSize = number(EditTabSize);
        if (!EditIndentSize->text().isEmpty())
            profile->fIndentSize = number(EditIndentSize);
        const int charSet = ComboInterfaceCharSet->currentIndex();
        if (charSet >= 0 && charSet < fCharSets.GetCount())
            profile->fCharSetID = static_cast<RCharSet*>(fCharSets.Get(charSet))->fID;
        if (profile->IsHexInterface()) {
            if (ComboInterfaceLinefeeds->isEnabled() && ComboInterfaceLinefeeds->currentIndex() == 0)
                profile->fBytesPerLine = number(EditInterfaceLinefeeds);
        } else if (const RCharSet* set = GetInterfaceCharSet()) {
            profile->fDefaultLinefeeds =
                IndexToLinefeedType(set->fLinefeedGroup, ComboInterfaceLinefeeds->currentIndex());
        }
        profile->fInsertSpaces = CheckInsertSpace->isChecked() ? 1 : 0;
        profile->fWriteBOM = CheckInterfaceBOM->isChecked() ? 1 : 0;
    }
    return 0;
}

void TFormOptions::DoListSelectItem(int row)
{
    if (gUpdating || !sender() || sender() != GetListBox(fCurrentListKind))
        return;
    RetrieveSelectedItems();
    SetSelectedItem(fCurrentListKind, row);
}

void TFormOptions::DoListNewItem()
{
    const int kind = fCurrentListKind;
    RList* list = GetList(kind);
    if (!list)
        return;
    int index = -1;
    {
        ROptionsUpdatingScope updating;
        RetrieveSelectedItems();
        void* entry = nullptr;
        QString base;
        if (kind == kListExternal) {
            entry = new RExternal;
            base = QStringLiteral("Program");
        } else if (kind == kListHighlight) {
            auto* rule = new RHighlight;
            rule->fID = gConfig ? gConfig->fNextID++ : -1;
            entry = rule;
            base = QStringLiteral("Highlight");
        } else if (kind == kListInterface) {
            auto* profile = new RInterface;
            profile->fID = gConfig ? gConfig->fNextID++ : -1;
            entry = profile;
            base = QStringLiteral("Interface");
        } else if (kind == kListCharSet) {
            auto* set = new RCharSet;
            set->CreateCustom(fSelectedCharSet, RCharSetList::TakeNextCustomID());
            entry = set;
            base = QStringLiteral("CharSet");
        } else {
            return;
        }
        list->Add(entry);
        index = list->GetCount() - 1;
        SetListItem(kind, index, GetUniqueName(kind, base));
        FillList(kind);
    }
    RefreshActionTrees();
    SetSelectedItem(kind, index);
}

void TFormOptions::DoListDeleteItem()
{
    const int kind = fCurrentListKind;
    RList* list = GetList(kind);
    const int index = GetSelectedItem(kind);
    if (!list || index < 0 || index >= list->GetCount()) {
        R_ShowError(QStringLiteral("No item selected."));
        return;
    }
    if (kind == kListInterface) {
        const int id = static_cast<const RInterface*>(list->Get(index))->fID;
        const char* refusal = list->GetCount() == 1 ? "Cannot delete. There must be at least one Edit As."
                              : id == -100          ? "Cannot delete the built-in script Edit As."
                              : id == -200          ? "Cannot delete the built-in template Edit As."
                                                    : nullptr;
        if (refusal) {
            R_ShowError(QString::fromLatin1(refusal));
            return;
        }
    }
    if (kind == kListCharSet && static_cast<const RCharSet*>(list->Get(index))->fGroup == 0) {
        R_ShowError(QStringLiteral("Cannot delete any of the standard character sets."));
        return;
    }
    {
        ROptionsUpdatingScope updating;
        RetrieveSelectedItems();
        void* entry = list->Get(index);
        if (entry == GetSelectedEntry(kind)) {
            if (kind == kListExternal)
                fSelectedExternal = nullptr;
            else if (kind == kListHighlight)
                fSelectedHighlight = nullptr;
            else if (kind == kListInterface)
                fSelectedInterface = nullptr;
            else if (kind == kListCharSet)
                fSelectedCharSet = nullptr;
            else if (kind == kListScript)
                fSelectedScript = nullptr;
            else if (kind == kListTemplate)
                fSelectedTemplate = nullptr;
            else if (kind == kListSyntax)
                fSelectedSyntax = nullptr;
        }
        ToolbarAndCustomMenuDeleteAction(kind, GetListItem(kind, index, 0, 0));
        list->Delete(index);
        DeleteEntry(kind, entry);
        FillList(kind);
    }
    RefreshActionTrees();
    SetSelectedItem(kind, index > 0 ? index - 1 : 0);
}

void TFormOptions::DoListMoveItemUp()
{
    const int kind = fCurrentListKind;
    RList* list = GetList(kind);
    const int index = GetSelectedItem(kind);
    if (!list || index < 1 || index >= list->GetCount())
        return;
    {
        ROptionsUpdatingScope updating;
        RetrieveSelectedItems();
        void* entry = list->Get(index);
        list->Delete(index);
        list->Insert(index - 1, entry);
        FillList(kind);
    }
    RefreshActionTrees();
    SetSelectedItem(kind, index - 1);
}

void TFormOptions::DoListMoveItemDown()
{
    const int kind = fCurrentListKind;
    RList* list = GetList(kind);
    const int index = GetSelectedItem(kind);
    if (!list || index < 0 || index >= list->GetCount() - 1)
        return;
    {
        ROptionsUpdatingScope updating;
        RetrieveSelectedItems();
        void* entry = list->Get(index);
        list->Delete(index);
        list->Insert(index + 1, entry);
        FillList(kind);
    }
    RefreshActionTrees();
    SetSelectedItem(kind, index + 1);
}

void TFormOptions::DoListNameChanged(QLineEdit* edit, const QString& text)
{
    Q_UNUSED(edit);
    if (gUpdating)
        return;
    const int kind = fCurrentListKind;
    const int index = GetSelectedItem(kind);
    QListWidget* box = GetListBox(kind);
    if (!box || index < 0 || index >= GetListSize(kind))
        return;
    ROptionsUpdatingScope updating;
    // The entry's shortcut and its toolbar buttons follow its name.
    HotkeyRenameAction(kind, GetListItem(kind, index, 0, 0), text);
    ToolbarAndCustomMenuRenameAction(kind, GetListItem(kind, index, 0, 0), text);
    SetListItem(kind, index, text);
    if (QListWidgetItem* row = box->item(index))
        row->setText(GetListItem(kind, index, 1, 1));
    RefreshActionTrees();
}

QString TFormOptions::GetUniqueName(int kind, const QString& base)
{
    const int count = GetListSize(kind);
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        bool taken = false;
        for (int i = 0; i < count && !taken; ++i)
            taken = GetListItem(kind, i, 1, 0) == candidate;
        if (!taken)
            return candidate;
    }
}

void TFormOptions::on_ListExternals_currentRowChanged(int row)
{
    DoListSelectItem(row);
}

void TFormOptions::on_ListHighlights_currentRowChanged(int row)
{
    DoListSelectItem(row);
}

void TFormOptions::on_ButtonExternalNew_clicked()
{
    DoListNewItem();
}

void TFormOptions::on_ButtonHighlightNew_clicked()
{
    DoListNewItem();
}

void TFormOptions::on_ButtonExternalDelete_clicked()
{
    DoListDeleteItem();
}

void TFormOptions::on_ButtonHighlightDelete_clicked()
{
    DoListDeleteItem();
}

void TFormOptions::on_ButtonExternalMoveUp_clicked()
{
    DoListMoveItemUp();
}

void TFormOptions::on_ButtonHighlightMoveUp_clicked()
{
    DoListMoveItemUp();
}

void TFormOptions::on_ButtonExternalMoveDown_clicked()
{
    DoListMoveItemDown();
}

void TFormOptions::on_ButtonHighlightMoveDown_clicked()
{
    DoListMoveItemDown();
}

void TFormOptions::on_EditExternalName_textEdited(const QString& text)
{
    DoListNameChanged(EditExternalName, text);
}

void TFormOptions::on_EditHighlightName_textEdited(const QString& text)
{
    DoListNameChanged(EditHighlightName, text);
}
