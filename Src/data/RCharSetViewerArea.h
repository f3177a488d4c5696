#pragma once

#include <QWidget>
#include <memory>

class QFont;
class RCharSet;
class RCharSetViewer;

namespace Ui {
class RCharSetViewerArea;
}

// The character set viewer with its scroll bars, as dialogs embed it: the vertical bar scrolls the grid, the
// horizontal bar (shown only for sets of more than one page) changes the page. Main thread only.
class RCharSetViewerArea : public QWidget
{
    Q_OBJECT

public:
    explicit RCharSetViewerArea(QWidget* parent = nullptr);
    ~RCharSetViewerArea() override;

    void SetCharSet(RCharSet* charSet);
    int GetSelected() const;
    void SetSelected(int cell);
    int GetSelectedUCS4() const;
    void SetSelectedUCS4(int codePoint);
    void Select(int code);
    int GetScrollX() const;
    void ScrollX(int page);
    void SetFont(const QFont& font);

    RCharSetViewer* GetViewer() const;

    // Mirrors the viewer's scroll state in the bars.
    void SetupScrollBars();

signals:
    void CharClicked(int code);

private slots:
    void on_ScrollBarRight_valueChanged(int value);
    void on_ScrollBarBottom_valueChanged(int value);
    void on_Viewer_Resize();

private:
    std::unique_ptr<Ui::RCharSetViewerArea> ui;
};
