#pragma once

#include "RSyntax.h"

#include <QString>
#include <memory>
#include <ranges>
#include <vector>

class RConfig;
class RList;

// An ordered list of syntax definitions that owns them. The configuration's one list is R_SyntaxList(), read and
// written with the configuration file through the handler Register installs; the options dialog works on lists of
// copies. Main thread only, but for the lookups, which the parse thread makes while the list does not change.
class RSyntaxList
{
public:
    RSyntaxList() = default;
    RSyntaxList(const RSyntaxList&) = delete;
    RSyntaxList& operator=(const RSyntaxList&) = delete;

    int GetCount() const { return int(fSyntaxes.size()); }
    RSyntax* Get(int index) const;
    // The definitions in list order, as plain pointers.
    auto Items() const
    {
        return fSyntaxes | std::views::transform([](const std::unique_ptr<RSyntax>& s) { return s.get(); });
    }
    int IndexOf(const RSyntax* syntax) const;
    // The list takes the definition; index -1 appends.
    void Insert(int index, RSyntax* syntax);
    void Delete(int index);
    void Clear();

    // The first definition of the id; null when none.
    RSyntax* FindSyntax(int id) const;
    // The first definition named exactly so, else the first whose name without "&" is the name; null when none. An
    // empty name finds a definition whose name is empty or only ampersands.
    RSyntax* FindSyntax(const QString& name) const;
    // The definition a menu entry or a saved name means: the first named exactly so, else the first whose name is
    // the same with the "&"s of both left out; null for an empty text.
    RSyntax* FindSyntaxForEntry(const QString& text) const;
    // The index of the first definition of the id; -1 when none.
    int FindSyntaxIndex(int id) const;
    // The id of the first definition injected under exactly that name; 0 when none (or the name is empty).
    int FindSyntaxInjectionID(const QString& name) const;
    // The id for the word a document names a block's language with (a fenced block's "c", "python"): a definition
    // injected under that name, else the first injectable one whose masks take a file of that extension; 0 when
    // none.
    int FindSyntaxNamedInText(const QString& word) const;

    // A new definition at the end: the paths come from the language name, the injection name and profile are set
    // when given (null keeps the defaults).
    RSyntax* AddSyntax(const QString& name, int id, const QString& masks, int recentRank, const QString& language,
                       const char* injectionName, const char* editAs, int beautifyMode);
    // Replaces the list with the built-in definitions, in the menus' order.
    void CreateDefaultSyntaxes();
    // Configurations before beautify modes existed: the built-in definitions' modes by id, and the "Ta&gged"
    // profile's.
    void AddBeautifyModes(RConfig& config);
    // Inserts by name without "&" and case, after equal names; the list takes the definition. Returns the index.
    int AddSyntaxInOrder(RSyntax* syntax);
    // The same for a working list (an RList of RSyntax*).
    static int AddSyntaxInOrder(RList& list, RSyntax* syntax);
    // Visible definitions kept on top (keepOnTop set), or of that recent rank.
    int CountNumSyntaxes(int keepOnTop, int rank) const;
    // Makes the definition the most recently used, shifting the ranks of the ones it passes.
    void MoveSyntaxToRecentTop(RSyntax* syntax);
    // The names for the recent-syntax menu, in list order: the visible definitions kept on top and the visible ones
    // of the count most recent ranks; at most count unless more are kept on top, who are then listed alone.
    QStringList GetRecentSyntaxList(int removeAmpersands, int count) const;

    // Copies of lists of definitions for the options dialog's working list (an RList of RSyntax* it owns): the
    // target is emptied first and then holds a copy of each source definition in the source's order.
    static void CopySyntaxes(RList& target, const RSyntaxList& source);
    static void CopySyntaxes(RSyntaxList& target, const RList& source);
    // Deletes every definition of a working list and empties it.
    static void ClearSyntaxes(RList& list);

    // The list's reader, writer and the two hooks of the configuration file.
    void Register(RConfig& config);

    struct BuiltIn
    {
        const char* name;
        int id;
        const char* masks;
        const char* language;
        int recentRank = 0;
        // The language name when null; kNoInjection for none.
        const char* injectionName = nullptr;
        const char* editAs = "Code";
        int beautifyMode = -1;
    };
    static const char kNoInjection[];
    static const std::vector<BuiltIn>& BuiltIns();

private:
    std::vector<std::unique_ptr<RSyntax>> fSyntaxes;
};

// The configuration's list of definitions, for the life of the process.
RSyntaxList& R_SyntaxList();
// Registers the list with the configuration (gConfig) so that the file reads and writes it.
void R_InstallSyntaxes();
