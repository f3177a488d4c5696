#pragma once

#include "REditPage.h"
#include "ui_FormStartup.h"

#include <QModelIndex>
#include <cstdio>

class QMenu;
class QSplitter;
class QUrl;
class RConfig;
class RCustomRecentTreeModel;
class RRepositoryListModel;
class RRepositoryItemDelegate;
class RStartPageHost;

// The start page: recent files, news, the newest repository changes, a rotating tip, the start-up action and the
// page's own options. A page of the document area like a document; the main window creates it once (FormStartup)
// and keeps it for the life of the process. Main thread only.
class TFormStartup : public REditPage, public Ui_FormStartup
{
    Q_OBJECT

public:
    static constexpr int kNumTips = 37;
    struct RTip
    {
        const char* text;
        const char* topic;
    };
    static const RTip gTips[kNumTips];

    explicit TFormStartup(QWidget* parent);
    ~TFormStartup() override;

    static void SetHost(RStartPageHost* host) { fHost = host; }
    static RStartPageHost* GetHost() { return fHost; }
    static void RegisterOptions(RConfig& config);
    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);

    // Copies the settings into the option actions, the frames' visibility and the start-up action combo.
    void Setup();
    void ShowRecentFiles();
    void UpdateRecentFiles() { ShowRecentFiles(); }
    // Wraps the index into 0 to 36, stores it and shows that tip.
    void ShowTip(int index);
    void ApplyColors(int refresh);
    // A collapsed pane of the splitter gets 250 pixels.
    static void EnsureSplitterShow(QSplitter* splitter, int pane);
    const char* GetTipTopic() const { return fTipTopic; }
    QMenu* GetOptionsMenu() const { return fOptionsMenu; }
    RCustomRecentTreeModel* GetRecentModel() const { return fRecentModel; }
    RRepositoryListModel* GetRepositoryModel() const { return fRepositoryModel; }
    bool WasShown() const { return fFirstShow == 0; }

    // ---- News, repository news and the new-version check (FormStartupNews.cpp) ----
    void ShowNews();
    // The news items of a news text for the running version, as the page's rich text.
    static QString BuildNews(const QString& news, const QString& colour);
    static bool CheckNewsVersion(const QString& minVersion, const QString& maxVersion);
    static bool ExtractNewVersion();
    // 1 when the notice was shown; skipShown leaves out a version announced before.
    static int CheckNewVersion(int skipShown);
    // The web page a plain news link names: under the maker's web address, else empty.
    static QString NewsLinkAddress(const QString& path);
    void UpdateRepositoryNews();
    void on_EditNews_anchorClicked(const QUrl& link);
    void on_ListRepository_activated(const QModelIndex& index);

    // The recent-files menu: the row under the point, then the menu's actions in order (for the context menu).
    QList<QAction*> RecentMenuActions(const QPoint& point);

    static int fRecentSectionHeight;
    static int fLowerSectionHeight;
    static int fNewsSectionHeight;
    static int fRepositorySectionHeight;
    static int fTipsSectionHeight;
    static int fFileColumnWidth;
    static int fStartupPageColor;
    static int fTextColor;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ConnectSlots();
    void on_ActionShowRecent_triggered(bool checked);
    void on_ActionShowNews_triggered(bool checked);
    void on_ActionShowRepository_triggered(bool checked);
    void on_ActionShowTips_triggered(bool checked);
    void on_ActionShowStartupAllClosed_triggered(bool checked);
    void on_ComboStartupAction_currentIndexChanged(int index);
    void on_ActionColorChange_triggered();
    void on_ButtonNext_clicked();
    void on_ButtonPrevious_clicked();
    void on_EditTips_anchorClicked(const QUrl& link);
    void on_TreeRecent_customContextMenuRequested(const QPoint& point);
    void on_TreeRecent_leftClicked(const QModelIndex& index);
    void on_TreeRecent_activated(const QModelIndex& index);
    void on_ActionRecentCopy_triggered();
    void on_ActionRecentRemove_triggered();
    void on_ActionRecentClear_triggered();
    void OpenRecent(const QModelIndex& index);
    // Takes the splitter sizes and the divider from the page into the statics.
    void StoreSizes();

    static RStartPageHost* fHost;
    const char* fTipTopic = nullptr;
    QMenu* fOptionsMenu = nullptr;
    QPersistentModelIndex fContextIndex;
    int fFirstShow = 1;
    RCustomRecentTreeModel* fRecentModel = nullptr;
    RRepositoryListModel* fRepositoryModel = nullptr;
    RRepositoryItemDelegate* fRepositoryDelegate = nullptr;
};

extern TFormStartup* FormStartup;
