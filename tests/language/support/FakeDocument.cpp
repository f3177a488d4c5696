#include "FakeDocument.h"

#include <QFile>

namespace {

std::vector<RDocumentLink*> sDocuments;

std::vector<RDocumentLink*> CurrentDocuments()
{
    return sDocuments;
}

} // namespace

int FakeDocument::SaveToTempFile(int, QString* tempName)
{
    if (saveResult != 0)
        return saveResult;
    const QString name = fileName + QStringLiteral(".unsaved") + QString::number(tempCopies.size());
    QFile out(name);
    if (!out.open(QIODevice::WriteOnly) || out.write(unsavedText) != unsavedText.size())
        return -4;
    tempCopies.push_back(name);
    *tempName = name;
    return 0;
}

ScopedDocumentList::ScopedDocumentList(std::vector<RDocumentLink*> documents)
{
    sDocuments = std::move(documents);
    R_SetDocumentListProvider(&CurrentDocuments);
}

ScopedDocumentList::~ScopedDocumentList()
{
    R_SetDocumentListProvider(nullptr);
    sDocuments.clear();
}
