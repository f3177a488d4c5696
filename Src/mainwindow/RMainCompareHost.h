#pragma once

#include "RCompareHost.h"

class TFormZyqEd;

// The main window as the compare dialog and the compare panel reach it. Registered by the window for its lifetime.
// Main thread only.
class RMainCompareHost : public RCompareHost
{
public:
    explicit RMainCompareHost(TFormZyqEd* window);
    ~RMainCompareHost() override;

    TFormEdit* OpenCompareFile(const QString& fileName, bool readOnly) override;
    TFormEdit* CreateSecondWindow(TFormEdit* document) override;
    void SelectDocument(TFormEdit* document) override;
    void TileDocuments(TFormEdit* a, TFormEdit* b, bool horizontal) override;
    int GetSynchronize() const override;
    void SetSynchronize(int on) override;
    void SetSynchronizeQuietly(int on) override;
    int GetSynchronizeTemplate() const override;
    void SetSynchronizeTemplate(int on) override;
    void UpdateClearActions() override;
    QStringList GetRecentFiles() const override;
    QString GetOpenFilter() const override;
    QString GetOpenDirectory() const override;
    void SetOpenDirectory(const QString& directory) override;
    QWidget* GetMainWidget() override;

private:
    TFormZyqEd* fWindow;
};
