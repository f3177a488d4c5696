#pragma once

#include "RCustomMenuRecord.h"
#include "RTypes.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <vector>

class QMenu;

// A menu whose entries the user arranges: a named tree of entry records, turned into a QMenu by BuildMenu. A
// built-in menu mirrors a menu the main window builds itself ("Editor Right-Click Menu" is the editor's right-click
// menu): until the user changes it, its entries are taken from that live menu when needed and only its head is
// stored. Actions and the editor menu come from the main window through RCustomMenuHost.
//
// Main thread only.
class RCustomMenu
{
public:
    static constexpr const char* kEditorMenuName = "Editor Right-Click Menu";
    // Deeper entry lists are refused by the reader, so a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;

    RCustomMenu();
    ~RCustomMenu();
    RCustomMenu(const RCustomMenu&) = delete;
    RCustomMenu& operator=(const RCustomMenu&) = delete;

    // Same head and menu pointer, deep copies of both trees owned by the copy; cached actions are kept.
    std::unique_ptr<RCustomMenu> Copy() const;
    // The target becomes deep copies of the source; top-level copies get parent, every copy owner.
    static void CopyRecords(const RCustomMenuRecordList& source, RCustomMenuRecordList& target,
                            RCustomMenuRecord* parent, RCustomMenu* owner);
    // Into the record's children (made when missing), or into records for a null record.
    void CopyChildren(const RCustomMenuRecordList& source, RCustomMenuRecord* record);

    static void ClearRecords(RCustomMenuRecordList& list) { list.clear(); }
    int AddRecord(std::unique_ptr<RCustomMenuRecord> record);
    int InsertRecord(int index, std::unique_ptr<RCustomMenuRecord> record);
    // The entry at index of the parent's children (records for a null parent), with its subtree.
    int DeleteRecord(RCustomMenuRecord* parent, int index);
    // The first top-level entry of the list with that name, or -1.
    static int FindAction(const QString& name, const RCustomMenuRecordList& list);
    // A new entry at index of the parent's children, else of list, else of records; its action is looked up.
    RCustomMenuRecord* InsertAction(int index, const QString& name, RCustomMenuRecord* parent,
                                    RCustomMenuRecordList* list);
    // In records and then in resetRecords: when the list is not empty, lacks name at its top level and holds
    // after there, name goes right after it (placeAfter) or right before it.
    void InsertNewAction(const QString& name, const QString& after, int placeAfter);

    // Over the parent's children (records for a null parent) at any depth; 1 when anything changed.
    int RenameRecords(const QString& oldName, const QString& newName, RCustomMenuRecord* parent);
    int DeleteRecord(const QString& name, RCustomMenuRecord* parent);
    // Deletes every entry that begins with prefix and whose rest is not one of names.
    int CheckOrphanActions(const QString& prefix, const QStringList& names, RCustomMenuRecord* parent);
    int CheckConsistency(RCustomMenuRecord*) { return 1; }

    // The "Action..." entry's action among the main window's descendants, or null.
    void LocateRecordPointers(RCustomMenuRecord* record);
    // Binds "Editor Right-Click Menu" to the main window's editor menu; other menus keep theirs.
    void FindMenuPointer();
    // Clears menu (made on first use) and fills it from records.
    void BuildMenu();
    void BuildMenu(QMenu* target, const RCustomMenuRecordList& list);
    // One record per action of the menu, appended to list.
    void CreateRecords(QMenu* source, RCustomMenuRecordList& list, RCustomMenuRecord* parent);
    // Takes the entries from the live menu once, for a built-in menu with none of its own.
    void CheckCreateRecords();

    void SaveResetActions();
    void ResetActions();
    // The first change of a built-in menu keeps the layout it had as its reset entries.
    void SetIsCustomized(int value);

    // The stored form; negative when the stream failed or the data cannot be a menu (a count larger than the
    // bytes left, entries nested deeper than kMaxDepth). A refused read leaves what was read so far.
    int Write(FILE* file) const;
    int Read(FILE* file, int version);

    QString name;
    QMenu* menu = nullptr; // not owned
    RCustomMenuRecordList records;
    RCustomMenuRecordList resetRecords;
    int recordsCreated = 0;
    int modified = 0;
    int isBuiltIn = 1;
    int isCustomized = 0;
    int spare = 0;

private:
    static int WriteRecords(const RCustomMenuRecordList& list, FILE* file);
    int ReadRecords(RCustomMenuRecordList& list, RCustomMenuRecord* parent, FILE* file, Rint64 end, int depth);
    RCustomMenuRecordList& ListOf(RCustomMenuRecord* parent);
    static int RenameIn(RCustomMenuRecordList& list, const QString& oldName, const QString& newName);
    template <typename Doomed> static int DeleteIn(RCustomMenuRecordList& list, const Doomed& doomed);
    void DeleteMadeActions();

    // A menu made by the first build while no main window was registered.
    std::unique_ptr<QMenu> fOwnedMenu;
    // List-item actions of the last build; each build makes new ones.
    std::vector<QPointer<QAction>> fMadeActions;

    friend class RConfig;
};

// The configuration's user menus, in file order.
using RCustomMenuList = std::vector<std::unique_ptr<RCustomMenu>>;
