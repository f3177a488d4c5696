#pragma once

#include <QTreeWidget>

// The tree-widget counterpart of RTreeView (the workspace panel's tree): the same settings and the same Delete-key
// report. Main thread only.
class RTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit RTreeWidget(QWidget* parent = nullptr);
    ~RTreeWidget() override;

signals:
    void itemDeleted(QTreeWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
