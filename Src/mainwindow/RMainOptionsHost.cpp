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

void RMainOptionsHost::ApplyTheme(int repaint)
{
    fWindow->ApplyTheme(repaint);
}

void RMainOptionsHost::ApplySyntaxStyles()
{
    fWindow->ApplySyntaxStyles();
}

int RMainOptionsHost::ChangeTheme(const QString& name)
{
    return fWindow->ChangeTheme(name);
}

void RMainOptionsHost::SaveAppWorkspace()
{
    fWindow->SaveAppWorkspace();
}
