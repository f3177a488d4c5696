#pragma once

#include <QPoint>
#include <functional>
#include <memory>

class RColorPicker;

// The colour popup that an RColorPicker opens. The window itself belongs to the tool dialogs, a higher layer,
// which installs a factory at start-up; without one the picker opens nothing.
//
// The popup reports a choice by calling RColorPicker::SetColor with emit set (gColorNone for "None") and its
// opacity slider by RColorPicker::SetAlpha (value, 1), then hides itself. Main thread only.
class RColorPickerPopup
{
public:
    // Makes the popup for a picker: a popup window with the picker as its parent. The picker owns the popup and
    // deletes it, before its own children go, so a popup widget must not delete itself (no WA_DeleteOnClose).
    using Factory = std::function<std::unique_ptr<RColorPickerPopup>(RColorPicker* picker)>;

    virtual ~RColorPickerPopup();

    // Places the popup at a screen point and fills it from the picker (its colour, its alpha when the picker's
    // alpha index is not -1); "None" is offered only when allow none is set.
    virtual void Setup(const QPoint& screenPoint, int allowNone, RColorPicker* picker) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    // An empty factory removes the installed one.
    static void SetFactory(Factory factory);
    // Null when no factory is installed.
    static std::unique_ptr<RColorPickerPopup> Create(RColorPicker* picker);
};
