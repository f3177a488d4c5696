#pragma once

#include "RHistoryList.h"
#include "ui_FormExplorer.h"

#include <QPersistentModelIndex>
#include <QStringList>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

class QFileSystemModel;
class QMenu;

// The dock panel "Explorer": the file system as a tree, with the current directory on top and a name filter and
// a root directory below, each an editable combo with its history. Activating a file opens it. The model is made
// at the first paint, so a panel never shown reads no directory. Main thread only; the model reads directories
// on the toolkit's own thread.
class TFormExplorer : public QWidget, public Ui_FormExplorer
{
    Q_OBJECT

public:
    static constexpr int kHistorySize = 16;
    static inline const QString kNoRoot = QStringLiteral("(none)");

    explicit TFormExplorer(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormExplorer() override;

    // Once at start-up, after the configuration was read: the combos from their histories.
    void Initialize(int headerHeight);
    void ApplyFonts(int headerHeight);
    void ApplyColors(const QPalette& palette);
    void ApplyColorsToCombo(QComboBox* combo, const QPalette& palette);
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
    void RefreshExplorer() {}

    void LoadDirectory(const QString& path, bool select, bool warn);
    void LoadRoot(const QString& text);
    void LoadFilter(const QString& text);
    // The name patterns of a filter text: cut at every ",", ";" and blank; "*.*" means "*".
    static QStringList SplitFilter(const QString& text);

    QFileSystemModel* GetModel() const { return fModel.get(); }

    // Opens a file in the editor, or brings its window forward; set by the main window.
    static std::function<void(const QString& name)> fShowFile;

    RHistoryList fFilterHistory{kHistorySize};
    RHistoryList fDirectoryHistory{kHistorySize};
    RHistoryList fRootHistory{kHistorySize};
    int fColumnWidths[4] = {150, -1, -1, -1};

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_ActionExplorerOpen_triggered();
    void on_ActionAllowDocking_triggered(bool checked);
    void on_ComboFilter_activated(int index);
    void On_ComboRoot_returnPressed();
    void on_ComboRoot_activated(int index);
    void on_ComboDir_activated(int index);
    void on_ComboDir_currentTextChanged(const QString& text);
    void On_ExplorerContextMenu(const QPoint& position);
    void on_TreeExplorer_activated(const QModelIndex& index);
    void on_TreeExplorer_expanded(const QModelIndex& index);
    void On_RowsArrived();

private:
    void CreateModel();
    void Show(const QString& path);

    std::unique_ptr<QFileSystemModel> fModel;
    std::unique_ptr<QMenu> fMenu;
    // The directory a load put at the top of the tree. The model reads directories late: rows that arrive above
    // it push it down, so it goes back to the top as they come in, until the user moves the view.
    QPersistentModelIndex fScrollTarget;
};

// The one explorer panel, made by the main window at start-up.
extern TFormExplorer* FormExplorer;
