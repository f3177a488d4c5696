#pragma once

#include "RSingleColumnPanel.h"
#include "ui_FormCallStack.h"

#include <cstdio>
#include <memory>

class QMenu;
class RCallStackTableModel;
class RCompile;
class TFormCallStack;

// The Call Stack panel, null until its dock is built.
extern TFormCallStack* FormCallStack;

// "Call Stack": the frames of the run stopped in the debugger, innermost first, then "(Main Program)". Activating a
// row shows where that frame waits and makes its locals the ones watches and hints see. The main window gives the
// stopped run (SetCompile) at a break and takes it back (null) before the run resumes, so the panel never reads a
// running or freed run. Main thread only.
class TFormCallStack : public RSingleColumnPanel, public Ui_FormCallStack
{
    Q_OBJECT

public:
    // Configuration files up to this version carry no record of the panel.
    static constexpr int kNoRecordUpTo = 10004;
    static constexpr int kDefaultColumnWidth = 310;

    explicit TFormCallStack(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormCallStack() override;

    void SetCompile(RCompile* compile);
    RCompile* GetCompile() const { return fCompile; }
    void Refresh() override;
    // The frames plus the main program's row with a stopped run, else the one empty row.
    int GetRowCount() const;
    QString GetCallStackCell(int column, int row) const;

    // The options record; the reader also consumes a record when there is no panel (null) to apply it to.
    static int ReadOptions(FILE* file, int version, TFormCallStack* panel);
    static int WriteOptions(FILE* file, int version, TFormCallStack* panel);

    QMenu* GetContextMenu() const { return fContextMenu.get(); }

    // Handlers, joined by typed connections in the constructor.
    void on_GridCallStack_activated(const QModelIndex& index);
    void on_GridCallStack_customContextMenuRequested(const QPoint& point);

signals:
    // A 0-based line of a file to show; kind 1 for a script's file, 2 for a template's.
    void onGotoLine(int line, const QString& fileName, int kind, int checkModified, int reason);
    // Another frame was chosen: the watches are evaluated again in it.
    void onCallStackActivated();

protected:
    void showEvent(QShowEvent* event) override;

private:
    RCallStackTableModel* fModel = nullptr;
    RCompile* fCompile = nullptr; // borrowed: the stopped run
    // Its own window, outside the main window's children, whose menus are the catalogue's alone.
    std::unique_ptr<QMenu> fContextMenu;
};
