#pragma once

#include "RBarPopup.h"
#include "ui_FormSelectBarOptions.h"

#include <QPointer>

class RToolButton;
class TFormSelectBar;
class TFormSelectBarOptions;

// The select bar's method pop-up, made on first use; it forgets itself when deleted.
extern TFormSelectBarOptions* FormSelectBarOptions;

// Chooses whether the select bar's second field is a size or an end address. Main thread only.
class TFormSelectBarOptions : public RBarPopup, public Ui_FormSelectBarOptions
{
    Q_OBJECT

public:
    explicit TFormSelectBarOptions(QWidget* parent, Qt::WindowFlags flags = Qt::Popup);
    ~TFormSelectBarOptions() override;

    // Opens above the button's screen rectangle when the bars are below the editor, else under it.
    void Display(RToolButton* button, int barsBelow, const QRect& buttonRect, TFormSelectBar* bar, int method);

public slots:
    void on_RadioMethodSize_clicked(bool checked);
    void on_RadioMethodEnd_clicked(bool checked);

protected:
    void FocusBar() override;

private:
    QPointer<TFormSelectBar> fBar;
};
