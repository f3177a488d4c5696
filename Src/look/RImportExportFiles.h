#pragma once

#include <QString>

class QWidget;
class RMainWindowLink;
class RTableView;

// The file dialogs of imports and exports, which start in the folder last chosen in one of them (else the
// configuration's last folder), and the result grids' CSV and XML exports. The window owns one. Main thread only.
class RImportExportFiles
{
public:
    // parent owns the dialogs; the focus is saved around them through link.
    RImportExportFiles(QWidget* parent, RMainWindowLink& link) : fParent(parent), fLink(link) {}

    // A save (save != 0) or open dialog titled title, proposing defaultName in the last-used folder: the chosen
    // name, or empty when cancelled.
    QString AskFilename(int save, const QString& defaultName, const QString& title, const QString& filter);
    // The dialogs of the result grids and panels, each with its title and filter.
    enum Dialog : int
    {
        kCSVExport,
        kCSVImport,
        kXMLExport,
        kTextExport
    };
    QString Ask(Dialog dialog, const QString& defaultName);
    // -90 when the file dialog was cancelled, else the table writer's result.
    int ExportCSVFromTable(const QString& baseName, RTableView* table);
    int ExportXMLFromTable(const QString& baseName, RTableView* table);

    // The folder the next dialog starts in; empty until one was chosen.
    const QString& LastFolder() const { return fLastFolder; }
    void SetLastFolder(const QString& folder) { fLastFolder = folder; }

private:
    QWidget* fParent;
    RMainWindowLink& fLink;
    QString fLastFolder;
};
