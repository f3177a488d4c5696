#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class TFormGotoBar;

// The go-to bar, null until first needed; it forgets itself when deleted.
extern TFormGotoBar* FormGotoBar;

// The application bar that moves the cursor to a byte address, line, sector or short. The find subsystem makes the
// real bar through the factory. Main thread only.
class TFormGotoBar : public QWidget
{
    Q_OBJECT

public:
    enum
    {
        kCurrentType = -1,
        kAddress = 0,
        kLine = 1
    };

    explicit TFormGotoBar(QWidget* parent) : QWidget(parent) {}
    ~TFormGotoBar() override;

    // Prepares the bar for the active document.
    virtual void Setup() = 0;
    // Parses text as the bar does (relative sign, a type suffix that overrides type, a column or offset part), moves
    // the active document's cursor there and reports in the status bar. A successful go-to becomes the last text
    // unless keepLastText. 0, or a negative code (-1 without an active document).
    virtual int GotoAddress(const QString& text, int type, bool keepLastText) = 0;
    // The text of the last successful go-to; empty before the first.
    virtual QString GetLastGotoText() const = 0;
    virtual void ApplyTheme() = 0;

    // Makes the bar as a child of parent; empty until the find subsystem registers.
    static std::function<TFormGotoBar*(QWidget* parent)> fFactory;
};
