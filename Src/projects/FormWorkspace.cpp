#include "FormWorkspace.h"

TFormWorkspace* FormWorkspace = nullptr;

TFormWorkspace::TFormWorkspace(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
}

TFormWorkspace::~TFormWorkspace()
{
    if (FormWorkspace == this)
        FormWorkspace = nullptr;
}

void TFormWorkspace::Initialize(int fontFlag)
{
    TreeWorkspace->Initialize(0, fontFlag);
    TreeWorkspace->ApplyFonts(fontFlag);
}

QIcon TFormWorkspace::GetFileIcon(const QString& name)
{
    return RTreeWorkspace::GetFileIcon(name, 0);
}

QString TFormWorkspace::CreateToolTip(const QString& name)
{
    return RTreeWorkspace::CreateToolTip(name, QString(), QString());
}

void TFormWorkspace::UpdateNodeIcon(QTreeWidgetItem* item, const QString& name)
{
    RTreeWorkspace::UpdateNodeIcon(item, name);
}

void TFormWorkspace::UpdateNodeIcon(QTreeWidgetItem* item, int typeCode, const QString& name)
{
    RTreeWorkspace::UpdateNodeIcon(item, typeCode, name);
}
