#pragma once

#include <QList>

// One tab stack as a workspace records it: arrangement, group sizes and the floating window's place.
struct RWorkspaceStackEntry
{
    bool horizontal = true;
    QList<int> groupSizes;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
};
