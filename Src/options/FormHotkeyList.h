#pragma once

#include "ui_FormHotkeyList.h"

#include <QDialog>

class QAbstractButton;
class QPushButton;
class QTreeWidgetItem;
class RHotkey;
class RList;

// "Shortcut List": one row per key sequence in force, with the command and the context it works in. Read only.
// One instance for the process, shared by the Help menu (configured records, with "&Edit...") and the Keyboard page
// (working records). Main thread only.
class TFormHotkeyList : public QDialog, public Ui_FormHotkeyList
{
    Q_OBJECT

public:
    // What exec returns after "&Edit...".
    static constexpr int kResultEdit = 10;

    TFormHotkeyList(QWidget* parent, Qt::WindowFlags flags);
    ~TFormHotkeyList() override;

    // Made on first use with the parent given then.
    static TFormHotkeyList* Instance(QWidget* parent);

    // Lists the commands of the command window with the records' keys, then the records of list entries.
    void Setup(const RList& hotkeys, int showEdit);
    static RHotkey* FindHotkey(const RList& hotkeys, int kind, const QString& name);
    static void MarkTreeItemCustomized(QTreeWidgetItem* item, int customized);

    QPushButton* ButtonClose = nullptr;
    QPushButton* ButtonEdit = nullptr;
    QPushButton* ButtonHelp = nullptr;

public slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();
};

extern TFormHotkeyList* FormHotkeyList;
