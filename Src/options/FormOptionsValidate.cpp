#include "FormOptions.h"
#include "RMessages.h"
#include "ROptionsPage.h"

#include <algorithm>

int TFormOptions::ValidateInput()
{
    std::vector<ROptionsCheck> checks;
    for (const std::unique_ptr<ROptionsPage>& rows : fPages) {
        if (rows)
            rows->AddChecks(checks);
    }
    std::stable_sort(checks.begin(), checks.end(), [](const ROptionsCheck& a, const ROptionsCheck& b) {
        return a.order != b.order ? a.order < b.order : a.suborder < b.suborder;
    });
    for (const ROptionsCheck& check : checks) {
        if (check.passes())
            continue;
        // A check without a page asked its own question.
        if (check.page < 0)
            return -1;
        ShowGroup(check.page);
        R_ShowError(check.fail ? check.fail() : check.message);
        if (QWidget* focus = check.failFocus ? check.failFocus() : check.focus)
            focus->setFocus(Qt::OtherFocusReason);
        return -1;
    }
    return 0;
}
