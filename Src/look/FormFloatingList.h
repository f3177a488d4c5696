#pragma once

#include "ui_FormFloatingList.h"

#include <QFrame>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <functional>

class QListWidgetItem;
class RToolButton;
class TFormFloatingList;

// The one list, made on first use and kept for the process.
extern TFormFloatingList* FormFloatingList;

// The pop-up list that tool bars and grids open under, over or beside a button or field: a plain list whose click
// chooses, or, given flags, a list of check boxes whose choice is read when it closes. A caller fills it, names
// its receiver, and gets the chosen text through `selected`. Main thread only.
class TFormFloatingList : public QFrame, public Ui_FormFloatingList
{
    Q_OBJECT

public:
    enum : int
    {
        kAbove = 0,
        kBelowRightAligned = 1,
        kBelow = 2
    };
    static constexpr int kMaxVisibleRows = 18;
    static constexpr int kMaxWidth = 300;

    explicit TFormFloatingList(QWidget* parent = nullptr);

    static TFormFloatingList* GetWindow();

    // Fills, places and shows the list. Only the given receiver's slot gets `selected` afterwards. A non-empty
    // flags list (one "1" or "0" per item) turns the items into check boxes. No items: nothing happens.
    void Display(const QRect& anchor, int mode, RToolButton* button, const QString& current, const QStringList& items,
                 QObject* receiver, const std::function<void(const QString&, int)>& slot,
                 const QStringList* flags = nullptr);
    void SelectItem(QListWidgetItem* item);
    void HideWindow();
    void SetToolButton(RToolButton* button);
    QStringList ComputeSelectedFlags() const;
    QString ComputeEnumList() const;

    RToolButton* fToolButton = nullptr;
    int fMode = kBelow;
    int fRowHeight = 0;
    int fVisibleRows = 0;
    int fCheckMode = 0;
    QStringList fInitialFlags;

signals:
    void selected(const QString& text, int index);

public slots:
    void on_ListInspector_itemClicked(QListWidgetItem* item);
    void on_ListInspector_itemActivated(QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
};
