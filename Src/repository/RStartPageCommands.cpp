#include "RStartPageCommands.h"

#include "FormStartup.h"
#include "FormTutorial.h"
#include "FormTutorialRepository.h"
#include "FormTutorialWriting.h"
#include "FormWelcome.h"
#include "RConfig.h"
#include "RRepositoryCommands.h"
#include "RStartPageCommandsHost.h"

#include <QRect>

namespace {

constexpr Qt::WindowFlags kTutorialFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
constexpr char kStartupCaption[] = "Startup";

} // namespace

TFormStartup* RStartPageCommands::Page()
{
    if (!FormStartup) {
        FormStartup = new TFormStartup(fHost.PageParent());
        FormStartup->SetCaption(QLatin1String(kStartupCaption));
        FormStartup->hide();
    }
    return FormStartup;
}

void RStartPageCommands::ShowPage(int select, int stackIndex, int groupIndex)
{
    TFormStartup* page = Page();
    page->Setup();
    REditPage* tab = fHost.FindTab(QLatin1String(kStartupCaption));
    if (fHost.TabsInTitleBar()) {
        if (tab)
            fHost.CloseTab(tab);
        fHost.CoverDocuments(page);
        page->show();
        if (select)
            fHost.SelectTab(nullptr);
        return;
    }
    fHost.CoverDocuments(nullptr);
    if (tab)
        fHost.SelectTab(tab);
    else
        fHost.InsertTab(page, select != 0, stackIndex, groupIndex);
}

void RStartPageCommands::ShowPageWhenAllClosed()
{
    if (gConfig && gConfig->fStartPageAllClosed)
        StartPage();
}

void RStartPageCommands::UpdatePageLocation()
{
    if (!FormStartup)
        return;
    if (fHost.TabsInTitleBar()) {
        REditPage* tab = fHost.FindTab(QLatin1String(kStartupCaption));
        if (!tab)
            return;
        const bool current = fHost.IsCurrentTab(tab);
        fHost.CloseTab(tab);
        if (current)
            StartPage();
    } else if (fHost.AreDocumentsCovered()) {
        StartPage();
    }
}

void RStartPageCommands::ShowWelcome(int page)
{
    if (!FormWelcome)
        FormWelcome = new TFormWelcome(fHost.DialogParent(), Qt::Dialog | Qt::WindowTitleHint |
                                                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FormWelcome->Setup(page);
    if (FormWelcome->exec() == QDialog::Accepted) {
        // The wizard numbers its tutorials from 1; 0 is none.
        if (FormWelcome->fChosenTutorial >= 1 && FormWelcome->fChosenTutorial <= 3)
            fHost.TriggerTutorial(FormWelcome->fChosenTutorial - 1);
        else if (FormWelcome->fInstallRequested)
            fRepository.ShowDialog(0, nullptr, 1);
    }
    fHost.ReturnFocus();
    fHost.ShowTitle();
}

void RStartPageCommands::Tutorial()
{
    if (!FormTutorial)
        FormTutorial = new TFormTutorial(fHost.DialogParent(), kTutorialFlags);
    if (FormTutorial->Setup(fHost.FrameGeometry()) == 0)
        FormTutorial->show();
}

void RStartPageCommands::TutorialWriting()
{
    if (!FormTutorialWriting)
        FormTutorialWriting = new TFormTutorialWriting(fHost.DialogParent(), kTutorialFlags);
    if (FormTutorialWriting->Setup(fHost.FrameGeometry()) == 0)
        FormTutorialWriting->show();
}

void RStartPageCommands::TutorialRepository()
{
    if (!FormTutorialRepository)
        FormTutorialRepository = new TFormTutorialRepository(fHost.DialogParent(), kTutorialFlags);
    FormTutorialRepository->Setup(fHost.FrameGeometry());
    FormTutorialRepository->show();
}

void RStartPageCommands::ShowTutorial(int which)
{
    switch (which) {
    case 0:
        Tutorial();
        break;
    case 1:
        TutorialWriting();
        break;
    case 2:
        TutorialRepository();
        break;
    default:
        break;
    }
}

void RStartPageCommands::ApplyThemeToTutorials()
{
    if (FormTutorial)
        FormTutorial->ApplyTheme();
    if (FormTutorialWriting)
        FormTutorialWriting->ApplyTheme();
    if (FormTutorialRepository)
        FormTutorialRepository->ApplyTheme();
}
