#pragma once

#include "RBarPopup.h"
#include "ui_FormGotoBarOptions.h"

#include <QPointer>

class RToolButton;
class TFormGotoBar;
class TFormGotoBarOptions;

// The go-to bar's direction pop-up, made on first use; it forgets itself when deleted.
extern TFormGotoBarOptions* FormGotoBarOptions;

// Chooses the direction of the go-to bar's value and its two after-goto settings. Main thread only.
class TFormGotoBarOptions : public RBarPopup, public Ui_FormGotoBarOptions
{
    Q_OBJECT

public:
    explicit TFormGotoBarOptions(QWidget* parent, Qt::WindowFlags flags = Qt::Popup);
    ~TFormGotoBarOptions() override;

    // Opens under (or, with openUp, over) the button's screen rectangle for the bar's current direction.
    void Display(RToolButton* button, int openUp, const QRect& buttonRect, TFormGotoBar* bar, int direction);

public slots:
    void on_RadioFromStart_clicked(bool checked);
    void on_RadioFromCurrent_clicked(bool checked);
    void on_RadioFromEnd_clicked(bool checked);
    void on_CheckHideAfterGoto_clicked(bool checked);
    void on_CheckFocusAfterGoto_clicked(bool checked);

protected:
    void FocusBar() override;

private:
    void Choose(int direction);

    QPointer<TFormGotoBar> fBar;
};
