#pragma once

#include "ui_FormAsk.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <functional>

class QAbstractButton;
class QPushButton;

// The shared question dialog: an icon, a message, up to four buttons with caller-given labels and roles, and a check
// box whose state the caller keeps (as a rule in a setting that skips the question next time). One instance, made
// on the first question and reused; hidden between questions. Main thread only, one question at a time.
class TFormAsk : public QDialog, public Ui_FormAsk
{
    Q_OBJECT

public:
    explicit TFormAsk(QWidget* parent = nullptr);
    ~TFormAsk() override;

    // Asks one question. Roles are QMessageBox::ButtonRole numbers, -1 for an absent button; button 1 must be
    // present and is the default. A negative check value -n requires button n while the box is ticked; the box's
    // state (1 or 0) is written back to check. Returns the role of the button that closed the dialog, 1 (the
    // reject role) after Escape or the window's close button, and at once when nobody can answer ("-noui",
    // suppressed boxes).
    static int MessageBox(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check,
                          const QString& label1, int role1, const QString& label2 = QString(), int role2 = -1,
                          const QString& label3 = QString(), int role3 = -1, const QString& label4 = QString(),
                          int role4 = -1);

    // Prepares the dialog for one question; the same arguments as MessageBox.
    void Setup(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check, const QString& label1,
               int role1, const QString& label2 = QString(), int role2 = -1, const QString& label3 = QString(),
               int role3 = -1, const QString& label4 = QString(), int role4 = -1);
    // The button, a child of the dialog placed by role in ButtonBox; null for role -1 or an empty label.
    QPushButton* CreateButton(const QString& label, int role);

    // Runs the modal loop, or the test answer when one is installed.
    int exec() override;

    // Tests answer in place of a user: called with the dialog shown (not modal) instead of the modal loop; a
    // dialog the answer leaves open is then closed as by the window's close button.
    static std::function<void(TFormAsk*)> fAnswer;

    int ButtonRoles[4] = {-1, -1, -1, -1};
    int ResultRole = 1;
    QPushButton* Buttons[4] = {};
    // 1 to 4: the button that alone may close the dialog while the check box is ticked; 0 for none.
    int RequiredButton = 0;

public slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// The dialog once the first question has made it; null before.
extern TFormAsk* FormAsk;
