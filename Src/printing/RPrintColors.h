#pragma once

#include "RColor.h"

#include <functional>
#include <unordered_map>

class RTheme;

// The colours of a dark look as they go on white paper: each colour the look paints with (its slots and its syntax
// styles) becomes the colour its light twin paints the same element with; a colour that is no part of the look
// keeps its hue, a light text colour darkened and a dark cell lightened, so that nothing prints light on white.
//
// Main thread only.
class RPrintColors
{
public:
    // The map for the look, or none when the look is light and its colours print as they are.
    static std::function<RColor(RColor, bool)> ForPaper(const RTheme* look);
    // The built-in light look a dark one is the twin of.
    static QString LightTwin(const QString& darkName);

    RColor Map(RColor color, bool background) const;

private:
    std::unordered_map<RColor, RColor> fFore;
    std::unordered_map<RColor, RColor> fBack;
};
