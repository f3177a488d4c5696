#pragma once

#include <QString>

// Every folder the program uses. A function with a with-slash flag returns its folder with exactly one trailing
// "/" when the flag is set and none when it is clear; the others end with "/" unless noted. In portable mode
// (portable.dat beside the program) the default user folders are returned unexpanded, beginning with
// "($BASEDIR)", so that stored settings survive moving the installation; readers expand them with R_ExpandEnv.
// Callable from the main thread and the interpreter thread.
class RStandardPaths
{
public:
    RStandardPaths() = delete;

    static QString GetProgDir(bool withSlash);
    // The parent of the program folder, with slash: /opt/ for /opt/app/, "/" for /app/.
    static QString GetBaseDir();
    // The remembered current folder, else the process's working directory.
    static QString GetCurrentDir(bool withSlash);
    static void SetCurrentDir(const QString& dir);
    static QString GetDataDir(bool withSlash);
    static QString GetDefaultSyntaxDLLDir(); // unexpanded, under "($PROGDIR)"

    // Created when missing; the program folder when it cannot be.
    static QString GetDocumentsDir(bool withSlash, bool withMaker);
    static QString GetTutorialDir();
    // Created when missing in normal mode (the program folder when it cannot be); <prog>/Config in portable mode.
    static QString GetConfigDir(bool withSlash);
    // An older configuration location; empty in portable mode or when there is none.
    static QString GetAltConfigDir(bool withSlash);

    static QString GetDefaultProjectDir();
    static QString GetDefaultTemplateDir();
    static QString GetDefaultTemplateReposDir();
    static QString GetDefaultScriptDir();
    static QString GetDefaultScriptReposDir();
    static QString GetDefaultSyntaxDir();
    // plain: /tmp itself. Otherwise, in normal mode, a per-user folder under the shared /tmp, not created here:
    // its users pass it through PreparePrivateDir before they put anything in it. Portable mode: under the
    // installation, which may sit on a file system without owners, so that check does not apply there.
    static QString GetDefaultTempDir(int withSlash, int plain);
    static QString GetDefaultRecoveryDir(int withSlash, int underTemp);
    // Adds the maker's and the program's folder names unless the location already holds them.
    static QString FixupPath(const QString& location, int withSlash);

    // Makes sure a folder in a shared place is ours alone: creates it with mode 0700 when missing, and accepts
    // it only when it is a real folder (not a symbolic link) owned by this user with no group or other access.
    // 0 when it may be used, -1 otherwise.
    static int PreparePrivateDir(const QString& dir);
};

// Replaces the path variables "($NAME)" of a stored path: PROGDIR, BASEDIR, the six folder settings
// (TEMPLATEDIR, SCRIPTDIR, TEMPLATE_REPOS_DIR, SCRIPT_REPOS_DIR, SYNTAX_DIR, SYNTAX_DLL_DIR) and otherwise the
// environment variable of that name. Returns 0 with the result in *output, or -1 with *output emptied after a
// status-bar warning when a variable cannot be resolved (unset, empty, or a folder setting that refers back to
// itself). path and output may be the same text.
int R_ExpandEnv(const QString& path, QString* output);
