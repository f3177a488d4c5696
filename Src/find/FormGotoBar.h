#pragma once

#include "ui_FormGotoBar.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>

class QAction;
class RConfig;
class TFormGotoBar;

// The go-to bar, null until the main window first needs it; it forgets itself when deleted.
extern TFormGotoBar* FormGotoBar;

// The application bar that moves the active document's cursor to a byte address, a line (with a column), a sector
// (with an offset) or a 16-bit short: from the start, forward or back from the cursor, or back from the end. Its
// field is read in decimal or hex, it keeps a typed history, and Goto Again replays its last go-to. Main thread only.
class TFormGotoBar : public QWidget, public Ui_FormGotoBar
{
    Q_OBJECT

public:
    // Goto types; a text without a suffix takes the caller's type, or the bar's with kCurrentType.
    enum
    {
        kCurrentType = -1,
        kByte = 0,
        kLine = 1,
        kSector = 2,
        kShort = 3,
        kTypeCount = 4
    };
    // Directions of a go-to value.
    enum
    {
        kFromStart = 0,
        kForward = 1,
        kBackward = 2,
        kFromEnd = 3
    };
    enum
    {
        kDecimal = 1,
        kHex = 2
    };
    // Document kinds: the bar keeps a type, a format and a history position for each.
    enum
    {
        kTextKind = 0,
        kHexKind = 1
    };
    // Hex display and settings record versions.
    static constexpr int kOptionsFrom = 22;
    static constexpr int kAfterGotoFrom = 16025;

    explicit TFormGotoBar(QWidget* parent);
    ~TFormGotoBar() override;

    // Prepares the bar for the active document each time it is shown.
    void Setup();
    void Layout();
    void ApplyTheme();
    void SetFocus();
    // Hides the bar and gives the focus to the active document.
    void HideWindow();
    void EnableShortcutActions(int enable);
    // Rewrites the direction mark of the field's text.
    void SetDirection(int direction);

    // Splits a go-to text into its direction, value, type (-1 none), column and separator.
    static void ParseGotoValue(const QString& text, int& direction, QString& value, int& type, QString& column,
                               QString& separator);
    // The canonical go-to text for the field and the bar's buttons.
    QString GetGotoAddress() const;
    // Moves the active document's cursor as the text says and reports in the status bar: 0 when it moved, -1
    // otherwise. type: the goto type for a text without a suffix (kCurrentType: the bar's). With noHistory the goto
    // history and the last go-to stay as they are.
    int GotoAddress(const QString& text, int type, bool noHistory);
    const QString& GetLastGotoText() const { return fLastGoto; }

    static QString GetTypeText(int type, int withLetter);
    static QString GetTypeSpecifier(int type);
    static QString GetDirSpecifier(int direction);
    static QString GetFormatText(int format);

    // The history entries offered for the current kind; Up (-1) and Down (+1) browsing.
    QStringList GetHistoryList() const;
    void SelectHistory(int step);

    int GetDocKind() const { return fDocKind; }
    int GetPopupUp() const { return fPopupUp; }
    int GetHistoryIndex(int kind) const { return fHistoryIndex[kind]; }
    int GetIdleTime() const { return fIdleTime; }
    QAction* GetOptionsAction() const { return fActionOptions; }

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    static void RegisterOptions(RConfig& config);

    // Class-wide settings, indexed by document kind where they are pairs.
    static int fGotoType[2];
    static int fFormat[2];
    static int fHideAfterGoto;
    static int fFocusAfterGoto;

public slots:
    void on_EditGoto_returnPressed();
    void on_ButtonGotoAction_clicked(bool checked);
    void on_ButtonClose_clicked(bool checked);
    void on_ButtonType_pressed();
    void On_ListType_selected(const QString& text, int index);
    void on_ButtonFormat_pressed();
    void On_ListFormat_selected(const QString& text, int index);
    void On_EditGoto_popup();
    void On_ListHistory_selected(const QString& text, int index);
    void on_ButtonOptions_pressed();
    void on_ButtonHelp_clicked(bool checked);
    void On_Timer_timeout();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The rectangle of a widget of the bar in screen coordinates.
    static QRect ScreenRect(const QWidget* widget);
    void SetDropDownArrows();

    int fDocKind = kTextKind;
    int fHistoryIndex[2] = {-1, -1};
    QString fLastGoto;
    QTimer fTimer;
    int fIdleTime = 0;
    int fPopupUp = 1;
    QAction* fActionOptions = nullptr;
};
