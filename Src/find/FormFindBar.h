#pragma once

#include "RFindOptions.h"
#include "RTypes.h"
#include "ui_FormFindBar.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class RConfig;
class RFind;
class RFindRanges;
class RLineEditPopup;
class RThreadFind;
class TFormEdit;
class TFormFindBar;

// The find bar, null until the main window first needs it (TFormZyqEd::AllocateFindDialog); it forgets itself when
// deleted.
extern TFormFindBar* FormFindBar;

// The application bar of find, replace, find in files and replace in files: one, two or three rows under (or
// over) the active document. It turns the typed value and its type into a request, hands it to the document's find
// thread (or its own one for find in files) and reports what the thread found when it finishes.
//
// Threads: every member runs on the main thread. The find threads report through queued signals; each report
// first checks that its document is still open and its list still the one it belongs to, since a report may
// arrive after the user closed the document or cleared the results.
class TFormFindBar : public QWidget, public Ui_FormFindBar
{
    Q_OBJECT

public:
    enum
    {
        kFind = 0,
        kReplace = 1,
        kFindInFiles = 2,
        kReplaceInFiles = 3
    };
    // Find groups: one find and one replace type per kind of document.
    enum
    {
        kGroupText = 0,
        kGroupHex = 1,
        kGroupUnicode = 2,
        kGroupNoDocument = 3,
        kNumGroups = 4
    };
    static constexpr int kMinFieldWidth = 30;
    static constexpr int kMaxFieldWidth = 800;
    static constexpr int kMaxHistoryText = 4095;
    static constexpr int kMaxGrabbedBytes = 1024;
    static constexpr int kShortValueLength = 128;
    static constexpr int kNumReplaceTypes = 15;
    static constexpr int kFirstTemplateType = 15;
    static constexpr int kLastTemplateType = 17;
    // Settings layouts by configuration version.
    static constexpr int kOptionsFrom = 24;
    static constexpr int kTypesFrom = 55;
    static constexpr int kWidthsAsStoredFrom = 87;
    static constexpr int kOldBlockUpTo = 27;

    explicit TFormFindBar(QWidget* parent);
    ~TFormFindBar() override;

    // ---- Modes, layout and focus ----
    void Setup(int mode);
    // Hides the bar, gives the focus to the active view and ends the message field's highlight.
    void HideWindow();
    void CheckIfHideNeeded();
    void DetermineFindGroup();
    void Layout();
    void LayoutFind();
    void LayoutReplace();
    void LayoutFiles();
    void UpdateOptionsButton();
    void UpdateEnabledState();
    void ApplyTheme();
    void EnableShortcutActions(int enable);
    void SaveFocusWidget();
    void RestoreFocusWidget();
    void RestoreFocus();
    bool HasFocus() const;

    // ---- Values, types and histories ----
    static QString GetFindTypeText(int type, int shortName, int withSpecifier);
    static QString GetFindTypeSpecifier(int type);
    // Types 15 to 17 search the template results instead of the bytes.
    static bool IsTemplateType(int type) { return type >= kFirstTemplateType && type <= kLastTemplateType; }
    int GetFinalFindType() const;
    int GetCharsetForSearch() const;
    int GetByteOrderForSearch() const;
    // 0 when the fields allow a search, -1 otherwise; unless silent the first problem is shown.
    int ValidateInput(int silent);
    void ShowFindHexBytes();
    void ShowReplaceHexBytes();
    void RefreshHexBytes();
    void RefreshFindHexBytes();
    int AddToHistoryList(int which, const QString& value, int type);
    QStringList GetFindHistoryList() const;
    QStringList GetReplaceHistoryList() const;
    QStringList GetFindInHistoryList() const;
    QStringList GetFileTypesHistoryList() const;
    void SelectHistory(QObject* field, int step);
    void ClearFindHistory();
    bool GrabCurrentSelection();
    bool MatchesRegularExpression(const QString& pattern, const unsigned char* bytes, int length, int type,
                                  int byteOrder, int charSet) const;
    static QString ShortenFindValue(const QString& value);
    QString BuildRegExForHighlighter(int* ok, int* flags) const;

    // ---- Searches ----
    void PerformFind(int findAll, int direction, int incremental, int counting);
    void PerformReplace(int all, int forward);
    void PerformFindInFiles(int replace, int counting);
    void FindNext(int forward);
    void Count();
    // The locked range of the document cut to its data; 0 and 0 (the whole file) without one.
    static void CalculateSearchRange(TFormEdit* edit, Rint64* start, Rint64* size);
    bool QuickFindNextAvailable() const;
    bool IsFindRunning(int includeIncremental) const;
    bool IsIncremental() const;
    void CancelFind(int wait);
    void CancelFindInFiles();
    void AboutToDelete(TFormEdit* edit);
    RThreadFind* CreateThreadFindInFiles();
    RThreadFind* GetThreadFindInFiles() const { return fThreadFindInFiles.get(); }
    bool GetFindExecuted();
    bool GetReplaceExecuted();

    // ---- Reports ----
    void SetFindError(int state);
    void ShowFindError(int code, const QString& value, Rint64 errorPosition);
    int FindFinished(TFormEdit* edit, int op, int result, int incremental, int counting, const QString& value,
                     Rint64 start, Rint64 size, Rint64 errorPosition);
    int ReplaceFinished(TFormEdit* edit, int op, int result, const QString& value, Rint64 start, Rint64 size,
                        Rint64 errorPosition);
    int FindInFilesFinished(int op, int result, const QString& value, Rint64 errorPosition);

    // ---- Settings ----
    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    static int SkipOldOptions(FILE* file, int version);
    static void RegisterOptions(RConfig& config);

    int GetMode() const { return fMode; }
    int GetFindGroup() const { return fFindGroup; }
    int GetFindError() const { return fFindError; }
    int GetPopupUp() const { return fPopupUp; }
    int GetIdleTime() const { return fIdleTime; }
    int GetFindHistoryIndex() const { return fFindHistoryIndex; }
    QMenu* GetFindAllMenu() const { return fFindAllMenu; }
    QAction* GetFindAllAction() const { return fActionFindAll; }
    QAction* GetReplaceAllAction() const { return fActionReplaceAll; }
    QAction* GetOptionsAction() const { return fActionOptions; }
    RFind* GetFindObject();

    static int fFindType[kNumGroups];
    static int fReplaceType[kNumGroups];
    static int fEditWidth;
    static int fFindInWidth;
    static int fFileTypesWidth;
    static int fOptionsExpanded;
    static RFindOptions fOptions;
    // The delay of the Cancel button's layout after a search starts; tests shorten it.
    static int fCancelDelay;

public slots:
    void on_ButtonFindClose_clicked();
    void on_ButtonReplaceClose_clicked();
    void on_ButtonFilesClose_clicked();
    void on_ButtonFindHelp_clicked();
    void on_ButtonReplaceHelp_clicked();
    void on_ButtonFilesHelp_clicked();
    // Opens the options pop-up under (or over) the Options button.
    void on_ButtonOptions_pressed();
    void on_ButtonFindAll_popup();
    void On_FindBarMenu_aboutToHide();
    void On_ButtonFindAll_checkState();
    void On_LineFind_resize(int delta);
    void On_LineFindIn_resize(int delta);
    void On_LineFileTypes_resize(int delta);
    void On_UpdateLayout();
    void On_Timer_timeout();

    void on_ButtonFindType_pressed();
    void on_ButtonReplaceType_pressed();
    void On_ListFindType_selected(const QString& text, int index);
    void On_ListReplaceType_selected(const QString& text, int index);
    void on_EditReplaceValue_textEdited(const QString& text);
    void On_EditFindValue_popup();
    void On_EditReplaceValue_popup();
    void On_EditFindIn_popup();
    void On_EditFileTypes_popup();
    void On_ListFindHistory_selected(const QString& text, int index);
    void On_ListReplaceHistory_selected(const QString& text, int index);
    void On_ListFindInHistory_selected(const QString& text, int index);
    void On_ListFileTypesHistory_selected(const QString& text, int index);
    void on_ButtonBrowse_clicked();
    void on_EditFindIn_textChanged(const QString& text);

    void on_EditFindValue_textEdited(const QString& text);
    void on_EditFindValue_returnPressed();
    void on_EditReplaceValue_returnPressed();
    void On_EditFiles_returnPressed();
    void on_ButtonFindNext_clicked();
    void on_ButtonFindPrevious_clicked();
    void On_ButtonFindAll_clicked();
    void on_ButtonReplaceNext_clicked();
    void on_ButtonReplacePrevious_clicked();
    void On_ButtonReplaceAll_clicked();
    void on_ButtonCancel_clicked();
    void on_ButtonUnlockRange_clicked();

    void On_FindFinished(TFormEdit* edit, int op, int result, int incremental, int counting, const QString& value,
                         Rint64 start, Rint64 size, Rint64 errorPosition);
    void On_FindRangesUpdated(TFormEdit* edit, RFindRanges* ranges, Rint64 start, Rint64 size);
    void On_ShowSearchingFile(int count, const QString& name);
    void On_ShowSavingFile(const QString& name);
    void On_ShowSavingFileError(const QString& name, int code);

signals:
    // Show the result panel: 1 Find Results, 2 Find in Files.
    void ShowOutput(int index);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static QRect ScreenRect(const QWidget* widget);
    // The document's find thread, made on first use; its reports come to this bar.
    RThreadFind* DocumentThread(TFormEdit* edit);
    void ConnectThread(RThreadFind* thread);
    // The list a report names is still one this bar may touch: the document's, or the Find in Files panel's.
    bool RangesStillLive(TFormEdit* edit, RFindRanges* ranges) const;
    void RefreshFindPanel(int focus);
    void RefreshFindInFilesPanel(int focus);
    void FocusFindField();
    void ScheduleLayout();
    void SetDropDownArrows();

    int fMode = kFind;
    int fFindGroup = kGroupText;
    int fFindHistoryIndex = -1;
    int fReplaceHistoryIndex = -1;
    int fFindInHistoryIndex = 1;
    int fFileTypesHistoryIndex = 0;
    int fFindError = 0;
    std::unique_ptr<RThreadFind> fThreadFindInFiles;
    // The list the last Find in Files fills.
    RFindRanges* fFilesRanges = nullptr;
    QPointer<QWidget> fFocusWidget;
    QMenu* fFindAllMenu = nullptr;
    int fPopupUp = 1;
    QAction* fActionOptions = nullptr;
    QAction* fActionFindAll = nullptr;
    QAction* fActionReplaceAll = nullptr;
    QTimer fTimer;
    int fIdleTime = 0;
    // The bar's own find object while no main window lends one (tests, start-up).
    std::unique_ptr<RFind> fOwnFind;
};
