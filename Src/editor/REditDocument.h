#pragma once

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
};
