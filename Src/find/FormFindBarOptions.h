#pragma once

#include "ui_FormFindBarOptions.h"

#include <QBasicTimer>
#include <QFrame>
#include <QPointer>

class RFindOptions;
class RToolButton;
class TFormEdit;
class TFormFindBar;
class TFormFindBarOptions;

// The find bar's options pop-up, made on first use and kept; it forgets itself when deleted.
extern TFormFindBarOptions* FormFindBarOptions;

// Shows the find bar's options record for the bar's mode and find type and writes it back whenever it closes. A
// few choices act at once because the bar shows them: the letters on its Options button and the hex preview. It
// also locks the active document's search to its selection. Main thread only.
class TFormFindBarOptions : public QFrame, public Ui_FormFindBarOptions
{
    Q_OBJECT

public:
    explicit TFormFindBarOptions(QWidget* parent, Qt::WindowFlags flags = Qt::Popup);
    ~TFormFindBarOptions() override;

    // Fills the controls from the record and opens under the button's screen rectangle, or over it with openUp.
    // edit may be null; advancedOpen opens the Advanced Options group.
    void Display(RToolButton* button, int openUp, const QRect& buttonRect, TFormFindBar* bar, RFindOptions* options,
                 int mode, int findType, TFormEdit* edit, int advancedOpen);
    // Writes every control back into the record (refusing bad numbers with a status warning) and hides.
    void HideWindow();
    void SetToolButton(RToolButton* button);
    void SetupRangeButton();
    void CheckEnabledStates();
    void SaveColor();

    static bool IsFloatType(int type) { return type == 13 || type == 14; }

    // Handlers, joined by typed connections in the constructor.
    void on_CheckMatchCase_clicked(bool checked);
    void on_CheckWholeWord_clicked(bool checked);
    void on_CheckAllowTypeSpecifiers_clicked(bool checked);
    void on_CheckPadWithZeros_clicked(bool checked);
    void on_CheckRegularExpressions_clicked(bool checked);
    void on_CheckWildcardSearch_clicked(bool checked);
    void on_CheckCustomColor_clicked(bool checked);
    void on_CheckLimitOccurrences_clicked(bool checked);
    void on_ButtonLockRange_clicked(bool checked);
    void on_ButtonClose_clicked(bool checked);
    void on_ColorCustomFore_ColorChanged(int argument);
    void on_ColorCustomBack_ColorChanged(int argument);

    // A second layout pass is still to come (tests wait for it rather than for a time).
    bool IsRelayoutPending() const { return fLayoutTimer.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The bar's Options button and the preview follow a changed method or letter.
    void RefreshBar(bool hexBytes, bool button, bool layout);
    void PlaceAtAnchor();
    // Resizes to the least height the layout allows and places the panel again.
    void Relayout(int width);

    QPointer<TFormFindBar> fBar;
    int fAnchorX = 0;
    int fAnchorY = 0;
    QPointer<RToolButton> fButton;
    RFindOptions* fOptionsRecord = nullptr;
    QPointer<TFormEdit> fEdit;
    int fMode = 0;
    int fType = 0;
    QBasicTimer fLayoutTimer;
    int fPopupUp = 1;
    // Set between Display and the write-back, so that closing twice (Escape, then the hide it causes) writes once.
    bool fOpen = false;
};
