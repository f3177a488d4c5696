#pragma once

#include "RHistoryList.h"
#include "ui_FormQuickWatch.h"

#include <QDialog>
#include <cstdio>
#include <memory>

class QAbstractButton;
class QMenu;
class QPushButton;
class RCompile;
class RConfig;
class TFormQuickWatch;

// The Quick Watch dialog, null until the command first opens it.
extern TFormQuickWatch* FormQuickWatch;

// What the Quick Watch dialog remembers in the configuration: its size, the grid's columns and switches, and the
// expressions evaluated.
class TFormQuickWatchOptions
{
public:
    static constexpr int kColumns = 7;

    int width = 0;  // 0: not remembered
    int height = 0; // 0: not remembered
    int colWidths[kColumns] = {120, 180, 80, 80, 95, 62, 210};
    int displayFormats[kColumns] = {10001, 0, 2, 2, 0, -1, -1};
    int startAddressesType = 0;
    int showLocalVariables = 1;
    int selectByCells = 0;
    int mouseWheelSelects = 0;
    RHistoryList history{64};

    // -1 when the stream ends inside the record or the history claims more entries than the bytes left could hold.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
};

// "Quick Watch": evaluates one expression against the run stopped in the debugger and shows the result as one watch
// row (a structure opened one level), without adding it to the Watch panel; Add Watch hands it there through
// OnWatchAdded. Expressions may change the stopped run ("x = 7" assigns), as the user asked. The dialog is modal,
// so the run cannot go on while it is open. Main thread only; a run that is not waiting in a break is never
// evaluated against (the row then reads "(debug not active)").
class TFormQuickWatch : public QDialog, public Ui_FormQuickWatch
{
    Q_OBJECT

public:
    explicit TFormQuickWatch(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormQuickWatch() override;

    // Prepares an opening: the grid's look, the history, the run, an empty grid, and at once the evaluation of a
    // selected expression of the active document.
    void Setup(RCompile* debugCompile, const QPalette& palette, const QFont& font, int showGrid);
    // A selection of 1 to 1024 bytes of the active document becomes the expression: true then.
    bool GrabCurrentSelection();
    void Recompile(int flag);
    void Refresh();
    void StoreOptions();
    RCompile* GetWatchCompile() const { return fWatchCompile.get(); }
    QPushButton* CloseButton() const { return fCloseButton; }
    QPushButton* HelpButton() const { return fHelpButton; }

    static void RegisterOptions(RConfig& config);
    static TFormQuickWatchOptions fOptions;

    // Handlers, joined by typed connections in the constructor.
    void on_ButtonEvaluate_clicked();
    void On_ComboExpression_returnPressed();
    void on_ButtonAddWatch_clicked();
    void on_ActionShowLocalVariables_triggered(bool checked);
    void on_ActionHelp_triggered();
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_GridWatches_customContextMenuRequested(const QPoint& point);

signals:
    void OnWatchAdded(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Evaluate();
    RCompile* StoppedRun() const;

    std::unique_ptr<RCompile> fWatchCompile;
    RCompile* fDebugCompile = nullptr;
    QPushButton* fCloseButton = nullptr;
    QPushButton* fHelpButton = nullptr;
    QMenu* fContextMenu = nullptr;
};
