#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFile.h"
#include "RInterface.h"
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
        return RepositoryCommands()->OfferTemplates(window, fileName, bytes, count);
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
