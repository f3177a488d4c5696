#include "ROptionsListPage.h"

#include "FormOptions.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RInterface.h"
#include "RSyntaxList.h"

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
    case TFormOptions::kListExternal:
        return {"A Program", "programs"};
    case TFormOptions::kListHighlight:
        return {"A Highlight", "highlights"};
    case TFormOptions::kListInterface:
        return {"An Edit As", "Edit As'"};
    case TFormOptions::kListCharSet:
        return {"A Character Set", "character sets"};
    case TFormOptions::kListScript:
        return {"A Script", "scripts"};
    case TFormOptions::kListTemplate:
        return {"A Template", "templates"};
    case TFormOptions::kListSyntax:
        return {"A Syntax", "syntax"};
    default:
        return {"An item", "items"};
    }
}

int PageOf(int kind)
{
    switch (kind) {
    case TFormOptions::kListExternal:
        return TFormOptions::kPagePrograms;
    case TFormOptions::kListInterface:
        return TFormOptions::kPageInterfaces;
    case TFormOptions::kListCharSet:
        return TFormOptions::kPageCharacterSets;
    case TFormOptions::kListScript:
        return TFormOptions::kPageScripts;
    case TFormOptions::kListTemplate:
        return TFormOptions::kPageTemplates;
    case TFormOptions::kListSyntax:
        return TFormOptions::kPageSyntax;
    default:
        return TFormOptions::kPageHighlights;
    }
}

void ClearSelection(TFormOptions& dialog, int kind)
{
    switch (kind) {
    case TFormOptions::kListExternal:
        dialog.fSelectedExternal = nullptr;
        break;
    case TFormOptions::kListHighlight:
        dialog.fSelectedHighlight = nullptr;
        break;
    case TFormOptions::kListInterface:
        dialog.fSelectedInterface = nullptr;
        break;
    case TFormOptions::kListCharSet:
        dialog.fSelectedCharSet = nullptr;
        break;
    case TFormOptions::kListScript:
        dialog.fSelectedScript = nullptr;
        break;
    case TFormOptions::kListTemplate:
        dialog.fSelectedTemplate = nullptr;
        break;
    case TFormOptions::kListSyntax:
        dialog.fSelectedSyntax = nullptr;
        break;
    default:
        break;
    }
}

} // namespace

void ROptionsListPage::ResetSyntaxes()
{
    fDialog.CheckSyntaxDisable->setChecked(false);
    fDialog.UpdateSyntaxEnabled();
    RSyntaxList defaults;
    defaults.CreateDefaultSyntaxes();
    RSyntaxList::CopySyntaxes(fDialog.fSyntaxes, defaults);
}

void ROptionsListPage::Refill()
{
    ClearSelection(fDialog, fKind);
    fDialog.FillList(fKind);
    fDialog.SetSelectedItem(fKind, 0);
}

void ROptionsListPage::Load(const RConfig& config)
{
    // The selection goes first, so that no field refers to an entry of the previous copy.
    ClearSelection(fDialog, fKind);
    if (fKind == TFormOptions::kListExternal)
        RConfig::CopyExternalPrograms(fDialog.fExternals, config.fExternals);
    else if (fKind == TFormOptions::kListHighlight)
        RConfig::CopyHighlights(fDialog.fHighlights, config.fHighlights);
    else if (fKind == TFormOptions::kListInterface)
        RConfig::CopyInterfaces(fDialog.fInterfaces, config.fInterfaces);
    else if (fKind == TFormOptions::kListCharSet)
        RConfig::CopyCharSets(fDialog.fCharSets, gCharSetList->GetList());
    else if (fKind == TFormOptions::kListScript)
        RConfig::CopyScripts(fDialog.fScripts, config.fScripts);
    else if (fKind == TFormOptions::kListTemplate)
        RConfig::CopyTemplates(fDialog.fTemplates, config.fTemplates);
    else if (fKind == TFormOptions::kListSyntax)
        RSyntaxList::CopySyntaxes(fDialog.fSyntaxes, R_SyntaxList());
    if (fKind == TFormOptions::kListSyntax) {
        fDialog.CheckSyntaxDisable->setChecked(!config.fSyntaxHighlighting);
        fDialog.UpdateSyntaxEnabled();
    }
    Refill();
    if (fKind == TFormOptions::kListCharSet) {
        fDialog.CheckCharSetsRecent->setChecked(config.fCharSetsRecent != 0);
        fDialog.CharSetViewer->SetFont(config.fHexFont);
        // The Edit As page loaded before the sets: its set-dependent rows follow now.
        fDialog.UpdateInterfaceCharSetCombo();
        fDialog.CheckInterfaceEnabledStates();
        fDialog.UpdateInterfaceLinefeeds();
        fDialog.fCharSetSetupIDs.clear();
        for (int i = 0; i < fDialog.fCharSets.GetCount(); ++i) {
            const auto* set = static_cast<const RCharSet*>(fDialog.fCharSets.Get(i));
            fDialog.fCharSetSetupIDs.insert(set, set->fID);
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
        const int count = fDialog.GetListSize(fKind);
        for (int i = 0; i < count; ++i) {
            const QString name = fDialog.GetListItem(fKind, i, 0, 0);
            if (name.isEmpty()) {
                failure->select = i;
                failure->message = QLatin1String(words.noName) + QStringLiteral(" exists with no name.");
                return false;
            }
            for (int j = 0; j < count; ++j) {
                if (j != i && fDialog.GetListItem(fKind, j, 0, 0) == name) {
                    failure->select = j;
                    failure->message = QStringLiteral("Two ") + QLatin1String(words.plural) +
                                       QStringLiteral(" exists with the same name '") + name + QStringLiteral("'.");
                    return false;
                }
            }
            if (fKind == TFormOptions::kListInterface) {
                const auto* profile = static_cast<const RInterface*>(fDialog.fInterfaces.Get(i));
                const struct
                {
                    bool passes;
                    const char* message;
                    QWidget* focus;
                } values[] = {
                    {profile->fTabSize >= 1 && profile->fTabSize <= 65535, "Enter a tab size between 0 and 65535.",
                     fDialog.EditTabSize},
                    {profile->fIndentSize >= 1 && profile->fIndentSize <= 65535,
                     "Enter an indent size between 0 and 65535.", fDialog.EditIndentSize},
                    {unsigned(profile->fBytesPerLine) <= 1024u, "Enter a fixed width between 0 and 65535.",
                     fDialog.EditInterfaceLinefeeds},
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
        fDialog.SetSelectedItem(fKind, failure->select);
        return failure->message;
    };
    check.failFocus = [failure] { return failure->focus; };
    checks.push_back(std::move(check));
}

void ROptionsListPage::Store(RConfig& config)
{
    if (fKind == TFormOptions::kListExternal) {
        RConfig::CopyExternalPrograms(config.fExternals, fDialog.fExternals);
    } else if (fKind == TFormOptions::kListHighlight) {
        RConfig::CopyHighlights(config.fHighlights, fDialog.fHighlights);
    } else if (fKind == TFormOptions::kListInterface) {
        RConfig::CopyInterfaces(config.fInterfaces, fDialog.fInterfaces);
    } else if (fKind == TFormOptions::kListScript) {
        RConfig::CopyScripts(config.fScripts, fDialog.fScripts);
    } else if (fKind == TFormOptions::kListTemplate) {
        RConfig::CopyTemplates(config.fTemplates, fDialog.fTemplates);
    } else if (fKind == TFormOptions::kListSyntax) {
        fDialog.StoreSyntaxes(config);
    } else if (fKind == TFormOptions::kListCharSet) {
        RList sets;
        RConfig::CopyCharSets(sets, fDialog.fCharSets);
        gCharSetList->Replace(sets);
        config.fCharSetsRecent = fDialog.CheckCharSetsRecent->isChecked() ? 1 : 0;
        RCharSet::RefreshList();
        fDialog.FollowCharSetIDs();
    }
}

void ROptionsListPage::Reset()
{
    ClearSelection(fDialog, fKind);
    if (fKind == TFormOptions::kListExternal)
        RConfig::CreateDefaultExternals(fDialog.fExternals);
    else if (fKind == TFormOptions::kListHighlight)
        RConfig::CreateDefaultHighlights(fDialog.fHighlights);
    else if (fKind == TFormOptions::kListInterface)
        gConfig->CreateDefaultInterfaces(fDialog.fInterfaces);
    else if (fKind == TFormOptions::kListCharSet)
        RConfig::CreateDefaultCharSets(fDialog.fCharSets);
    else if (fKind == TFormOptions::kListScript)
        gConfig->CreateDefaultScripts(fDialog.fScripts, 1, 0);
    else if (fKind == TFormOptions::kListTemplate)
        gConfig->CreateDefaultTemplates(fDialog.fTemplates, 1, 0);
    else if (fKind == TFormOptions::kListSyntax)
        ResetSyntaxes();
    Refill();
    if (fKind != TFormOptions::kListCharSet)
        fDialog.ToolbarAndCustomMenuCheckOrphanActions(fKind);
    fDialog.RefreshActionTrees();
    if (fKind == TFormOptions::kListInterface)
        fDialog.FillInterfaceCombos();
    else if (fKind == TFormOptions::kListCharSet)
        fDialog.CheckCharSetsRecent->setChecked(true);
}
