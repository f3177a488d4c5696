#include "RNewFilesItemDelegates.h"

#include "FormOptionsNewFiles.h"
#include "RInterface.h"
#include "RSyntax.h"
#include "RTemplate.h"
#include "RUtilPath.h"

#include <QComboBox>

QString RNewFilesNameItemDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    Q_UNUSED(locale);
    return R_RemoveAmpersand(value.toString());
}

QWidget* RNewFilesComboItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->addItems(Items());
    return combo;
}

void RNewFilesComboItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void RNewFilesComboItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                              const QModelIndex& index) const
{
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

QStringList RNewFilesInterfaceItemDelegate::Items() const
{
    QStringList items;
    if (const RList* list = fDialog->GetInterfaces())
        for (int i = 0; i < list->GetCount(); ++i)
            items << R_RemoveAmpersand(static_cast<const RInterface*>(list->Get(i))->fName);
    return items;
}

QStringList RNewFilesSyntaxItemDelegate::Items() const
{
    QStringList items{QString()};
    if (const RList* list = fDialog->GetSyntaxes())
        for (int i = 0; i < list->GetCount(); ++i)
            items << R_RemoveAmpersand(static_cast<const RSyntax*>(list->Get(i))->fName);
    if (const RList* list = fDialog->GetTemplates())
        for (int i = 0; i < list->GetCount(); ++i)
            items << static_cast<const RTemplate*>(list->Get(i))->fName + QStringLiteral(" (Template)");
    return items;
}

QStringList RNewFilesWordwrapItemDelegate::Items() const
{
    return {QString(), QStringLiteral("Enabled")};
}
