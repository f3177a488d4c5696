#pragma once

#include "RTabBar.h"

#include <QBasicTimer>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QVariant>

class QMenu;
class QStyleOptionTabBarBase;
class RMovableTabWidget;
class RToolButton;

// The state of an RTabBar.
class RTabBarPrivate
{
public:
    struct Tab
    {
        // The move animation of a tab; made by the tab dragging code when a tab first slides.
        class TabBarAnimation;

        Tab(const QIcon& icon, const QString& text) : text(text), icon(icon) {}
        ~Tab();
        Tab(const Tab&) = delete;
        Tab& operator=(const Tab&) = delete;

        // Glides dragOffset to 0 over duration ms; at once when the style does not animate.
        void startAnimation(RTabBarPrivate* priv, int duration);

        bool enabled = true;
        int shortcutId = 0;
        QString text;
        QString toolTip;
        QString whatsThis;
        QIcon icon;
        QRect rect;
        QRect minRect;
        QRect maxRect;
        QColor textColor;
        QVariant data;
        int dragOffset = 0;
        int gapOffset = 0;
        TabBarAnimation* animation = nullptr;
        bool showReadOnly = false;
        bool showKeepTime = false;
    };

    // One item of the layout chain: hint, minimum, whether it takes free space; the solver fills pos and size.
    struct LayoutItem
    {
        int sizeHint = 0;
        int minimumSize = 0;
        bool expansive = false;
        int pos = 0;
        int size = 0;
    };

    explicit RTabBarPrivate(RTabBar* bar);
    ~RTabBarPrivate();

    void init();
    void refresh();
    void layoutTabs();
    void makeVisible(int index);
    QSize minimumTabSizeHint(int index) const;
    int indexAtPos(const QPoint& pos) const;
    bool validIndex(int index) const { return index >= 0 && index < tabList.size(); }
    bool vertical() const;
    // The end of the last tab along the bar, unscrolled.
    int lastTabEnd() const;
    int barLength() const;
    int available() const { return barLength() - extraWidth; }
    void moveTabFinished(int index);
    void moveTab(int index, int offset);
    void slide(int from, int to);
    void setupMovableTab();
    // Where a tab at index ends up when the tab at from moves to to.
    static int calculateNewPosition(int from, int to, int index);
    // Whether the style wants widgets to animate.
    bool animated() const;
    static void initStyleBaseOption(QStyleOptionTabBarBase* option, RTabBar* bar, QSize size);
    // Positions and sizes the chain over length, as the toolkit's box layouts do with spacing 0.
    static void SolveLayout(QList<LayoutItem>& chain, int length);

    RTabBar* q;
    int currentIndex = -1;
    int pressedIndex = -1;
    RTabBar::Shape shape = RTabBar::RoundedNorth;
    bool layoutDirty = false;
    bool drawBase = true;
    int scrollOffset = 0;
    int shownOffset = 0;
    int scrollStep = 20;
    QBasicTimer scrollAnimTimer;
    QBasicTimer maskTimer;
    QMenu* listMenu = nullptr;
    int hoverIndex = -1;
    QList<Tab*> tabList;
    RToolButton* leftB = nullptr;
    RToolButton* rightB = nullptr;
    RToolButton* listB = nullptr;
    QRect hoverRect;
    QPoint dragStartPosition;
    QPoint dragPosition;
    bool paintWithOffsets = true;
    bool movable = true;
    bool dragInProgress = false;
    bool documentMode = false;
    RMovableTabWidget* movingTab = nullptr;
    QSize iconSize = QSize(-1, -1);
    Qt::TextElideMode elideMode = Qt::ElideNone;
    bool useScrollButtons = true;
    int extraWidth = 0;

    QPixmap arrowPixmap;
    QPixmap readOnlyPixmap;
    QPixmap keepTimePixmap;
};
