#pragma once

#include "ui_FormOptionsExportList.h"

#include <QDialog>

class QAbstractButton;
class QPushButton;
class QShowEvent;
class QTreeWidgetItem;
class RList;

// Lists the syntax definitions the user made or changed, for a choice of which old highlighters to export; it
// only presents the choice and writes nothing. Each row holds its definition's index in the given list under the
// user data role. Main thread only.
class TFormOptionsExportList : public QDialog, public Ui_FormOptionsExportList
{
    Q_OBJECT

public:
    static constexpr int kKindSyntaxHighlighters = 100;

    TFormOptionsExportList(QWidget* parent, Qt::WindowFlags flags);

    // list: RSyntax*, not owned. Kinds other than 100 get empty texts.
    void Setup(int kind, RList* list);
    void AcceptDialog();

    QPushButton* ButtonAccept = nullptr;
    QPushButton* ButtonClose = nullptr;

public slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_TreeFiles_itemClicked(QTreeWidgetItem* item, int column);
    void on_TreeFiles_itemDoubleClicked(QTreeWidgetItem* item, int column);

protected:
    void showEvent(QShowEvent* event) override;

private:
    int fKind = 0;
    RList* fList = nullptr;
};
