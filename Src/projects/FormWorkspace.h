#pragma once

#include "ui_FormWorkspace.h"

#include <QIcon>
#include <QWidget>
#include <cstdio>

class QTreeWidgetItem;
class RProject;
struct RProjectRecord;

// The page of the "Workspace" dock panel: the full workspace tree (mode 0). The rest of the application reaches
// the tree's file icons and tool tips through it. Main thread only.
class TFormWorkspace : public QWidget, public Ui_FormWorkspace
{
    Q_OBJECT

public:
    explicit TFormWorkspace(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormWorkspace() override;

    void Initialize(int fontFlag);
    void ApplyFonts(int flag) { TreeWorkspace->ApplyFonts(flag); }
    void ApplyColors() { TreeWorkspace->ApplyColors(); }
    void ApplyOptions() { TreeWorkspace->ApplyOptions(); }
    int ReadOptions(FILE* file, int version) { return TreeWorkspace->ReadOptions(file, version); }
    int WriteOptions(FILE* file, int version) { return TreeWorkspace->WriteOptions(file, version); }
    void UpdateRecentFile(const QString& name) { TreeWorkspace->UpdateRecentFile(name); }
    void UpdateRecentFiles() { TreeWorkspace->UpdateRecentFiles(); }
    void UpdateRecentProjects() { TreeWorkspace->UpdateRecentProjects(); }
    int GetRecentLocked() const { return TreeWorkspace->GetRecentLocked(); }
    void SetRecentLocked(int flag) { TreeWorkspace->SetRecentLocked(flag); }
    void UpdateOpenedList() { TreeWorkspace->UpdateOpenedList(); }
    void UpdateOpenedList(int index, const QString& caption) { TreeWorkspace->UpdateOpenedList(index, caption); }
    void RemoveFromOpenedList(int index) { TreeWorkspace->RemoveFromOpenedList(index); }
    void UpdateBookmarks() { TreeWorkspace->UpdateBookmarks(); }
    void UpdateFavorites() { TreeWorkspace->UpdateFavorites(); }
    void UpdateProject(RProject* project) { TreeWorkspace->UpdateProject(project); }
    void UpdateProjectNode(RProjectRecord* record) { TreeWorkspace->UpdateProjectNode(record); }
    void SelectProjectNode() { TreeWorkspace->SelectProjectNode(nullptr); }
    static QIcon GetFileIcon(const QString& name);
    static QString CreateToolTip(const QString& name);
    static void UpdateNodeIcon(QTreeWidgetItem* item, const QString& name);
    static void UpdateNodeIcon(QTreeWidgetItem* item, int typeCode, const QString& name);
};

extern TFormWorkspace* FormWorkspace;
