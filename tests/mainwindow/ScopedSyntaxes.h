#pragma once

#include "RSyntax.h"
#include "RSyntaxList.h"

#include <QString>

// The configuration's syntax list as a test fills it; empty again when the test ends.
class ScopedSyntaxes
{
public:
    ScopedSyntaxes() { R_SyntaxList().Clear(); }
    ~ScopedSyntaxes() { R_SyntaxList().Clear(); }
    ScopedSyntaxes(const ScopedSyntaxes&) = delete;
    ScopedSyntaxes& operator=(const ScopedSyntaxes&) = delete;

    // A definition that detection chooses by name and first bytes.
    static RSyntax* AddMatch(int id, const QString& masks, const QString& idRegex = QString(),
                             const QString& editAs = QString())
    {
        RSyntax* syntax = Add(id);
        syntax->fFileMask = masks;
        syntax->fIDRegex = idRegex;
        syntax->fEditAs = editAs;
        return syntax;
    }
    // A definition the menus and commands list by name.
    static RSyntax* AddNamed(int id, const QString& name, const QString& definitionFile = QString(), int visible = 1)
    {
        RSyntax* syntax = Add(id);
        syntax->fName = name;
        syntax->fSyntaxFile = definitionFile;
        syntax->fVisible = visible;
        return syntax;
    }
    static void Clear() { R_SyntaxList().Clear(); }

private:
    static RSyntax* Add(int id)
    {
        auto* syntax = new RSyntax;
        syntax->SetID(id);
        R_SyntaxList().Insert(-1, syntax);
        return syntax;
    }
};
