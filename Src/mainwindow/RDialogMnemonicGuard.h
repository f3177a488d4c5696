#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// The main window's commands take their keys in every window of the program, since floating tab windows and
// floating docks need them. A dialog shown beside the window would then lose its own Alt+letter keys ("&Close")
// to a command on the same key. While such a dialog is the active window, the commands on Alt+letter or Alt+digit
// keys take their keys in the main window's own windows only; they get them back when another window becomes
// active. Modal dialogs need nothing: the toolkit blocks the window's shortcuts behind them.
class RDialogMnemonicGuard : public QObject
{
public:
    explicit RDialogMnemonicGuard(QWidget* mainWindow);
    ~RDialogMnemonicGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Yield();
    void Restore();

    QPointer<QWidget> fMainWindow;
    QList<QPointer<QAction>> fYielded;
};
