#pragma once

#include "FormBeautifyOptions.h"
#include "RTypes.h"
#include "ui_FormBeautify.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFormEdit;

// The Beautify dialog: a beautify mode, its brace style and indent, and the engine's advanced options as a tree;
// every change is previewed in the document (beautified, and taken back by one undo before the next change or on
// Cancel). The main window makes one on first use and keeps it (FormBeautify). Main thread only.
class TFormBeautify : public QDialog, public Ui_FormBeautify
{
    Q_OBJECT

public:
    // Ranges from this size on get no preview, and the user is asked before they are beautified.
    static constexpr Rint64 kLargeRange = 50000000;

    TFormBeautify(QWidget* parent, Qt::WindowFlags flags);
    ~TFormBeautify() override;

    // The remembered settings, for the life of the process.
    static TFormBeautifyOptions fOptions;
    // The question box for large ranges, with a check box: the role of the button pressed. The main window installs
    // its question dialog; tests their own answer.
    using AskFunction =
        std::function<int(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check,
                          const QString& label1, int role1, const QString& label2, int role2)>;
    static AskFunction fAsk;

    static QString GetBeautifyOptions(int mode);
    static int GetLibForMode(int mode);
    static QString GetLibName(int library);
    QTreeWidget* GetTreeWidgetForLib(int library) const;

    // One use: the document's mode (-1 none) and the document; the preview starts at once when it is on.
    void Setup(int mode, TFormEdit* document);
    // Beautifies the document's selection, or the whole document without one: with the dialog's controls for a
    // preview, else with the document's mode and its remembered options. The result code of RBeautify::Beautify.
    int PerformBeautify(TFormEdit* document, int preview);
    void UpdatePreview();
    void DeactivatePreview();
    // 1 when the user cancels beautifying a large range of the document.
    int CheckCancelLargeFiles(TFormEdit* document);
    void ShowResultMessage(int result);
    void StoreOptions();

    // The option editor.
    void SetMode(int mode);
    int LoadOptions(const QString& text);
    QString GetCurrentOptions() const;
    int ApplyOptions();
    int Validate(int showMessages);
    static QString GetDefaultExportFilename();

    QPushButton* fButtonBeautify = nullptr;
    QPushButton* fButtonCancel = nullptr;
    QPushButton* fButtonHelp = nullptr;
    int fFirstShow = 1;
    int fMode = -1;
    QStringList fStyleValues;
    QString fWorkingOptions[TFormBeautifyOptions::kModeCount];
    int fPreviewAvailable = 0;
    int fPreviewActive = 0;
    int fPreviewResult = 0;
    // Whether the preview's beautify replaced the range: only then does the document hold an edit to take back.
    int fPreviewReplaced = 0;
    int fHadSelection = 0;
    Rint64 fSavedScrollX = 0;
    Rint64 fSavedScrollY = 0;
    Rint64 fSavedCursor = 0;
    Rint64 fSavedSelStart = 0;
    Rint64 fSavedSelSize = 0;
    TFormEdit* fDocument = nullptr;
    int fLoading = 0;

public slots:
    void on_ListMode_currentRowChanged(int row);
    void On_TreeOptions_itemChanged(QTreeWidgetItem* item, int column);
    void On_Edit_textEdited(const QString& text);
    void On_Combo_activated(int index);
    void On_TreeOptions_sectionResized(int section, int oldSize, int newSize);
    void on_ButtonImport_clicked();
    void on_ButtonExport_clicked();
    void on_ButtonReset_clicked();
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered(bool checked);
    void on_CheckPreview_clicked(bool checked);
    void On_Form_rejected();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillOptionTrees();
    void InitTree(QTreeWidget* tree);
    void AdjustTreeColumns(QTreeWidget* tree);
    void RestoreDocument();

    int fInSetup = 0;
};

// The dialog once the main window has made it; null before.
extern TFormBeautify* FormBeautify;
