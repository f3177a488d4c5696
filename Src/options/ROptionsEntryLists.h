#pragma once

class QString;

// What a list page asks of the dialog's list machinery, which shows one entry of a working list in the page's
// fields and keeps the other pages' references to list entries in step (FormOptionsLists.cpp). Kinds are
// ROptionsPageIndex::ListKind. Main thread only.
class ROptionsEntryLists
{
public:
    virtual ~ROptionsEntryLists() = default;

    virtual int GetListSize(int kind) = 0;
    // The entry's name; with withCategory scripts and templates get "category > " in front, with removeAmpersand
    // every "&" goes. Empty for an index outside the list.
    virtual QString GetListItem(int kind, int index, int removeAmpersand, int withCategory) = 0;
    // The list widget from the working list.
    virtual void FillList(int kind) = 0;
    // Selects the row (an index outside a non-empty list selects row 0) and loads the entry into the page; an
    // empty list loads no entry and disables the page's fields.
    virtual void SetSelectedItem(int kind, int index) = 0;
    // Forgets the entry the page's fields show, before the working list it points into changes.
    virtual void ClearSelectedEntry(int kind) = 0;
    // The Edit As rows that list the character sets follow the working sets.
    virtual void FollowCharSets() = 0;
    // The working list was replaced by the built-in one: the toolbars, menus, command trees and Edit As choices
    // that name its entries follow.
    virtual void FollowListReset(int kind) = 0;
};
