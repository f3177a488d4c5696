#pragma once

#include "RTypes.h"
#include "ui_FormSelect.h"

#include <QDialog>
#include <cstdio>

class QAbstractButton;
class QPushButton;
class RConfig;
class TFormSelect;

// The range dialog of each command that asks with it, made on first use and kept for the life of the process.
extern TFormSelect* FormInsertBytes;
extern TFormSelect* FormOverwriteBytes;
extern TFormSelect* FormSetFileSize;
extern TFormSelect* FormStartingAddress;

// Asks for a start and a size (or an end address) and a byte value, checked against a limit (the file size). The
// mode decides title, visible groups and checks; the dialog never edits a file: the command reads GetStart,
// GetSize and GetValue after OK. Per-mode formats, methods and sizes are shared by all instances and kept in the
// configuration. Main thread only.
class TFormSelect : public QDialog, public Ui_FormSelect
{
    Q_OBJECT

public:
    enum : int
    {
        kSelectRange = 0,
        kInsertBytes = 1,
        kOverwriteBytes = 2,
        kSetFileSize = 3,
        kGoto = 4,
        kLimitFile = 5,
        kStartingAddress = 6,
        kModeCount = 7
    };
    enum : int
    {
        kDecimal = 1,
        kHex = 2
    };
    // Configuration files from this version on carry a record count.
    static constexpr int kCountFrom = 13023;

    TFormSelect(int mode, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TFormSelect() override;

    // Prepares one showing; a start or size of -1 means none is given.
    void Setup(int mode, Rint64 start, Rint64 size, Rint64 limit);
    // The start as a file offset (mode 6 and without a document: as typed); 0 when it does not read.
    Rint64 GetStart() const;
    Rint64 GetSize() const;
    int GetValue() const;
    int GetMode() const { return fMode; }
    // OK: checks the fields, remembers them and accepts; an error box and the focus on the field at fault else.
    void Perform();
    void SetFormat(int format);
    void SetMethod(int method);

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    static void RegisterOptions(RConfig& config);

    static int fFormat[kModeCount];
    static int fMethod[kModeCount];
    static int fExpanded[kModeCount];
    static int fFormWidth[kModeCount];
    static int fFormHeight[kModeCount];
    static int fValue;
    static const char* HelpContext;

public slots:
    void On_Form_rejected();
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();
    void on_RadioDecimal_clicked();
    void on_RadioHex_clicked();
    void on_RadioMethodSize_clicked();
    void on_RadioMethodEnd_clicked();
    void on_EditValueChar_textEdited(const QString& text);
    void on_EditValueHex_textEdited(const QString& text);
    void on_EditValueDecimal_textEdited(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads a field's text in the mode's format: false when it does not read.
    bool ReadNumber(const QString& text, Rint64* value) const;
    void RememberGeometry();
    // Shows the error and puts the focus on the field at fault.
    void Fail(const QString& text, QWidget* field);
    void ShowByteValue(int value, QLineEdit* skip);

    int fMode = -1;
    Rint64 fStart = 0;
    Rint64 fSize = 0;
    Rint64 fLimit = 0;
    const char* fHelpAnchor = nullptr;
    QPushButton* fButtonOK = nullptr;
    QPushButton* fButtonCancel = nullptr;
    QPushButton* fButtonHelp = nullptr;
};
