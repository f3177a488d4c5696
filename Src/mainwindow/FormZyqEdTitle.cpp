#include "FormEdit.h"
#include "FormFileList.h"
#include "FormModified.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RLabelTitle.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RProject.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RUtilPath.h"

#include <QLabel>

void TFormZyqEd::ShowTitle()
{
    QString title = QStringLiteral("Zyq Editor");
    if (RApplication::IsPortable())
        title += QStringLiteral(" Portable");
    if (gEdit && gFile)
        title += QStringLiteral(" - ") + gEdit->GetCaption();

    // The option itself, not whether full screen has moved the tabs out of the title bar.
    const bool tabsInTitle = gConfig && gConfig->tabTitleBar;
    QLabel* projectLabel = FormZyqEdWindow ? FormZyqEdWindow->ProjectLabel() : nullptr;
    if (gProject) {
        const QString part = QStringLiteral(" [") + R_GetBaseNameNoExt(gProject->fFilename) +
                             (gProject->fModified ? QStringLiteral("*") : QString()) + QLatin1Char(']');
        if (tabsInTitle) {
            if (projectLabel) {
                if (projectLabel->text() != part)
                    projectLabel->setText(part);
                projectLabel->show();
            }
        } else {
            title += part;
            if (projectLabel)
                projectLabel->hide();
        }
    } else if (projectLabel) {
        projectLabel->hide();
    }

    if (FormZyqEdWindow)
        FormZyqEdWindow->setWindowTitle(title);
    setWindowTitle(title);
    if (RLabelTitle* titleLabel = FormZyqEdWindow ? FormZyqEdWindow->TitleLabel() : nullptr) {
        if (tabsInTitle) {
            titleLabel->hide();
        } else {
            titleLabel->setText(title);
            titleLabel->show();
        }
    }
}

void TFormZyqEd::On_ShowTitle()
{
    ShowTitle();
}

void TFormZyqEd::On_TabBarHovered(int index)
{
    if (gConfig && gConfig->fTabShowFileName && index != -1) {
        RTabWidget* group = MainTabGroups()->GetTabWidgetFromBar(qobject_cast<RTabBar*>(sender()), true);
        if (!group)
            return;
        if (auto* document = qobject_cast<TFormEdit*>(group->widget(index))) {
            R_ShowStatusOverride(document->GetFilename());
            return;
        }
    }
    // Ends any earlier override, so the normal status messages show again.
    R_ShowStatusOverride(QString());
}

void TFormZyqEd::UpdateAllRepositoryIDs()
{
    for (TFormEdit* document : gEditList)
        document->LocateRepositoryID();
}

TFormFileList* TFormZyqEd::AllocateFileListDialog()
{
    if (!FormFileList) {
        FormFileList = new TFormFileList(FormZyqEdWindow);
        // A row click while saving shows that document.
        connect(FormFileList, &TFormFileList::fileSelected, this, &TFormZyqEd::On_FormFileListSelect);
    }
    return FormFileList;
}

TFormModified* TFormZyqEd::AllocateModifiedDialog()
{
    if (!FormModified)
        FormModified = new TFormModified(FormZyqEdWindow);
    return FormModified;
}
