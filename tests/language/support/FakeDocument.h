#pragma once

#include "RDocumentLink.h"
#include "RRangeList.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A document window as the interpreter sees it: a file, a name, a byte order, a remembered script position and,
// optionally, unsaved contents that SaveToTempFile writes out.
class FakeDocument : public RDocumentLink
{
public:
    FakeDocument(RFile* file, const QString& fileName) : file(file), fileName(fileName) {}

    QString GetFilename() const override { return fileName; }
    RFile* GetFile() const override { return file; }
    int GetEndian() const override { return endian; }
    Rint64 GetScriptPosition() const override { return scriptPosition; }
    void SetScriptPosition(Rint64 value) override { scriptPosition = value; }
    // Writes unsavedText next to the document as "<name>.unsaved<n>"; saveResult, when not 0, fails instead.
    int SaveToTempFile(int showErrors, QString* tempName) override;
    void TagUndoStack() override { ++undoTags; }
    RRangeList* GetTemplateRanges(int) override { return &templateRanges; }
    QString GetActiveTemplate() const override { return activeTemplate; }

    RFile* file;
    QString fileName;
    int endian = 0;
    Rint64 scriptPosition = 0;
    QByteArray unsavedText;
    int saveResult = 0;
    int undoTags = 0;
    QString activeTemplate;
    std::vector<QString> tempCopies; // every copy SaveToTempFile wrote
    RRangeList templateRanges;
};

// Makes these documents the open-document list, and active (null: the first of them) the active document, for the
// object's life.
class ScopedDocumentList
{
public:
    explicit ScopedDocumentList(std::vector<RDocumentLink*> documents, RDocumentLink* active = nullptr);
    ~ScopedDocumentList();
    ScopedDocumentList(const ScopedDocumentList&) = delete;
    ScopedDocumentList& operator=(const ScopedDocumentList&) = delete;
};
