#pragma once

#include "RTypes.h"

#include <QString>
#include <functional>
#include <vector>

class QLineEdit;
class QWidget;
class RConfig;

// One check of what the user typed, run by OK before anything is written back. Checks run by their order number
// across all pages and stop at the first that fails: its page is shown, the message given and the focus widget (when
// there is one) takes the focus.
struct ROptionsCheck
{
    int order = 0;
    int page = 0;
    QWidget* focus = nullptr;
    std::function<bool()> passes;
    QString message;
    // For checks over list entries: run once the page is shown, selects the failing entry and gives the message
    // in place of message.
    std::function<QString()> fail;
    // Orders checks of one order number: the list checks run by their list kind.
    int suborder = 0;
    // For checks whose field depends on what failed: the widget to focus in place of focus.
    std::function<QWidget*()> failFocus;
};

// The rows of one page of the options dialog, side by side: what Setup shows of the configuration, the checks OK
// runs, what OK writes back and what Reset restores. The dialog edits only its widgets and copies; the
// configuration changes in Store alone.
//
// To add a page: derive from ROptionsFormPage, which takes the form (Ui_FormOptions) and the working copies
// (ROptionsCopies), never the dialog; a page with a form of its own takes that form instead (ROptionsSubForm.h), and
// what a page needs of the dialog's machinery comes through a narrow interface (ROptionsEntryLists). Keep the
// page's simple settings in one table of rows (ROptionsRows.h) that the four functions walk. Register an instance under
// its page name (ROptionsPageIndex) in TFormOptions::AddPages (FormOptionsPages.cpp) and give the page its places in
// the load and write-back orders (FormOptionsSetup.cpp, FormOptionsApply.cpp). Reset runs from the page's reset; the
// checks take their places by their order numbers.
class ROptionsPage
{
public:
    virtual ~ROptionsPage() = default;

    virtual void Load(const RConfig& config) = 0;
    virtual void AddChecks(std::vector<ROptionsCheck>& checks) = 0;
    // Runs only after every check passed.
    virtual void Store(RConfig& config) = 0;
    virtual void Reset() = 0;
};

// Set while a list widget or a page is filled: row changes and name edits it causes are not the user's.
extern int gUpdating;

// Sets gUpdating for a scope and puts back what it was, so that nested fills keep it set.
class ROptionsUpdatingScope
{
public:
    ROptionsUpdatingScope() : fWas(gUpdating) { gUpdating = 1; }
    ~ROptionsUpdatingScope() { gUpdating = fWas; }
    ROptionsUpdatingScope(const ROptionsUpdatingScope&) = delete;
    ROptionsUpdatingScope& operator=(const ROptionsUpdatingScope&) = delete;

private:
    int fWas;
};

// A number field's value: decimal unless marked otherwise, no sign; status 0 on success (R_StringToInt). An empty
// text is an error.
Rint64 R_ReadNumberField(const QLineEdit* edit, int* status = nullptr);
// A check that the field holds a number from low to high.
ROptionsCheck R_NumberCheck(int order, int page, QLineEdit* edit, Rint64 low, Rint64 high, const QString& message);
