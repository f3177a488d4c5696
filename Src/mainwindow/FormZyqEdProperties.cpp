#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RFile.h"
#include "RPropertiesDialogs.h"

// Edit > Properties: the properties dialog of the current document's source kind.

void TFormZyqEd::ShowFileProperties(TFormEdit* view)
{
    RFile* file = view ? view->GetFile() : nullptr;
    if (!file || !fPropertiesDialogs)
        return;
    SaveFocus();
    const int accepted = fPropertiesDialogs->ShowProperties(file, this);
    // The file dialog may have changed the permissions on disk, which Read Only shows.
    if (accepted == 1 && file->GetSourceKind() == RFile::kDiskFile)
        UpdateMenuEdit();
    RestoreFocus(1);
}
