#pragma once

#include "RTypes.h"

#include <QString>
#include <QStringList>

class TFormEdit;

// The dialogs the Edit menu asks its questions with: the select dialog in its three uses, Paste Special and the
// colour picker. The dialogs' own code registers an implementation with the main window; without one the commands
// that need a dialog do nothing. Each call runs its dialog modally on the main thread.
class REditDialogs
{
public:
    // The uses of the select dialog; each keeps its own remembered values.
    enum
    {
        kInsertBytes = 1,
        kOverwriteBytes = 2,
        kSetFileSize = 3
    };

    // What the select dialog gives back on OK: the start as a file offset (already converted from the document's
    // virtual addresses), the size and the fill byte.
    struct SelectResult
    {
        Rint64 start = 0;
        Rint64 size = 0;
        int fill = 0;
    };

    virtual ~REditDialogs() = default;

    // Prepares the dialog of that use with start (a virtual address of the document, -1 for none), size (-1 offers
    // the last size used) and the largest value allowed, and runs it. 1 with result filled on OK, else 0.
    virtual int RunSelectDialog(int use, TFormEdit* document, Rint64 start, Rint64 size, Rint64 maximum,
                                SelectResult& result) = 0;
    // Lists the clipboard's data types (never empty) with the first selected and runs the dialog. 1 with the chosen
    // type on OK, else 0.
    virtual int RunPasteSpecial(const QStringList& types, QString& chosen) = 0;
    // Opens the colour dialog on color (red in the low byte); the chosen colour, or -1 when cancelled.
    virtual int SelectColor(int color) = 0;
};
