#pragma once

#include "RTypes.h"

#include <QString>

class REditDocument;

// One place in the back-and-forward list; a value, copied in and out. The default is the empty entry.
struct RNavigationHistoryEntry
{
    REditDocument* editor = nullptr; // null once the view was closed
    QString fileName;                // refreshed when the view is unlinked
    Rint64 position = 0;
    int reason = -1;
    int templateRow = -1; // reasons 10 and 11: the focused row of the results view
    int templateView = 0; // reasons 10 and 11: 1 the document's results, 2 the variables panel, 0 another view
    Rint64 time = 0;      // milliseconds since the epoch at creation
    QString cachedText;   // display text without file name, kept when the view is unlinked
    QString templateText; // reasons 10 and 11: "name=value" of the focused row
};
// Moved as bytes when the list makes room: the history drops its oldest entry on every push once full.
Q_DECLARE_TYPEINFO(RNavigationHistoryEntry, Q_RELOCATABLE_TYPE);
