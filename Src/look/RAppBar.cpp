#include "RAppBar.h"

#include "RConfig.h"
#include "RLineEditPopup.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "RToolButton.h"

#include <QAction>
#include <QKeySequence>
#include <QTimer>

QRect R_BarScreenRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QAction* R_AddBarShortcut(QWidget* bar, const QKeySequence& key, QToolButton* button)
{
    auto* action = new QAction(bar);
    action->setShortcut(key);
    action->setShortcutContext(Qt::ApplicationShortcut);
    bar->addAction(action);
    button->setDefaultAction(action);
    return action;
}

void R_ApplyBarLineTheme(QWidget* line, std::initializer_list<RLineEditPopup*> fields)
{
    QPalette palette = line->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, gTheme->GetQColor(RSlot::AppBarLineFore));
    line->setPalette(palette);
    for (RLineEditPopup* field : fields) {
        RToolButton* arrow = field->arrowButton();
        QPalette arrows = arrow->palette();
        arrows.setColor(QPalette::All, QPalette::Mid, gTheme->GetQColor(RSlot::AppBarArrowsFore));
        arrow->setPalette(arrows);
    }
}

void R_BarTimerTick(QWidget* bar, QTimer& timer, int& idleTime, bool inUse)
{
    idleTime += 1000;
    if (inUse)
        idleTime = 0;
    if (!gConfig || !gConfig->fAutoHideBars)
        return;
    if (Rint64(idleTime) >= Rint64(gConfig->fAutoHideDelay) * 1000) {
        timer.stop();
        bar->hide();
    }
}
