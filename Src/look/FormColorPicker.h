#pragma once

#include "RColorPickerPopup.h"
#include "RTypes.h"
#include "ui_FormColorPicker.h"

#include <QColor>
#include <QFrame>

class QColorDialog;
class QPainter;
class RColorPicker;

// The popup under a colour picker button: 120 swatches (greys, HSV rows, the configuration's first 12 custom
// colours), an optional "None" bar, "More Colors..." that opens the toolkit's colour dialog, and an opacity slider
// for buttons that carry an opacity. Also the colour dialog on its own, sharing the 16 custom colours of the
// configuration with every use. Main thread only.
//
// Items: 0 "None" (only when offered), 1 to 120 the swatches row by row, 121 "More Colors...".
class TFormColorPicker : public QFrame, public Ui_FormColorPicker, public RColorPickerPopup
{
    Q_OBJECT

public:
    static constexpr int kItemNone = 0;
    static constexpr int kItemMore = 121;
    static constexpr int kSwatches = 120;

    TFormColorPicker(QWidget* parent, Qt::WindowFlags flags);

    // RColorPickerPopup
    void Setup(const QPoint& screenPoint, int allowNone, RColorPicker* picker) override;
    void Show() override;
    void Hide() override;

    // The item's rectangle in the palette box, inclusive edges.
    void GetItemRect(int item, QRect* rect) const;
    // The item at a point of the popup, -1 for none.
    int ColorHitTest(int x, int y) const;
    RColor GetSwatchColor(int item) const { return item >= 1 && item <= kSwatches ? fSwatches[item - 1] : -1; }
    int GetSelectedItem() const { return fSelected; }
    int GetHoveredItem() const { return fHovered; }

    // The toolkit's colour dialog on start (no popup: centred over the main window); the chosen colour, or -1.
    static int SelectColor(RColor start, TFormColorPicker* popup);
    // A new non-native dialog, parented to the popup or the active main window; the caller owns it.
    static QColorDialog* CreateColorDialog(const QColor& color, QWidget* popup, bool showAlpha);
    static void SaveColorDialogColors(const QColorDialog* dialog);
    // The colour dialog's custom slot of the configuration's custom colour index (two rows of eight, by columns).
    static int CustomSlot(int index) { return index < 8 ? 2 * index : 2 * index - 15; }

    // Makes colour picker buttons open this popup.
    static void InstallFactory();

    void on_PaintBox_paint(QWidget* box, QPainter* painter);
    void on_SliderOpacity_sliderReleased();
    void On_ColorDialog_currentColorChanged(const QColor& color);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void BuildSwatches();
    void ChooseItem(int item);
    void MoreColors();

    RColorPicker* fPicker = nullptr;
    RColor fSwatches[kSwatches] = {};
    int fSelected = -1;
    int fHovered = -1;
    int fShowNone = 1;
};
