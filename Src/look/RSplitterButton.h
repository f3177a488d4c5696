#pragma once

#include <QPointer>
#include <QWidget>

class QRubberBand;
class QSplitter;
class QSplitterHandle;

// A thin bar the user drags to move a splitter handle, typically to open a collapsed pane: a rubber band follows
// the drag and the release puts the handle there.
class RSplitterButton : public QWidget
{
    Q_OBJECT

public:
    explicit RSplitterButton(QWidget* parent = nullptr);
    ~RSplitterButton() override;

    void ConnectToSplitter(QWidget* pane, QSplitter* splitterWidget, QSplitterHandle* splitterHandle);
    // 4 pixels high with the top line, else 5.
    void AdjustHeight();

    // The widget the drag range and the rubber band refer to: the splitter's parent, or the one above it when
    // that is a splitter too.
    QWidget* GetBaseWidget() const;
    void CalculateRange();
    // The global y in base-widget coordinates, within the drag range.
    int CalculatePos(int globalY) const;
    void ShowRubberBand(int position);
    void HideRubberBand();
    // The handle's index among the splitter's handles, or -1.
    int CalculateSplitterIndex() const;
    // Sizes the two panes around the handle so that it lands at the position.
    void UpdateSplitter(int position);

    // Not owned.
    QWidget* paneWidget = nullptr;
    QSplitter* splitter = nullptr;
    QSplitterHandle* handle = nullptr;
    // Owned while a drag runs; its parent is the base widget, which may delete it first.
    QPointer<QRubberBand> rubberBand;
    int rangeMin = 0;
    int rangeMax = 0;
    int topLine = 0;
    int bottomLine = 0;
    bool hovered = false;

signals:
    void updateSplitter();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsActive() const;
};
