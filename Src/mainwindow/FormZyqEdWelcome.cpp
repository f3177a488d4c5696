// The welcome wizard's commands: View > Welcome, its return after the repository dialog it opened, and what the
// main window does with the wizard's choice once it closes.

#include "FormWelcome.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RMainGlobals.h"

void TFormZyqEd::ShowWelcomeDialog(int page)
{
    if (!FormWelcome) {
        QWidget* parent = FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : static_cast<QWidget*>(this);
        FormWelcome = new TFormWelcome(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                   Qt::WindowCloseButtonHint);
    }
    FormWelcome->Setup(page);
    if (FormWelcome->exec() == QDialog::Accepted) {
        // Through the menu entries, so that a tutorial starts exactly as from the Help menu.
        switch (FormWelcome->fChosenTutorial) {
        case 1:
            ActionHelpTutorial->trigger();
            break;
        case 2:
            ActionHelpTutorialWriting->trigger();
            break;
        case 3:
            ActionHelpTutorialRepository->trigger();
            break;
        default:
            if (FormWelcome->fInstallRequested)
                ShowRepositoryDialog(0, nullptr, 1);
            break;
        }
    }
    RestoreFocus(1);
    ShowTitle();
}

void TFormZyqEd::on_ActionViewWelcomePage_triggered()
{
    ShowWelcomeDialog(0);
}

void TFormZyqEd::On_ActionViewWelcomePageLast_triggered()
{
    ShowWelcomeDialog(2);
}
