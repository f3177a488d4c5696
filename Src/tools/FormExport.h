#pragma once

#include "RToolDialog.h"
#include "RTypes.h"
#include "ui_FormExport.h"

#include <QString>
#include <cstdio>
#include <memory>

class RHistoryList;
class TFormExport;

// The Export Hex dialog, created on first use by the export command or a copy-as command; null until then.
extern TFormExport* FormExport;

// "Export Hex - <file>": the output name, one of the export formats, bytes per row and the format's options. On
// Export it checks the choices, stores them in the configuration and closes; the caller then reads the getters,
// which look at the active document (gEdit) when called. Main thread only.
class TFormExport : public RToolDialog, public Ui_FormExport
{
    Q_OBJECT

public:
    static constexpr int kHistorySize = 64;

    TFormExport(QWidget* parent, Qt::WindowFlags flags);
    ~TFormExport() override;

    static int fFormWidth;
    static int fFormHeight;
    static int fExpanded;
    static int fShown;
    static std::unique_ptr<RHistoryList> fFileHistory;

    void Setup(int format, const QString& fileName);
    void SetExportType(int format);
    QString GetFileName() const;
    void SetFileName(const QString& name);
    int GetExportType() const;
    Rint64 GetStart() const;
    Rint64 GetSize() const;
    int GetWidth() const;
    int GetWriteShorts(int format) const;
    Rint64 GetAddress() const;

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);

    void on_ComboExportType_activated(int index);
    void on_ButtonBrowse_clicked();
    // Runs the checks, stores the choices and accepts; 0, or -1 when a check kept the dialog open.
    int ExportFile();

protected:
    void PerformAccept() override { ExportFile(); }
    void showEvent(QShowEvent* event) override;

private:
    int fFormat = -1;
};
