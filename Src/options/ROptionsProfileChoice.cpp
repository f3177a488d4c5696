#include "ROptionsProfileChoice.h"

#include "RInterface.h"
#include "ROptionsCopies.h"
#include "ROptionsRows.h"
#include "RUtilPath.h"
#include "ui_FormOptions.h"

#include <QSignalBlocker>

namespace {

// What a profile's row shows.
QString ProfileText(const ROptionsCopies& copies, int i)
{
    return R_RemoveAmpersand(static_cast<const RInterface*>(copies.fInterfaces.Get(i))->fName);
}

// The ID of the first profile whose row shows the text; fallback when none does.
int FirstInterfaceID(const ROptionsCopies& copies, const QString& text, int fallback)
{
    for (int i = 0; i < copies.fInterfaces.GetCount(); ++i)
        if (ProfileText(copies, i) == text)
            return static_cast<const RInterface*>(copies.fInterfaces.Get(i))->fID;
    return fallback;
}

} // namespace

void ROptionsProfileChoice::Fill(Ui_FormOptions& form, ROptionsCopies& copies)
{
    const int count = copies.fInterfaces.GetCount();
    {
        QSignalBlocker blockCreating(form.ComboCreatingFilesInterface);
        QSignalBlocker blockOpening(form.ComboOpeningFilesInterface);
        R_SetComboNumItems(form.ComboCreatingFilesInterface, count);
        R_SetComboNumItems(form.ComboOpeningFilesInterface, count);
    }
    int creating = -1;
    int opening = -1;
    for (int i = 0; i < count; ++i) {
        const QString text = ProfileText(copies, i);
        form.ComboCreatingFilesInterface->setItemText(i, text);
        form.ComboOpeningFilesInterface->setItemText(i, text);
        const int id = static_cast<const RInterface*>(copies.fInterfaces.Get(i))->fID;
        if (id == copies.fCreatingInterfaceID)
            creating = i;
        if (id == copies.fOpeningInterfaceID)
            opening = i;
    }
    // The choice follows the first row even when the index stays 0, which signals nothing.
    {
        QSignalBlocker block(form.ComboCreatingFilesInterface);
        form.ComboCreatingFilesInterface->setCurrentIndex(creating >= 0 ? creating : 0);
        if (creating < 0)
            FollowCreating(form, copies, 0);
    }
    {
        QSignalBlocker block(form.ComboOpeningFilesInterface);
        form.ComboOpeningFilesInterface->setCurrentIndex(opening >= 0 ? opening : 0);
        if (opening < 0)
            FollowOpening(form, copies, 0);
    }
}

void ROptionsProfileChoice::FollowCreating(const Ui_FormOptions& form, ROptionsCopies& copies, int index)
{
    if (index != -1)
        copies.fCreatingInterfaceID =
            FirstInterfaceID(copies, form.ComboCreatingFilesInterface->itemText(index), copies.fCreatingInterfaceID);
}

void ROptionsProfileChoice::FollowOpening(const Ui_FormOptions& form, ROptionsCopies& copies, int index)
{
    if (index != -1)
        copies.fOpeningInterfaceID =
            FirstInterfaceID(copies, form.ComboOpeningFilesInterface->itemText(index), copies.fOpeningInterfaceID);
}

void ROptionsProfileChoice::UpdateOpeningEnabled(Ui_FormOptions& form)
{
    form.ComboOpeningFilesInterface->setEnabled(!form.RadioOpenInterfaceAuto->isChecked());
}
