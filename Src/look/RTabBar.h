#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QStylePainter;
class RDragTab;
class RStyleOptionTab;
class RTabBarPrivate;
class RToolButton;

// The row of document tabs of one tab group, or of the tabs in the window's title bar: the toolkit tab bar's
// interface, plus close buttons, read-only and keep-time marks, scroll buttons with an animated scroll, a "List
// Tabs" menu, hover tracking, an active state and painting in theme colours. Main thread only.
class RTabBar : public QWidget
{
    Q_OBJECT

public:
    enum Shape
    {
        RoundedNorth,
        RoundedSouth,
        RoundedWest,
        RoundedEast,
        TriangularNorth,
        TriangularSouth,
        TriangularWest,
        TriangularEast
    };

    explicit RTabBar(QWidget* parent = nullptr);
    ~RTabBar() override;

    Shape shape() const;
    void setShape(Shape shape);

    int addTab(const QString& text);
    int addTab(const QIcon& icon, const QString& text);
    int insertTab(int index, const QString& text);
    int insertTab(int index, const QIcon& icon, const QString& text);
    void removeTab(int index);

    bool isTabEnabled(int index) const;
    void setTabEnabled(int index, bool enabled);
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    QColor tabTextColor(int index) const;
    void setTabTextColor(int index, const QColor& color);
    QIcon tabIcon(int index) const;
    void setTabIcon(int index, const QIcon& icon);
    Qt::TextElideMode elideMode() const;
    void setElideMode(Qt::TextElideMode mode);
    QString tabToolTip(int index) const;
    void setTabToolTip(int index, const QString& tip);
    QString tabWhatsThis(int index) const;
    void setTabWhatsThis(int index, const QString& text);
    QVariant tabData(int index) const;
    void setTabData(int index, const QVariant& data);

    QRect tabRect(int index) const;
    int tabAt(const QPoint& pos) const;
    int currentIndex() const;
    int count() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    bool drawBase() const;
    void setDrawBase(bool drawBase);
    QSize iconSize() const;
    void setIconSize(const QSize& size);
    bool usesScrollButtons() const;
    void setUsesScrollButtons(bool use);
    bool documentMode() const;
    void setDocumentMode(bool on);

    int GetShowCloseButton() const { return fShowCloseButton; }
    void SetShowCloseButton(int show) { fShowCloseButton = show; }
    int GetShowDropDownButton() const { return fShowDropDownButton; }
    void SetShowDropDownButton(int show) { fShowDropDownButton = show; }
    int GetShowScrollButtons() const { return fShowScrollButtons; }
    void SetShowScrollButtons(int show) { fShowScrollButtons = show; }
    int GetAllowDragging() const { return fAllowDragging; }
    void SetAllowDragging(int allow) { fAllowDragging = allow; }

    void SetActive(int active);
    // Off while the window shows something other than the bar's pages: no tab is drawn as the current one.
    void SetCurrentShown(int shown);
    int IsCurrentShown() const { return fCurrentShown; }
    void SetHoveredIndex(int index);
    int GetHoveredIndex() const;
    void SetTabShowReadOnly(int index, int show);
    void SetTabShowKeepTime(int index, int show);
    void SkipAnimatedScroll();
    static int ComputeDefaultHeight(QStyle* style, QFont* font, QWidget* widget);

    void updateXButtonStatus();
    bool isPointOverCloseButton(const QPoint& pos, int index) const;
    bool IsMouseOverButton(const QPoint& pos) const;
    void UpdateHoverRect(const QPoint& pos);
    void initStyleOption(RStyleOptionTab* option, int index) const;
    void ScrollTabs(int delta);

    // The scroll state and the button strip, for the tab widget and for tests.
    int ScrollOffset() const;
    int ShownOffset() const;
    int ScrollStep() const;
    int ScrollTimerId() const;
    int ExtraWidth() const;
    RToolButton* ScrollLeftButton() const;
    RToolButton* ScrollRightButton() const;
    RToolButton* ListButton() const;
    QMenu* ListMenu() const;

    // Moves a tab as the toolkit bar does; also emits currentChanged when the current tab's index changed.
    void moveTab(int from, int to);
    // The image of a tab as it is dragged: the tab widened by the style's tab overlap, with its buttons and marks.
    QPixmap GrabTab(int index);
    bool IsDragInProgress() const;
    int PressedIndex() const;

    // A tab dragged in from elsewhere: the gap it would drop into, in bar coordinates.
    void startDrag(const QPixmap& pixmap);
    void handleDrag(const QPoint& pos);
    void calculateInsertTabPosition(const QPoint& pos);
    void setInsertTabIndex(int index);
    void stopDrag();
    void DragEnterEvent(const QPoint& pos, int source, const QPixmap& pixmap);
    void DragMoveEvent(const QPoint& pos, int source);
    void DragLeaveEvent();
    bool DropEvent(const QPoint& pos);
    // A tab's offsets along the bar, for the tab widget's marker and for tests.
    int TabDragOffset(int index) const;
    int TabGapOffset(int index) const;
    bool IsTabAnimationRunning() const;
    // Length of the tab's last glide in ms; -1 when it never glided.
    int TabAnimationDuration(int index) const;

    // The title-bar mask of a bar in title-bar mode.
    void UpdateTitleMask();
    void ClearTitleMask();
    void UpdateTitleMaskWhenFinished();
    void ForceMoveTabFinished();

    // Drawing of tab bars, called by the bar itself and by the application style for every widget it paints. Each
    // returns 1 when it handled the element and 0 when the caller is to draw it the base style's way.
    static int DrawTabBarShape(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                               const QStyle* style);
    static int DrawTabBarLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                               const QStyle* style);
    static int DrawTabBarBackground(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                                    const QStyle* style);
    static int DrawTabBarTear(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                              const QStyle* style);
    static int DrawTabBarArrow(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget, const QStyle* style);
    static int CheckStandardTabs(const QWidget* widget);

    QRect getCloseButtonRect(const RStyleOptionTab& option, bool selected) const;
    void paintExtraButtons(RStyleOptionTab& option, QStylePainter* painter, bool selected, bool overClose, bool show);

    // The smallest tab height; the main window sets it from the theme before it sizes its title bar.
    static int fDefaultTabHeight;

    int fShowCloseButton = 0;
    int fShowDropDownButton = 0;
    int fShowScrollButtons = 1;
    int fAllowDragging = 0;
    int fActive = 0;
    int fCurrentShown = 1;
    int fInTitleBar = 0;
    RTabBar* fLinkedBar = nullptr;
    QPoint fHoverPos;
    int fOverClose = 0;
    int fPressCurrent = -1;
    int fInsertIndex = -1;
    int fDragActive = 0;
    QPixmap fDragPixmap;
    int fDragWidth = 0;
    int fDragX = 0;
    QPoint fDragPos;
    RDragTab* fDragTab = nullptr;
    int fDroppedIndex = -1;

signals:
    void currentChanged(int index);
    void tabMoved(int from, int to);
    void closeTab(int index);
    void tabContextMenu(const QPoint& pt);
    void titleMaskChanged();
    void dragTab(int index, int position, QByteArray& bytes);
    void tabHovered(int index);

public slots:
    void setCurrentIndex(int index);
    void PopupMenuAboutToShow();
    void PopupMenuAboutToHide();
    void PopupMenuTriggered(QAction* action);
    void _q_scrollTabs();
    void CheckAutoScroll(const QPoint& pos);
    void CheckDragTab(const QPoint& pos);

protected:
    virtual QSize tabSizeHint(int index) const;
    virtual void tabInserted(int index);
    virtual void tabRemoved(int index);
    virtual void tabLayoutChange();

    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class RTabBarPrivate;

    void InitTabOption(RStyleOptionTab* option, int index, bool elide) const;
    void ScrollLeft();
    void ScrollRight();
    // Hands a release to a tab carried out of the bar; filled in with tab dragging.
    void FinishCarriedTab(const QPoint& globalPos);
    // Draws a whole tab (shape and caption) through the themed functions, the base style where they decline.
    void DrawTab(QStylePainter* painter, const RStyleOptionTab& option);

    std::unique_ptr<RTabBarPrivate> d;
};
