#pragma once

#include "ui_FormFileBarList.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <cstdio>
#include <functional>

class QAction;
class QSizeGrip;
class QToolButton;
class QTreeWidgetItem;
class RCenterElideDelegate;

// The drop-down list of a file bar's chooser, the status bar's syntax field and the Back button: the choices of one
// mode grouped under headers, the current one selected, up to six command buttons below. A choice goes to the
// receiver the document layer installs; the list knows documents only as widgets. One instance for the process.
// Main thread only.
//
// The entries come as texts: "<Title" or "{Title" opens a group ("{" for syntax names), ">" closes it, "!>" closes
// it sorted by text, any other text is an entry of the open group (or at top level without one).
class TFormFileBarList : public QFrame, public Ui_FormFileBarList
{
    Q_OBJECT

public:
    enum : int
    {
        kModeInterface = 0,
        kModeScript = 1,
        kModeTemplate = 2,
        kModeFile = 3,
        kModeSyntax = 4,
        kModeNavigation = 5,
        kModeCount = 6
    };
    // The user value that marks a header item.
    static constexpr int kHeaderValue = 1;

    explicit TFormFileBarList(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Popup);
    ~TFormFileBarList() override;

    // Fills the list and shows it under (or with openUp above) the button, else the label. flag: in the file mode,
    // the document is a script. An empty list does nothing at all.
    void Display(int mode, QWidget* document, QToolButton* button, QWidget* label, const QString& current,
                 const QStringList& entries, int flag, int openUp);
    void SelectItem(QTreeWidgetItem* item);
    static bool IsHeader(const QTreeWidgetItem* item);
    void PlaceSizeGrip();
    void SetToolButton(QToolButton* button);
    void SetLabel(QWidget* label);

    int GetMode() const { return fMode; }
    QWidget* GetDocument() const { return fDocument; }
    QToolButton* GetToolButton() const { return fToolButton; }
    QWidget* GetLabel() const { return fLabel; }
    int IsOpenUp() const { return fOpenUp; }
    RCenterElideDelegate* GetDelegate() const { return fDelegate; }

    // The size record of the configuration file: the per-mode sizes. Read gives -1 when the stream ends inside it.
    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    static int fSavedWidths[kModeCount];
    static int fSavedHeights[kModeCount];
    static const int kInitialWidths[kModeCount];
    static const int kInitialHeights[kModeCount];

    // Hooks the higher layers install at start-up; each may stay empty, the list then does without.
    // Where a choice goes: the document given to Display (may be null), the mode and the chosen value.
    static std::function<void(QWidget* document, int mode, const QString& value)> fReceiver;
    // Shows the opening button pressed or the status field hovered (on 1), and takes the look back (on 0).
    static std::function<void(QWidget* anchor, int on)> fMarkAnchor;
    // The command of a button (0 to 5) in a mode; flag as given to Display. Null leaves the button without one.
    static std::function<QAction*(int mode, int button, int flag)> fButtonAction;
    // Icon and tool tip of an entry from the workspace panel: the item, its file name (empty for kinds 1, 2, 4) and
    // the icon kind (0 file, 1 script, 2 template, 4 syntax).
    static std::function<void(QTreeWidgetItem* item, const QString& file, int kind)> fDecorate;

public slots:
    void on_ListInspector_itemActivated(QTreeWidgetItem* item, int column);
    void on_ListInspector_itemClicked(QTreeWidgetItem* item, int column);

protected:
    bool event(QEvent* event) override;

private:
    void Fill(const QStringList& entries, const QString& current);
    void ApplyButtons(int flag);

    QPointer<QWidget> fDocument;
    int fMode = 0;
    QSizeGrip* fSizeGrip = nullptr;
    int fOpenUp = 0;
    QPointer<QToolButton> fToolButton;
    QPointer<QWidget> fLabel;
    RCenterElideDelegate* fDelegate = nullptr;
};

// The list once someone opened it; null before.
extern TFormFileBarList* FormFileBarList;
