// The user's keys on the window's actions, the "Text (Key)" tool tips, renaming actions without losing them, and
// the two aliases that trigger whichever action owns a key.

#include "FormZyqEd.h"
#include "RConfig.h"
#include "RHotkey.h"
#include "RMainGlobals.h"
#include "RStringList.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RUtilPath.h"

#include <QAction>

void TFormZyqEd::ApplyHotkeys()
{
    if (!gConfig)
        return;
    const QList<QAction*> actions = findChildren<QAction*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < gConfig->fHotkeys.GetCount(); ++i) {
        const auto* record = static_cast<const RHotkey*>(gConfig->fHotkeys.Get(i));
        if (!record || record->type != -1)
            continue;
        for (QAction* action : actions)
            if (action->objectName() == record->name)
                record->ApplyShortcuts(action);
    }
}

void TFormZyqEd::MatchHotkeys(const RStringList* names, RList* result, int kind) const
{
    if (!result)
        return;
    result->Clear();
    for (int i = 0; names && i < names->GetCount(); ++i)
        result->Add(gConfig ? gConfig->FindHotkey(*names->Get(i), kind) : nullptr);
}

void TFormZyqEd::UpdateActionHint(QAction* action)
{
    if (!action)
        return;
    QString hint = action->toolTip();
    if (hint.isEmpty())
        return;
    // Whatever follows the first parenthesis is a key added before, or a part of the text the hint leaves out.
    const qsizetype open = hint.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const qsizetype cut = open > 0 && hint[open - 1] == QLatin1Char(' ') ? open - 1 : open;
        hint.truncate(cut);
    }
    const QKeySequence key = action->shortcut();
    if (!key.isEmpty())
        hint += QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
    action->setToolTip(hint);
}

void TFormZyqEd::UpdateActionHints()
{
    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        UpdateActionHint(action);
}

void TFormZyqEd::UpdateActionText(QAction* action, const QString& text)
{
    if (!action || action->text() == text)
        return;
    action->setText(text);
    action->setToolTip(R_RemoveAmpersand(text));
    UpdateActionHint(action);
}

void TFormZyqEd::ActivateAction(const QString& key)
{
    const QKeySequence wanted = QKeySequence::fromString(key, QKeySequence::NativeText);
    if (wanted.isEmpty())
        return;
    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (action->shortcut() == wanted) {
            action->trigger();
            return;
        }
    }
}

void TFormZyqEd::on_ActionViewFontHidden_triggered()
{
    ActivateAction(QStringLiteral("Ctrl++"));
}

void TFormZyqEd::ApplySyntaxStyles()
{
    for (RSyntax* syntax : R_SyntaxList().Items())
        syntax->ApplyStyles();
}
