#pragma once

#include "RTabBar.h"
#include "RTabHost.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RWorkspaceRecord.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// Records what the tab groups ask of the main window; registers itself for its lifetime. AddTabWidget builds a
// real group the way the main window does.
class FakeTabHost : public RTabHost
{
public:
    FakeTabHost() { R_SetTabHost(this); }
    ~FakeTabHost() override { R_SetTabHost(nullptr); }

    RTabWidget* AddTabWidget(RTabWidgetStack* stack, int index, bool floating, bool active) override
    {
        fAdded.append({index, floating, active});
        auto* group = new RTabWidget;
        group->fTabWidgetStack = stack;
        stack->InsertTabWidget(index, group);
        return group;
    }
    void DragEnterEvent(QDragEnterEvent*) override { ++fDragEnters; }
    void DropEvent(QDropEvent*, RFloatingDockWidget* floating) override { fDrops.append(floating); }
    void ActivateWindow() override { ++fActivations; }
    QWidget* GetMainWindow() override { return fMainWindow; }
    QMenuBar* GetMenuBar() override { return fMenuBar; }
    void TearOffTab(const QPoint& topLeft) override { fTearOffs.append(topLeft); }
    bool CloseFloatingDocuments(RFloatingDockWidget* floating) override
    {
        fClosedFloating.append(floating);
        return fCloseFloatingAnswer;
    }

    struct Added
    {
        int index;
        bool floating;
        bool active;
    };
    QList<Added> fAdded;
    int fDragEnters = 0;
    QList<RFloatingDockWidget*> fDrops;
    QList<RFloatingDockWidget*> fClosedFloating;
    bool fCloseFloatingAnswer = true;
    int fActivations = 0;
    QWidget* fMainWindow = nullptr;
    QMenuBar* fMenuBar = nullptr;
    QList<QPoint> fTearOffs;
};

// A workspace record kept in plain lists.
class FakeWorkspace : public RWorkspaceRecord
{
public:
    int GetNumStacks() const override { return int(fStacks.size()); }
    int GetNumFiles() const override { return int(fFiles.size()); }
    RWorkspaceStackEntry GetStack(int index) const override { return fStacks.value(index); }
    void AddTabStack(bool horizontal, const QRect& rect, bool visible) override
    {
        RWorkspaceStackEntry entry;
        entry.horizontal = horizontal;
        entry.x = rect.x();
        entry.y = rect.y();
        entry.width = rect.right() - rect.left() + 1;
        entry.height = rect.bottom() - rect.top() + 1;
        entry.visible = visible;
        fStacks.append(entry);
    }
    void AddTabGroup(int stack, int size) override { fStacks[stack].groupSizes.append(size); }
    void AddFile(const RWorkspaceFileEntry& entry) override { fFiles.append(entry); }
    void SetSelectedFile(int index) override { fSelected = index; }

    QList<RWorkspaceStackEntry> fStacks;
    QList<RWorkspaceFileEntry> fFiles;
    int fSelected = -2;
};
