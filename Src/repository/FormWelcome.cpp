#include "FormWelcome.h"

#include "RConfig.h"
#include "RHelp.h"
#include "RInterface.h"
#include "RRepository.h"
#include "RStackedWidgetIndicator.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "RUtilInterface.h"
#include "RUtilText.h"
#include "RWelcomeHost.h"
#include "RWindowPlacement.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLayout>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimerEvent>
#include <algorithm>
#include <iterator>

TFormWelcome* FormWelcome = nullptr;
RWelcomeHost* TFormWelcome::fHost = nullptr;

namespace {

const QString kWelcomeSkyThemes[] = {QStringLiteral("Sunset Sky"), QStringLiteral("Starry Sky"),
                                     QStringLiteral("Bright Sky"), QStringLiteral("Morning Sky")};

// The hex page's word on templates, true of what ships: the shipped templates counted and named from the program's
// own catalogue; without one, no number.
QString ShippedTemplatesText()
{
    QStringList names = gRepository ? gRepository->GetShippedNames(RChangeRecord::kTemplate) : QStringList();
    if (names.isEmpty())
        return QStringLiteral("Integrated online repository of templates and scripts.");
    for (QString& name : names)
        name = QFileInfo(name).completeBaseName();
    const QString count =
        names.size() == 1 ? QStringLiteral("1 template") : QStringLiteral("%1 templates").arg(names.size());
    return QStringLiteral("Ships with %1 (%2) and an integrated online repository of more templates and scripts.")
        .arg(count, names.join(QStringLiteral(", ")));
}

QString WelcomePicture(const char* name, int number)
{
    return QStringLiteral(":/Icons/resources/%1%2.png").arg(QLatin1String(name)).arg(number);
}

} // namespace

TFormWelcome::TFormWelcome(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetDialogDisplayPosition(this);
    R_SetupDialog(this);
    fIndicator = new RStackedWidgetIndicator(this);
    fIndicator->SetCount(Stack->count());
    connect(fIndicator, &RStackedWidgetIndicator::clicked, this, &TFormWelcome::On_Indicator_clicked);
    LabelHexInfo->setText(LabelHexInfo->text().arg(ShippedTemplatesText()));
    for (QLabel* label : findChildren<QLabel*>())
        R_CheckFontSize(label);

    connect(ButtonNext, &QPushButton::clicked, this, &TFormWelcome::on_ButtonNext_clicked);
    connect(ButtonPrevious, &QPushButton::clicked, this, &TFormWelcome::on_ButtonPrevious_clicked);
    connect(Stack, &RStackedWidgetAnimate::animationFinished, this, &TFormWelcome::on_Stack_animationFinished);
    connect(ActionHelp, &QAction::triggered, this, &TFormWelcome::on_ActionHelp_triggered);
    connect(LabelGettingStarted, &RLabelHover::clicked, this, &TFormWelcome::on_ActionHelp_triggered);
    connect(LabelManualTemplates, &RLabelHover::clicked, this, &TFormWelcome::on_LabelManualTemplates_clicked);
    connect(LabelTutorialTemplates, &RLabelHover::clicked, this, [this] { ChooseTutorial(1); });
    connect(LabelTutorialWriting, &RLabelHover::clicked, this, [this] { ChooseTutorial(2); });
    connect(LabelTutorialRepository, &RLabelHover::clicked, this, [this] { ChooseTutorial(3); });
    connect(LabelInstallTemplates, &RLabelHover::clicked, this, &TFormWelcome::on_LabelInstallTemplates_clicked);
    connect(CheckShowOnStartup, &QCheckBox::clicked, this, &TFormWelcome::on_CheckShowOnStartup_clicked);
    // The four sky boxes choose their theme whatever state the click left them in; ShowSelectedTheme then sets all.
    const std::pair<QCheckBox*, QString> skies[] = {{CheckDark1, kWelcomeSkyThemes[0]},
                                                    {CheckDark2, kWelcomeSkyThemes[1]},
                                                    {CheckLight1, kWelcomeSkyThemes[2]},
                                                    {CheckLight2, kWelcomeSkyThemes[3]}};
    for (const auto& [box, name] : skies)
        connect(box, &QCheckBox::clicked, this, [this, name] { ChangeTheme(name); });
    connect(CheckOldTheme, &QCheckBox::clicked, this, &TFormWelcome::on_CheckOldTheme_clicked);
    connect(ComboTheme, &QComboBox::currentIndexChanged, this, &TFormWelcome::on_ComboTheme_currentIndexChanged);
    connect(CheckLineNumbersText, &QCheckBox::clicked, this,
            [this](bool checked) { ChangeLineNumberGroup(kTextProfiles, int(std::size(kTextProfiles)), checked); });
    connect(CheckLineNumbersCode, &QCheckBox::clicked, this,
            [this](bool checked) { ChangeLineNumberGroup(kCodeProfiles, int(std::size(kCodeProfiles)), checked); });
    connect(CheckLineNumbersTagged, &QCheckBox::clicked, this,
            [this](bool checked) { ChangeLineNumberGroup(kTaggedProfiles, int(std::size(kTaggedProfiles)), checked); });
    connect(CheckTabsTitle, &QCheckBox::clicked, this, [this] { SetTabsInTitle(1); });
    connect(CheckTabsEditor, &QCheckBox::clicked, this, [this] { SetTabsInTitle(0); });
}

TFormWelcome::~TFormWelcome()
{
    if (FormWelcome == this)
        FormWelcome = nullptr;
}

void TFormWelcome::Setup(int kind)
{
    fChosenTutorial = 0;
    fInstallRequested = 0;
    const int count = Stack->count();
    const int page = kind == 2 ? count - 1 : kind == 1 ? count - 2 : 0;
    Stack->setCurrentIndex(page);
    ConfigureButtons();
    fIndicator->SetCurrentIndex(page);
    PlaceIndicator();

    {
        const QSignalBlocker blocker(ComboTheme);
        ComboTheme->clear();
        ComboTheme->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        ComboTheme->addItems(GetComboThemeList());
    }
    ShowSelectedTheme();
    UpdateLineNumberChecks();
    const int inTitle = gConfig && gConfig->tabTitleBar;
    CheckTabsTitle->setChecked(inTitle);
    CheckTabsEditor->setChecked(!inTitle);
    UpdateTabsImage();
    ApplyColors();
}

QStringList TFormWelcome::GetComboThemeList()
{
    return gTheme ? gTheme->GetThemeList(1, 0, 1, 1) : QStringList();
}

QStringList TFormWelcome::GetPlainThemeList()
{
    return gTheme ? gTheme->GetThemeList(0, 0, 1, 1) : QStringList();
}

void TFormWelcome::ConfigureButtons()
{
    const int target = Stack->GetTargetIndex();
    ButtonPrevious->setVisible(target != 0);
    if (target == Stack->count() - 1) {
        ButtonNext->setIcon(QIcon());
        ButtonNext->setText(QStringLiteral("&Close"));
    } else {
        ButtonNext->setText(QStringLiteral("&Next"));
        ButtonNext->setIcon(QIcon(QStringLiteral(":/Icons/resources/TutorialNext.png")));
    }
    fIndicator->SetCurrentIndex(target);
    if (target == 1)
        StartTimer();
    else
        StopTimer();
}

void TFormWelcome::PlaceIndicator()
{
    const QRect row = CheckShowOnStartup->geometry();
    const int left = width() / 2 - fIndicator->width() / 2;
    const int top = row.center().y() - fIndicator->height() / 2;
    fIndicator->move(left, top);
    fIndicator->raise();
}

void TFormWelcome::StartTimer()
{
    fPictureStep = 1;
    fPictureTimer.start(kPictureMs, this);
}

void TFormWelcome::StopTimer()
{
    fPictureTimer.stop();
}

void TFormWelcome::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != fPictureTimer.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    LabelHexImage->setPixmap(QPixmap(WelcomePicture("WelcomeHex", qBound(1, fPictureStep + 1, 4))));
    fPictureStep = fPictureStep >= 5 ? 0 : fPictureStep + 1;
}

void TFormWelcome::paintEvent(QPaintEvent*) {}

void TFormWelcome::resizeEvent(QResizeEvent* event)
{
    // The wrapped texts always fit the width the dialog has (-1: the layout has no height for it yet).
    const int height = layout() ? layout()->heightForWidth(event->size().width()) : -1;
    if (height >= 0)
        setMinimumSize(0, height);
    PlaceIndicator();
    QDialog::resizeEvent(event);
}

void TFormWelcome::closeEvent(QCloseEvent* event)
{
    StopTimer();
    QDialog::closeEvent(event);
}

void TFormWelcome::showEvent(QShowEvent* event)
{
    CheckShowOnStartup->setChecked(gConfig && gConfig->fWelcomeAtStartup);
    QDialog::showEvent(event);
    // The layout has placed the bottom row by now.
    PlaceIndicator();
}

void TFormWelcome::on_ButtonNext_clicked()
{
    if (Stack->GotoPageNext()) {
        ConfigureButtons();
        return;
    }
    StopTimer();
    reject();
}

void TFormWelcome::on_ButtonPrevious_clicked()
{
    Stack->GotoPagePrevious();
    ConfigureButtons();
}

void TFormWelcome::on_Stack_animationFinished()
{
    ConfigureButtons();
}

void TFormWelcome::On_Indicator_clicked(int index)
{
    const int current = Stack->GetTargetIndex();
    Stack->GotoPageIndex(index,
                         index < current ? RStackedWidgetAnimate::LeftToRight : RStackedWidgetAnimate::RightToLeft);
    ConfigureButtons();
}

void TFormWelcome::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("Introduction", nullptr);
}

void TFormWelcome::on_LabelManualTemplates_clicked()
{
    RHelp::ShowTopic("IntroTempScripts", nullptr);
}

void TFormWelcome::ChooseTutorial(int tutorial)
{
    fChosenTutorial = tutorial;
    StopTimer();
    accept();
}

void TFormWelcome::on_LabelInstallTemplates_clicked()
{
    fInstallRequested = 1;
    StopTimer();
    accept();
}

void TFormWelcome::on_CheckShowOnStartup_clicked(bool checked)
{
    if (gConfig)
        gConfig->fWelcomeAtStartup = checked ? 1 : 0;
}

void TFormWelcome::ChangeTheme(const QString& name)
{
    if (!gTheme)
        return;
    gTheme->ChangeTheme(name, gTheme->IsCustomTheme(), 0);
    if (fHost)
        fHost->ApplyTheme();
    ApplyColors();
    ShowSelectedTheme();
    R_FixPalettes(this);
}

void TFormWelcome::ShowSelectedTheme()
{
    const QString name = gTheme ? gTheme->fName : QString();
    if (name == QLatin1String("Custom")) {
        ComboTheme->setCurrentIndex(ComboTheme->count() - 1);
    } else {
        const QSignalBlocker blocker(ComboTheme);
        ComboTheme->setCurrentIndex(GetPlainThemeList().indexOf(name));
    }
    QCheckBox* const skies[] = {CheckDark1, CheckDark2, CheckLight1, CheckLight2};
    int sky = -1;
    for (int i = 0; i < 4; ++i) {
        skies[i]->setChecked(name == kWelcomeSkyThemes[i]);
        if (name == kWelcomeSkyThemes[i])
            sky = i;
    }
    CheckOldTheme->setChecked(sky < 0);
    ComboTheme->setVisible(sky < 0);
    const int picture = sky >= 0 ? sky + 1 : (gTheme && gTheme->IsDark() ? 1 : 3);
    const QPixmap pixmap(WelcomePicture("WelcomeText", picture));
    LabelThemeImage->setPixmap(sky >= 0 ? pixmap : QPixmap());
    LabelTextImage->setPixmap(pixmap);
}

void TFormWelcome::on_CheckOldTheme_clicked()
{
    const QString name = gTheme ? gTheme->fName : QString();
    const bool sky =
        std::find(std::begin(kWelcomeSkyThemes), std::end(kWelcomeSkyThemes), name) != std::end(kWelcomeSkyThemes);
    const QStringList older = GetPlainThemeList();
    if (sky && !older.isEmpty())
        ChangeTheme(older.first());
    else
        ShowSelectedTheme();
}

void TFormWelcome::on_ComboTheme_currentIndexChanged(int index)
{
    const QStringList names = GetPlainThemeList();
    if (index >= 0 && index < names.size())
        ChangeTheme(names[index]);
}

void TFormWelcome::ApplyColors()
{
    if (!gTheme)
        return;
    setPalette(gTheme->BuildPaletteForDialog());
    gTheme->SetPaletteForCombo(ComboTheme);
    const QColor text = gTheme->GetQColor(RSlot::AppFore);
    for (QLabel* label : findChildren<QLabel*>())
        ChangeTextColor(label, text);
    update();
}

void TFormWelcome::ChangeTextColor(QLabel* label, const QColor& color)
{
    const QString name = color.name();
    QString text = label->text();
    for (qsizetype at = text.indexOf(QLatin1Char('#')); at >= 0; at = text.indexOf(QLatin1Char('#'), at + 1))
        text.replace(at, name.size(), name);
    label->setText(text);
}

void TFormWelcome::UpdateLineNumberCheck(QCheckBox* box, const int* ids, int count)
{
    Qt::CheckState state = Qt::Checked;
    if (count > 0 && gConfig) {
        int found = 0;
        int shown = 0;
        for (int i = 0; i < count; ++i) {
            if (const RInterface* profile = gConfig->FindInterface(ids[i])) {
                ++found;
                shown += profile->fAddressAutoHide == 0;
            }
        }
        state = shown == found ? Qt::Checked : shown == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
    }
    // Only a partial box is tri-state, so that a click on an unchecked one checks it.
    box->setTristate(state == Qt::PartiallyChecked);
    box->setCheckState(state);
}

void TFormWelcome::UpdateLineNumberChecks()
{
    UpdateLineNumberCheck(CheckLineNumbersText, kTextProfiles, int(std::size(kTextProfiles)));
    UpdateLineNumberCheck(CheckLineNumbersCode, kCodeProfiles, int(std::size(kCodeProfiles)));
    UpdateLineNumberCheck(CheckLineNumbersTagged, kTaggedProfiles, int(std::size(kTaggedProfiles)));
}

void TFormWelcome::ChangeLineNumbers(int id, int show)
{
    RInterface* profile = gConfig ? gConfig->FindInterface(id) : nullptr;
    if (!profile || (profile->fAddressAutoHide == 0) == (show != 0))
        return;
    profile->fAddressAutoHide = show ? 0 : 1;
    if (fHost)
        fHost->ApplyInterface(profile);
}

void TFormWelcome::ChangeLineNumberGroup(const int* ids, int count, bool checked)
{
    for (int i = 0; i < count; ++i)
        ChangeLineNumbers(ids[i], checked ? 1 : 0);
    UpdateLineNumberChecks();
}

void TFormWelcome::SetTabsInTitle(int value)
{
    if (gConfig)
        gConfig->tabTitleBar = value;
    if (fHost)
        fHost->UpdateTabsLocation();
    const int inTitle = gConfig && gConfig->tabTitleBar;
    CheckTabsTitle->setChecked(inTitle);
    CheckTabsEditor->setChecked(!inTitle);
    UpdateTabsImage();
}

void TFormWelcome::UpdateTabsImage()
{
    LabelTabsImage->setPixmap(QPixmap(WelcomePicture("WelcomeTabs", gConfig && gConfig->tabTitleBar ? 1 : 2)));
}
