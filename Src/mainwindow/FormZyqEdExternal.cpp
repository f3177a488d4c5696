#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RExternal.h"
#include "RFile.h"
#include "RMainGlobals.h"

int TFormZyqEd::ActivateExternal(const QString& name)
{
    const RExternal* external = gConfig ? gConfig->FindExternalProgram(name) : nullptr;
    return external ? external->LaunchProgram() : 0;
}

void TFormZyqEd::InstallExternalDocumentSource()
{
    RExternal::SetDocumentSource([] {
        RExternal::Document document;
        if (!gEdit || !gFile)
            return document;
        document.open = true;
        document.fileName = gFile->GetName();
        document.cursor = gEdit->GetCursorPos();
        document.selStart = gEdit->GetSelStart();
        document.selSize = gEdit->GetSelSize();
        return document;
    });
}
