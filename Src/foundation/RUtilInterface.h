#pragma once

#include "RTypes.h"

#include <QChar>
#include <QFont>
#include <QString>

class QLabel;
class QMouseEvent;
class QWidget;

// Helpers that several windows share. The text, CSV, SHA-1 and character functions may be called from any thread;
// the widget functions from the main thread only.

// A path shortened to fit the width by putting "..." in place of folders in the middle; the file name after the
// last "/" is kept whole. A width of -1 means the font's average character width times the count; widths of 24
// pixels or less leave the path alone.
QString R_ShortenFilename(const QString& path, const QFont& font, int width, int count = 0);
// The text cut at the end so that it fits the width, with an ellipsis (U+2026 when the font has it, else "...")
// in place of the rest; the ellipsis alone when nothing else fits.
QString R_ShortenString(const QString& text, const QFont& font, int width);
// The text when shorter than the count, else its first count characters followed by "...".
QString R_CheckLongString(const QString& text, int count);

// The CSV field at *position of one line (read as UTF-8); *position moves behind the field and one comma. A field
// that starts with a double quote runs to the next undoubled quote ("" stands for one), any other to the next
// comma; spaces belong to the field.
QString R_ExtractCSVString(const char* line, int* position);
// The number of a cell, read with R_StringToInt (decimal default, no sign, no C prefixes) whose status goes to
// *status. "Line N (M)" gives M and stores N in *line; with a line pointer and "Line N" alone, N goes to *line and
// the result is -1. Any other cell sets *line to 0 and is read up to its first space.
Rint64 R_ExtractCSVNumber(const QString& cell, int* status, Rint64* line = nullptr);

// SHA-1 of the whole file as 40 lower-case hex digits; a null string when the file cannot be read.
QString R_CalculateFileSHA1(const QString& path);
// Whether the file's SHA-1 matches the expected digits, ignoring case; false for a file that cannot be read.
bool R_CheckFileSHA1(const QString& path, const QString& expected);

// Word selection classes: 0 letter or underscore, 1 digit, 2 white space, 3 anything else; with merge set,
// letters, digits and the underscore all give 4.
int R_GetCharType(char32_t c, int merge = 0);
inline int R_GetCharType(QChar c, int merge = 0)
{
    return R_GetCharType(char32_t(c.unicode()), merge);
}

// After a theme change: repaints a scroll area's viewport and scroll bars, or, for any other widget, the
// viewports, scroll bars, splitter buttons and buttons among its descendants.
void R_ForceUpdate(QWidget* widget);
// Gives the widget's palette, with every colour group's base colour set to the current group's, to its combo
// boxes, spin boxes and pop-up and search line edits, so that they keep their background when disabled or
// inactive.
void R_FixPalettes(QWidget* widget);
// Opens an http, https or mailto link in the desktop's handler; false for any other scheme (links come from
// downloaded news and repository texts) or when the desktop could not open it.
bool R_OpenBrowser(const QString& url);
// Shows the image on the label through an icon of the same path, so that a high-resolution variant beside it
// ("name@2x.png") is used on high-density screens.
void R_CheckHiresPixmap(QLabel* label, const QString& path);
// For a pop-up frame's mouse events: when the press lies on the button that opened the frame, the frame hides on
// the next pass of the event loop and the result is 1; otherwise 0.
int R_CheckCloseFrameByButton(QWidget* frame, QMouseEvent* event, QWidget* button);
