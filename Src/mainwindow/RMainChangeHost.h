#pragma once

#include "RChangeDetectionHost.h"

class TFormZyqEd;

// The main window as the checks against the disk see it: its open documents, closing, the lists of several files,
// the project, the status bar and timer of remembered choices, and what follows a reload.
class RMainChangeHost : public RChangeDetectionHost
{
public:
    explicit RMainChangeHost(TFormZyqEd* window) : fWindow(window) {}

    RFile* FindDocument(const QString& name) override;
    int CloseDocument(RFile* file) override;
    bool RefuseWhileBusy(RFile* file, const QString& action) override;
    void AskChangedFiles(const QStringList& names, RListUInt64* choices, const QString& note) override;
    QStringList AskDeletedFiles(const QStringList& names, const QString& note) override;
    void CheckProjectForChange() override;
    void SetReloadingModifiedFiles(int on) override;
    void CheckValidInterface(TFormEdit* view) override;
    void UpdateUndoMenu() override;
    void UpdateStatusBar(RFile* file) override;
    RRecoveryHook* Recovery() override;

private:
    TFormZyqEd* fWindow;
};
