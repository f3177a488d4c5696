#pragma once

#include <QString>
#include <cstdio>

// One entry of the File > New menu: the profile and syntax a new file of that type is edited with.
class RNewFileOptions
{
public:
    RNewFileOptions() = default;
    RNewFileOptions(const QString& name, int interfaceID, int syntaxID)
        : fName(name), fInterfaceID(interfaceID), fSyntaxID(syntaxID)
    {
    }
    int Write(FILE* file, int version) const;
    // Fields the version lacks keep their values. -1 when the stream ended inside the record, else 0.
    int Read(FILE* file, int version);
    // Files up to 15025 named the syntax by a keyword: "CPP" 1, "HTML" 3, "PHP" 4, "XML" 5, else 0; word wrap off.
    void DeriveSyntaxFromKeyword();
    RNewFileOptions* Copy() const { return new RNewFileOptions(*this); }

    static constexpr int kFirstVersionWithSyntax = 15026;

    QString fName; // menu text, such as "New &Text File"
    int fInterfaceID = 0;
    QString fOldSyntax; // kept for old files
    int fSyntaxID = 0;
    int fWordWrap = 0;
    int fRuntime = -1; // not stored
};
