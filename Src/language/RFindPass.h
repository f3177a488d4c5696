#pragma once

#include "RTypes.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class RFile;

// The find engine as the find built-ins use it. The engine lives in a higher layer; it installs a factory at
// start-up and a run makes one pass on first use and keeps it, since Find Next searches again with what the last
// search loaded. Everything runs on the thread of the run; no hit reaches a document, its colours or a panel.
class RFindPass
{
public:
    // A value to search for (or to put in), as bytes and a find type of the engine.
    struct Data
    {
        QByteArray bytes;
        int type = 1;
    };
    // The fields of the engine's options that the built-ins set; the others keep the engine's defaults.
    struct Options
    {
        int matchCase = 1;
        int wholeWord = 0;
        int method = 0;
        QString tolerance = QStringLiteral(".01");
        int down = 1;
        int wildcardLength = 0; // above 0 replaces the default
        int padWithZeros = 0;
        int subdirectories = 1;
        int allOpenFiles = 0;
        int symbolicLinks = 1;
    };
    struct Hit
    {
        Rint64 start = 0;
        Rint64 size = 0;
        int type = 0;
    };
    struct FileHits
    {
        QString fileName;
        std::vector<Hit> hits;
    };

    virtual ~RFindPass() = default;

    // Loads the search data, options and range [start, start + size) of file (null for find in files).
    virtual void StartFind(RFile* file, const Options& options, const Data& find, int byteOrder, int charSet,
                           Rint64 start, Rint64 size) = 0;
    virtual void StartReplace(RFile* file, const Options& options, const Data& find, const Data& replace, int byteOrder,
                              int charSet, Rint64 start, Rint64 size) = 0;
    // The hits of the loaded range in ascending order; the engine's result code.
    virtual int FindAll(std::vector<Hit>* hits) = 0;
    // From position (backwards when down is 0), skipping a hit equal to (position, size); the hit comes back
    // through both. 0 found, 100 found only after wrapping around the range, or a negative code.
    virtual int FindNext(int down, Rint64& position, Rint64& size) = 0;
    // Shortens the loaded range when the file has become shorter.
    virtual void EnsureSearchRangeValid() = 0;
    // The number of replacements, as one undo step, or the negative result of the last search when none.
    virtual Rint64 ReplaceAll(Rint64 start) = 0;
    // The files of the folder (masks as the find bar takes them) with their hits; the engine's result code.
    virtual int FindInFiles(const QString& directory, const QString& masks, std::vector<FileHits>* files) = 0;
    // Strings of type (0 8-bit, 1 Unicode, 2 both) made of the characters of flags and custom, one list of hits
    // per kind; a custom text that does not parse contributes what was read before the fault.
    virtual int FindStrings(RFile* file, Rint64 start, Rint64 size, int type, int flags, const QString& custom,
                            int minLength, int requireZero, int byteOrder, int charSet,
                            std::vector<std::vector<Hit>>* records) = 0;
};

// Makes a new pass; null when none can be made. Installed once at start-up (tests install their own); null
// uninstalls. Any thread may read it.
using RFindPassFactory = std::unique_ptr<RFindPass> (*)();
void R_SetFindPassFactory(RFindPassFactory factory);
RFindPassFactory R_GetFindPassFactory();
