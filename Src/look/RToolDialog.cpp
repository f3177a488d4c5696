#include "RToolDialog.h"

#include "RDialogButtons.h"
#include "RGroupBox.h"
#include "RHelp.h"
#include "RProgress.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QPushButton>

RToolDialog::RToolDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void RToolDialog::SetupToolFrame(QDialogButtonBox* box, const QString& acceptText, QAction* helpAction,
                                 RGroupBox* options, int expanded, int width, int height, const char* helpTopic)
{
    fHelpTopic = QByteArray(helpTopic ? helpTopic : "");
    if (helpAction) {
        addAction(helpAction);
        connect(helpAction, &QAction::triggered, this, &RToolDialog::ShowHelp);
    }
    R_SetupDialog(this);
    // The accept button decides through the clicked handler: the dialog closes only when its action succeeds.
    ButtonOK = R_ReplaceDialogButtons(this, box, acceptText, &ButtonCancel, &ButtonHelp);
    connect(box, &QDialogButtonBox::clicked, this, &RToolDialog::On_ButtonBox_clicked);
    ButtonOK->setAutoDefault(true);
    fOptions = options;
    if (options) {
        options->SetExpandable(1);
        options->SetExpanded(expanded ? 1 : 0, 1);
    }
    if (width > 0 && height > 0)
        resize(width, height);
    R_SetDialogDisplayPosition(this);
}

int RToolDialog::IsOptionsExpanded() const
{
    return fOptions && fOptions->expanded ? 1 : 0;
}

void RToolDialog::ShowHelp()
{
    RHelp::ShowTopic(fHelpTopic.constData(), nullptr);
}

void RToolDialog::On_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == ButtonOK)
        PerformAccept();
    else if (button == ButtonCancel)
        reject();
    else if (button == ButtonHelp)
        ShowHelp();
}

void RToolDialog::closeEvent(QCloseEvent* event)
{
    // During a computation Esc cancels it through the progress; the title bar's close must not end the dialog.
    if (gProgressMain && gProgressMain->depth.load() > 0) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void RToolDialog::reject()
{
    // Esc reaches the dialog while the progress turns the event loop: it cancels the computation instead.
    if (gProgressMain && gProgressMain->depth.load() > 0) {
        gProgressMain->cancelState = 1;
        return;
    }
    QDialog::reject();
}
