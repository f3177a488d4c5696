#pragma once

#include "RTypes.h"

#include <QString>

class QObject;
class RFile;
class RLinefeeds;

// What the editor widget asks its document directly; everything else travels through the widget's signals. The
// document window implements it and the scroll area hands it to the widget before the widget is laid out.
class REditDocument
{
public:
    virtual ~REditDocument() = default;
    // Whether synchronized scrolling of views is on in the main window.
    virtual int GetSynchronizing() = 0;
    // Bytes per character of the document's character set.
    virtual int GetBytesPerChar() = 0;

    // Read by the navigation history and the editor frame; the frame's connections to the document end with it.
    virtual QObject* GetObject() = 0;
    // The document's file name as shown.
    virtual QString GetFilename() = 0;
    // The line of a position as the main editor counts lines: hex mode pos / bytes per line, text mode the line
    // index's line, -1 when it has none.
    virtual Rint64 PosToLine(Rint64 pos) = 0;
    virtual Rint64 GetDataSize() = 0;
    // The line without its linefeed, at most byteLimit bytes, in the document's character set. 0, or -1 without
    // a line index or when the line cannot be read.
    virtual int ReadLine(Rint64 line, QString* text, Rint64 byteLimit) = 0;
    virtual RFile* GetFile() = 0;
    // Null in hex mode.
    virtual RLinefeeds* GetLinefeeds() = 0;
};
