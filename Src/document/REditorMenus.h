#pragma once

#include <QPoint>
#include <memory>

class QMenu;
class QObject;

// The editors' context menus: for the data area (kind 0), the address column (1) and the ruler (2) a master menu of
// the window's own actions, named by object name, and on each request a fresh copy of it, fitted to the active
// document, so that the copy shows the actions' current state. Main thread only.
class REditorMenus
{
public:
    explicit REditorMenus(const QObject* window);
    ~REditorMenus();
    REditorMenus(const REditorMenus&) = delete;
    REditorMenus& operator=(const REditorMenus&) = delete;

    // Shows a new copy of the kind's master at the point; any other kind does nothing.
    void Show(const QPoint& globalPoint, int kind);
    // The copy shown last of kind 0, 1 or 2; null before the first request of that kind.
    QMenu* Shown(int kind) const;
    // The masters, made once; they have no parent, as the window's other pop-ups.
    void CreateEditorMenu();
    void CreateAddressMenu();
    void CreateRulerMenu();
    // The master editor menu; a user menu named "Editor Right-Click Menu" refills it.
    QMenu* EditorMenu() const { return fEditorMenu.get(); }

private:
    // A new copy of the master for the active document; the caller owns it.
    QMenu* DuplicateEditorMenu(QMenu* master);
    QMenu* DuplicateAddressMenu(QMenu* master);
    QMenu* DuplicateRulerMenu(QMenu* master);

    const QObject* fWindow;
    std::unique_ptr<QMenu> fEditorMenu;
    std::unique_ptr<QMenu> fAddressMenu;
    std::unique_ptr<QMenu> fRulerMenu;
    std::unique_ptr<QMenu> fShown[3];
};
