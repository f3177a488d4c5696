#pragma once

#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdio>

class QMenu;
class QRect;
class RCharSet;

// The characters of one character set as a 16 x 16 grid of cells, 256 codes (one page) at a time, with row labels,
// a hover highlight with a tooltip and a selection. Single-byte sets have one page; every other set has 256 pages
// (code points for UTF-16 and UTF-32, lead and trail byte for the others). The owner keeps the set alive while it
// is shown. Main thread only.
class RCharSetViewer : public QWidget
{
    Q_OBJECT

public:
    explicit RCharSetViewer(QWidget* parent = nullptr);
    ~RCharSetViewer() override;

    void SetCharSet(RCharSet* charSet);
    RCharSet* GetCharSet() const { return fCharSet; }
    void SetFont(const QFont& font);

    // Set the fields only; the owner repaints.
    void SetSelected(int cell) { fSelected = cell; }
    void SetSelectedUCS4(int codePoint) { fSelectedUCS4 = codePoint; }
    int GetSelected() const { return fSelected; }
    int GetSelectedUCS4() const { return fSelectedUCS4; }
    // Selects the cell of the code and shows its page; a negative code clears the selection.
    void Select(int code);

    void ScrollX(int page);
    void ScrollY(int offset);
    int GetScrollX() const { return fPage; }
    int GetScrollY() const { return fScrollY; }
    int GetMaxPage() const { return fMaxPage; }
    int GetMaxScrollY() const { return fMaxScrollY; }
    int GetVisibleHeight() const { return fVisibleHeight; }

    int GetCellWidth() const { return fCellWidth; }
    int GetCellHeight() const { return fCellHeight; }
    int GetLeftMargin() const { return fLeftMargin; }
    int GetGridLeft() const { return fGridLeft; }
    int GetGridRight() const { return fGridRight; }
    int GetGridTop() const { return fGridTop; }
    int GetGridBottom() const { return fGridBottom; }
    int GetHover() const { return fHover; }

    // The cell (0 to 255) under a point, or -1 outside the grid.
    int HitTest(int x, int y) const;
    void GetItemRect(QRect& rect, int column, int row) const;
    void GetItemRect(QRect& rect, int cell) const;

    // The text of a code of the current set, empty for an incomplete sequence; *codePoint is its only code point,
    // or -1 when it has none or several.
    QString GetCharSetCharacter(int code, int* codePoint) const;
    // The label of one of the 16 rows of the current page.
    QString GetRowLabel(int row) const;
    // The rich text of the tooltip of a cell of the current page.
    QString GetToolTipText(int cell) const;
    // The font the grid is painted with: the shared custom font when one is in use.
    QFont GetPaintFont() const;

    // The shared font choice in the configuration file; nothing is read for versions up to 9008.
    static int WriteOptions(FILE* f, int version);
    static int ReadOptions(FILE* f, int version);

    static int fUseCustomFont;
    static QFont fCustomFont;

public slots:
    // The context menu's commands.
    void ChangeFont();
    void ResetFont();

signals:
    void CharClicked(int code);
    // After every layout and wheel scroll, so that the owner updates its scroll bars.
    void Resize();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Layout();
    void UpdateHoverPoint(const QPoint& point);
    int GetLabelDigits() const;
    bool IsUnicodeSet() const;

    RCharSet* fCharSet = nullptr;
    int fCellWidth = 16;
    int fCellHeight = 16;
    int fPage = 0;
    int fScrollY = 0;
    int fMaxPage = 0;
    int fMaxScrollY = 0;
    int fVisibleHeight = 0;
    int fLeftMargin = 0;
    int fGridLeft = 0;
    int fGridRight = 0;
    int fGridTop = 0;
    int fGridBottom = 0;
    int fSelected = -1;
    int fHover = -1;
    int fSelectedUCS4 = -1;
    QFont fFont;
    QPoint fHoverPoint;
    QMenu* fMenu = nullptr; // child of the viewer
};
