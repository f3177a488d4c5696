#pragma once

#include "RScrollBar.h"

#include <QPointer>

class REditZyq;

// A scroll bar that keeps one editor widget and itself in step: UpdateScroll reads the editor's position and
// moving the bar scrolls the editor. Vertical bars count lines, display rows or (long wrapped text) bytes.
// Main thread only.
class RScrollBarEdit : public RScrollBar
{
    Q_OBJECT

public:
    explicit RScrollBarEdit(Qt::Orientation orientation, QWidget* parent = nullptr);
    // Vertical; forms set the orientation afterwards.
    explicit RScrollBarEdit(QWidget* parent = nullptr);

    // The bar is enabled exactly while an editor is set.
    void SetEditor(REditZyq* editor);
    REditZyq* GetEditor() const { return fEditor; }
    // Shown and hidden together with a horizontal bar (the frame's corner image).
    void SetCompanion(QWidget* companion) { fCompanion = companion; }
    void UpdateScroll();

public slots:
    void On_ValueChanged(Rint64 value);
    void On_HandleAction(int action);

private:
    // Vertical units: 0 display rows, 1 lines, 2 bytes (long wrapped text), 3 hex lines.
    int VerticalUnits() const;

    QPointer<REditZyq> fEditor;
    QPointer<QWidget> fCompanion;
    int fUpdating = 0;
    int fLastSliderPosition = 0;
};
