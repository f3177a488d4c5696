#pragma once

#include "RListMenuWriter.h"

class TFormZyqEd;

// The main window as the View menu's lists write their entries: its list-entry handlers, its shortcut records and
// its rules for enabling, showing and renaming actions.
class RMainListMenus : public RListMenuWriter
{
public:
    explicit RMainListMenus(TFormZyqEd* window) : fWindow(window) {}

    void FillList(List list, QMenu* menu, int start, const QStringList& names, int hotkeyKind) override;
    void SetEnabled(QAction* action, bool enabled) override;
    void SetVisible(QAction* action, bool visible) override;
    void SetText(QAction* action, const QString& text) override;

private:
    TFormZyqEd* fWindow;
};
