#pragma once

#include <QSplitter>

class RFloatingDockWidget;
class RTabBar;
class RTabWidgetStack;

// The tab bars of a window's groups drawn in its title bar, kept in line with the groups below. Main thread only.
class RTitleBarTabs : public QSplitter
{
    Q_OBJECT

public:
    explicit RTitleBarTabs(QWidget* parent = nullptr);
    ~RTitleBarTabs() override;

    void InsertTabs(int index, RTabBar* bar);
    void EnableTitleBarMasks(int on);
    // from nonzero: the title bar follows the stack; zero: the stack follows the title bar.
    void SynchronizeSplitterSizes(RTabWidgetStack* stack, int from);

    RTabWidgetStack* fTabWidgetStack = nullptr;
    RFloatingDockWidget* fFloatingDockWidget = nullptr;

public slots:
    void On_SplitterMoved(int pos, int index);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
