#pragma once

#include "RHook.h"

#include <QString>

class QWidget;
class RTableView;

// What the dock result panels and the tool dialogs ask of the main window. The main window registers itself at
// start-up; without a host, hiding does nothing, exports answer as cancelled (-90 or an empty name) and showing
// an output panel does nothing. Main thread only.
//
// Output panel numbers: 0 Output, 1 Find Results, 2 Find in Files, 3 compare, 4 histogram, 5 checksum,
// 6 process heaps, 7 disassembly.
class RPanelHost
{
public:
    virtual ~RPanelHost() = default;
    // Hides the dock that holds panel, unless a progress runs on the main thread.
    virtual void DoHideSubWindow(QWidget* panel) = 0;
    // Asks for a CSV file name proposing baseName + ".csv" and exports the table: -90 when cancelled, else the
    // table's result.
    virtual int ExportCSVFromTable(const QString& baseName, RTableView* table) = 0;
    // The same with ".xml" and the table's XML export.
    virtual int ExportXMLFromTable(const QString& baseName, RTableView* table) = 0;
    // The chosen name of a CSV file to import, or empty when cancelled.
    virtual QString GetCSVImportFilename(const QString& defaultName) = 0;
    // The chosen name of a text export, or empty when cancelled.
    virtual QString GetTextExportFilename(const QString& defaultName) = 0;
    virtual void On_ShowOutput(int index) = 0;
    // Gives the dock that holds the panel widget (its parent) a new title.
    virtual void RenameDockWidget(QWidget* widget, const QString& text) = 0;
};

inline void R_SetPanelHost(RPanelHost* host)
{
    RHook<RPanelHost>::instance = host;
}
inline RPanelHost* R_GetPanelHost()
{
    return RHook<RPanelHost>::instance;
}
