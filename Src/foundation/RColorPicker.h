#pragma once

#include "RTypes.h"

#include <QString>
#include <QToolButton>
#include <memory>

class RColorPickerPopup;

// A tool button that shows one colour value and opens the colour popup on a press.
// It paints and signals only; the fields naming theme and style entries belong to the dialog that places it.
// Main thread only.
class RColorPicker : public QToolButton
{
    Q_OBJECT

public:
    explicit RColorPicker(QWidget* parent = nullptr);
    explicit RColorPicker(int colorIndex, QWidget* parent = nullptr);
    RColorPicker(const QString& styleName, int stylePart, QWidget* parent = nullptr);
    ~RColorPicker() override;

    RColor GetColor() const { return color; }
    int GetAlpha() const { return alpha; }
    // Nothing happens for the current colour unless force is set; otherwise stores, signals the argument when emit
    // is set and repaints.
    void SetColor(RColor newColor, int emitSignal = 0, int signalArgument = 0, int force = 0);
    // Signals ColorChanged(1) when emit is set and the alpha changed.
    void SetAlpha(int newAlpha, int emitSignal = 0);

    // The popup, once a press has made it; null before.
    RColorPickerPopup* GetPopup() const { return popup.get(); }

    // Passed to the popup, which then offers "None".
    int allowNone = 1;
    // Shows "Native" and opens no popup.
    int native = 0;
    // Which theme colour the button stands for, -1 none.
    int colorIndex = -1;
    // Theme flag bits from which the options dialog sets native.
    int nativeMask = 0;
    // The syntax style the button stands for, and which of its two colours (-1 none).
    QString styleName;
    int stylePart = -1;
    // The theme value that holds the colour's opacity, -1 when the colour has none.
    int alphaIndex = -1;

signals:
    void ColorChanged(int argument);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetMinimumFromFont();

    RColor color = 0;
    std::unique_ptr<RColorPickerPopup> popup;
    int alpha = -1;
};
