#pragma once

#include "RTypes.h"
#include "ui_FormRepositorySubmit.h"

#include <QDialog>
#include <QStringList>

class QAbstractButton;
class QPushButton;
class QShowEvent;
class RFile;
class RLinefeeds;
class TFormEdit;

// Prepares a template or script for the online repository: reads the comment header at the top of the file,
// checks it against the repository's rules in a summary table, lets the user add a missing category or the
// history entry of the new version straight into the file, and asks for a contact address. It uploads nothing:
// an accepted run leaves the eighteen header slots (as HTML) for RRepository::UploadFile.
//
// The class is also the one reader and writer of that header (FormRepositorySubmitHeader.cpp); other readers
// use the instance FormRepositorySubmit, created unshown on first use (Instance). Main thread only; modal.
class TFormRepositorySubmit : public QDialog, public Ui_FormRepositorySubmit
{
    Q_OBJECT
public:
    // The header value list: the twelve keys, then the history state and the newest entry.
    enum : int
    {
        kSlotFile = 0,
        kSlotAuthors = 1,
        kSlotVersion = 2,
        kSlotUpdatesVersion = 3,
        kSlotPurpose = 4,
        kSlotCategory = 5,
        kSlotRequiresVersion = 9,
        kSlotHistoryState = 13,
        kSlotHistoryVersion = 14,
        kSlotHistoryDate = 15,
        kSlotHistoryAuthor = 16,
        kSlotHistoryChanges = 17,
        kNumSlots = 18,
        kNumHeaderNames = 12
    };
    static const char* const gHeaderNames[kNumHeaderNames];
    static const char* const gHistoryNames[4];

    TFormRepositorySubmit(QWidget* parent, Qt::WindowFlags flags);
    // The shared instance, created hidden on first use with the main window's top-level window as parent.
    static TFormRepositorySubmit* Instance();

    // ---- The dialog (FormRepositorySubmit.cpp) ----
    // type: 0 template, 1 script.
    void Setup(int type, TFormEdit* document);
    void Submit();
    const QStringList& GetHeaderValues() const { return fHeaderValues; }
    // The summary as Setup built it (the rich-text box keeps its own rewriting of it).
    const QString& GetSummaryHtml() const { return fSummary; }
    QPushButton* GetSubmitButton() const { return fSubmit; }

    // ---- The header (FormRepositorySubmitHeader.cpp) ----
    // -1 for a line that is not a comment line (key and value untouched), else 0 with the key empty for a text line.
    static int ParseHeaderLine(const QString& line, QString& key, QString& value, int skipKeyCheck, int allowSemicolon);
    // The eighteen slots of the header read through the file's line index; a document without a line index is
    // read by ExtractDocumentHeader.
    static void ExtractHeaderStrings(QStringList& values, RFile* file, RLinefeeds* linefeeds, int allowSemicolon);
    static void ExtractHeaderHistory(Rint64 line, QStringList& values, RFile* file, RLinefeeds* linefeeds);
    // The same slots for an open document: its own line index, or in hex layout a temporary one of its file.
    static void ExtractDocumentHeader(QStringList& values, TFormEdit* document, int allowSemicolon);
    static QString ParseRequiresVersion(const QString& text);
    static QString AppendString(const QString& first, const QString& second);
    static Rint64 FindHeaderLine(const QString& key, TFormEdit* document);
    static Rint64 FindInsertLine(TFormEdit* document, int afterLastKey);
    void on_ButtonAddCategory_clicked();
    void on_ButtonAddHistory_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();
    void on_HintAuthor_clicked();
    void on_HintChanges_clicked();
    void on_HintEmail_clicked();
    void ShowHint(QWidget* button);
    // A writer's edits are saved through the main window, then the dialog reads the file again.
    void SaveAndRefresh();

    QStringList fHeaderValues;
    QString fSummary;
    int fType = 0;
    TFormEdit* fDocument = nullptr;
    QPushButton* fSubmit = nullptr;
    QPushButton* fCancel = nullptr;
    QPushButton* fHelp = nullptr;
};

// The dialog once created, else null.
extern TFormRepositorySubmit* FormRepositorySubmit;
