// View > Status Bar: the format codes of the Position, Size, Selection and Value fields.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RInterface.h"
#include "RMainGlobals.h"

namespace {

struct FormatAction
{
    QAction* action;
    int code;
};

// Checks exactly the action of the code in its group.
void CheckFormat(std::initializer_list<FormatAction> group, int code, bool enabled)
{
    for (const FormatAction& entry : group) {
        if (!entry.action)
            continue;
        entry.action->setCheckable(true);
        entry.action->setChecked(enabled && entry.code == code);
    }
}

} // namespace

void TFormZyqEd::ViewSetStatusPos(int format)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fStatusPos = format;
    UpdateStatusBar();
    UpdateMenuView(0);
    RestoreFocus(1);
}

void TFormZyqEd::ViewSetStatusSize(int format)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fStatusSize = format;
    UpdateStatusBar();
    UpdateMenuView(0);
    RestoreFocus(1);
}

void TFormZyqEd::ViewSetStatusSelection(int format)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fStatusSelection = format;
    UpdateStatusBar();
    UpdateMenuView(0);
    RestoreFocus(1);
}

void TFormZyqEd::ViewSetStatusValue(int format)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fStatusValue = format;
    UpdateStatusBar();
    UpdateMenuView(0);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewStatusSizeCommas_triggered(bool checked)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fStatusSizeCommas = checked ? 1 : 0;
    UpdateStatusBar();
    UpdateMenuView(0);
}

void TFormZyqEd::UpdateMenuView(int)
{
    const RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    const bool has = profile != nullptr;
    CheckFormat({{ActionViewStatusPosHex, 0},
                 {ActionViewStatusPosDec, 1},
                 {ActionViewStatusPosBoth, 2},
                 {ActionViewStatusPosOctal, 3},
                 {ActionViewStatusPosLine, 4},
                 {ActionViewStatusPosSectorHex, 5},
                 {ActionViewStatusPosSectorDecimal, 6},
                 {ActionViewStatusPosShortHex, 8},
                 {ActionViewStatusPosShortDecimal, 9}},
                has ? profile->fStatusPos : -1, has);
    CheckFormat({{ActionViewStatusSizeHex, 0},
                 {ActionViewStatusSizeDec, 1},
                 {ActionViewStatusSizeBoth, 2},
                 {ActionViewStatusSizeOctal, 3},
                 {ActionViewStatusSizeLine, 4},
                 {ActionViewStatusSizeSectorHex, 5},
                 {ActionViewStatusSizeSectorDecimal, 6},
                 {ActionViewStatusSizeShortHex, 8},
                 {ActionViewStatusSizeShortDecimal, 9}},
                has ? profile->fStatusSize : -1, has);
    CheckFormat({{ActionViewStatusSelectionHex, 0},
                 {ActionViewStatusSelectionDec, 1},
                 {ActionViewStatusSelectionBoth, 2},
                 {ActionViewStatusSelectionOctal, 3},
                 {ActionViewStatusSelectionLine, 4},
                 {ActionViewStatusSelectionSectorHex, 5},
                 {ActionViewStatusSelectionSectorDecimal, 6},
                 {ActionViewStatusSelectionShortHex, 8},
                 {ActionViewStatusSelectionShortDecimal, 9}},
                has ? profile->fStatusSelection : -1, has);
    CheckFormat({{ActionViewStatusValueHex, 0},
                 {ActionViewStatusValueDecimal, 1},
                 {ActionViewStatusValueBoth, 2},
                 {ActionViewStatusValueBinary, 10},
                 {ActionViewStatusValueNone, 7}},
                has ? profile->fStatusValue : -1, has);
    if (ActionViewWordWrap) {
        ActionViewWordWrap->setCheckable(true);
        ActionViewWordWrap->setChecked(gEdit && gEdit->HasTextInterface() && gEdit->GetWordWrap());
    }
    if (ActionViewStatusSizeCommas) {
        ActionViewStatusSizeCommas->setCheckable(true);
        ActionViewStatusSizeCommas->setChecked(has && profile->fStatusSizeCommas != 0);
    }
    ActionViewTemplate->setChecked(gEdit && gEdit->IsTemplateVisible(1));
    ActionViewFileBarOld->setCheckable(true);
    ActionViewFileBarOld->setEnabled(has);
    ActionViewFileBarOld->setChecked(has && gEdit->IsFileBarShown());
}
