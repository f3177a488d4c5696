#pragma once

#include "RColor.h"

#include <QComboBox>

// A combo box that shows a foreground and background colour pair as two overlapping swatches at its right end.
// The owner sets the pair; -1 leaves a swatch unfilled. Main thread only.
class RComboBoxColor : public QComboBox
{
    Q_OBJECT

public:
    explicit RComboBoxColor(QWidget* parent = nullptr);
    ~RComboBoxColor() override;

    const RTextColor& GetTextColor() const { return textColor; }
    void SetTextColor(const RTextColor& color);

    // Where the swatches lie in a widget of the given size, outline included; the foreground one is drawn last.
    static QRect BackSwatchRect(const QSize& size);
    static QRect ForeSwatchRect(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RTextColor textColor{gColorNone, gColorNone};
};
