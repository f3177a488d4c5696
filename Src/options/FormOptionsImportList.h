#pragma once

#include "RListFile.h"
#include "ui_FormOptionsImportList.h"

#include <QDialog>

class QAbstractButton;
class QPushButton;
class QShowEvent;
class RList;

// Shows the records of a script or template list file, one ticked row each, and imports the ticked ones into the
// options dialog's working list, with the source files the list file embeds; then shows a log of what it did.
// One instance for the process (FormOptionsImportList), made on first use and reused. Main thread only.
//
// A list file may come from anyone: a record's own target path is written only when it lies inside the
// configured template, script or repository folders; with "Use Directory:" only a plain base name is joined to
// the chosen folder.
class TFormOptionsImportList : public QDialog, public Ui_FormOptionsImportList
{
    Q_OBJECT

public:
    TFormOptionsImportList(QWidget* parent, Qt::WindowFlags flags);
    ~TFormOptionsImportList() override;
    static TFormOptionsImportList* Instance(QWidget* parent);

    // kind: 17 scripts, 18 templates. 0 when the file was read and the dialog may be shown; -1 after an error.
    int Setup(int kind, RList* target, const QString& fileName, RList* styles);
    // 0 after an import, -1 when nothing was imported.
    int Import();
    int ImportScriptOrTemplate();
    int ImportSyntaxHighlight() { return 0; }
    void Clear();
    void CheckEnabledStates();
    // The first target entry whose name equals name, both without "&", case-sensitively; -1 for none.
    int FindScript(const QString& name) const;
    int FindTemplate(const QString& name) const;
    int FindSyntaxHighlight(const QString& name) const;
    // The first style named exactly so; -1 for none.
    int FindStyle(const QString& name) const;
    // Writes a list file; every failure is shown. 0 when written.
    static int Export(int kind, const RList& list, const QString& fileName);

    const RListFile& GetListFile() const { return fFile; }
    int IsImported() const { return fImported; }

    QPushButton* ButtonImport = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

public slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ButtonDirectoryBrowse_clicked();
    void on_CheckRecords_clicked();
    void on_CheckFiles_clicked();
    void on_CheckDirectory_clicked();
    void on_ActionHelp_triggered();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int FindEntry(const QString& name) const;
    QString TargetName(int index) const;
    void SetTargetFilename(int index, const QString& fileName);
    // Writes embedded file row to path (already confined); the log line.
    QString WriteFile(int row, const QString& shownPath, const QString& path);

    RListFile fFile;
    RList* fTarget = nullptr;
    RList* fStyles = nullptr;
    int fKind = 0;
    int fImported = 0;
};

extern TFormOptionsImportList* FormOptionsImportList;
