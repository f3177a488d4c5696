#pragma once

#include "RList.h"
#include "ui_FormOptionsNewFiles.h"

#include <QDialog>

class QAbstractButton;
class QPushButton;

// "Manage New File Types": edits a table of the File > New entries (name, Edit As, syntax or template, word wrap)
// built from the lists Setup is given, which it only reads; OK builds a new list from the table, which the caller
// copies. Each result entry carries in fRuntime the index of the entry it was made from, -1 for a new one. One
// instance for the process (FormOptionsNewFiles), made by the options dialog. Main thread only.
class TFormOptionsNewFiles : public QDialog, private Ui_FormOptionsNewFiles
{
    Q_OBJECT

public:
    TFormOptionsNewFiles(QWidget* parent, Qt::WindowFlags flags);
    ~TFormOptionsNewFiles() override;

    // The lists stay the caller's: RNewFileOptions*, RInterface*, RTemplate*, RSyntax*. Returns 0.
    int Setup(RList* newFiles, RList* interfaces, RList* templates, RList* syntaxes);
    // The entries of the last OK, in table order; the next OK replaces them.
    const RList& GetResultList() const { return fResult; }
    void Accept();
    // The ID of the first Edit As named so (without "&"); the first profile's when none is, -1 for an empty list.
    int FindInterfaceID(const QString& name) const;
    // The ID of the first syntax named so (without "&"); -1 when none is.
    int FindSyntax(const QString& name) const;
    // The name (without "&") of the first syntax with the ID; empty when none has it.
    QString FindSyntaxID(int id) const;
    void MoveItem(int direction);

    const RList* GetInterfaces() const { return fInterfaces; }
    const RList* GetTemplates() const { return fTemplates; }
    const RList* GetSyntaxes() const { return fSyntaxes; }
    QTreeWidget* GetTree() const { return TreeNewFiles; }
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

public slots:
    void on_ButtonNew_clicked(bool checked = false);
    void on_ButtonDelete_clicked(bool checked = false);
    void on_ButtonMoveUp_clicked(bool checked = false);
    void on_ButtonMoveDown_clicked(bool checked = false);
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered(bool checked = false);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ClearResult();

    RList* fNewFiles = nullptr;
    RList* fInterfaces = nullptr;
    RList* fTemplates = nullptr;
    RList* fSyntaxes = nullptr;
    RList fResult; // RNewFileOptions*, owned
};

extern TFormOptionsNewFiles* FormOptionsNewFiles;
