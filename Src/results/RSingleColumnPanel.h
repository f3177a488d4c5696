#pragma once

#include "RResultPanel.h"

#include <QString>
#include <cstdio>

class QFont;
class RTableView;

// A results panel whose grid has one column (the call stack, the breakpoints): its font, the copy and export
// commands and the column's width record. The derived panel hands over its grid once its form is set up.
class RSingleColumnPanel : public RResultPanel
{
    Q_OBJECT

public:
    RSingleColumnPanel(QWidget* parent, int defaultWidth, const QString& exportName);

    void ApplyFonts(const QFont& font);
    void Initialize(const QFont& font);

    void on_ActionCopy_triggered(bool checked);
    void on_ActionCopyRow_triggered(bool checked);
    void on_ActionCopyColumn_triggered(bool checked);
    void on_ActionCopyTable_triggered(bool checked);
    // Not in the panels' menus; the actions still export what they name.
    void on_ActionExportCSV_triggered(bool checked);
    void on_ActionExportXML_triggered(bool checked);
    void on_ActionAllowDocking_triggered(bool checked);

    int fColWidth;

protected:
    void SetGrid(RTableView* grid) { fGrid = grid; }
    // The width record; the reader also consumes a record when there is no panel (null) to apply it to.
    static int WriteWidth(FILE* file, RSingleColumnPanel* panel, int defaultWidth);
    static int ReadWidth(FILE* file, int version, int noRecordUpTo, RSingleColumnPanel* panel, int defaultWidth);

private:
    RTableView* fGrid = nullptr;
    QString fExportName;
};
