#pragma once

#include <QWidget>

class QSplitter;
class RFloatingDockWidget;
class REditPage;
class RTabWidget;
class RTitleBarTabs;
class RWorkspaceRecord;

// The tab groups of one window, side by side or one above the other in a splitter: their drop rules, which tab
// bars show in the title bar, and the stack's part of a workspace record. Main thread only.
class RTabWidgetStack : public QWidget
{
    Q_OBJECT

public:
    explicit RTabWidgetStack(QWidget* parent = nullptr);
    ~RTabWidgetStack() override;

    // Groups one above the other (a vertical splitter) count as horizontal tab groups.
    bool IsTabsHorizontal() const;
    void SetTabsHorizontal(int horizontal);
    int GetNumTabWidgets() const;
    RTabWidget* GetTabWidget(int index) const;
    void InsertTabWidget(int index, RTabWidget* tabWidget);
    int FindTabWidget(RTabWidget* tabWidget) const;
    void UpdateTabWidgetsDragStatus();
    RFloatingDockWidget* GetFloatingDockWidget() const;
    void UpdateTitle();
    bool IsEmpty() const;
    bool IsSingleFile() const;
    REditPage* FindEditPage(const QString& caption) const;
    void UpdateTabsLocation(int showInTitleBar, int fullScreen);
    void ResizeTabs();
    void ResizeSplitter();
    void ReadFromWorkspace(RWorkspaceRecord* workspace, int index);
    void AddToWorkspace(RWorkspaceRecord* workspace, REditPage* current);
    QSplitter* Splitter() const { return fSplitter; }

    bool fFloating = false;
    RTitleBarTabs* fTitleBarTabs = nullptr;

public slots:
    void On_SplitterMoved(int pos, int index);

private:
    QSplitter* fSplitter;
};
