#pragma once

#include "RResultPanel.h"
#include "RTemplateView.h"
#include "ui_FormInspector.h"

#include <cstdio>
#include <memory>

class QMenu;
class RCompile;
class TFormEdit;
class TFormInspector;

// The Inspector panel, null until its dock is built.
extern TFormInspector* FormInspector;

// "Inspector": the bytes at the active document's cursor decoded as every basic type, or, with the custom inspector
// option on, the results of the chosen inspector template run against the active document at once on the main
// thread. It owns that template's run. Main thread only.
class TFormInspector : public RResultPanel, public Ui_FormInspector
{
    Q_OBJECT

public:
    static constexpr int kColumns = 2;
    static constexpr int kOptionsPage = 23;

    TFormInspector(QWidget* parent, Qt::WindowFlags flags = {});
    ~TFormInspector() override;

    void Initialize();
    void ApplyFonts();
    void Refresh() override;
    void UpdateAutoInspector(TFormEdit* document, int byteOrder);
    void CheckCompileAutoInspector();
    int GetHeaderHeight() const;
    RCompile* GetCompile() const { return fCompile.get(); }
    // The options record; the reader also consumes a record when there is no panel (null) to apply it to.
    static int ReadOptions(FILE* file, int version, TFormInspector* panel);
    static int WriteOptions(FILE* file, int version, TFormInspector* panel);

    QMenu* GetContextMenu() const { return fContextMenu; }
    void ConfigureContextMenu();

    // Handlers, joined by typed connections in the constructor.
    void on_GridAuto_customContextMenuRequested(const QPoint& point);
    void on_ActionExportCSV_triggered(bool checked);
    void on_ActionExportXML_triggered(bool checked);
    void on_ActionCustomAutoInspector_triggered(bool checked);
    void on_ActionAllowDocking_triggered(bool checked);

    // Only the first two are the grid's; the rest keep the grid's seven-column reads in bounds.
    int fColWidths[RTemplateView::kColumnCount] = {100, 100, -1, -1, -1, -1, -1};
    int fDisplayFormats[RTemplateView::kColumnCount] = {-1, 1, -1, -1, -1, -1, -1};
    int fSelectByCells = 0;
    int fMouseWheelSelects = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ForgetCompile();

    std::unique_ptr<RCompile> fCompile;
    // What fCompile last ran for: the document and the expanded template name (never read through).
    const TFormEdit* fCompiledFor = nullptr;
    QString fCompiledName;
    QMenu* fContextMenu = nullptr;
};
