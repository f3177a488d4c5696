#pragma once

#include <QByteArray>
#include <QString>

class RFile;
class RInterface;
class TFormEdit;
class TFormZyqEd;

// The window's new documents and their file types: the names and comment headers of new files, the file filters,
// and how a document's display profile and syntax are detected and changed. The window owns it.
class RMainDocumentNew
{
public:
    explicit RMainDocumentNew(TFormZyqEd& window) : fWindow(window) {}

    // kind 0 Untitled, 1 script, 2 template, 3 calculator; the new window, null when the file could not be made.
    TFormEdit* CreateFile(int kind, bool runTemplates = true);
    int CreateFileWithInterface(const QString& profileName, bool runTemplates);
    // A new document of the New File type of that name; a type that no longer exists is ignored.
    void ActivateNewFile(const QString& typeName);
    static QString GetUniqueFilename(const QString& pattern);
    // The bytes of the comment header put into a new script (kind 1) or template (kind 2); 0 for other kinds.
    static int InsertHeader(RFile* file, int kind);
    static QByteArray GetHeaderText(int kind);
    static int CalculateFileTypeFromFilename(const QString& name);
    static QString GetFilter();
    static QString GetScriptFilter();
    static QString GetTemplateFilter();
    static QString GetSyntaxFilter();

    static RInterface* AutoDetectInterface(RFile* file, int* endianOut, int* charSetOut);
    static RInterface* FindInterfaceByType(int type, int charSet);
    // A syntax id, -1 for none.
    static int AutoDetectSyntax(RFile* file, int charSet, int endian);
    // -1 in any value keeps what the profile gives; columnMode is not applied.
    static void SetEditorInterface(TFormEdit* window, RInterface* profile, int endian, int wordWrap, int columnMode,
                                   int charSet, int dataWidth);
    int ChangeFileInterface(TFormEdit* window, RInterface* profile, int clearLineIndex, int checkBOM);
    int ChangeFileInterface(TFormEdit* window, const QString& profileName, int clearLineIndex, int checkBOM);
    // A text window without a usable line index falls back to hex.
    static void CheckValidInterface(TFormEdit* window);
    // Remembers the window's profile, byte order, wrap, columns, character set, width and syntax for its file.
    static void SaveLastUsedInterface(TFormEdit* window);

private:
    TFormZyqEd& fWindow;
};
