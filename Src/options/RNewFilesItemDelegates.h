#pragma once

#include <QStyledItemDelegate>

class TFormOptionsNewFiles;

// The cell editors of the new file types table, one per column. The name column draws its text without "&";
// the other three edit their cell with a non-editable combo box whose items their fillers give. Main thread only.
class RNewFilesNameItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

// The three combo columns share how a cell's text selects an item and how the choice goes back.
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

// Edit As names without "&", in list order.
class RNewFilesInterfaceItemDelegate : public RNewFilesComboItemDelegate
{
    Q_OBJECT

public:
    using RNewFilesComboItemDelegate::RNewFilesComboItemDelegate;

protected:
    QStringList Items() const override;
};

// An empty item, the syntax names without "&", then every template name followed by " (Template)".
class RNewFilesSyntaxItemDelegate : public RNewFilesComboItemDelegate
{
    Q_OBJECT

public:
    using RNewFilesComboItemDelegate::RNewFilesComboItemDelegate;

protected:
    QStringList Items() const override;
};

// An empty item and "Enabled".
class RNewFilesWordwrapItemDelegate : public RNewFilesComboItemDelegate
{
    Q_OBJECT

public:
    using RNewFilesComboItemDelegate::RNewFilesComboItemDelegate;

protected:
    QStringList Items() const override;
};
