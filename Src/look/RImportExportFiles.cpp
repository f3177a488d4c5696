#include "RImportExportFiles.h"

#include "RConfig.h"
#include "RFileDialog.h"
#include "RMainWindowLink.h"
#include "RTableView.h"

#include <QDir>
#include <QFileInfo>

QString RImportExportFiles::AskFilename(int save, const QString& defaultName, const QString& title,
                                        const QString& filter)
{
    fLink.SaveFocus();
    QString folder = fLastFolder;
    if (folder.isEmpty() && gConfig)
        folder = gConfig->GetLastDir(0, QString());
    const QString proposed = folder.isEmpty() ? defaultName : QDir(folder).filePath(defaultName);
    const QString chosen = save ? RFileDialog::getSaveFileName(fParent, title, proposed, filter)
                                : RFileDialog::getOpenFileName(fParent, title, proposed, filter);
    if (!chosen.isEmpty()) {
        const QString chosenFolder = QFileInfo(chosen).absolutePath();
        if (QFileInfo(chosenFolder).isDir())
            fLastFolder = chosenFolder + QLatin1Char('/');
    }
    fLink.RestoreFocus(1);
    return chosen;
}

QString RImportExportFiles::Ask(Dialog dialog, const QString& defaultName)
{
    static const struct
    {
        int save;
        const char* title;
        const char* filter;
    } kDialogs[] = {
        {1, "Export CSV File", "CSV Files (*.csv);;Text Files (*.txt);;All Files (*)"},
        {0, "Import CSV File", "CSV Files (*.csv);;Text Files (*.txt);;All Files (*)"},
        {1, "Export XML File", "XML Files (*.xml);;All Files (*)"},
        {1, "Export Text File", "Text Files (*.txt);;All Files (*)"},
    };
    const auto& row = kDialogs[dialog];
    return AskFilename(row.save, defaultName, QString::fromLatin1(row.title), QString::fromLatin1(row.filter));
}

int RImportExportFiles::ExportCSVFromTable(const QString& baseName, RTableView* table)
{
    const QString name = Ask(kCSVExport, baseName + QStringLiteral(".csv"));
    if (name.isEmpty() || !table)
        return -90;
    return table->ExportCSV(name);
}

int RImportExportFiles::ExportXMLFromTable(const QString& baseName, RTableView* table)
{
    const QString name = Ask(kXMLExport, baseName + QStringLiteral(".xml"));
    if (name.isEmpty() || !table)
        return -90;
    return table->ExportXML(name);
}
