#pragma once

#include "ui_FormFunctions.h"

#include <QMenu>
#include <QWidget>
#include <memory>

class QTreeWidgetItem;
class TFormFunctions;

// The Functions panel, null until its dock is built.
extern TFormFunctions* FormFunctions;

// "Functions": the language's built-in functions by category (and all of them under "All"); a function's row
// inserts a call at the active document's cursor, and F1 in the tree opens the function's help entry. The rows are
// built on the first painting and kept for the life of the panel. Main thread only.
class TFormFunctions : public QWidget, public Ui_FormFunctions
{
    Q_OBJECT

public:
    explicit TFormFunctions(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormFunctions() override;

    void Initialize();
    void ApplyFonts();
    void FillFunctionList();
    void InsertFunction(QTreeWidgetItem* row);
    // True when the row is a function whose help entry was shown.
    bool DisplayFunctionHelp(QTreeWidgetItem* row);
    // F1 while the tree has the keyboard focus: DisplayFunctionHelp of the current row; false otherwise.
    bool ContextSensitiveHelp();
    QMenu* GetContextMenu() const { return fContextMenu.get(); }

    // Handlers, joined by typed connections in the constructor.
    void on_TreeFunctions_itemActivated(QTreeWidgetItem* row, int column);
    void on_TreeFunctions_itemClicked(QTreeWidgetItem* row, int column);
    void on_TreeFunctions_customContextMenuRequested(const QPoint& point);
    void on_ActionInsertFunction_triggered(bool checked);
    void on_ActionFunctionHelp_triggered(bool checked);
    void on_ActionAllowDocking_triggered(bool checked);

    // Opens the help entry of an identifier; the help viewer's unless a test puts its own here.
    static void (*fShowHelpID)(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Shift+F10 in the tree opens its context menu at the current row, as the Menu key does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The menu pops up here and answers, so that tests can look at it without a blocking pop-up.
    void PrepareContextMenu();

    // Its own window, outside the main window's children, whose menus are the catalogue's alone.
    std::unique_ptr<QMenu> fContextMenu;
};
