#pragma once

#include "RDocumentLink.h"
#include "RRangeList.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A document window as the interpreter sees it: a file, a name, a byte order, a remembered script position, a cursor
// and selection, a character set, the run's undo step and, optionally, unsaved contents that SaveToTempFile writes
// out.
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
    RCompile* GetTemplateCompile() const override { return templateCompile; }
    Rint64 GetCursorPos() const override { return cursor; }
    Rint64 GetSelStart() const override { return selStart; }
    Rint64 GetSelSize() const override { return selSize; }
    int GetCharSetID() const override { return charSet; }
    // Records the request and answers exportResult.
    int ExportTemplateResults(const QString& name, int xml) override
    {
        exportedName = name;
        exportedXml = xml;
        return exportResult;
    }
    void CheckUndoStatus(int) override
    {
        undoStepsClosed += R_CloseRunUndoStep(file, undoPosition) ? 1 : 0;
        SaveUndoStatus();
    }
    void SaveUndoStatus() override { undoPosition = R_GetUndoPosition(file); }
    // With textLines, lines end after each "\n" of the file's bytes, read afresh on every call.
    bool HasLineIndex() const override { return textLines; }
    Rint64 GetTextNumLines() const override;
    Rint64 GetTextLineAddress(Rint64 line) const override;
    Rint64 GetTextLineWidth(Rint64 line, int* linefeedWidth) const override;
    Rint64 GetTextLineNumber(Rint64 position) const override;

    RFile* file;
    QString fileName;
    // The start of every line, then the file's size.
    std::vector<Rint64> LineStarts() const;
    int endian = 0;
    bool textLines = false;
    Rint64 scriptPosition = 0;
    QByteArray unsavedText;
    int saveResult = 0;
    int undoTags = 0;
    QString activeTemplate;
    RCompile* templateCompile = nullptr;
    Rint64 cursor = 0;
    Rint64 selStart = 0;
    Rint64 selSize = 0;
    int charSet = 1;
    Ruint64 undoPosition = 0;
    QString exportedName;
    int exportedXml = -1;
    int exportResult = nextExportResult;
    static inline int nextExportResult = 1;
    int undoStepsClosed = 0;         // runs whose edits CheckUndoStatus closed into a step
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

    // A document opened while the list is in force joins its end.
    static void Open(RDocumentLink* document);

private:
    // The program's own providers, installed once, come back afterwards.
    RDocumentListProvider fPrevious;
    RActiveDocumentProvider fPreviousActive;
};
