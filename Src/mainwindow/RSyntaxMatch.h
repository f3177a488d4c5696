#pragma once

#include <QString>

// What choosing a syntax for a file asks of one syntax definition: its id, the file masks it claims, its
// identifying expression over the file's first bytes and the display profile it asks for. The syntax
// definitions implement it. Main thread only.
class RSyntaxMatch
{
public:
    virtual ~RSyntaxMatch() = default;

    virtual int GetID() const = 0;
    // Masks separated by ",", ";" or "|"; empty when the syntax claims no files by name.
    virtual QString GetFileMasks() const = 0;
    virtual bool HasIDRegex() const = 0;
    // Whether the identifying expression accepts the file's first count bytes in that character set and order.
    virtual bool MatchIDRegex(const unsigned char* bytes, int count, int charSet, int endian) = 0;
    // The "Edit As" profile name the syntax asks for; empty for none.
    virtual QString GetInterfaceName() const = 0;
    // The name in the syntax menus, with "&" before the accelerator; the status bar shows it.
    virtual QString GetMenuName() const { return QString(); }
    // Marks the definition so that its styles are built again from the theme when it is next used.
    virtual void ApplyStyles() = 0;
    // Whether the syntax menus list it.
    virtual bool IsVisible() const = 0;
    // The definition file as stored, possibly beginning with a path variable such as "($SYNTAX_DIR)".
    virtual QString GetDefinitionFile() const = 0;
    // Marks the definition so that the file is read again when it is next used.
    virtual void SetNeedRebuild() = 0;
};
