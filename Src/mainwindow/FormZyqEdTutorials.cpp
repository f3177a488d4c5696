// The Help menu's three tutorials: each window is made once, placed on this window's right edge every time its
// command runs, and shown only when its samples could be opened.

#include "FormTutorial.h"
#include "FormTutorialRepository.h"
#include "FormTutorialWriting.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RMainGlobals.h"
#include "RMainTutorialHost.h"

namespace {

constexpr Qt::WindowFlags kTutorialFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

void TFormZyqEd::InstallTutorials()
{
    fTutorialHost = std::make_unique<RMainTutorialHost>(this);
    TFormTutorial::SetHost(fTutorialHost.get());
}

void TFormZyqEd::RemoveTutorials()
{
    if (TFormTutorial::GetHost() == fTutorialHost.get())
        TFormTutorial::SetHost(nullptr);
}

QWidget* TFormZyqEd::GetTutorialParent()
{
    return FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : static_cast<QWidget*>(this);
}

void TFormZyqEd::on_ActionHelpTutorial_triggered()
{
    if (!FormTutorial)
        FormTutorial = new TFormTutorial(GetTutorialParent(), kTutorialFlags);
    if (FormTutorial->Setup(window()->geometry()) == 0)
        FormTutorial->show();
}

void TFormZyqEd::on_ActionHelpTutorialWriting_triggered()
{
    if (!FormTutorialWriting)
        FormTutorialWriting = new TFormTutorialWriting(GetTutorialParent(), kTutorialFlags);
    if (FormTutorialWriting->Setup(window()->geometry()) == 0)
        FormTutorialWriting->show();
}

void TFormZyqEd::on_ActionHelpTutorialRepository_triggered()
{
    if (!FormTutorialRepository)
        FormTutorialRepository = new TFormTutorialRepository(GetTutorialParent(), kTutorialFlags);
    FormTutorialRepository->Setup(window()->geometry());
    FormTutorialRepository->show();
}

void TFormZyqEd::ShowTutorial(int which)
{
    switch (which) {
    case 0:
        on_ActionHelpTutorial_triggered();
        break;
    case 1:
        on_ActionHelpTutorialWriting_triggered();
        break;
    case 2:
        on_ActionHelpTutorialRepository_triggered();
        break;
    default:
        break;
    }
}

void TFormZyqEd::ApplyThemeToTutorials()
{
    if (FormTutorial)
        FormTutorial->ApplyTheme();
    if (FormTutorialWriting)
        FormTutorialWriting->ApplyTheme();
    if (FormTutorialRepository)
        FormTutorialRepository->ApplyTheme();
}
