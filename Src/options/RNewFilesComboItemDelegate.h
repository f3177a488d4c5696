#pragma once

#include <QStyledItemDelegate>

class TFormOptionsNewFiles;

// The Edit As, Syntax and Word Wrap columns of the new file types table edit their cell with a non-editable combo
// box of the items the derived class gives; they share how a cell's text selects an item and how the choice goes back.
class RNewFilesComboItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    RNewFilesComboItemDelegate(TFormOptionsNewFiles* dialog, QObject* parent)
        : QStyledItemDelegate(parent), fDialog(dialog)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Selects the item whose text equals the cell's exactly; none when no item does.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // The combo's current text, empty with no item selected.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    virtual QStringList Items() const = 0;
    TFormOptionsNewFiles* fDialog;
};
