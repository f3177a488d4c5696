#include "RCompile.h"
#include "RDocumentLink.h"
#include "RFile.h"

#include <QFileInfo>

int RCompile::CheckWrite(const _node* node, RDocumentLink* document, int force, int noDocument, int outsideFile)
{
    if (!document && !noDocument)
        document = targetDocument;
    if (scriptMode == 1)
        return 0;
    const QByteArray name = FunctionNameOf(node).toUtf8();
    if (document && document == templateDocument && !outsideFile)
        RuntimeError(node, "Function '%s' cannot write to the current file in a template. Use a script instead.",
                     name.constData());
    if (document && document->GetFile() && document->GetFile()->IsNew() && !force && !outsideFile)
        return 0;
    const QString question = QStringLiteral("Template '") + QFileInfo(fileName).fileName() +
                             QStringLiteral("' is attempting to write to another file in the function '") +
                             QString::fromUtf8(name) +
                             QStringLiteral("'. Would you like to give permission to this Template to write to "
                                            "other files?");
    return CheckTemplatePermission(node, name.constData(), 0x10, question,
                                   "Function '%s' does not have permission to write to files in this template.");
}

int RCompile::CheckExpandFile(const _node* node, Rint64 at, Rint64 size, RFile* file)
{
    if (!file)
        file = targetFile;
    const Rint64 end = at + size;
    const Rint64 missing = end - file->GetSize();
    if (missing <= 0)
        return 0;
    if (file->InsertBytes(file->GetSize(), missing, nullptr, 0, 0) <= 0)
        RuntimeError(node, "Error on write to file.");
    return 0;
}
