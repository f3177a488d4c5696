#pragma once

#include "ROptionsFormPage.h"

class ROptionsEntryLists;

// A page that edits one list of named entries (external programs, highlight rules, Edit As, character sets,
// scripts, templates, syntax definitions): Setup copies the configuration's list into the working list, OK checks
// the names (and the sizes of an Edit As) and puts copies of the working list back, Reset gives the built-in list.
// The entries themselves are edited by the dialog's list machinery (ROptionsEntryLists).
class ROptionsListPage : public ROptionsFormPage
{
public:
    ROptionsListPage(Ui_FormOptions& form, ROptionsCopies& copies, ROptionsEntryLists& lists, int kind)
        : ROptionsFormPage(form, copies), fLists(lists), fKind(kind)
    {
    }

    void Load(const RConfig& config) override;
    // Every entry needs a name, and no two entries may share one (compared as stored).
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

    // The Syntax page's list, its buttons and the options group follow "Disable All Tree-sitter Syntaxes".
    static void UpdateSyntaxEnabled(Ui_FormOptions& form);

private:
    // Clears the kind's selected entry, then fills the list widget and selects the first entry.
    void Refill();
    // The switch back on and the built-in definitions.
    void ResetSyntaxes();
    // The enabled flag, the definitions, and the open documents and styles after them.
    void StoreSyntaxes(RConfig& config);
    // After the configuration's sets were replaced: the open documents look their sets up again, and the Edit As
    // and documents that used a custom set follow the ID the user gave it.
    void FollowCharSetIDs();

    ROptionsEntryLists& fLists;
    int fKind;
};
