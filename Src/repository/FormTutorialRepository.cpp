#include "FormTutorialRepository.h"

#include "FormTutorial.h"
#include "RHelp.h"
#include "RTutorialHost.h"
#include "RUtilText.h"

TFormTutorialRepository* FormTutorialRepository = nullptr;

TFormTutorialRepository::TFormTutorialRepository(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::WindowStaysOnTopHint)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetupDialog(this);
    TFormTutorial::AdjustAllText(Frame);
    connect(ButtonNext, &QPushButton::clicked, this, &TFormTutorialRepository::on_ButtonNext_clicked);
    connect(ButtonPrevious, &QPushButton::clicked, this, &TFormTutorialRepository::on_ButtonPrevious_clicked);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormTutorialRepository::on_ButtonClose_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormTutorialRepository::on_ActionHelp_triggered);
    connect(LabelAutoInstall, &QLabel::linkActivated, this,
            &TFormTutorialRepository::on_LabelAutoInstall_linkActivated);
    connect(LabelEnd, &QLabel::linkActivated, this, &TFormTutorialRepository::on_LabelEnd_linkActivated);
    // The pages whose links lead to one help topic whatever the link.
    const struct
    {
        QLabel* label;
        const char* topic;
    } topics[] = {{LabelRepositoryDialog, "RepositoryDialog"}, {LabelInstalledList, "OptionsTemplates"},
                  {LabelRunOnLoad, "OptionsTemplates"},        {LabelMenu, "RepositoryMenu"},
                  {LabelVersions, "RepositoryDialog"},         {LabelUpdateVersion, "RepositoryMerge"},
                  {LabelMerging, "RepositoryMerge"},           {LabelUpdate, "RepositoryUpdate"},
                  {LabelSubmitting, "RepositorySubmit"}};
    for (const auto& entry : topics) {
        const char* topic = entry.topic;
        connect(entry.label, &QLabel::linkActivated, this, [topic] { RHelp::ShowTopic(topic, nullptr); });
    }
}

TFormTutorialRepository::~TFormTutorialRepository()
{
    if (FormTutorialRepository == this)
        FormTutorialRepository = nullptr;
}

int TFormTutorialRepository::Setup(const QRect& anchor)
{
    TFormTutorial::CheckTutorialPosition(anchor, this, 0);
    WidgetStack->setCurrentIndex(0);
    UpdateButtons();
    ApplyTheme();
    return 0;
}

void TFormTutorialRepository::UpdateButtons()
{
    R_UpdateTutorialButtons(WidgetStack, ButtonPrevious, ButtonNext);
}

void TFormTutorialRepository::ApplyTheme()
{
    TFormTutorial::AdjustLabelImage(LabelMenu, "TutRepositoryMenu.png", "TutRepositoryMenuDark.png");
    TFormTutorial::AdjustLabelImage(LabelSubmitting, "TutRepositoryMenu.png", "TutRepositoryMenuDark.png");
}

void TFormTutorialRepository::showEvent(QShowEvent*)
{
    // Placed by Setup: the dialog's own centring on its parent would undo that.
}

void TFormTutorialRepository::on_ButtonNext_clicked(bool)
{
    R_StepTutorialPage(WidgetStack, 1);
    UpdateButtons();
}

void TFormTutorialRepository::on_ButtonPrevious_clicked(bool)
{
    R_StepTutorialPage(WidgetStack, -1);
    UpdateButtons();
}

void TFormTutorialRepository::on_ButtonClose_clicked(bool)
{
    hide();
}

void TFormTutorialRepository::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("RepositoryIntro", nullptr);
}

void TFormTutorialRepository::on_LabelAutoInstall_linkActivated(const QString& link)
{
    if (link == QLatin1String("info"))
        RHelp::ShowTopic("RepositoryOpen", nullptr);
    else
        TFormTutorial::LoadTutorialFile("Sample.bmp", nullptr, 1);
}

void TFormTutorialRepository::on_LabelEnd_linkActivated(const QString& link)
{
    if (link == QLatin1String("repository")) {
        RHelp::ShowTopic("RepositoryIntro", nullptr);
        return;
    }
    const int which = link == QLatin1String("tutorial") ? 0 : link == QLatin1String("writing") ? 1 : -1;
    if (which < 0)
        return;
    hide();
    if (RTutorialHost* host = TFormTutorial::GetHost())
        host->ShowTutorial(which);
}
