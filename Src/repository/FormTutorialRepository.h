#pragma once

#include "ui_FormTutorialRepository.h"

#include <QDialog>

// "Using the Repository": twelve pages on installing, running, updating, merging and submitting templates and
// scripts. It opens no file when it starts; a link on its third page opens the sample bitmap so that the offer to
// install a matching template appears. One instance (FormTutorialRepository), created on first use, hidden and
// never destroyed by Close. Main thread only; modeless.
class TFormTutorialRepository : public QDialog, public Ui_FormTutorialRepository
{
    Q_OBJECT

public:
    // The stays-on-top flag is added to whatever flags are given.
    TFormTutorialRepository(QWidget* parent, Qt::WindowFlags flags);
    // Clears the global pointer when the parent takes the window with it.
    ~TFormTutorialRepository() override;

    // Places the window on the anchor's right edge and starts at page 0: always 0.
    int Setup(const QRect& anchor);
    void UpdateButtons();
    // The pictures of the editor's Repository icon for the current theme.
    void ApplyTheme();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void on_ButtonNext_clicked(bool checked);
    void on_ButtonPrevious_clicked(bool checked);
    void on_ButtonClose_clicked(bool checked);
    void on_ActionHelp_triggered(bool checked);
    void on_LabelAutoInstall_linkActivated(const QString& link);
    void on_LabelEnd_linkActivated(const QString& link);
};

extern TFormTutorialRepository* FormTutorialRepository;
