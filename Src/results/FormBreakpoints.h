#pragma once

#include "RSingleColumnPanel.h"
#include "RTypes.h"
#include "ui_FormBreakpoints.h"

#include <cstdio>
#include <memory>

class QMenu;
class RBreakpointTableModel;
class RBreakpoints;
class TFormBreakpoints;

// The Breakpoints panel, null until its dock is built.
extern TFormBreakpoints* FormBreakpoints;

// "Breakpoints": the breakpoints of the active document by line. A row jumps to its line; the panel removes
// breakpoints itself but adds them only through the main window (onBreakpointToggle), and tells it after every
// change (onBreakpointsModified) so that editors, menus and a running debugger follow. Main thread only.
class TFormBreakpoints : public RSingleColumnPanel, public Ui_FormBreakpoints
{
    Q_OBJECT

public:
    // Configuration files up to this version carry no record of the panel.
    static constexpr int kNoRecordUpTo = 10003;
    static constexpr int kDefaultColumnWidth = 210;

    explicit TFormBreakpoints(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormBreakpoints() override;

    // The active document's list; null without an active document or when it never had breakpoints.
    static RBreakpoints* ActiveBreakpoints();
    QString GetBreakpointCell(int column, int row) const;
    void Refresh() override;
    void SelectBreakpoint(int index);

    // The options record; the reader also consumes a record when there is no panel (null) to apply it to.
    static int ReadOptions(FILE* file, int version, TFormBreakpoints* panel);
    static int WriteOptions(FILE* file, int version, TFormBreakpoints* panel);

    QMenu* GetContextMenu() const { return fContextMenu.get(); }
    void ConfigureContextMenu(int column, int row);

    // Handlers, joined by typed connections in the constructor.
    void on_GridBreakpoints_activated(const QModelIndex& index);
    void on_GridBreakpoints_customContextMenuRequested(const QPoint& point);
    void on_ActionAddBreakpoint_triggered(bool checked);
    void on_ActionRemoveBreakpoint_triggered(bool checked);
    void on_ActionClear_triggered(bool checked);

signals:
    void onBreakpointsModified();
    // A breakpoint on a 0-based line of the active document; with onlyAdd 1 an existing one stays.
    void onBreakpointToggle(Rint64 line, int onlyAdd);

protected:
    void showEvent(QShowEvent* event) override;

private:
    RBreakpointTableModel* fModel = nullptr;
    // Its own window, outside the main window's children, whose menus are the catalogue's alone.
    std::unique_ptr<QMenu> fContextMenu;
};
