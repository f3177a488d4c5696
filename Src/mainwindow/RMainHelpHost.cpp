#include "RMainHelpHost.h"

#include "FormAbout.h"
#include "FormEdit.h"
#include "FormFunctions.h"
#include "FormZyqEd.h"
#include "RCompileWindowLink.h"

#include <memory>

void RMainHelpHost::ShowAbout()
{
    auto about = std::make_unique<TFormAbout>(fWindow->BridgeLink()->GetDialogParent(),
                                              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                  Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    FormAbout = about.get();
    about->exec();
    about.reset();
    FormAbout = nullptr;
}

bool RMainHelpHost::ShowContextHelp()
{
    return (gEdit && gEdit->ContextSensitiveHelp()) || (FormFunctions && FormFunctions->ContextSensitiveHelp());
}
