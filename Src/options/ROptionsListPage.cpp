#include "ROptionsListPage.h"

#include "FormEdit.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RCharSetViewer.h"
#include "RConfig.h"
#include "RInterface.h"
#include "ROptionsCopies.h"
#include "ROptionsEntryLists.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "ROptionsThemeHost.h"
#include "RSyntaxList.h"
#include "ui_FormOptions.h"

namespace {

// The order number of the list-entry checks among the dialog's checks.
constexpr int kListCheckOrder = 32;

struct RListWords
{
    const char* noName; // "... exists with no name."
    const char* plural; // "Two ... exists with the same name"
};

RListWords WordsOf(int kind)
{
    switch (kind) {
    case ROptionsPageIndex::kListExternal:
        return {"A Program", "programs"};
    case ROptionsPageIndex::kListHighlight:
        return {"A Highlight", "highlights"};
    case ROptionsPageIndex::kListInterface:
        return {"An Edit As", "Edit As'"};
    case ROptionsPageIndex::kListCharSet:
        return {"A Character Set", "character sets"};
    case ROptionsPageIndex::kListScript:
        return {"A Script", "scripts"};
    case ROptionsPageIndex::kListTemplate:
        return {"A Template", "templates"};
    case ROptionsPageIndex::kListSyntax:
        return {"A Syntax", "syntax"};
    default:
        return {"An item", "items"};
    }
}

int PageOf(int kind)
{
    switch (kind) {
    case ROptionsPageIndex::kListExternal:
        return ROptionsPageIndex::kPagePrograms;
    case ROptionsPageIndex::kListInterface:
        return ROptionsPageIndex::kPageInterfaces;
    case ROptionsPageIndex::kListCharSet:
        return ROptionsPageIndex::kPageCharacterSets;
    case ROptionsPageIndex::kListScript:
        return ROptionsPageIndex::kPageScripts;
    case ROptionsPageIndex::kListTemplate:
        return ROptionsPageIndex::kPageTemplates;
    case ROptionsPageIndex::kListSyntax:
        return ROptionsPageIndex::kPageSyntax;
    default:
        return ROptionsPageIndex::kPageHighlights;
    }
}

// The Character Sets page's one setting beside its list.
const ROptionsRow kCharSetRows[] = {
    {&Ui_FormOptions::CheckCharSetsRecent, &RConfig::fCharSetsRecent, 1},
};

} // namespace

void ROptionsListPage::UpdateSyntaxEnabled(Ui_FormOptions& form)
{
    const bool enabled = !form.CheckSyntaxDisable->isChecked();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{form.ListSyntax, form.ButtonSyntaxNew, form.ButtonSyntaxDelete,
                                         form.ButtonSyntaxMoveUp, form.ButtonSyntaxMoveDown, form.GroupSyntaxOptions})
        widget->setEnabled(enabled);
}

void ROptionsListPage::StoreSyntaxes(RConfig& config)
{
    config.fSyntaxHighlighting = fForm.CheckSyntaxDisable->isChecked() ? 0 : 1;
    // The trees and tables of the open documents point into the old definitions, and the parse thread looks
    // definitions up in the list: both go before the list changes.
    for (TFormEdit* document : std::as_const(gEditList))
        document->ReleaseSyntax();
    RSyntaxList::CopySyntaxes(R_SyntaxList(), fCopies.fSyntaxes);
    for (TFormEdit* document : std::as_const(gEditList))
        document->RefreshSyntaxID();
    if (ROptionsThemeHost* host = ROptionsThemeHost::Installed())
        host->ApplySyntaxStyles();
}

void ROptionsListPage::FollowCharSetIDs()
{
    // The sets the documents held went with the old list.
    for (TFormEdit* document : std::as_const(gEditList))
        document->RelocateCharSet();
    for (int i = 0; i < fCopies.fCharSets.GetCount(); ++i) {
        const auto* set = static_cast<const RCharSet*>(fCopies.fCharSets.Get(i));
        const auto found = fCopies.fCharSetSetupIDs.constFind(set);
        if (set->fGroup != 2 || found == fCopies.fCharSetSetupIDs.constEnd() || *found == set->fID)
            continue;
        const int before = *found;
        for (int p = 0; p < fCopies.fInterfaces.GetCount(); ++p) {
            auto* profile = static_cast<RInterface*>(fCopies.fInterfaces.Get(p));
            if (profile->fCharSetID == before)
                profile->fCharSetID = set->fID;
        }
        for (TFormEdit* document : std::as_const(gEditList))
            if (document->GetCharSetID() == before && !document->GetUseDefaultCharSet())
                document->SetCharSetID(set->fID);
    }
}

void ROptionsListPage::ResetSyntaxes()
{
    fForm.CheckSyntaxDisable->setChecked(false);
    UpdateSyntaxEnabled(fForm);
    RSyntaxList defaults;
    defaults.CreateDefaultSyntaxes();
    RSyntaxList::CopySyntaxes(fCopies.fSyntaxes, defaults);
}

void ROptionsListPage::Refill()
{
    fLists.ClearSelectedEntry(fKind);
    fLists.FillList(fKind);
    fLists.SetSelectedItem(fKind, 0);
}

void ROptionsListPage::Load(const RConfig& config)
{
    // The selection goes first, so that no field refers to an entry of the previous copy.
    fLists.ClearSelectedEntry(fKind);
    if (fKind == ROptionsPageIndex::kListExternal)
        RConfig::CopyExternalPrograms(fCopies.fExternals, config.fExternals);
    else if (fKind == ROptionsPageIndex::kListHighlight)
        RConfig::CopyHighlights(fCopies.fHighlights, config.fHighlights);
    else if (fKind == ROptionsPageIndex::kListInterface)
        RConfig::CopyInterfaces(fCopies.fInterfaces, config.fInterfaces);
    else if (fKind == ROptionsPageIndex::kListCharSet)
        RConfig::CopyCharSets(fCopies.fCharSets, gCharSetList->GetList());
    else if (fKind == ROptionsPageIndex::kListScript)
        RConfig::CopyScripts(fCopies.fScripts, config.fScripts);
    else if (fKind == ROptionsPageIndex::kListTemplate)
        RConfig::CopyTemplates(fCopies.fTemplates, config.fTemplates);
    else if (fKind == ROptionsPageIndex::kListSyntax)
        RSyntaxList::CopySyntaxes(fCopies.fSyntaxes, R_SyntaxList());
    if (fKind == ROptionsPageIndex::kListSyntax) {
        fForm.CheckSyntaxDisable->setChecked(!config.fSyntaxHighlighting);
        UpdateSyntaxEnabled(fForm);
    }
    Refill();
    if (fKind == ROptionsPageIndex::kListCharSet) {
        R_LoadRows(fForm, config, kCharSetRows);
        fForm.CharSetViewer->SetFont(config.fHexFont);
        // The Edit As page loaded before the sets: its set-dependent rows follow now.
        fLists.FollowCharSets();
        fCopies.fCharSetSetupIDs.clear();
        for (int i = 0; i < fCopies.fCharSets.GetCount(); ++i) {
            const auto* set = static_cast<const RCharSet*>(fCopies.fCharSets.Get(i));
            fCopies.fCharSetSetupIDs.insert(set, set->fID);
        }
    }
}

void ROptionsListPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    // Found when the check runs; the failing entry is selected once the page is shown.
    struct Failure
    {
        int select = -1;
        QString message;
        QWidget* focus = nullptr;
    };
    auto failure = std::make_shared<Failure>();
    ROptionsCheck check;
    check.order = kListCheckOrder;
    check.page = PageOf(fKind);
    check.suborder = fKind;
    check.passes = [this, failure] {
        const RListWords words = WordsOf(fKind);
        const int count = fLists.GetListSize(fKind);
        for (int i = 0; i < count; ++i) {
            const QString name = fLists.GetListItem(fKind, i, 0, 0);
            if (name.isEmpty()) {
                failure->select = i;
                failure->message = QLatin1String(words.noName) + QStringLiteral(" exists with no name.");
                return false;
            }
            for (int j = 0; j < count; ++j) {
                if (j != i && fLists.GetListItem(fKind, j, 0, 0) == name) {
                    failure->select = j;
                    failure->message = QStringLiteral("Two ") + QLatin1String(words.plural) +
                                       QStringLiteral(" exists with the same name '") + name + QStringLiteral("'.");
                    return false;
                }
            }
            if (fKind == ROptionsPageIndex::kListInterface) {
                const auto* profile = static_cast<const RInterface*>(fCopies.fInterfaces.Get(i));
                const struct
                {
                    bool passes;
                    const char* message;
                    QWidget* focus;
                } values[] = {
                    {profile->fTabSize >= 1 && profile->fTabSize <= 65535, "Enter a tab size between 0 and 65535.",
                     fForm.EditTabSize},
                    {profile->fIndentSize >= 1 && profile->fIndentSize <= 65535,
                     "Enter an indent size between 0 and 65535.", fForm.EditIndentSize},
                    {unsigned(profile->fBytesPerLine) <= 1024u, "Enter a fixed width between 0 and 65535.",
                     fForm.EditInterfaceLinefeeds},
                };
                for (const auto& value : values) {
                    if (!value.passes) {
                        failure->select = i;
                        failure->message = QString::fromLatin1(value.message);
                        failure->focus = value.focus;
                        return false;
                    }
                }
            }
        }
        return true;
    };
    check.fail = [this, failure] {
        fLists.SetSelectedItem(fKind, failure->select);
        return failure->message;
    };
    check.failFocus = [failure] { return failure->focus; };
    checks.push_back(std::move(check));
}

void ROptionsListPage::Store(RConfig& config)
{
    if (fKind == ROptionsPageIndex::kListExternal) {
        RConfig::CopyExternalPrograms(config.fExternals, fCopies.fExternals);
    } else if (fKind == ROptionsPageIndex::kListHighlight) {
        RConfig::CopyHighlights(config.fHighlights, fCopies.fHighlights);
    } else if (fKind == ROptionsPageIndex::kListInterface) {
        RConfig::CopyInterfaces(config.fInterfaces, fCopies.fInterfaces);
    } else if (fKind == ROptionsPageIndex::kListScript) {
        RConfig::CopyScripts(config.fScripts, fCopies.fScripts);
    } else if (fKind == ROptionsPageIndex::kListTemplate) {
        RConfig::CopyTemplates(config.fTemplates, fCopies.fTemplates);
    } else if (fKind == ROptionsPageIndex::kListSyntax) {
        StoreSyntaxes(config);
    } else if (fKind == ROptionsPageIndex::kListCharSet) {
        RList sets;
        RConfig::CopyCharSets(sets, fCopies.fCharSets);
        gCharSetList->Replace(sets);
        R_StoreRows(fForm, config, kCharSetRows);
        RCharSet::RefreshList();
        FollowCharSetIDs();
    }
}

void ROptionsListPage::Reset()
{
    fLists.ClearSelectedEntry(fKind);
    if (fKind == ROptionsPageIndex::kListExternal)
        RConfig::CreateDefaultExternals(fCopies.fExternals);
    else if (fKind == ROptionsPageIndex::kListHighlight)
        RConfig::CreateDefaultHighlights(fCopies.fHighlights);
    else if (fKind == ROptionsPageIndex::kListInterface)
        gConfig->CreateDefaultInterfaces(fCopies.fInterfaces);
    else if (fKind == ROptionsPageIndex::kListCharSet)
        RConfig::CreateDefaultCharSets(fCopies.fCharSets);
    else if (fKind == ROptionsPageIndex::kListScript)
        gConfig->CreateDefaultScripts(fCopies.fScripts, 1, 0);
    else if (fKind == ROptionsPageIndex::kListTemplate)
        gConfig->CreateDefaultTemplates(fCopies.fTemplates, 1, 0);
    else if (fKind == ROptionsPageIndex::kListSyntax)
        ResetSyntaxes();
    Refill();
    fLists.FollowListReset(fKind);
    if (fKind == ROptionsPageIndex::kListCharSet)
        R_ResetRows(fForm, kCharSetRows);
}
