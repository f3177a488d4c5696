// The file dialogs of imports and exports, and the result grids' CSV and XML exports.

#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFileDialog.h"
#include "RTableView.h"
#include "RUtilFile.h"

#include <QDir>
#include <QFileInfo>

QString TFormZyqEd::GetImportExportFilename(int save, const QString& defaultName, const QString& title,
                                            const QString& filter)
{
    SaveFocus();
    QString folder = fLastImportExportDir;
    if (folder.isEmpty() && gConfig)
        folder = gConfig->GetLastDir(0, QString());
    const QString proposed = folder.isEmpty() ? defaultName : QDir(folder).filePath(defaultName);
    const QString chosen = save ? RFileDialog::getSaveFileName(this, title, proposed, filter)
                                : RFileDialog::getOpenFileName(this, title, proposed, filter);
    if (!chosen.isEmpty()) {
        const QString chosenFolder = QFileInfo(chosen).absolutePath();
        if (QFileInfo(chosenFolder).isDir())
            fLastImportExportDir = chosenFolder + QLatin1Char('/');
    }
    RestoreFocus(1);
    return chosen;
}

QString TFormZyqEd::GetCSVExportFilename(const QString& defaultName)
{
    return GetImportExportFilename(1, defaultName, QStringLiteral("Export CSV File"),
                                   QStringLiteral("CSV Files (*.csv);;Text Files (*.txt);;All Files (*)"));
}

QString TFormZyqEd::GetCSVImportFilename(const QString& defaultName)
{
    return GetImportExportFilename(0, defaultName, QStringLiteral("Import CSV File"),
                                   QStringLiteral("CSV Files (*.csv);;Text Files (*.txt);;All Files (*)"));
}

QString TFormZyqEd::GetXMLExportFilename(const QString& defaultName)
{
    return GetImportExportFilename(1, defaultName, QStringLiteral("Export XML File"),
                                   QStringLiteral("XML Files (*.xml);;All Files (*)"));
}

QString TFormZyqEd::GetTextExportFilename(const QString& defaultName)
{
    return GetImportExportFilename(1, defaultName, QStringLiteral("Export Text File"),
                                   QStringLiteral("Text Files (*.txt);;All Files (*)"));
}

int TFormZyqEd::ExportCSVFromTable(const QString& baseName, RTableView* table)
{
    const QString name = GetCSVExportFilename(baseName + QStringLiteral(".csv"));
    if (name.isEmpty() || !table)
        return -90;
    return table->ExportCSV(name);
}

int TFormZyqEd::ExportXMLFromTable(const QString& baseName, RTableView* table)
{
    const QString name = GetXMLExportFilename(baseName + QStringLiteral(".xml"));
    if (name.isEmpty() || !table)
        return -90;
    return table->ExportXML(name);
}
