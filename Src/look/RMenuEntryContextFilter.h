#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QMenu;

// Hands a right click on an open menu to a handler with the click's position in the menu, so that an entry can
// offer a pop-up of its own. The click is taken: the menu's own handling would trigger the entry on release.
// Main thread only.
class RMenuEntryContextFilter : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const QPoint& position)>;
    // Installs itself on the menu, which owns it.
    RMenuEntryContextFilter(QMenu* menu, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler fHandler;
};
