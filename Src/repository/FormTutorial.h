#pragma once

#include "ui_FormTutorial.h"

#include <QDialog>

class QLabel;
class QStackedWidget;
class RTutorialHost;

// "Introduction to Binary Templates": ten lesson pages in a small window that stays on top at the main window's
// right edge while the user works on the sample archive it opens. Also the functions the three tutorials share:
// placing a window on an edge of the main window, copying a sample into the user's tutorial folder and opening
// it, and swapping lesson pictures for the theme. One instance (FormTutorial), created on first use, hidden and
// never destroyed by Close. Main thread only; modeless.
class TFormTutorial : public QDialog, public Ui_FormTutorial
{
    Q_OBJECT

public:
    // The stays-on-top flag is added to whatever flags are given.
    TFormTutorial(QWidget* parent, Qt::WindowFlags flags);
    // Clears the global pointer when the parent takes the window with it.
    ~TFormTutorial() override;

    // Places the window on the anchor's right edge, opens the sample and starts at page 0: 0, or the negative
    // code of LoadTutorialFile (the page is then left as it was).
    int Setup(const QRect& anchor);
    // Previous and Next are hidden (not disabled) at the ends.
    void UpdateButtons();
    // The refresh and Run-icon pictures for the current theme.
    void ApplyTheme();

    // Centres the window on the anchor's right edge (left edge when useLeft is non-zero) at its vertical middle,
    // then pulls it back onto its screen.
    static void CheckTutorialPosition(const QRect& anchor, QWidget* window, int useLeft);
    // Copies the sample from the data folder into the tutorial folder when no copy is there (a copy is never
    // overwritten) and makes it the current document: selected when open, closed and opened again when reopen is
    // non-zero, else opened. 0 with the copy's path in *path (when given); -1 the folder cannot be made or the
    // sample is its own target, -2 the copy failed, -3 the copy is not open afterwards, each after an error box.
    static int LoadTutorialFile(const char* fileName, QString* path, int reopen);
    // In the label's rich text, the light picture's name becomes the dark one's under a dark theme, and back.
    static void AdjustLabelImage(QLabel* label, const char* lightName, const char* darkName);
    // Platform variants of the lesson pictures; this platform keeps the texts as built.
    static void AdjustText(QLabel* label);
    static void AdjustText(QLabel* first, QLabel* second);
    static void AdjustAllText(QWidget* parent);

    static void SetHost(RTutorialHost* host) { fHost = host; }
    static RTutorialHost* GetHost() { return fHost; }
    // The folder the samples are copied from; empty (the default) is the program's data folder.
    static void SetSampleDir(const QString& dir) { fSampleDir = dir; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void on_ButtonNext_clicked();
    void on_ButtonPrevious_clicked();
    void on_ButtonClose_clicked();
    void on_ActionHelp_triggered();
    void on_LabelColumn_linkActivated(const QString& link);
    void on_LabelEnd_linkActivated(const QString& link);

    static RTutorialHost* fHost;
    static QString fSampleDir;
};

extern TFormTutorial* FormTutorial;

// The page buttons of the three tutorials: a step past either end changes nothing; Previous and Next are shown only
// where there is a page to go to.
void R_StepTutorialPage(QStackedWidget* stack, int step);
void R_UpdateTutorialButtons(QStackedWidget* stack, QWidget* previous, QWidget* next);
