#include "ROptionsListPage.h"

#include "FormOptions.h"
#include "RConfig.h"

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
    default:
        return {"An item", "items"};
    }
}

int PageOf(int kind)
{
    return kind == TFormOptions::kListExternal ? TFormOptions::kPagePrograms : TFormOptions::kPageHighlights;
}

} // namespace

void ROptionsListPage::Refill()
{
    if (fKind == TFormOptions::kListExternal)
        fDialog.fSelectedExternal = nullptr;
    else if (fKind == TFormOptions::kListHighlight)
        fDialog.fSelectedHighlight = nullptr;
    fDialog.FillList(fKind);
    fDialog.SetSelectedItem(fKind, 0);
}

void ROptionsListPage::Load(const RConfig& config)
{
    // The selection goes first, so that no field refers to an entry of the previous copy.
    if (fKind == TFormOptions::kListExternal) {
        fDialog.fSelectedExternal = nullptr;
        RConfig::CopyExternalPrograms(fDialog.fExternals, config.fExternals);
    } else if (fKind == TFormOptions::kListHighlight) {
        fDialog.fSelectedHighlight = nullptr;
        RConfig::CopyHighlights(fDialog.fHighlights, config.fHighlights);
    }
    Refill();
}

void ROptionsListPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    // Found when the check runs; the failing entry is selected once the page is shown.
    struct Failure
    {
        int select = -1;
        QString message;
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
        }
        return true;
    };
    check.fail = [this, failure] {
        fDialog.SetSelectedItem(fKind, failure->select);
        return failure->message;
    };
    checks.push_back(std::move(check));
}

void ROptionsListPage::Store(RConfig& config)
{
    if (fKind == TFormOptions::kListExternal)
        RConfig::CopyExternalPrograms(config.fExternals, fDialog.fExternals);
    else if (fKind == TFormOptions::kListHighlight)
        RConfig::CopyHighlights(config.fHighlights, fDialog.fHighlights);
}

void ROptionsListPage::Reset()
{
    if (fKind == TFormOptions::kListExternal) {
        fDialog.fSelectedExternal = nullptr;
        RConfig::CreateDefaultExternals(fDialog.fExternals);
    } else if (fKind == TFormOptions::kListHighlight) {
        fDialog.fSelectedHighlight = nullptr;
        RConfig::CreateDefaultHighlights(fDialog.fHighlights);
    }
    Refill();
}
