#pragma once

#include <QPoint>
#include <QString>
#include <QTableView>
#include <cstdio>

class QAction;
class QMenu;
class QStyleOptionViewItem;
class QPainter;

// The grid of the output and results panels: program row height, row or cell selection, copying as
// tab-separated text, CSV export, a hovered-row highlight and the keys, wheel and focus behaviours panels ask for.
class RTableView : public QTableView
{
    Q_OBJECT

public:
    explicit RTableView(QWidget* parent = nullptr);

    // Cells whose role 256 is 1 hold an encoded find string; the find engine installs its decoder here. Without
    // one the text is used as it stands.
    using FindStringDecoder = QString (*)(const QString& encoded);
    static FindStringDecoder fDecodeFindString;

    static constexpr int kFindStringRole = Qt::UserRole;
    static constexpr int kExportRole = Qt::UserRole + 100;

    int fTabPressSignals = 0;
    int fMouseDownSignals = 0;
    int fWheelRestX = 0;
    int fWheelRestY = 0;
    int* fSelectByOption = nullptr;     // 0 rows, 1 cells; none counts as rows
    int* fWheelSelectsOption = nullptr; // 1: the wheel moves the current cell
    int fCheckColumn = 1;
    int fShowGrid = 1;
    int fNoGrid = 0;
    int fToggleOpenKeys = 0;
    int fHoverRow = -1;

    QAction* ActionSelectByCells = nullptr;
    QAction* ActionSelectByRows = nullptr;
    QAction* ActionMouseWheelSelects = nullptr;
    QAction* ActionCopy = nullptr;
    QAction* ActionCopyRow = nullptr;
    QAction* ActionCopyColumn = nullptr;
    QAction* ActionCopyTable = nullptr;
    QAction* ActionCopyCol[7] = {};

    void UpdateRowHeight();
    void SetExpandLastColumn(bool ignored);
    void SetShowGrid(int show);
    void AttachOptions(int* selectBy, int* wheelSelects);
    // Reads n widths then n formats from the settings stream into arrays of m columns. A record written before
    // column 4 existed keeps that column's defaults. Returns false when the stream cannot hold the stored count.
    static bool ReadWidthsAndFormats(FILE* f, int* widths, int* formats, int n, int m);

    void CreateCopyContextMenu(QMenu* menu);
    QMenu* CreateSelectByContextMenu();
    void ConfigureCopyMenu();
    void ConfigureSelectByMenu();
    void Popup(QMenu* menu, const QPoint& pos);

    bool SelectsCells() const { return fSelectByOption && *fSelectByOption == 1; }
    bool WheelSelects() const { return fWheelSelectsOption && *fWheelSelectsOption == 1; }

    int CopyCell();
    int CopyCurrentCell();
    int CopyRow();
    int CopyColumn();
    int CopyColumn(int column);
    int CopyTable();
    int CopyRange(int firstRow, int firstColumn, int rowCount, int columnCount);
    QString ReadDataRange(int firstRow, int firstColumn, int rowCount, int columnCount, QChar separator,
                          bool withProgress, bool useExportRole) const;
    static QString EncodeCSVString(const QString& text);

    int ExportCSV(const QString& fileName);
    virtual int ExportXML(const QString& fileName);

    void EnsureRowVisible(int row);
    void EnsureChildrenVisible(int row, int count);
    void FocusGrid();

    void SetHoverRow(int row);
    void InvalidateRow(int row);
    bool DrawHoveredRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

public slots:
    int on_ActionCopy_triggered();
    void on_ActionCopyRow_triggered();
    void on_ActionCopyColumn_triggered();
    void on_ActionCopyTable_triggered();
    void on_ActionCopyCol1_triggered();
    void on_ActionCopyCol2_triggered();
    void on_ActionCopyCol3_triggered();
    void on_ActionCopyCol4_triggered();
    void on_ActionCopyCol5_triggered();
    void on_ActionCopyCol6_triggered();
    void on_ActionCopyCol7_triggered();
    void on_ActionSelectByCells_triggered();
    void on_ActionSelectByRows_triggered();
    void on_ActionMouseWheelSelects_triggered(bool checked);

signals:
    void OnFocusIn(Qt::FocusReason reason);
    void OnTabPress(int backwards);
    void OnToggleOpen(int open);
    void OnMouseDown(QPoint pos);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool HoverTracking() const;
    void UpdateHoverFromCursor();
    // Splits a wheel delta into whole steps of 120, keeping the rest; returns the steps.
    static int TakeWheelSteps(int delta, int* rest);
};
