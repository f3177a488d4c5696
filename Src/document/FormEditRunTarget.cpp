#include "FormEdit.h"

void TFormEdit::SetFileTarget(TFormEdit* target)
{
    fFileTarget = target;
    if (target && fFileTargetName != target->GetFilename()) {
        fFileTargetName = target->GetFilename();
        ApplyFileBar();
    }
}

void TFormEdit::SetFileTarget(const QString& name, int chosen, TFormEdit* target)
{
    const bool changed = fFileTargetName != name;
    fFileTargetName = name;
    if (chosen)
        fFileTargetChosen = 1;
    if (!target && !name.isEmpty()) {
        // A view number names one of several views; a plain name its first.
        for (TFormEdit* edit : gEditList) {
            if (edit != this && edit->GetFilenameWithViewNumber() == name) {
                target = edit;
                break;
            }
        }
        if (!target) {
            for (TFormEdit* edit : gEditList) {
                if (edit != this && edit->GetFilename() == name) {
                    target = edit;
                    break;
                }
            }
        }
    }
    fFileTarget = target;
    if (changed)
        ApplyFileBar();
}

void TFormEdit::ClearTemplateOffset()
{
    SetTemplateStart(0, QString());
    SetTemplateSecondValue(0, QString());
}
