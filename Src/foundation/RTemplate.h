#pragma once

#include <QString>
#include <cstdio>

// One known template: the files it applies to and what happens when such a file is opened. The configuration
// keeps the entries; the options dialog edits copies. Main thread only.
class RTemplate
{
public:
    RTemplate() = default;
    RTemplate(const RTemplate&) = delete;
    RTemplate& operator=(const RTemplate&) = delete;

    // Reads the fields the given file version has; the others keep their construction values. -1 when the stream
    // ends inside the record, else 0.
    int Read(FILE* file, int version);
    // Writes exactly the fields Read takes at that version, so a record always reads back as written.
    int Write(FILE* file, int version) const;

    // A new entry with every field copied; the caller owns it.
    RTemplate* Copy() const;
    // The file name with its path and environment variables expanded; empty when one cannot be expanded.
    QString GetFullFilename() const;

    QString fName;
    QString fFileMask; // masks of the files the template applies to; empty matches nothing
    int fShowInMenu = 1;
    QString fFilename; // may begin with a path variable
    int fRunOnLoad = 1;
    int fShowEditorOnLoad = 0;
    int fRepositoryID = 0; // 0 when not installed from the online repository
    QString fCategory;     // the Templates menu group
    QString fIDBytes;      // identifying bytes a matching file begins with
    int fCheckIDBytes = 1; // 0: the mask alone decides
};
