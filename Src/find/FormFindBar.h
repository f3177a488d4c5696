#pragma once

#include <QWidget>
#include <functional>

class TFormEdit;
class TFormFindBar;

// The find bar, null until the main window first needs it (TFormZyqEd::AllocateFindDialog); it forgets itself when
// deleted.
extern TFormFindBar* FormFindBar;

// The application bar of find, replace, find in files and replace in files. The find subsystem makes the real bar
// through the factory. Main thread only; the bar runs its searches on the find thread.
class TFormFindBar : public QWidget
{
    Q_OBJECT

public:
    enum
    {
        kFind = 0,
        kReplace = 1,
        kFindInFiles = 2,
        kReplaceInFiles = 3
    };

    explicit TFormFindBar(QWidget* parent) : QWidget(parent) {}
    ~TFormFindBar() override;

    // Prepares the bar for a mode: its type buttons, the grabbed selection or the last value, and the replace
    // and folder fields of the modes that have them.
    virtual void Setup(int mode) = 0;
    // Repeats the last find forward (1) or backward (0) when the bar shows, a find has run or a quick find can go
    // on; otherwise runs the main window's Find command.
    virtual void FindNext(int forward) = 0;
    // Whether a replace has run on the main window's find object.
    virtual bool GetReplaceExecuted() const = 0;
    // Replaces once (all 0) or everywhere with the bar's values, or the find object's last values while the bar is
    // hidden, forward (1) or backward (0), on the find thread.
    virtual void PerformReplace(int all, int forward) = 0;
    // Hides the bar, gives the focus to the active view and ends the message field's highlight.
    virtual void HideWindow() = 0;
    virtual void CancelFindInFiles() = 0;
    // Stops the running search; wait: return once it has stopped.
    virtual void CancelFind(int wait) = 0;
    // Counts the occurrences of the find value.
    virtual void Count() = 0;
    // A view is closing (null: none in particular); a find running on it stops.
    virtual void AboutToDelete(TFormEdit* view) = 0;
    // Shows the hex bytes again after the byte order changed.
    virtual void RefreshHexBytes() = 0;
    virtual void ApplyTheme() = 0;

    // Makes the bar as a child of parent; empty until the find subsystem registers.
    static std::function<TFormFindBar*(QWidget* parent)> fFactory;

signals:
    // Show the output panel of that index.
    void ShowOutput(int index);
};
