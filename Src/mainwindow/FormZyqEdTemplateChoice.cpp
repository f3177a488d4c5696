#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "RFile.h"
#include "RInterface.h"
#include "RRepositoryOffer.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RTemplateCache.h"
#include "RUtilPath.h"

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
        LoadTemplate(window, record, 0, 0);
        return 1;
    }
    if (window->HasTaggedInterface() && window->GetSyntaxID() <= 0) {
        if (RTemplate* record = gConfig->FindTemplate(QStringLiteral("XML"))) {
            LoadTemplate(window, record, 0, 0);
            return 1;
        }
    }
    // The calculator document.
    RInterface* profile = window->GetInterface();
    if (profile && profile->fName == QStringLiteral("&Script") &&
        R_GetBaseName(fileName).startsWith(QStringLiteral("Calculator"))) {
        if (RTemplate* record = gConfig->FindTemplate(QStringLiteral("Zyq"))) {
            LoadTemplate(window, record, 0, 0);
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
                LoadTemplate(window, record, 0, 0);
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

int TFormZyqEd::LoadTemplate(TFormEdit* window, RTemplate* record, int select, int chosen)
{
    const QString name = record->GetFullFilename();
    if (name.isEmpty())
        return -1;
    if (window)
        window->SetActiveTemplate(name, chosen);
    fLastTemplateName = name;
    if (record->fShowEditorOnLoad)
        ShowSource(name, 2, select);
    if (record->fRunOnLoad) {
        if (select && window && gEdit != window)
            SelectFile(static_cast<REditPage*>(window), 0);
        RCompile* cached = window && fTemplateCache ? fTemplateCache->FindTemplate(name) : nullptr;
        if (cached)
            window->SwitchTemplate(cached);
        else
            Execute(2, window, name, 0, QString(), 1, nullptr, 1, -1, -1, 0);
    }
    return 0;
}

int TFormZyqEd::LoadScriptForFile(TFormEdit* window, const QString& fileName)
{
    if (!window || !gConfig)
        return 0;
    RScript* record = gConfig->MatchScript(fileName);
    if (!record)
        return 0;
    LoadScript(window, record, 0);
    return 1;
}

int TFormZyqEd::LoadScript(TFormEdit* window, RScript* record, int select)
{
    const QString name = record->GetFullFilename();
    if (name.isEmpty())
        return -1;
    if (window)
        window->SetActiveScript(name);
    fLastScriptName = name;
    if (record->showEditorOnLoad)
        ShowSource(name, 1, select);
    if (record->runOnLoad) {
        if (select && window && gEdit != window)
            SelectFile(static_cast<REditPage*>(window), 0);
        Execute(1, window, name, 0, QString(), 1, nullptr, 1, -1, -1, 0);
    }
    return 0;
}

void TFormZyqEd::ActivateTemplate(TFormEdit* target, TFormEdit* templateWindow, const QString& fileName, int chosen)
{
    if (target) {
        if (chosen)
            target->SetSyntaxID(0, chosen);
        target->SetActiveTemplate(fileName, chosen);
        if (templateWindow && templateWindow->IsTemplate())
            templateWindow->SetFileTarget(target->GetFilename(), chosen, target);
    }
    fLastTemplateName = fileName;
}

void TFormZyqEd::ActivateScript(TFormEdit* target, TFormEdit* scriptWindow, const QString& fileName, int chosen)
{
    if (target) {
        target->SetActiveScript(fileName, chosen);
        if (scriptWindow && scriptWindow->IsScript())
            scriptWindow->SetFileTarget(target);
    }
    fLastScriptName = fileName;
}

void TFormZyqEd::UpdateActiveScriptTemplate(const QString& oldName, const QString& newName)
{
    // Exact comparisons: a name differing only in case is another file.
    for (TFormEdit* edit : gEditList) {
        if (edit->GetActiveTemplate() == oldName)
            edit->SetActiveTemplate(newName);
        if (edit->GetActiveScript() == oldName)
            edit->SetActiveScript(newName);
        if (edit->GetFileTargetName() == oldName)
            edit->SetFileTarget(newName, 0, edit->GetFileTarget());
    }
}

int TFormZyqEd::HaveTemplateToRun() const
{
    return gEdit && !gEdit->GetActiveTemplate().isEmpty() ? 1 : 0;
}

int TFormZyqEd::HaveScriptToRun() const
{
    if (gEdit)
        return gEdit->GetActiveScript().isEmpty() ? 0 : 1;
    return fLastScriptName.isEmpty() ? 0 : 1;
}

void TFormZyqEd::ShowSource(const QString& fileName, int kind, int select)
{
    if (SelectFile(fileName))
        return;
    OpenFile(select != 0, fileName, nullptr, false, kind, false, false);
}
