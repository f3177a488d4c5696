#pragma once

#include "RColor.h"
#include "RHistoryList.h"
#include "RTypes.h"
#include "ui_FormAddBookmark.h"

#include <QDialog>
#include <QString>
#include <cstdio>
#include <vector>

class QAbstractButton;
class QPushButton;
class RConfig;
class RQuickList;
class RVariable;
struct RTypedef;
class TFormAddBookmark;
class TFormEdit;

// The bookmark dialog, null until first needed; it forgets itself when deleted.
extern TFormAddBookmark* FormAddBookmark;

// "Add Bookmark" / "Edit Bookmark": names, types and colours the bookmark over the cursor or selection of the active
// document. The same class carries the bookmark operations on any document: a bookmark is a top-level variable of
// the document's bookmark compile, typed like a template's variable, so the results grids show its value. The
// list keeps the fixed bookmarks first, ascending by start, then the ones that move with the cursor.
// The operations use no widget of the dialog. Main thread only.
class TFormAddBookmark : public QDialog, public Ui_FormAddBookmark
{
    Q_OBJECT

public:
    // Type codes of a bookmark: built-in definitions below kBaseTypeCount, the bookmark compile's own types from 256.
    static constexpr int kUserTypeBase = 256;
    static constexpr int kFirstUserTypeCode = 69;

    TFormAddBookmark(QWidget* parent, Qt::WindowFlags flags);
    ~TFormAddBookmark() override;

    // Prepares the dialog for [start, start + size) of the active document (size 0 at the cursor); the caller then
    // runs it modally. Inside an existing bookmark it edits that one.
    void Setup(Rint64 start, Rint64 size);

    // ---- Bookmark operations ----
    // The top-level variables of the document's bookmark compile, or null without one.
    static RQuickList* GetBookmarkList(TFormEdit* document);
    // The bookmark covering position: the last in the list whose range holds it, or a zero-size one starting there.
    RVariable* FindBookmark(TFormEdit* document, Rint64 position, int* index);
    // Adds a bookmark, or redefines the one that covers start. 0, or -1 when the user kept bookmarks of another
    // template's types (nothing changes then) or a structure type has no template results to lay it out.
    int AddBookmark(TFormEdit* document, Rint64 start, const QString& name, int type, Rint64 arraySize, int bigEndian,
                    int foreground, int background, int moveWithCursor);
    // A nameless char bookmark (an array over a selection) in the theme's colour on the active document.
    RVariable* AddSimpleBookmark(Rint64 start, Rint64 size);
    // By list index: 0, or -1 without bookmarks or for an index outside the list.
    int RemoveBookmark(TFormEdit* document, int index);
    // The active document's bookmark covering position: 1 when one was removed, else 0.
    int RemoveBookmark(Rint64 position);
    // Selects the next (1) or previous (otherwise) fixed bookmark from the active document's cursor, wrapping.
    void GotoBookmark(int next);
    void UpdateOrderForBookmark(TFormEdit* document, RVariable* bookmark, int index);
    // Carries the active document's floating bookmarks to its cursor.
    static void UpdateFloatingBookmarks();
    static void OffsetVariable(RVariable* variable, Rint64 delta);
    static int IsFloating(const RVariable* variable);
    static int NeedsExecuting(const RTypedef* type);
    static int NeedsExecuting(const RVariable* variable);
    // Asks before deleting the bookmarks of template types: 0, or -1 when the user cancelled.
    int RemoveOldUserVariables(TFormEdit* document);
    void ShowBookmarkMessage(const QString& text, const RVariable* bookmark, bool warning);
    static void UpdateInspector(TFormEdit* document, int rebuild, int openRowsSaved);
    static void UpdateColors(TFormEdit* document);
    // Byte size of a type code times an array count (-1 no array): 0 when negative or past 64 bits, and for a
    // structure, which is sized when it is laid out.
    static Rint64 BookmarkSize(int type, Rint64 arraySize);

    // Many AddBookmark calls in a row on one document (an import): the rows and colours are rebuilt once at
    // EndBulkAdd, and covering bookmarks are found through an index of the fixed bookmarks' starts.
    void BeginBulkAdd(TFormEdit* document);
    void EndBulkAdd();

    // The remembered choices, in the configuration file.
    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    static void RegisterOptions(RConfig& config);

    // The panel's row for a bookmark becomes current; set by the Bookmarks panel, null without one.
    static void (*fSelectBookmarkRow)(TFormEdit* document, RVariable* bookmark);

    static QString fType;
    static int fFloating;
    static RHistoryList fArrayHistory;
    static RTextColor fCustomBookmarkColor;
    static int fUseCustomColor;
    static int fFormWidth;
    static int fFormHeight;
    static int fExpanded;

    QPushButton* GetAddButton() const { return fButtonAdd; }
    Rint64 GetRangeStart() const { return fRangeStart; }
    Rint64 GetRangeSize() const { return fRangeSize; }

    // Handlers, joined by typed connections in the constructor.
    void on_ComboType_currentIndexChanged(int index);
    void on_ComboArraySize_currentIndexChanged(int index);
    void On_ComboArraySize_editTextChanged(const QString& text);
    void on_CheckUseCustomColor_clicked(bool checked);
    void on_RadioLittle_clicked(bool checked);
    void on_RadioBig_clicked(bool checked);
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered(bool checked);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FillTypeCombo();
    int GetTypeFromIndex(int index) const;
    int FindTypeInCombo(const QString& name) const;
    void CalculateArraySize();
    void CalculateSize();
    void UpdateColorPicker();
    RVariable* AddBookmark(Rint64 start, Rint64 size);
    // Creates the list entry for a new bookmark, or renames the covering one; its index goes to index.
    RVariable* PlaceBookmark(TFormEdit* document, Rint64 start, const QString& name, int* index, bool* redefined);
    // Type, flags, sizes and colours; a structure is laid out by the template.
    void DefineBookmark(TFormEdit* document, RVariable* bookmark, int type, Rint64 arraySize, Rint64 start, Rint64 size,
                        int bigEndian, RTextColor color, int moveWithCursor);
    // Copies the template's types into the bookmark compile, asking first when they differ: 0, or -1.
    int AdoptTemplateTypes(TFormEdit* document);
    void RebuildBulkIndex();

    Rint64 fRangeStart = 0;
    Rint64 fRangeSize = 0;
    Rint64 fInitialSize = 0;
    bool fArraySizeEdited = false;
    bool fEditing = false;
    bool fSettingUp = false;
    QPushButton* fButtonAdd = nullptr;
    QPushButton* fButtonCancel = nullptr;
    QPushButton* fButtonHelp = nullptr;

    // The bulk add's document and index: fixed bookmarks' starts, effective ends and the running maximum of the
    // ends, in list order.
    TFormEdit* fBulkDocument = nullptr;
    bool fBulkIndexValid = false;
    std::vector<Rint64> fBulkStarts;
    std::vector<Rint64> fBulkEnds;
    std::vector<Rint64> fBulkMaxEnds;
};
