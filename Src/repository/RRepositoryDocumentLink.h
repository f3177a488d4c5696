#pragma once

#include "RDocumentRepositoryLink.h"

class TFormRepository;

// The repository's side of a document's repository menu: records of gRepository, the repository dialog's check,
// diff and revert, the delete and submit forms and the upload. The main window installs it at start-up
// (R_SetDocumentRepositoryLink) once the repository exists. Main thread only.
class RRepositoryDocumentLink : public RDocumentRepositoryLink
{
public:
    bool FindRecord(int id, int skipExcluded, Record* record) override;
    int FindMostRecentID(int id) override;
    int Install(int id) override;
    void CheckForModifications(int id, TFormEdit* document) override;
    void Diff(int id, const QString& filename) override;
    void RevertFile(int id, TFormEdit* document) override;
    void RequestDelete(int type, const QString& name) override;
    void Submit(int type, TFormEdit* document) override;
    void ShowRepositoryDialog(int type, int id) override;
    bool CanViewInstalled() override;
    void ViewInstalled(int type, const QString& filename) override;

private:
    // The repository dialog, created unshown as a window of the main window on first use.
    static TFormRepository* Dialog();
};
