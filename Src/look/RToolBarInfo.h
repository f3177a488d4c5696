#pragma once

#include "RToolBarRecord.h"

#include <QPointer>
#include <QStringList>
#include <QToolBar>
#include <cstdio>
#include <memory>
#include <vector>

class QFont;
class QPainter;
class QStyleOptionViewItem;

// The layout of one toolbar: its entries by name, and for a built-in toolbar the entries it had before the user
// first changed it. A built-in layout that was never changed stores no entries and takes them from its live
// toolbar when first asked. Actions, buttons and toolbars come from the registered RToolBarHost.
//
// Main thread only.
class RToolBarInfo
{
public:
    static constexpr int kPositionCount = 9;

    RToolBarInfo();
    ~RToolBarInfo();
    RToolBarInfo(const RToolBarInfo&) = delete;
    RToolBarInfo& operator=(const RToolBarInfo&) = delete;

    std::unique_ptr<RToolBarInfo> Copy() const;

    void ClearRecords();
    int AddRecord(std::unique_ptr<RToolBarRecord> record);
    int InsertRecord(int index, std::unique_ptr<RToolBarRecord> record);
    int DeleteRecord(int index);
    void InsertAction(int index, const QString& name);
    int GetNumRecords() const { return int(records.size()); }
    RToolBarRecord* GetRecord(int index) const { return records[size_t(index)].get(); }
    QStringList GetRecordNames() const;

    // The built-in toolbar whose window title is the name; unchanged when there is none.
    void FindToolBar();
    // Caches the window's action named like the entry, or for a "Button" entry the widget of that name.
    void LocateRecordPointers(RToolBarRecord& record) const;
    // A built-in layout with no entries yet takes them from its toolbar, once per run.
    void CheckCreateRecords();

    int GetVisible() const;
    void SetVisible(int value);
    void SavePosition() {}
    void RestorePosition() {}

    void SaveResetActions();
    void ResetActions();
    // The first change of a built-in layout keeps the entries it had, for a reset.
    void SetIsCustomized(int value);

    // The preview the options dialog draws: slots left to right, each as wide as its content plus a 5-pixel gap on
    // its left, inside a frame 5 pixels wider on the right.
    int CalculateActionWidth(const RToolBarRecord& record, const QFont& font) const;
    int CalculateWidth(const QFont& font);
    int CalculateHeight() const { return 34; }
    void CalculateDragDropPosition(int x, int y, const QFont& font);
    // The index of the entry whose slot holds x, or -1.
    int CalculateClickPosition(int x, int y, const QFont& font);
    void ClearDragDrop() { dropIndex = -1; }
    void Paint(QPainter* painter, const QStyleOptionViewItem& option, const QFont& font, int x, int y);

    // Creates the toolbar of a user layout when it has none; with fill, replaces the toolbar's contents by the
    // entries.
    void BuildToolBar(int fill);

    // 0, or negative when the stream failed or the record is damaged; a damaged record leaves this layout as far
    // as it was read.
    int Write(FILE* file);
    int Read(FILE* file, int version);
    // The fewest bytes a stored layout of any version takes.
    static constexpr int kMinRecordBytes = 4 + 4 + kPositionCount * 4 + 4;

    QString name;
    int visible = 1;
    QPointer<QToolBar> toolBar;
    std::vector<std::unique_ptr<RToolBarRecord>> records;
    QStringList resetNames;
    int position[kPositionCount] = {0, 0, 100, 16, 1, 0, 0, 0, 0};
    int recordsCreated = 0;
    int modified = 0;
    int isBuiltIn = 1;
    int isCustomized = 0;
    int isDeleted = 0;
    int dropIndex = -1;
    int dropX = -1;
};
