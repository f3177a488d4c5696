#pragma once

#include <QByteArray>
#include <QDialog>

class QAbstractButton;
class QAction;
class QDialogButtonBox;
class QPushButton;
class RGroupBox;

// The frame every tool dialog shares: the button box refilled with the accept button (the default), "&Cancel" and
// "&Help"; the accept button runs the dialog's action and the dialog closes only when that succeeds; Help and F1
// open the dialog's help topic; the options group expands and collapses and remembers it; the remembered size is
// taken when both dimensions are above 0; while a progress runs on the main thread a close request is refused.
// Main thread only.
//
// To add one: derive from this and the generated form, call setupUi and then SetupToolFrame in the constructor,
// implement PerformAccept (run the action; accept() on success) and keep the remembered options in statics that
// the configuration block writes.
class RToolDialog : public QDialog
{
    Q_OBJECT

public:
    RToolDialog(QWidget* parent, Qt::WindowFlags flags);

    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

    // options may be null; width and height are the remembered size.
    void SetupToolFrame(QDialogButtonBox* box, const QString& acceptText, QAction* helpAction, RGroupBox* options,
                        int expanded, int width, int height, const char* helpTopic);
    int IsOptionsExpanded() const;
    void ShowHelp();
    const QByteArray& GetHelpTopic() const { return fHelpTopic; }
    void reject() override;

protected:
    // The accept button's action; calls accept() when it succeeded.
    virtual void PerformAccept() = 0;
    void closeEvent(QCloseEvent* event) override;

private:
    void On_ButtonBox_clicked(QAbstractButton* button);

    RGroupBox* fOptions = nullptr;
    QByteArray fHelpTopic;
};
