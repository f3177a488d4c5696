#include "RMainOptionsHost.h"

#include "FormZyqEd.h"
#include "RStartupFlags.h"

void RMainOptionsHost::ClearCustomScaleFactors()
{
    ::ClearCustomScaleFactors();
}

void RMainOptionsHost::CheckValidInterface(TFormEdit* document)
{
    fWindow->CheckValidInterface(document);
}

void RMainOptionsHost::ShowManageRecoveryDialog(int mode)
{
    fWindow->ShowManageRecoveryDialog(mode);
}
