#pragma once

#include "RTypes.h"

#include <QDialog>
#include <functional>

class TFormAddBookmark;
class TFormEdit;

// The bookmark dialog, null until first needed; it forgets itself when deleted.
extern TFormAddBookmark* FormAddBookmark;

// Adds or edits one bookmark of the active document when run modally, and carries the bookmark operations of the
// Search menu. The bookmark subsystem makes the real dialog through the factory. Main thread only.
class TFormAddBookmark : public QDialog
{
    Q_OBJECT

public:
    TFormAddBookmark(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}
    ~TFormAddBookmark() override;

    // Prepares the dialog for a bookmark over [start, start + size) of the active document (size 0 at the cursor).
    virtual void Setup(Rint64 start, Rint64 size) = 0;
    // Moves the active document's cursor to the next (1) or previous (0) bookmark.
    virtual void GotoBookmark(int next) = 0;
    // Whether a bookmark of the document covers position.
    virtual bool FindBookmark(TFormEdit* document, Rint64 position) = 0;
    // Removes the bookmark that covers position ("Removed bookmark ...").
    virtual void RemoveBookmark(TFormEdit* document, Rint64 position) = 0;
    // A bookmark without a name in the theme's colour, at least one byte ("Added bookmark", or "Edited bookmark"
    // when it redefines one).
    virtual void AddSimpleBookmark(TFormEdit* document, Rint64 position, Rint64 size) = 0;

    static std::function<TFormAddBookmark*(QWidget* parent, Qt::WindowFlags flags)> fFactory;
};
