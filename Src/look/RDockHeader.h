#pragma once

#include "RColor.h"

#include <QLabel>

class QMenu;
class RToolButton;

// Title line of a dock panel, or the header above a document's template results and in an editor page: title,
// close and menu buttons, an optional refresh button, theme colours and a highlight under the mouse.
class RDockHeader : public QLabel
{
    Q_OBJECT

public:
    // Forms make the document's header strips, not dock panels.
    explicit RDockHeader(QWidget* parent = nullptr, int dockPanel = 0);

    void ShowCloseButton(int show);
    void SetMouseOver(int over);
    void SetShowOffsetMenu(int show);
    void SetShowRefreshButton(int show);
    // An invalid colour means the theme's dock-header text colour.
    void ApplyColors(QColor color);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    virtual void layoutButton();

    RToolButton* closeButton() const { return fCloseButton; }
    RToolButton* menuButton() const { return fMenuButton; }
    RToolButton* refreshButton() const { return fRefreshButton; }
    QMenu* headerMenu() const { return fMenu; }

    RColor fLineColor;
    bool fDockPanel;
    bool fShowRefreshButton = false;
    bool fMouseOver = false;
    bool fDarkRefreshIcon = false;
    bool fNativeHeader = false;
    bool fShowOffsetMenu = false;

signals:
    void closeButtonClicked();
    void refreshButtonClicked();
    void hideClicked();
    void floatClicked();
    void resetClicked();
    void changeOffsetClicked();
    void clearOffsetClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int TextBaseline() const;

    RToolButton* fCloseButton;
    RToolButton* fMenuButton;
    QMenu* fMenu;
    RToolButton* fRefreshButton = nullptr;
};
