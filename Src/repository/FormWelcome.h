#pragma once

#include "ui_FormWelcome.h"

#include <QBasicTimer>
#include <QDialog>

class RInterface;
class RStackedWidgetIndicator;
class RWelcomeHost;

// "Welcome": five sliding pages that introduce the program (text and hex editing), choose the theme, the documents
// that show line numbers and the place of the tabs, and lead to the manual, the tutorials and the repository. Every
// choice takes effect at once; the caller reads the chosen tutorial or the install request after an accepted close.
// One instance (FormWelcome), created on first use and kept. Main thread only; modal.
class TFormWelcome : public QDialog, public Ui_FormWelcome
{
    Q_OBJECT

public:
    TFormWelcome(QWidget* parent, Qt::WindowFlags flags);
    ~TFormWelcome() override;

    static void SetHost(RWelcomeHost* host) { fHost = host; }
    static RWelcomeHost* GetHost() { return fHost; }

    // kind 0 the first page, 1 the tabs page, 2 the learning page; shown without a slide.
    void Setup(int kind);
    void ConfigureButtons();
    void PlaceIndicator();
    void StartTimer();
    void StopTimer();
    void ShowSelectedTheme();
    void ChangeTheme(const QString& name);
    void ApplyColors();
    // Writes the colour's name over every "#" and the characters that follow it.
    static void ChangeTextColor(QLabel* label, const QColor& color);
    static void UpdateLineNumberCheck(QCheckBox* box, const int* ids, int count);
    void UpdateLineNumberChecks();
    void ChangeLineNumbers(int id, int show);
    void SetTabsInTitle(int value);
    void UpdateTabsImage();
    // The older themes and the custom one, as ComboTheme lists them (with suffixes) and as ChangeTheme takes them.
    static QStringList GetComboThemeList();
    static QStringList GetPlainThemeList();

    // 0 none, 1 the introduction to templates, 2 writing templates, 3 using the repository.
    int fChosenTutorial = 0;
    int fInstallRequested = 0;
    // The hex page's animation: the step (0 to 5) and its 1500 ms timer.
    int fPictureStep = 1;
    QBasicTimer fPictureTimer;
    RStackedWidgetIndicator* fIndicator = nullptr;

    static constexpr int kPictureMs = 1500;
    // The Edit As profiles behind the three line-number boxes.
    static constexpr int kTextProfiles[] = {0, 3, 7};
    static constexpr int kCodeProfiles[] = {6, -200, -100};
    static constexpr int kTaggedProfiles[] = {11};

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void on_ButtonNext_clicked();
    void on_ButtonPrevious_clicked();
    void on_Stack_animationFinished();
    void On_Indicator_clicked(int index);
    void on_ActionHelp_triggered();
    void on_LabelManualTemplates_clicked();
    void ChooseTutorial(int tutorial);
    void on_LabelInstallTemplates_clicked();
    void on_CheckShowOnStartup_clicked(bool checked);
    void on_CheckOldTheme_clicked();
    void on_ComboTheme_currentIndexChanged(int index);
    void ChangeLineNumberGroup(const int* ids, int count, bool checked);

    static RWelcomeHost* fHost;
};

extern TFormWelcome* FormWelcome;
