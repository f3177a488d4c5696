#include "FakeDocument.h"

#include <QFile>

namespace {

std::vector<RDocumentLink*> sDocuments;
RDocumentLink* sActive = nullptr;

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

ScopedDocumentList::ScopedDocumentList(std::vector<RDocumentLink*> documents, RDocumentLink* active)
{
    sActive = active ? active : documents.empty() ? nullptr : documents.front();
    sDocuments = std::move(documents);
    R_SetDocumentListProvider(&CurrentDocuments);
    R_SetActiveDocumentProvider([] { return sActive; });
}

ScopedDocumentList::~ScopedDocumentList()
{
    R_SetDocumentListProvider(nullptr);
    R_SetActiveDocumentProvider(nullptr);
    sDocuments.clear();
    sActive = nullptr;
}

void ScopedDocumentList::Open(RDocumentLink* document)
{
    sDocuments.push_back(document);
}
