#pragma once

#include <QString>
#include <QStringList>

// Which grammar libraries may be loaded. A grammar library is code that runs inside the program, and the
// configuration that names the grammar folder may come from someone else (a settings import, another program).
// So a library loads only from the program's own grammar folder, or when the user chose it in this program (on
// the Syntax page, or by agreeing once to a grammar folder the configuration names) and it is still the very file
// that was chosen: its SHA-256 is remembered with its path. The choices are kept in a file of their own beside the
// configuration, never in the configuration itself, so an imported file cannot bring them along.
//
// Any thread may ask IsAllowed; CheckConfiguredFolder asks its question and runs on the main thread only. One mutex
// guards the remembered choices.
class RGrammarTrust
{
public:
    // Where the choices are kept; reads that file, replacing what was remembered. An empty name keeps them in
    // memory only.
    static void SetStoreFile(const QString& name);
    // The program's own grammar folder, expanded and with links resolved.
    static QString OwnFolder();

    // Remembers the library as the user's choice, with the SHA-256 of its bytes now; false when it cannot be read.
    static bool Remember(const QString& library);
    static bool IsAllowed(const QString& library);
    // Remembers every library the folder holds now: the user named the folder in this program.
    static void RememberFolder(const QString& folder);

    // The grammar folder the configuration names, when it is not the program's own and holds libraries the user
    // did not choose: asks once per folder and run, naming it, whether to load libraries from it. Yes remembers each
    // of its libraries; No (or no window to ask in) loads nothing from it. 1 when the folder's libraries may load,
    // 0 when they may not, -1 when there was nothing to decide.
    static int CheckConfiguredFolder(const QString& folder, bool canAsk);
    static QString QuestionText(const QString& folder);

    // Forgets every choice and question of this run (tests).
    static void Reset();

private:
    static QStringList LibrariesIn(const QString& folder);
};
