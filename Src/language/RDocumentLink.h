#pragma once

#include "RTypes.h"

#include <QString>
#include <vector>

class RCompile;
class RFile;
class RRangeList;

// What the interpreter uses of a document window, one view of one open file. The document layer implements it and
// tests use fakes, so the language library never depends on the window classes.
//
// Threads: the main thread compiles and so calls everything here; a run on the interpreter thread only reads
// GetFile, GetEndian and the script position.
class RDocumentLink
{
public:
    virtual ~RDocumentLink() = default;

    // The full name of the document's file; include look-up compares it exactly with a located path.
    virtual QString GetFilename() const = 0;
    // The document's file. A run's target file is always the file of its target document.
    virtual RFile* GetFile() const = 0;
    // The document's byte order: 1 big-endian, 0 little-endian.
    virtual int GetEndian() const = 0;
    // The read position that scripts run on this document remember between runs.
    virtual Rint64 GetScriptPosition() const = 0;
    virtual void SetScriptPosition(Rint64 position) = 0;
    // Writes the current bytes, unsaved edits included, into a new temporary file and gives its name: 0, -3 when
    // no temporary file can be made, -4 when writing fails.
    virtual int SaveToTempFile(int showErrors, QString* fileName) = 0;
    // Tags the file's undo stack so that later edits undo separately from those before the tag.
    virtual void TagUndoStack() = 0;
    // The document's template colour ranges (flag 1).
    virtual RRangeList* GetTemplateRanges(int flag) = 0;
    // The interpreter of the document's template results, whose functions and types a run targeting the document
    // falls back on; null when the document has no results.
    virtual RCompile* GetTemplateCompile() const { return nullptr; }
    // The full name of the template chosen for the document, or empty when none is.
    virtual QString GetActiveTemplate() const { return QString(); }
};

// The open documents in the order of the global document list. The document layer installs the provider at start-up
// (tests install their own); without one the list is empty. Main thread.
using RDocumentListProvider = std::vector<RDocumentLink*> (*)();
void R_SetDocumentListProvider(RDocumentListProvider provider);
std::vector<RDocumentLink*> R_GetOpenDocuments();

// The document the user works in (the active window), or null. Installed like the list provider.
using RActiveDocumentProvider = RDocumentLink* (*)();
void R_SetActiveDocumentProvider(RActiveDocumentProvider provider);
RDocumentLink* R_GetActiveDocument();
