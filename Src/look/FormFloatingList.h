#pragma once

#include "ui_FormFloatingList.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

class QListWidgetItem;
class RToolButton;
class TFormFloatingList;

// The one drop-down list of the application bars; null until first needed, forgets itself when deleted.
extern TFormFloatingList* FormFloatingList;

// A pop-up list opened above, below or beside a tool button or an edit field. The caller fills it, names its slot
// and gets the chosen text through selected(). In flag mode the items are check boxes and hiding the list emits
// selected() with an empty text, so the caller reads the check states. Main thread only.
class TFormFloatingList : public QFrame, public Ui_FormFloatingList
{
    Q_OBJECT

public:
    enum
    {
        kAbove = 0,      // bottom edge just above the anchor
        kBelowRight = 1, // below, right edge one pixel left of the anchor's right edge
        kBelow = 2       // below, left edges aligned
    };
    static constexpr int kMaxVisibleRows = 18;
    static constexpr int kMaxWidth = 300;

    explicit TFormFloatingList(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Popup);
    ~TFormFloatingList() override;

    // The single list, made on first use as a pop-up of owner's window.
    static TFormFloatingList* GetWindow(QWidget* owner = nullptr);

    // Fills, places and shows the list; only receiver's slot gets selected() from now on. A non-empty flags list
    // turns on flag mode ("0" unchecked, anything else checked). No items: nothing changes.
    template <typename Receiver>
    void Display(const QRect& anchor, int mode, RToolButton* button, const QString& current, const QStringList& items,
                 Receiver* receiver, void (Receiver::*slot)(const QString&, int), const QStringList& flags = {})
    {
        if (items.isEmpty())
            return;
        disconnect(this, &TFormFloatingList::selected, nullptr, nullptr);
        connect(this, &TFormFloatingList::selected, receiver, slot);
        Fill(anchor, mode, button, current, items, flags);
    }

    void SelectItem(QListWidgetItem* item);
    void HideWindow();
    void SetToolButton(RToolButton* button);
    RToolButton* GetToolButton() const { return fToolButton; }
    // One "1" or "0" per item, in order.
    QStringList ComputeSelectedFlags() const;
    // The checked items' texts cut before their first space, joined with "|".
    QString ComputeEnumList() const;

    int GetMode() const { return fMode; }
    int GetVisibleRows() const { return fVisibleRows; }
    int GetCheckMode() const { return fCheckMode; }
    const QStringList& GetInitialFlags() const { return fInitialFlags; }

signals:
    void selected(const QString& text, int index);

public slots:
    void on_ListInspector_itemClicked(QListWidgetItem* item);
    void on_ListInspector_itemActivated(QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Fill(const QRect& anchor, int mode, RToolButton* button, const QString& current, const QStringList& items,
              const QStringList& flags);

    QPointer<RToolButton> fToolButton;
    QRect fAnchor;
    int fMode = kBelow;
    int fRowHeight = 0;
    int fVisibleRows = 0;
    int fCheckMode = 0;
    QStringList fInitialFlags;
};
