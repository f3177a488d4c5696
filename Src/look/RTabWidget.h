#pragma once

#include <QBasicTimer>
#include <QByteArray>
#include <QIcon>
#include <QPointer>
#include <QTabWidget>
#include <QWidget>

class QRubberBand;
class QStackedWidget;
class QStyleOptionTabWidgetFrame;
class RTabBar;
class RTabWidgetStack;

// One tab group of document pages: a tab bar above a stack of pages, with the toolkit tab widget's interface.
// Tabs dragged from any group and workspace items dragged from the panels drop onto its bar, its page area or
// the bands at its bottom and right edges that open a new group; each drop reaches the main window as one
// deferred dragTab. Main thread only.
class RTabWidget : public QWidget
{
    Q_OBJECT

public:
    enum TabPosition
    {
        North,
        South,
        West,
        East
    };
    enum TabShape
    {
        Rounded,
        Triangular
    };

    // The drag format of the workspace and project panels; its bytes are passed on unread.
    static constexpr const char* kWorkspaceMime = "application/x-rtreeworkspaceitemmodeldatalist";
    // Depth of the bands along the bottom and right edges that open a new group.
    static constexpr int kBandDepth = 100;

    explicit RTabWidget(QWidget* parent = nullptr);
    ~RTabWidget() override;

    int addTab(QWidget* page, const QString& label);
    int addTab(QWidget* page, const QIcon& icon, const QString& label);
    int insertTab(int index, QWidget* page, const QString& label);
    int insertTab(int index, QWidget* page, const QIcon& icon, const QString& label);
    void removeTab(int index);

    int count() const;
    QWidget* widget(int index) const;
    int indexOf(QWidget* page) const;
    int currentIndex() const;
    QWidget* currentWidget() const;
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    QIcon tabIcon(int index) const;
    void setTabIcon(int index, const QIcon& icon);
    QString tabToolTip(int index) const;
    void setTabToolTip(int index, const QString& tip);
    QString tabWhatsThis(int index) const;
    void setTabWhatsThis(int index, const QString& text);
    bool isTabEnabled(int index) const;
    void setTabEnabled(int index, bool enabled);
    QSize iconSize() const;
    void setIconSize(const QSize& size);
    Qt::TextElideMode elideMode() const;
    void setElideMode(Qt::TextElideMode mode);
    bool usesScrollButtons() const;
    void setUsesScrollButtons(bool use);
    bool documentMode() const;
    void setDocumentMode(bool on);
    TabPosition tabPosition() const { return fTabPosition; }
    void setTabPosition(TabPosition position);
    void setTabPosition(QTabWidget::TabPosition position);
    TabShape tabShape() const { return fTabShape; }
    void setTabShape(TabShape shape);
    QWidget* cornerWidget(Qt::Corner corner = Qt::TopRightCorner) const;
    void setCornerWidget(QWidget* widget, Qt::Corner corner = Qt::TopRightCorner);
    RTabBar* tabBar() const { return fTabBar; }
    void setTabBar(RTabBar* bar);
    QStackedWidget* stack() const { return fStack; }

    void SetTabShowReadOnly(int index, int show);
    void SetTabShowKeepTime(int index, int show);
    int GetShowCloseButton() const;
    void SetShowCloseButton(int show);
    int GetShowDropDownButton() const;
    void SetShowDropDownButton(int show);
    int GetShowScrollButtons() const;
    void SetShowScrollButtons(int show);
    int GetAllowDragging() const;
    void SetAllowDragging(int allow);
    void SkipAnimatedScroll();

    // Tab drags, in this widget's coordinates; source is nonzero when the drag started in this group.
    void DragEnterEvent(const QPoint& pos, int source, const QPixmap& pixmap);
    void DragMoveEvent(const QPoint& pos, int source);
    void DragLeaveEvent();
    bool DropEvent(const QPoint& pos);
    void setInsertTabPosition(int position);
    void calculateInsertTabPosition(const QPoint& pos, int source);
    // The marker, for tests; null until a position was first shown.
    QRubberBand* InsertMarker() const { return fInsertMarker; }
    QRect ContentsRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // True while some group of the process is removing a tab; tab switching waits.
    static bool IsLocked();

    int fInsertTabPosition = -1;
    bool fAllowDropBelow = false;
    bool fAllowDropRight = false;
    RTabWidgetStack* fTabWidgetStack = nullptr;

signals:
    void currentChanged(int index);
    void tabMoved(int from, int to);
    void dragTab(int place, int index, QByteArray& data);
    void backgroundContextMenu(const QPoint& globalPos);

public slots:
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* page);
    void _q_showTab(int index);
    void _q_removeTab(int index);
    void _q_tabMoved(int from, int to);

protected:
    virtual void tabInserted(int index);
    virtual void tabRemoved(int index);
    void initStyleOption(QStyleOptionTabWidgetFrame* option) const;

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setUpLayout(bool onlyCheck = false);
    void UpdateBarShape();
    void RecordDrop(int place, int index, const QByteArray& data);

    RTabBar* fTabBar = nullptr;
    QStackedWidget* fStack = nullptr;
    QRect fPanelRect;
    bool fDirty = true;
    TabPosition fTabPosition = North;
    TabShape fTabShape = Rounded;
    QPointer<QWidget> fLeftCorner;
    QPointer<QWidget> fRightCorner;
    QRubberBand* fInsertMarker = nullptr;
    QBasicTimer fDropTimer;
    int fDropPlace = 0;
    int fDropIndex = 0;
    QByteArray fDropData;
};
