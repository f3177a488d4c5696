// Choosing folders and files for the path fields, and the argument codes of the Programs page.

#include "FormOptions.h"
#include "RConfig.h"
#include "RFileDialog.h"
#include "RStandardPaths.h"
#include "RUtilPath.h"

#include <QDir>
#include <QFileInfo>

void TFormOptions::SelectDirectory(QLineEdit* edit, QAbstractButton* button)
{
    Q_UNUSED(button);
    QString start;
    R_ExpandEnv(edit->text(), &start);
    QString folder = RFileDialog::getExistingDirectory(this, QStringLiteral("Select Directory"), start);
    if (folder.isEmpty())
        return;
    R_EnsureSlash(folder, true);
    edit->setText(folder);
}

int TFormOptions::SelectFile(QLineEdit* edit, const QString& title, const QString& filter, QString& folder)
{
    const QString file = RFileDialog::getOpenFileName(this, title, folder, filter);
    if (file.isEmpty())
        return 0;
    edit->setText(file);
    const QString chosenFolder = R_GetPathName(file, true);
    if (QFileInfo(chosenFolder).isDir())
        folder = chosenFolder;
    return 1;
}

int TFormOptions::BrowseForFile(QLineEdit* edit, const QString& title, const QString& filter)
{
    QString folder = gConfig->fLastProgramDir;
    if (!edit->text().isEmpty()) {
        QString expanded;
        R_ExpandEnv(edit->text(), &expanded);
        folder = R_GetPathName(expanded, true);
    }
    if (!SelectFile(edit, title, filter, folder))
        return 0;
    gConfig->fLastProgramDir = folder;
    return 1;
}

void TFormOptions::on_ButtonBrowseExternalProgram_clicked()
{
    if (fSelectedExternal)
        BrowseForFile(EditExternalProgram, QStringLiteral("Select Program"), QStringLiteral("Executable Files (*)"));
}

void TFormOptions::on_ButtonBrowseExternalWorkingDir_clicked()
{
    if (fSelectedExternal)
        SelectDirectory(EditExternalWorkingDir, ButtonBrowseExternalWorkingDir);
}

void TFormOptions::On_MenuArguments_triggered(QAction* action)
{
    EditExternalArguments->insert(action->statusTip());
    EditExternalArguments->setFocus(Qt::OtherFocusReason);
}
