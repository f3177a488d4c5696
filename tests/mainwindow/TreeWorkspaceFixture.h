#pragma once

// The main window with its Workspace panel and Project tab initialised, as the program has them after start-up:
// the trees reach the window through its link, so documents, projects and the recent lists are the real ones.

#include "FormOutputProject.h"
#include "FormWorkspace.h"
#include "MenuWindowFixture.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "RProject.h"
#include "RTreeWorkspace.h"

#include <QDockWidget>
#include <QMenu>
#include <initializer_list>

class TreeWorkspaceFixture : public MenuWindowFixture
{
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        ASSERT_TRUE(FormWorkspace && FormOutputProject);
        ASSERT_EQ(RTreeWorkspace::fLink != nullptr, true);
        FormWorkspace->Initialize(0);
        FormOutputProject->Initialize(0);
        fTree = FormWorkspace->TreeWorkspace;
        fTab = FormOutputProject->TreeWorkspace;
    }
    void TearDown() override
    {
        if (fWindow)
            fWindow->ProjectCommands()->SetProject(nullptr);
        MenuWindowFixture::TearDown();
    }

    // The frame on screen with the Workspace panel showing; false when the tree did not become visible.
    bool ShowWorkspace()
    {
        fFrame->resize(1200, 900);
        fFrame->show();
        if (gStartup)
            fWindow->InitializeApplication();
        fWindow->DockWorkspace->show();
        fWindow->DockWorkspace->raise();
        QCoreApplication::processEvents();
        return fTree->isVisible();
    }

    QTreeWidgetItem* Head(int header) const { return fTree->GetHeaderNode(header); }

    static QStringList Rows(const QTreeWidgetItem* parent)
    {
        QStringList texts;
        for (int i = 0; parent && i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }

    // The rows become the selection, the first one current.
    static void Select(RTreeWorkspace* tree, std::initializer_list<QTreeWidgetItem*> rows)
    {
        tree->clearSelection();
        bool first = true;
        for (QTreeWidgetItem* row : rows) {
            if (first)
                tree->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            first = false;
            row->setSelected(true);
        }
    }

    // The visible entries of the tree's context menu for the selection; visible separators read "-".
    static QStringList VisibleMenu(RTreeWorkspace* tree)
    {
        QStringList texts;
        for (QAction* entry : tree->PrepareContextMenu()->actions()) {
            if (entry->isVisible())
                texts << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        }
        return texts;
    }

    // A project made current in the window, under the sandbox.
    RProject* MakeProject(const QString& name = QStringLiteral("demo.zpj"))
    {
        auto* project = new RProject;
        project->fFilename = fDir.Path(name);
        fWindow->ProjectCommands()->SetProject(project);
        return project;
    }

    RTreeWorkspace* fTree = nullptr;
    RTreeWorkspace* fTab = nullptr;
};
