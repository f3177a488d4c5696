#pragma once

#include "RTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QLineEdit;
class QTreeWidgetItem;
class RDocumentLink;

// A heading of the beautify dialog's option tree.
struct TBeautifyAdvancedCategory
{
    QString fName;
};

// One option an engine understands, as the beautify dialog shows it. An empty fValue is an on/off option, fChoices
// non-empty a choice option (fValue its default, the first choice), anything else a typed-in value (numeric when
// the range is not -1, -1).
struct TBeautifyAdvancedOption
{
    QString fName;
    int fLibrary = 0;
    QString fValue;
    QStringList fChoices;
    int fMinimum = -1;
    int fMaximum = -1;
    TBeautifyAdvancedCategory* fCategory = nullptr;
    // The dialog's controls for the option; null until it builds them (main thread only).
    QTreeWidgetItem* fItem = nullptr;
    QComboBox* fCombo = nullptr;
    QLineEdit* fEdit = nullptr;
};

// The bridge to the four formatting engines, each a shared library loaded by name on first use: Artistic Style for
// the C-like modes, pugixml for XML, RapidJSON for JSON and Tidy for HTML. One short-lived instance per request:
// SetOptions, then Beautify (a document range) or BeautifyString (a buffer).
//
// Threads: the dialog calls it on the main thread, the built-ins on the interpreter thread. The option table and the
// entry points are class-wide and written once (under a once flag and a load mutex); status messages go through the
// foundation's helpers, which pass them to the main thread.
class RBeautify
{
public:
    // Beautify modes (the language's BEAUTIFY_MODE_ constants).
    enum : int
    {
        kModeC = 0,
        kModeCSharp = 1,
        kModeHTML = 2,
        kModeJava = 3,
        kModeJavaScript = 4,
        kModeJSON = 5,
        kModeObjectiveC = 6,
        kModeXML = 7,
    };
    // Engine numbers of the advanced options.
    enum : int
    {
        kLibAStyle = 0,
        kLibXML = 1,
        kLibJSON = 2,
        kLibHTML = 3,
    };
    // Results of Beautify besides 0 (replaced, or an empty range) and -1 (the document cannot change, the range is
    // too large, or the engine returned nothing).
    static constexpr int kUnchanged = 200;
    static constexpr int kNoLibrary = -99;

    RBeautify();
    ~RBeautify();
    RBeautify(const RBeautify&) = delete;
    RBeautify& operator=(const RBeautify&) = delete;

    void SetOptions(const char* text);
    void SetOptions(const QString& text);

    // The advanced option table, built on first call (any thread).
    static const std::vector<TBeautifyAdvancedOption*>& CreateOptions();
    static TBeautifyAdvancedOption* FindAdvancedOption(int library, const QString& name);

    // A line of an option text split at its first and second "=", nothing trimmed but the line's ends; false for a
    // blank or comment line ("#" or a backslash first).
    static bool ParseLine(const QString& line, QString* name, QString* value, QString* value2);
    // The text with a line "name=no" (wrap 0, sort-attributes none) for every Tidy option of the table it does not
    // name.
    static QString ExpandHTMLOptions(const QString& text);
    // What the XML and JSON engines get from an option text: the indent string and pugixml's format flags.
    static void GetGenericSettings(const QString& text, QByteArray* indent, unsigned int* flags);

    // The engine of a mode: XML, JSON and HTML their own, every other mode Artistic Style.
    static int GetLibraryForMode(int mode);
    // The library of a mode's engine: "astyle", "tidy-html", "pugixml" or "rapidjson".
    static QString GetLibraryName(int mode);
    // Loads the engine of the mode once per process: 0 when its entry point is there, else -1. libraryName gets the
    // library's name whenever a load is tried.
    static int LoadDLLFunctions(int mode, QString* libraryName);
    // Where engines are looked for: the folder first (by full file name), then, with bareNames, the library search
    // path. The program's own "lib" folder by default; tests point it elsewhere or hide the engines. A new place
    // drops the engines found so far, so that the next use looks there.
    static void SetLibraryFolder(const QString& folder, bool bareNames);

    // size bytes of buffer (followed by two zero bytes) in the character set and byte order, beautified into a new
    // buffer (delete[]) of *newSize bytes, or null on failure.
    char* BeautifyString(int mode, int charSet, int bigEndian, const char* buffer, Rint64 size, Rint64* newSize);
    // Beautifies [start, start + size) of the document's file, replacing it when it changed. flag 0 (the dialog)
    // records the replacement as one user edit, 1 (a script) as part of the run's step.
    int Beautify(int mode, RDocumentLink* document, Rint64 start, Rint64 size, Rint64* newSize, int flag);

private:
    char* BeautifyAStyle(int charSet, int bigEndian, const char* buffer, Rint64 size, Rint64* newSize);
    char* BeautifyGeneric(int mode, int charSet, int bigEndian, const char* buffer, Rint64 size, Rint64* newSize);

    QByteArray fOptionText;
};
