#pragma once

#include "RTypes.h"

#include <QString>
#include <cstdio>
#include <functional>

// A user-defined external program: started detached with arguments taken from the active document.
// Argument codes: %f the document's file name, %c the cursor, %s the selection start, %z the selection size.
//
// Main thread only.
class RExternal
{
public:
    // The values the argument codes insert. The document layer lies above this one, so the main window hands
    // them over through SetDocumentSource; without a source, or with open false, the codes insert nothing.
    struct Document
    {
        bool open = false;
        QString fileName;
        Rint64 cursor = -1;
        Rint64 selStart = -1;
        Rint64 selSize = -1;
    };
    using DocumentSource = std::function<Document()>;
    static void SetDocumentSource(DocumentSource source);

    // The eight fields in order, whatever the file's version. Read sets the defaults first; -1 when the stream
    // ended inside the record, else 0.
    int Read(FILE* file);
    int Write(FILE* file) const;
    // The caller owns the copy.
    RExternal* Copy() const { return new RExternal(*this); }

    // Expands the argument codes with the active document's values: 0 with out set, or -1 with out unchanged
    // for a "%" followed by anything but f, c, s or z (or by nothing). A file name holding a blank is put in
    // double quotes unless the text already encloses the code in a pair of quotes.
    int ExpandArguments(const QString& text, QString& out) const;
    // Expands the arguments, then path and environment variables in the arguments, the program and the working
    // folder, and starts the program without waiting for it. The file name arrives as one whole argument, and
    // nothing in it is expanded. 0 when it started; -1 after telling the user (a missing variable only warns in
    // the status bar).
    int LaunchProgram() const;

    QString fName;    // the menu text; the key the record is found by
    int fVisible = 1; // listed in the Tools menu
    QString fProgram;
    QString fArguments;
    QString fWorkingDir; // empty: the editor's current folder
    int fHexNumbers = 0; // positions and sizes in hexadecimal digits
    int fReserved = 1;   // stored and copied only
    QString fReservedText;
};
