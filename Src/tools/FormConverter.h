#pragma once

#include "RToolDialog.h"
#include "ui_FormConverter.h"

#include <QStringList>
#include <cstdio>

class RCharSet;
class QListWidgetItem;

// The character set conversion dialog: source and target set with their byte orders, target linefeeds, the
// byte-order mark, the replacement byte and the range. It converts nothing itself; the main window reads its
// choices after it was accepted. One instance, created on first use and kept in FormConverter. Main thread only.
class TFormConverter : public RToolDialog, public Ui_FormConverter
{
    Q_OBJECT

public:
    TFormConverter(QWidget* parent, Qt::WindowFlags flags);
    ~TFormConverter() override;

    // Fills the dialog from the active document and the remembered options; called before every showing.
    void Setup();

    RCharSet* GetSourceCharSet() const;
    int GetSourceEndian() const;
    RCharSet* GetTargetCharSet() const;
    int GetTargetEndian() const;
    int GetTargetLinefeeds() const;
    // -1 when the choice is disabled, else 1 checked, 0 unchecked.
    int GetIncludeBOM() const;
    // 0 for row 0 ("(No Change)"), else the linefeed kind of the group's name at row - 1.
    static int IndexToLinefeedType(int group, int row);
    bool IsNullConversion() const;
    void UpdateBOMEnabled();

    // The pick list of sets: pinned sets, at most 4 recent ones, "---", then every set, byte-order sets twice.
    static QStringList GetCharSetEntries();

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);

    static int fRange;
    static int fFormWidth;
    static int fFormHeight;
    static int fExpanded;
    static int fByteValue;
    static int fTargetCharSet;
    static int fTargetLinefeed;
    static int fIncludeBOM;

    void on_ListTargetCharSet_currentRowChanged(int row);
    void on_ListTargetCharSet_itemActivated(QListWidgetItem* item);
    void on_ListTargetLinefeeds_itemActivated(QListWidgetItem* item);
    void on_RadioFile_clicked();
    void on_RadioSelection_clicked();
    void on_EditValueChar_textEdited(const QString& text);
    void on_EditValueHex_textEdited(const QString& text);
    void on_EditValueDecimal_textEdited(const QString& text);

protected:
    void PerformAccept() override;
    void showEvent(QShowEvent* event) override;

private:
    // Fills the other two fields from a parsed value; -1 empties them.
    void FillValueFields(int value, QLineEdit* first, QLineEdit* second, int firstFormat, bool secondIsChar);

    int fUseBOMOption = 0;
};

extern TFormConverter* FormConverter;
