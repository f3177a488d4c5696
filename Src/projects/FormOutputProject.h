#pragma once

#include "ui_FormOutputProject.h"

#include <QWidget>
#include <cstdio>

class RProject;
struct RProjectRecord;

// The "Project" tab of the output dock: the workspace tree with only the project and the recent projects (mode
// 1). Main thread only.
class TFormOutputProject : public QWidget, public Ui_FormOutputProject
{
    Q_OBJECT

public:
    // Files before this version hold no block of the tab.
    static constexpr int kFirstBlockVersion = 13009;

    explicit TFormOutputProject(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormOutputProject() override;

    void Initialize(int fontFlag);
    void ApplyFonts(int flag) { TreeWorkspace->ApplyFonts(flag); }
    void ApplyColors() { TreeWorkspace->ApplyColors(); }
    void ApplyOptions() { TreeWorkspace->ApplyOptions(); }
    void UpdateProject(RProject* project) { TreeWorkspace->UpdateProject(project); }
    void UpdateProjectNode(RProjectRecord* record) { TreeWorkspace->UpdateProjectNode(record); }
    void UpdateRecentProjects() { TreeWorkspace->UpdateRecentProjects(); }
    void SelectProjectNode() { TreeWorkspace->SelectProjectNode(nullptr); }
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version) { return TreeWorkspace->WriteOptions(file, version); }
};

extern TFormOutputProject* FormOutputProject;
