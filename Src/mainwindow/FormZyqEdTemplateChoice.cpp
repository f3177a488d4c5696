#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "RFile.h"
#include "RInterface.h"
#include "RRepositoryOffer.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RUtilPath.h"

#include <QAction>
#include <QToolButton>
#include <algorithm>

namespace {

// A file is matched on at most its first bytes.
constexpr int kMatchBytes = 2048;

} // namespace

int TFormZyqEd::LoadTemplateForFile(TFormEdit* window, const QString& fileName)
{
    if (!window || !gConfig)
        return 0;
    unsigned char bytes[kMatchBytes];
    int count = 0;
    if (RFile* file = window->GetFile()) {
        const Rint64 want = std::min<Rint64>(file->GetSize(), kMatchBytes);
        if (want > 0)
            count = int(std::max<Rint64>(0, file->ReadBytes(0, want, bytes, 1)));
    }
    if (RTemplate* record = gConfig->MatchTemplate(fileName, bytes, count)) {
        TemplateCommands()->LoadTemplate(window, record, 0, 0);
        return 1;
    }
    if (window->HasTaggedInterface() && window->GetSyntaxID() <= 0) {
        if (RTemplate* record = gConfig->FindTemplate(QStringLiteral("XML"))) {
            TemplateCommands()->LoadTemplate(window, record, 0, 0);
            return 1;
        }
    }
    // The calculator document.
    RInterface* profile = window->GetInterface();
    if (profile && profile->fName == QStringLiteral("&Script") &&
        R_GetBaseName(fileName).startsWith(QStringLiteral("Calculator"))) {
        if (RTemplate* record = gConfig->FindTemplate(QStringLiteral("Zyq"))) {
            TemplateCommands()->LoadTemplate(window, record, 0, 0);
            return 1;
        }
    }
    // A document with a syntax is source text, not a format a repository template would read.
    if (gConfig->fRepositoryAskInstall && window->GetSyntaxID() <= 0)
        return OfferRepositoryTemplates(window, fileName, bytes, count);
    return 0;
}

int TFormZyqEd::OfferRepositoryTemplates(TFormEdit* window, const QString& fileName, const unsigned char* bytes,
                                         int count)
{
    // Without a window nobody can answer the offer, and a batch run would wait on it for ever.
    if (!fRepository || gNoInterface)
        return 0;
    const QList<RRepositoryOffer::Record> matches = fRepository->MatchFilename(0, fileName, bytes, count);
    if (matches.isEmpty())
        return 0;
    SaveFocus();
    RRepositoryOffer::Record selected;
    const int answer = fRepository->AskToInstall(0, fileName, matches, &selected);
    if (answer == 1) {
        if (!gConfig->fRepositoryTermsUse) {
            // A refusal leaves the focus where the terms dialog put it.
            if (!fRepository->AskToAcceptTerms(1))
                return 0;
            gConfig->fRepositoryTermsUse = 1;
        }
        if (fRepository->Install(selected) == 0) {
            UpdateMenuTemplates(1);
            UpdateMenuScripts(1);
            fRepository->RefreshDialog();
            gConfig->Write();
            if (RTemplate* record = gConfig->MatchTemplate(fileName, bytes, count)) {
                TemplateCommands()->LoadTemplate(window, record, 0, 0);
                return 1;
            }
        }
    } else if (answer == 11) {
        // Every record of the offer, not only the selected one, so that none of them is offered again.
        for (const RRepositoryOffer::Record& match : matches)
            fRepository->Ignore(match, 1);
    }
    RestoreFocus(1);
    return 0;
}

int TFormZyqEd::LoadScriptForFile(TFormEdit* window, const QString& fileName)
{
    if (!window || !gConfig)
        return 0;
    RScript* record = gConfig->MatchScript(fileName);
    if (!record)
        return 0;
    TemplateCommands()->LoadScript(window, record, 0);
    return 1;
}

void TFormZyqEd::On_ActionMenuTemplate_triggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        TemplateCommands()->ActivateTemplate(action->toolTip(), 1);
}

void TFormZyqEd::On_ActionMenuScript_triggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        TemplateCommands()->ActivateScript(action->toolTip());
}

void TFormZyqEd::On_ButtonTemplateChoose_clicked()
{
    TemplateCommands()->ChooseTemplate(qobject_cast<QToolButton*>(sender()));
}

void TFormZyqEd::On_ButtonScriptChoose_clicked()
{
    TemplateCommands()->ChooseScript(qobject_cast<QToolButton*>(sender()));
}
