#pragma once

#include "RHook.h"

#include <QString>

class TFormEdit;

// What a document's repository menu and state icons ask of the online repository, which lies above the document
// layer: the repository registers one at start-up (R_SetDocumentRepositoryLink), tests register doubles. Without
// one a document counts as not installed and its repository actions do nothing. type: 0 template, 1 script.
// Main thread only.
class RDocumentRepositoryLink
{
public:
    // What a document needs of a change record.
    struct Record
    {
        QString name;
        QString version;
        QString hash; // SHA-1 of the published file, lower-case hex
        bool newest = false;
    };

    virtual ~RDocumentRepositoryLink() = default;
    // The change record of the id (skipExcluded: records the repository excludes do not count); false for none.
    virtual bool FindRecord(int id, int skipExcluded, Record* record) = 0;
    // The newest id of the id's entry, or -1.
    virtual int FindMostRecentID(int id) = 0;
    // Installs the record as an update, writes the configuration and refreshes a visible repository dialog.
    virtual int Install(int id) = 0;
    // The repository dialog's check, diff and revert of the installed file of the id.
    virtual void CheckForModifications(int id, TFormEdit* document) = 0;
    virtual void Diff(int id, const QString& filename) = 0;
    virtual void RevertFile(int id, TFormEdit* document) = 0;
    // The deletion request of a published file: the request form, then the request when it was accepted.
    virtual void RequestDelete(int type, const QString& name) = 0;
    // The submit dialog for the saved document, the submitting terms once, and the upload.
    virtual void Submit(int type, TFormEdit* document) = 0;
    // The repository dialog at the id's record, or on its templates or scripts page for id 0.
    virtual void ShowRepositoryDialog(int type, int id) = 0;
    // The options dialog's entry of an installed file; only while CanViewInstalled.
    virtual bool CanViewInstalled() = 0;
    virtual void ViewInstalled(int type, const QString& filename) = 0;
};

inline void R_SetDocumentRepositoryLink(RDocumentRepositoryLink* link)
{
    RHook<RDocumentRepositoryLink>::instance = link;
}
inline RDocumentRepositoryLink* R_GetDocumentRepositoryLink()
{
    return RHook<RDocumentRepositoryLink>::instance;
}
