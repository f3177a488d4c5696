#include "RNewFileOptions.h"

#include "RSettingsStream.h"

int RNewFileOptions::Write(FILE* file, int version) const
{
    int ok = R_WriteString(fName, file) & R_WriteInt(fInterfaceID, file) & R_WriteString(fOldSyntax, file);
    if (version >= kFirstVersionWithSyntax)
        ok &= R_WriteInt(fSyntaxID, file) & R_WriteInt(fWordWrap, file);
    return ok ? 0 : -1;
}

int RNewFileOptions::Read(FILE* file, int version)
{
    int ok = R_ReadString(&fName, file) & R_ReadInt(&fInterfaceID, file) & R_ReadString(&fOldSyntax, file);
    if (version >= kFirstVersionWithSyntax)
        ok &= R_ReadInt(&fSyntaxID, file) & R_ReadInt(&fWordWrap, file);
    return ok ? 0 : -1;
}

void RNewFileOptions::DeriveSyntaxFromKeyword()
{
    static const struct
    {
        const char* keyword;
        int syntax;
    } kKeywords[] = {{"CPP", 1}, {"HTML", 3}, {"PHP", 4}, {"XML", 5}};
    fSyntaxID = 0;
    for (const auto& k : kKeywords) {
        if (fOldSyntax == QLatin1String(k.keyword))
            fSyntaxID = k.syntax;
    }
    fWordWrap = 0;
}
