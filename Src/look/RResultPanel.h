#pragma once

#include <QWidget>

class RTableView;

// The frame every dock result panel shares: Esc hides the panel's dock, refreshes happen only while the panel is
// visible, "Allow Docking" floats the dock, and CSV exports go through the main window. A panel derives from this
// and its generated form, and implements Refresh. Main thread only.
//
// To add one: derive, build the form in the constructor, implement Refresh (rebuild from the active document),
// connect the form's "Allow &Docking" action to SetAllowDocking and its "&Export CSV..." to ExportCSV.
class RResultPanel : public QWidget
{
    Q_OBJECT

public:
    explicit RResultPanel(QWidget* parent = nullptr);

    virtual void Refresh() = 0;
    void RefreshIfVisible();
    // Allowed: every dock area; refused: the dock floats and docks nowhere.
    void SetAllowDocking(bool allow);
    // -90 when cancelled or when no main window is there to ask.
    int ExportCSV(const QString& baseName, RTableView* table);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
