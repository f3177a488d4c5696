#pragma once

#include <QString>
#include <QWidget>

class RTabWidget;
class RTabWidgetStack;
struct RWorkspaceFileEntry;

// Base of every page of a tab group (document windows, the start page): its caption, the group that holds it and
// its cached index there. Main thread only.
class REditPage : public QWidget
{
    Q_OBJECT

public:
    explicit REditPage(QWidget* parent = nullptr);
    ~REditPage() override;

    void SetCaption(const QString& caption) { fCaption = caption; }
    QString GetCaption() const { return fCaption; }
    RTabWidget* GetTabWidget() const { return fTabWidget; }
    void SetTabWidget(RTabWidget* tabWidget) { fTabWidget = tabWidget; }
    int GetWorkspaceIndex() const { return fWorkspaceIndex; }
    void SetWorkspaceIndex(int index) { fWorkspaceIndex = index; }

    int CalculateTabIndex();
    bool InSameTabWidget(REditPage* other) const;
    void MoveToFront(int blockSignals);
    RTabWidgetStack* GetTabWidgetStack() const;
    bool IsActiveTab() const;
    void SetActiveTab();

    virtual void SetTitle();
    // Fills the page's workspace entry; false when the page is not to be recorded. Pages that are not documents
    // are recorded by caption with empty view values.
    virtual bool GetWorkspaceEntry(RWorkspaceFileEntry* entry) const;

private:
    QString fCaption;
    int fTabIndex = -1;
    int fWorkspaceIndex = -1;
    RTabWidget* fTabWidget = nullptr;
};
