#include "FormTutorial.h"

#include "RHelp.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RTheme.h"
#include "RTutorialHost.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QLabel>
#include <QStackedWidget>
#include <cmath>

TFormTutorial* FormTutorial = nullptr;
RTutorialHost* TFormTutorial::fHost = nullptr;
QString TFormTutorial::fSampleDir;

TFormTutorial::TFormTutorial(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags | Qt::WindowStaysOnTopHint)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetupDialog(this);
    AdjustAllText(Frame);
    connect(ButtonNext, &QPushButton::clicked, this, &TFormTutorial::on_ButtonNext_clicked);
    connect(ButtonPrevious, &QPushButton::clicked, this, &TFormTutorial::on_ButtonPrevious_clicked);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormTutorial::on_ButtonClose_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormTutorial::on_ActionHelp_triggered);
    connect(LabelColumn, &QLabel::linkActivated, this, &TFormTutorial::on_LabelColumn_linkActivated);
    connect(LabelEnd, &QLabel::linkActivated, this, &TFormTutorial::on_LabelEnd_linkActivated);
}

TFormTutorial::~TFormTutorial()
{
    if (FormTutorial == this)
        FormTutorial = nullptr;
}

int TFormTutorial::Setup(const QRect& anchor)
{
    CheckTutorialPosition(anchor, this, 0);
    const int result = LoadTutorialFile("Sample.zip", nullptr, 0);
    if (result < 0)
        return result;
    WidgetStack->setCurrentIndex(0);
    UpdateButtons();
    ApplyTheme();
    return 0;
}

void TFormTutorial::UpdateButtons()
{
    R_UpdateTutorialButtons(WidgetStack, ButtonPrevious, ButtonNext);
}

void TFormTutorial::ApplyTheme()
{
    AdjustLabelImage(LabelIntro, "refresh_10.png", "refresh_dark_10.png");
    AdjustLabelImage(LabelRerunning, "refresh_10.png", "refresh_dark_10.png");
    AdjustLabelImage(LabelRerunning, "TutRunFile.png", "TutRunFileDark.png");
}

void TFormTutorial::showEvent(QShowEvent*)
{
    // Placed by Setup: the dialog's own centring on its parent would undo that.
}

void TFormTutorial::on_ButtonNext_clicked()
{
    R_StepTutorialPage(WidgetStack, 1);
    UpdateButtons();
}

void TFormTutorial::on_ButtonPrevious_clicked()
{
    R_StepTutorialPage(WidgetStack, -1);
    UpdateButtons();
}

void TFormTutorial::on_ButtonClose_clicked()
{
    hide();
}

void TFormTutorial::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("Introduction", nullptr);
}

void TFormTutorial::on_LabelColumn_linkActivated(const QString&)
{
    RHelp::ShowTopic("TemplateResults", nullptr);
}

void TFormTutorial::on_LabelEnd_linkActivated(const QString& link)
{
    if (link == QLatin1String("Introduction")) {
        RHelp::ShowTopic("IntroTempScripts", nullptr);
    } else if (link == QLatin1String("Results")) {
        RHelp::ShowTopic("TemplateResults", nullptr);
    } else if (link == QLatin1String("Writing")) {
        RHelp::ShowTopic("IntroTemplates", nullptr);
    } else if (link == QLatin1String("Options")) {
        RHelp::ShowTopic("OptionsTemplates", nullptr);
    } else if (link == QLatin1String("TutorialWriting")) {
        hide();
        if (fHost)
            fHost->ShowTutorial(1);
    } else if (link == QLatin1String("TutorialRepository")) {
        hide();
        if (fHost)
            fHost->ShowTutorial(2);
    }
}

void TFormTutorial::CheckTutorialPosition(const QRect& anchor, QWidget* window, int useLeft)
{
    if (!window)
        return;
    const int w = window->width();
    const int h = window->height();
    const int x = useLeft ? anchor.left() : anchor.left() + anchor.width() - 1;
    const int y = int(std::lround((double(anchor.top()) + double(anchor.bottom())) / 2.0));
    window->setGeometry(x - w / 2, y - h / 2, w, h);
    R_CheckWindowOnScreen(window, true, nullptr);
}

int TFormTutorial::LoadTutorialFile(const char* fileName, QString* path, int reopen)
{
    const QString name = QString::fromLatin1(fileName);
    QString sourceDir = fSampleDir.isEmpty() ? RStandardPaths::GetDataDir(true) : fSampleDir;
    if (!sourceDir.endsWith(QLatin1Char('/')))
        sourceDir += QLatin1Char('/');
    const QString source = sourceDir + name;
    const QString folder = RStandardPaths::GetTutorialDir();
    if (!R_DirectoryExists(folder) && !R_MakeDir(folder)) {
        R_ShowError(QStringLiteral("Could not create the directory '") + folder +
                    QStringLiteral("'. The tutorial could not be started."));
        return -1;
    }
    const QString target = folder + name;
    if (!R_FileExists(target)) {
        if (source == target) {
            R_ShowError(QStringLiteral("Could not open file '") + source +
                        QStringLiteral("'. The tutorial could not be started."));
            return -1;
        }
        if (!R_CopyFile(source, target, 0)) {
            R_ShowError(QStringLiteral("Could not copy file '") + source + QStringLiteral("' to '") + target +
                        QStringLiteral("'. The tutorial could not be started."));
            return -2;
        }
    }
    if (fHost) {
        if (RFile* file = fHost->FindFilePtr(target)) {
            if (reopen) {
                fHost->CloseFile(file);
                fHost->OpenFile(target);
            } else {
                fHost->SelectFile(target);
            }
        } else {
            fHost->OpenFile(target);
        }
    }
    if (!fHost || !fHost->FindFilePtr(target)) {
        R_ShowError(QStringLiteral("Could not open the file '") + target +
                    QStringLiteral("'. The tutorial could not be started."));
        return -3;
    }
    if (path)
        *path = target;
    return 0;
}

void TFormTutorial::AdjustLabelImage(QLabel* label, const char* lightName, const char* darkName)
{
    if (!label)
        return;
    const QString light = QLatin1String(lightName);
    const QString dark = QLatin1String(darkName);
    QString text = label->text();
    if (gTheme && gTheme->IsDark())
        text.replace(light, dark);
    else
        text.replace(dark, light);
    label->setText(text);
}

void TFormTutorial::AdjustText(QLabel* label)
{
    if (!label || !R_IsWindowsVista())
        return;
    QString text = label->text();
    text.replace(QLatin1String("TutPlus.png"), QLatin1String("TutPlusWin7.png"));
    label->setText(text);
}

void TFormTutorial::AdjustText(QLabel* first, QLabel* second)
{
    AdjustText(first);
    AdjustText(second);
}

void TFormTutorial::AdjustAllText(QWidget* parent)
{
    if (!parent)
        return;
    for (QLabel* label : parent->findChildren<QLabel*>())
        AdjustText(label);
}

void R_StepTutorialPage(QStackedWidget* stack, int step)
{
    const int next = stack->currentIndex() + step;
    if (next >= 0 && next < stack->count())
        stack->setCurrentIndex(next);
}

void R_UpdateTutorialButtons(QStackedWidget* stack, QWidget* previous, QWidget* next)
{
    const int index = stack->currentIndex();
    previous->setVisible(index > 0);
    next->setVisible(index < stack->count() - 1);
}
