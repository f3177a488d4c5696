#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QPoint;
class QWidget;
class RTemplateCommandsHost;

// The Templates and Scripts menus' entry pop-ups: a right click on an entry that names a configured template or
// script shows a pop-up holding the menu's edit action, which then brings the record's file forward or opens it.
// Main thread only.
class RMenuEntryPopups
{
public:
    explicit RMenuEntryPopups(RTemplateCommandsHost& host) : fHost(host) {}

    // Takes the right clicks of both menus; the pop-ups are made on first use under popupParent.
    void Install(QWidget* popupParent, QMenu* templates, QAction* editTemplate, QMenu* scripts, QAction* editScript);
    // A right click at position in the Templates or the Scripts menu.
    void On_MenuTemplatesContextMenu(const QPoint& position);
    void On_MenuScriptsContextMenu(const QPoint& position);
    // Selects the file the last pop-up was shown for, or opens it.
    void EditMenuContextFile();

    QMenu* GetMenuTemplatesPopup() const { return fTemplates.popup; }
    QMenu* GetMenuScriptsPopup() const { return fScripts.popup; }
    QString GetMenuContextFilename() const { return fMenuContextFilename; }

private:
    struct EntryMenu
    {
        QPointer<QMenu> source;
        QPointer<QAction> edit;
        QPointer<QMenu> popup;
    };
    // Shows the menu's pop-up for the entry at position when fileOfEntry knows the record the entry's tool tip
    // names (its answer: the record's file name).
    void ShowPopup(EntryMenu& menu, const QPoint& position,
                   const std::function<std::optional<QString>(const QString&)>& fileOfEntry);

    RTemplateCommandsHost& fHost;
    QPointer<QWidget> fPopupParent;
    EntryMenu fTemplates, fScripts;
    // One for both pop-ups: only one shows at a time.
    QString fMenuContextFilename;
};
