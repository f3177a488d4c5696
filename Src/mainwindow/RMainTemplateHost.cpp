#include "RMainTemplateHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RTemplateCache.h"

#include <QMessageBox>

TFormEdit* RMainTemplateHost::ActiveDocument()
{
    return gEdit;
}

QWidget* RMainTemplateHost::DialogParent()
{
    return fWindow->GetFrameWindow();
}

int RMainTemplateHost::ContinuePausedRun(int stepMode)
{
    return fWindow->DebugCommands()->CheckContinueExecution(stepMode);
}

int RMainTemplateHost::Execute(int kind, TFormEdit* target, const QString& sourceName, int stepMode)
{
    return fWindow->RunEngine()->Execute(kind, target, sourceName, stepMode, QString(), 1, nullptr, 1, -1, -1, 0);
}

TFormEdit* RMainTemplateHost::FindDocument(const QString& fileName)
{
    return fWindow->FindEditPtrFromFilename(fileName, 0);
}

bool RMainTemplateHost::IsFileOpen(const QString& fileName)
{
    return fWindow->FindFilePtr(fileName, 0) != nullptr;
}

void RMainTemplateHost::SelectDocument(TFormEdit* document)
{
    fWindow->SelectFile(static_cast<REditPage*>(document), 0);
}

void RMainTemplateHost::ActivateDocument(TFormEdit* document)
{
    fWindow->SelectFile(static_cast<REditPage*>(document), 1);
}

bool RMainTemplateHost::SelectFile(const QString& fileName)
{
    return fWindow->SelectFile(fileName) != 0;
}

int RMainTemplateHost::OpenFile(bool select, const QString& fileName, int kind, bool runTemplates)
{
    return fWindow->MainDocumentOpen()->OpenFile(select, fileName, nullptr, false, kind, runTemplates, false);
}

void RMainTemplateHost::OpenFileAsFileOpen(const QString& fileName)
{
    fWindow->MainDocumentOpen()->OpenFile(true, fileName);
}

int RMainTemplateHost::OpenFileDialog(int kind)
{
    return fWindow->MainDocumentOpen()->OpenFileDialog(kind, QString());
}

TFormEdit* RMainTemplateHost::CreateFile(int kind)
{
    return fWindow->MainDocumentNew()->CreateFile(kind, true);
}

int RMainTemplateHost::AskOpenOrNew(const QString& text)
{
    int check = 0;
    return RMainDocumentOpen::fAsk(QMessageBox::Question, text, QString(), &check, QStringLiteral("&Open"),
                                   QMessageBox::AcceptRole, QStringLiteral("&New"), QMessageBox::DestructiveRole,
                                   QStringLiteral("&Cancel"), QMessageBox::RejectRole, QString(), -1);
}

void RMainTemplateHost::UpdateStatusBarSyntax()
{
    fWindow->UpdateStatusBarSyntax();
}

RCompile* RMainTemplateHost::CachedTemplate(const QString& fileName)
{
    RTemplateCache* cache = fWindow->RunEngine()->GetTemplateCache();
    return cache ? cache->FindTemplate(fileName) : nullptr;
}

int RMainTemplateHost::OfferRepositoryTemplates(TFormEdit* window, const QString& fileName, const unsigned char* bytes,
                                                int count)
{
    return fWindow->RepositoryCommands()->OfferTemplates(window, fileName, bytes, count);
}
