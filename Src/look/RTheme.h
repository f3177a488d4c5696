#pragma once

#include "RColor.h"

#include <QColor>

// The colours the program paints with outside document text, in numbered slots. An unset slot (-1) falls
// back along a fixed chain of slots. Changed on the main thread only; worker threads read it.
class RTheme
{
public:
    static constexpr int kSlotCount = 325;
    static constexpr int kFirstStyleSlot = 248;
    static constexpr int kStyleCount = 20;

    RTheme();

    // Unsigned value of the slot, or of the first set slot along the fall-back chain; -1 when none is set.
    RColor GetColor(int slot) const;
    QColor GetQColor(int slot) const;
    void SetColor(int slot, RColor value);

    RTextColor GetTextColor(int slot) const;
    RTextColor GetTextColor(int foreSlot, int backSlot) const;
    RTextColor GetModifiedColor() const;

    // Colours of template styles 1..20; style 0 gives -1 with status 0, any other number -1 with status -1.
    RColor GetStyleForeColor(int style, int* status) const;
    RColor GetStyleBackColor(int style, int* status) const;

private:
    RColor StyleColor(int style, int slotOffset, int* status) const;

    RColor fColors[kSlotCount];
    static int fChain[kSlotCount];
};

// The current theme; owned by the main window, changed in place, never replaced.
extern RTheme* gTheme;
