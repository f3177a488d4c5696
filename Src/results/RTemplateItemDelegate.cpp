#include "RTemplateItemDelegate.h"

#include "FormColorPicker.h"
#include "RTemplateView.h"
#include "RTheme.h"
#include "RUtilInterface.h"
#include "RWindowPlacement.h"

#include <QApplication>
#include <QColorDialog>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr int kCheckBoxEditor = 2;
constexpr int kColorEditor = 4;
constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kColorColumn = 5;
const QColor kOutline(0xB0, 0xB0, 0xB0);

// The toolkit writes alpha first; the cells keep it last.
QString ColorToText(const QColor& color, int withAlpha)
{
    QString text = color.name(withAlpha ? QColor::HexArgb : QColor::HexRgb);
    if (withAlpha && text.size() > 8)
        text = QLatin1Char('#') + text.mid(3) + text.mid(1, 2);
    return text.toUpper();
}

} // namespace

RTemplateItemDelegate::RTemplateItemDelegate(RTemplateView* grid, QObject* parent)
    : RTableViewDelegate(grid, parent), fGrid(grid)
{
}

void RTemplateItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = setOptions(index, option);
    painter->save();
    painter->setClipRect(opt.rect);

    const int column = index.column();
    const int row = index.row();
    const int editor = fGrid->GetVarEditor(column, row);
    const bool hasCheck = editor == kCheckBoxEditor;
    QRect checkRect;
    QRect decorationRect;
    QRect displayRect = opt.rect;
    Qt::CheckState checkState = Qt::Unchecked;
    QString text;
    if (hasCheck) {
        checkState =
            RTemplateView::ExtractValue(fGrid->GetData(column, row).toString()) != 0 ? Qt::Checked : Qt::Unchecked;
        checkRect = doCheck(opt, opt.rect, QVariant(int(checkState)));
        doLayout(opt, &checkRect, &decorationRect, &displayRect, false);
    } else {
        text = fGrid->GetData(column, row).toString();
    }

    drawBackground(painter, opt, index);
    if (hasCheck)
        drawCheck(painter, opt, checkRect, checkState);
    if (editor == kColorEditor)
        DrawColor(painter, opt, &displayRect, &text);
    DrawDisplay(painter, opt, displayRect, text, index);
    if (fGrid->SelectsCells())
        drawFocus(painter, opt, opt.rect);
    painter->restore();
}

void RTemplateItemDelegate::DrawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                        const QString& text, const QModelIndex& index) const
{
    if (text.isEmpty())
        return;
    QRect textRect = rect.adjusted(2, 0, 0, 0);
    QPalette::ColorGroup group = QPalette::Disabled;
    if (option.state & QStyle::State_Enabled)
        group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    QColor color = option.palette.color(group, QPalette::Text);
    if (selected) {
        painter->fillRect(rect, option.palette.brush(group, QPalette::Highlight));
        color = option.palette.color(group, QPalette::HighlightedText);
    }

    const int row = index.row();
    QString shown;
    switch (index.column()) {
    case kNameColumn: {
        const QRect box(textRect.left() + kTreeIndent * fGrid->GetRowLevel(row), rect.top(), kTreeBoxWidth,
                        rect.height());
        const int open = fGrid->GetRowOpen(row);
        DrawTreeIcon(painter, box, open, false);
        if (open == 1 && !selected && gTheme)
            color = gTheme->GetQColor(kOpenRowColorSlot);
        textRect.setLeft(box.left() + kNameAfterBox);
        shown = R_ShortenString(text, painter->font(), textRect.width());
        break;
    }
    case kValueColumn: {
        QString flat = text;
        flat.replace(QChar(0x2028), QChar(0x0001));
        shown = R_ShortenString(flat, painter->font(), textRect.width());
        break;
    }
    case kColorColumn: {
        RColor fore = gColorNone;
        RColor back = gColorNone;
        if (!fGrid->GetRowColors(row, &fore, &back))
            return;
        textRect.setRight(textRect.right() - 4);
        const QRect swatch(QPoint(textRect.left() + 2, rect.top() + 1),
                           QPoint(textRect.right() - 2, rect.bottom() - 2));
        bool drawn = false;
        if (back != gColorNone) {
            painter->setPen(kOutline);
            painter->setBrush(R_MakeQColor(back));
            painter->drawRect(swatch);
            drawn = true;
        }
        if (fore != gColorNone) {
            if (!drawn) {
                painter->setPen(kOutline);
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(swatch);
            }
            painter->setPen(R_MakeQColor(fore));
            painter->drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Text"));
        }
        return;
    }
    default:
        shown = R_ShortenString(text, painter->font(), textRect.width());
        break;
    }
    painter->setPen(color);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void RTemplateItemDelegate::DrawColor(QPainter* painter, const QStyleOptionViewItem&, QRect* rect, QString* text) const
{
    int hasAlpha = 0;
    QString rest;
    const QColor color = RTemplateView::ExtractColor(*text, &hasAlpha, &rest);
    if (!color.isValid())
        return;
    const int height = rect->height() - 4;
    const QRect swatch(rect->left() + 1, rect->top() + 1, 3 * height, height);
    QColor opaque = color;
    opaque.setAlpha(255);
    painter->setPen(kOutline);
    painter->setBrush(opaque);
    painter->drawRect(swatch);
    if (hasAlpha && color.alpha() != 255) {
        const int percent = int(color.alpha() / 255.0 * 100.0);
        painter->setPen(color.value() < 97 ? Qt::white : Qt::black);
        painter->drawText(swatch, Qt::AlignCenter | Qt::TextSingleLine, QString::number(percent) + QLatin1Char('%'));
    }
    *text = rest;
    rect->setLeft(swatch.right() + 1 + 4);
}

void RTemplateItemDelegate::DrawTreeIcon(QPainter* painter, const QRect& box, int open, bool last) const
{
    QStyleOption option;
    option.initFrom(fGrid);
    option.rect = box;
    option.state = QStyle::State_Item | QStyle::State_Active | QStyle::State_Enabled;
    if (open >= 0)
        option.state |= QStyle::State_Children;
    if (open == 1)
        option.state |= QStyle::State_Open;
    if (!last)
        option.state |= QStyle::State_Sibling;
    fGrid->style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, fGrid);
}

QWidget* RTemplateItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    if (QWidget* editor = fGrid->GetEditor(parent, option, index.column(), index.row())) {
        // The colour dialog is a window of its own: its answer, not a focus change, ends the edit.
        if (auto* dialog = qobject_cast<QColorDialog*>(editor)) {
            auto* self = const_cast<RTemplateItemDelegate*>(this);
            connect(dialog, &QDialog::finished, self, [self, dialog] {
                emit self->commitData(dialog);
                emit self->closeEditor(dialog, QAbstractItemDelegate::NoHint);
            });
        }
        return editor;
    }
    return QItemDelegate::createEditor(parent, option, index);
}

void RTemplateItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* dialog = qobject_cast<QColorDialog*>(editor);
    if (!dialog) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString text = fGrid->GetData(index.column(), index.row()).toString();
    int hadAlpha = 0;
    RTemplateView::ExtractColor(text, &hadAlpha, nullptr);
    TFormColorPicker::SaveColorDialogColors(dialog);
    // An accepted dialog has a valid selected colour; a cancelled one has none.
    const QColor color = dialog->selectedColor();
    if (!color.isValid())
        return;
    model->setData(index, ColorToText(color, hadAlpha), Qt::EditRole);
}

void RTemplateItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    if (fGrid->GetVarEditor(index.column(), index.row()) == kColorEditor && qobject_cast<QColorDialog*>(editor)) {
        editor->show();
        R_SetWindowCentered(editor);
        return;
    }
    QItemDelegate::updateEditorGeometry(editor, option, index);
}
