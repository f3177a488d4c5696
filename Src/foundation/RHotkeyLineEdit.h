#pragma once

#include <QLineEdit>

class QMenu;

// A line edit that turns each key press into shortcut text (native key-sequence form) instead of typing it.
// With allow more set, a press adds a further shortcut after ", " rather than replacing the text.
class RHotkeyLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit RHotkeyLineEdit(QWidget* parent = nullptr);
    ~RHotkeyLineEdit() override;

    void SetAllowMore(int allow) { allowMore = allow; }
    int GetAllowMore() const { return allowMore; }

    // The text a key press gives, before allow more joins it to the old text; empty for a press that is ignored
    // (a modifier alone or an unidentified key).
    static QString KeyText(int key, Qt::KeyboardModifiers modifiers);

    // The standard menu with "Edit..." and a separator in front; the caller deletes it.
    QMenu* CreateContextMenu();

public slots:
    // Asks for the shortcut as text, for keys that cannot be pressed here.
    void EditAsText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int allowMore = 0;
};
