#pragma once

#include "RTypes.h"

#include <QByteArray>
#include <QString>

class RDocumentLink;

// Reformats source text with the formatting library of a mode (RBeautifyLibrary): a text on its own, or a range of
// a document, which it rewrites only when the text changed. Used on the interpreter thread by the built-ins.
class RBeautify
{
public:
    // What Beautify answers besides 0 (formatted and replaced, or an empty range) and -1 (a read-only document, one
    // whose size cannot change, a failed read or a failed format).
    static constexpr int kUnchanged = 200;
    static constexpr int kNoLibrary = -99;

    // The library that formats a mode: "astyle", "tidy-html", "pugixml" or "rapidjson"; empty for another mode.
    static QString GetLibraryName(int mode);

    void SetOptions(const QString& text) { options = text; }

    // The text's bytes (in charSet and byte order) reformatted into result in the same encoding: 0, -1 when the
    // library cannot be loaded or fails.
    int BeautifyString(int mode, int charSet, int bigEndian, const QByteArray& text, QByteArray* result);
    // Reformats [start, start + size) of the document's file in its character set and byte order. newSize gets the
    // range's size afterwards. With showMessages, a library that cannot be loaded is named in the status bar.
    int Beautify(int mode, RDocumentLink* document, Rint64 start, Rint64 size, Rint64* newSize, int showMessages);

private:
    QString options;
};
