#include "FakeDocument.h"

#include "RFile.h"

#include <QFile>

namespace {

std::vector<RDocumentLink*> sDocuments;
RDocumentLink* sActive = nullptr;

std::vector<RDocumentLink*> CurrentDocuments()
{
    return sDocuments;
}

} // namespace

std::vector<Rint64> FakeDocument::LineStarts() const
{
    const Rint64 size = file->GetSize();
    QByteArray bytes(int(size), '\0');
    file->ReadBytes(0, size, reinterpret_cast<unsigned char*>(bytes.data()), 1);
    std::vector<Rint64> starts{0};
    for (Rint64 i = 0; i < size; ++i)
        if (bytes[int(i)] == '\n')
            starts.push_back(i + 1);
    if (starts.back() != size)
        starts.push_back(size);
    return starts;
}

Rint64 FakeDocument::GetTextNumLines() const
{
    return textLines ? Rint64(LineStarts().size()) - 1 : -1;
}

Rint64 FakeDocument::GetTextLineAddress(Rint64 line) const
{
    const std::vector<Rint64> starts = LineStarts();
    return textLines && line >= 0 && line + 1 < Rint64(starts.size()) ? starts[size_t(line)] : -1;
}

Rint64 FakeDocument::GetTextLineWidth(Rint64 line, int* linefeedWidth) const
{
    if (linefeedWidth)
        *linefeedWidth = 0;
    const std::vector<Rint64> starts = LineStarts();
    if (!textLines || line < 0 || line + 1 >= Rint64(starts.size()))
        return -1;
    const Rint64 width = starts[size_t(line) + 1] - starts[size_t(line)];
    unsigned char last = 0;
    file->ReadBytes(starts[size_t(line) + 1] - 1, 1, &last, 1);
    if (linefeedWidth && last == '\n')
        *linefeedWidth = 1;
    return width;
}

Rint64 FakeDocument::GetTextLineNumber(Rint64 position) const
{
    const std::vector<Rint64> starts = LineStarts();
    if (!textLines || position < 0)
        return -1;
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        if (position < starts[i + 1])
            return Rint64(i);
    return Rint64(starts.size()) - 2;
}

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
    fPrevious = R_SetDocumentListProvider(&CurrentDocuments);
    fPreviousActive = R_SetActiveDocumentProvider([] { return sActive; });
}

ScopedDocumentList::~ScopedDocumentList()
{
    R_SetDocumentListProvider(fPrevious);
    R_SetActiveDocumentProvider(fPreviousActive);
    sDocuments.clear();
    sActive = nullptr;
}

void ScopedDocumentList::Open(RDocumentLink* document)
{
    sDocuments.push_back(document);
}
