#pragma once

#include "ui_FormTutorialWriting.h"

#include <QDialog>

class QTextBrowser;

// "Writing Binary Templates": seventeen pages that build one template lesson by lesson. It opens the sample data
// file and a new template linked to it; each lesson's code box shows the template so far in the theme's syntax
// colours, and its button writes that code below the template's leading comment lines. One instance
// (FormTutorialWriting), created on first use, hidden and never destroyed by Close. Main thread only; modeless.
class TFormTutorialWriting : public QDialog, public Ui_FormTutorialWriting
{
    Q_OBJECT

public:
    // The stays-on-top flag is added to whatever flags are given.
    TFormTutorialWriting(QWidget* parent, Qt::WindowFlags flags);
    // Clears the global pointer when the parent takes the window with it.
    ~TFormTutorialWriting() override;

    // Places the window, refills the code boxes, opens the two samples, links them and starts at page 0: 0, or the
    // negative code of TFormTutorial::LoadTutorialFile (a data file opened before the failure stays open).
    int Setup(const QRect& anchor);
    void UpdateButtons();
    // Every code box from its fragments, in the current theme's colours.
    void FillText();
    // One code box: fragment first, then fragment second unless it is -1.
    void FillText(QTextBrowser* browser, int first, int second);
    // The placeholder colours of the fragments' tokens replaced by the theme's syntax colours, in a fixed order;
    // a style the theme lacks keeps its placeholder.
    static void ApplyStyles(QString& text);
    static void ApplyStyle(QString& text, const char* styleName, const char* placeholder);
    // Replaces the template's body (everything from its first line that is not a "//" line) by the fragments as
    // plain Latin-1 text: one undoable edit, nothing saved.
    void CopyText(const int* fragments, int count);
    void ApplyTheme();

    QString GetDataFilePath() const { return fDataFilePath; }
    QString GetTemplatePath() const { return fTemplatePath; }
    // The lesson code of that index (HTML with placeholder colours); an empty text outside the table.
    static QString GetFragment(int index);
    static constexpr int kNumFragments = 19;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ConnectSlots();
    void on_ButtonNext_clicked(bool checked);
    void on_ButtonPrevious_clicked(bool checked);
    void on_ButtonClose_clicked(bool checked);
    void on_ActionHelp_triggered(bool checked);
    void on_LabelIntro_linkActivated(const QString& link);
    void on_LabelColorsBottom_linkActivated(const QString& link);
    void on_LabelConditionalBottom_linkActivated(const QString& link);
    void on_LabelEnd_linkActivated(const QString& link);

    QString fDataFilePath;
    QString fTemplatePath;
};

extern TFormTutorialWriting* FormTutorialWriting;
