#include "FormOutputProject.h"

TFormOutputProject* FormOutputProject = nullptr;

TFormOutputProject::TFormOutputProject(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
}

TFormOutputProject::~TFormOutputProject()
{
    if (FormOutputProject == this)
        FormOutputProject = nullptr;
}

void TFormOutputProject::Initialize(int fontFlag)
{
    TreeWorkspace->Initialize(1, fontFlag);
    TreeWorkspace->ApplyFonts(fontFlag);
}

int TFormOutputProject::ReadOptions(FILE* file, int version)
{
    return version > kFirstBlockVersion ? TreeWorkspace->ReadOptions(file, version) : 0;
}
