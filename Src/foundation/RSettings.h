#pragma once

#include <QString>

// The settings that lower layers read, with their defaults. The configuration store fills this object from
// the configuration file; until then the defaults hold. Changed on the main thread only; any thread reads.
class RSettings
{
public:
    virtual ~RSettings() = default;

    // 0 "FFh", 1 "0xFF", 2 "FF".
    int hexDisplayFormat = 0;
    int lowercaseHex = 0;
    QString dateFormat;
    QString timeFormat;
    // 0 sub window always on top, 1 main window, 2 main window always on top.
    int floatingTabGroupStyle = 0;

    // Folder settings as stored: empty follows the standard default; may hold path variables.
    QString templateDir;
    QString scriptDir;
    QString templateReposDir;
    QString scriptReposDir;
    QString syntaxDir;
    QString syntaxDLLDir;

    QString GetDefaultDateFormat() const;
    QString GetDefaultTimeFormat() const;
    QString GetDefaultDateTimeFormat() const;

    // The setting, or its standard default when empty; each ends with "/". With expand set, path variables are
    // replaced, and the result is empty when they cannot be. A missing folder is created: the template and
    // script folders whenever the text names a real folder, the others only when expanded.
    virtual QString GetTemplateDir(int expand) const;
    virtual QString GetScriptDir(int expand) const;
    virtual QString GetTemplateReposDir(int expand) const;
    virtual QString GetScriptReposDir(int expand) const;
    virtual QString GetSyntaxDir(int expand) const;
    virtual QString GetSyntaxDLLDir(int expand) const;
};

// Never null: starts as an object with the defaults.
extern RSettings* gSettings;
