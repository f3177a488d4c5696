#pragma once

#include "ui_FormSelectBar.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>

class QAction;
class RConfig;
class RHistoryList;
class TFormEdit;
class TFormSelectBar;

// The select bar, null until the Select Range command first needs it; it forgets itself when deleted.
extern TFormSelectBar* FormSelectBar;

// The application bar that selects a range of the active document from a start and a size (or an end address).
// Text and hex views keep a number format each; the fields follow the document's selection while the bar shows,
// offer the range dialog's histories and hide after an idle time. Main thread only.
class TFormSelectBar : public QWidget, public Ui_FormSelectBar
{
    Q_OBJECT

public:
    enum
    {
        kDecimal = 1,
        kHex = 2
    };
    // Configuration files after this version carry the bar's record.
    static constexpr int kOptionsAfter = 22;

    explicit TFormSelectBar(QWidget* parent);
    ~TFormSelectBar() override;

    // Prepares the bar for the active document each time it is shown.
    void Setup();
    // Both fields from the active document's selection (the start alone without one).
    void UpdateRange();
    // Checks the fields and selects the range: 0, or -1 after an error box (the focus on the field at fault).
    int SelectRange();
    void HideWindow();
    void SetMethod(int method);
    static QString GetFormatText(int format);
    // Whether numbers show in hex for the document's kind of view (text views without a document).
    static bool GetUseHexFormat(TFormEdit* document);
    void ApplyTheme();
    void EnableShortcutActions(int enable);
    void SetFocus();
    void Layout();
    void SelectStartHistory(int step);
    void SelectSizeHistory(int step);
    QStringList GetStartHistoryList() const;
    QStringList GetSizeHistoryList() const;
    // Each entry as a decimal number written in the view kind's format; an entry that does not read as decimal
    // (the range dialog stores what was typed) shows as stored, so rows keep the history's positions.
    QStringList GetHistoryList(const RHistoryList& history) const;
    int GetViewKind() const { return fViewKind; }
    int GetIdleTime() const { return fIdleTime; }
    int GetStartHistoryPosition() const { return fStartHistoryPosition; }
    int GetSizeHistoryPosition() const { return fSizeHistoryPosition; }
    QAction* GetOptionsAction() const { return fActionOptions; }

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    static void RegisterOptions(RConfig& config);

    static int fFormat[2];
    static int fMethod;

public slots:
    void on_EditStart_returnPressed();
    void on_EditSize_returnPressed();
    void on_ButtonClose_clicked(bool checked);
    void on_ButtonHelp_clicked(bool checked);
    void on_ButtonFormat_pressed();
    void On_ListFormat_selected(const QString& text, int row);
    void On_EditStart_popup();
    void On_EditSize_popup();
    void On_ListStartHistory_selected(const QString& text, int row);
    void On_ListSizeHistory_selected(const QString& text, int row);
    void on_ButtonOptions_pressed();
    void On_Timer_timeout();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString FormatNumber(long long value) const;
    void Fail(const QString& text, QWidget* field);
    void StepHistory(QLineEdit* field, const QStringList& items, int& position, int step);
    void SetDropDownArrows();

    int fViewKind = 0;
    int fStartHistoryPosition = -1;
    int fSizeHistoryPosition = -1;
    int fIdleTime = 0;
    int fBarsBelow = 1;
    QTimer fTimer;
    QAction* fActionOptions = nullptr;
};
