#pragma once

// The colour picker that Insert Color asks with. Its code registers an implementation with the main window;
// without one the command does nothing. The call runs the dialog modally on the main thread.
class REditDialogs
{
public:
    virtual ~REditDialogs() = default;

    // Opens the colour dialog on color (red in the low byte); the chosen colour, or -1 when cancelled.
    virtual int SelectColor(int color) = 0;
};
