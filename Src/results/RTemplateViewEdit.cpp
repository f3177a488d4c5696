// The results grid's in-place editors: which editor a cell gets, the enum drop-down and the colour texts.
#include "FormColorPicker.h"
#include "FormEdit.h"
#include "FormFloatingList.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RTemplateView.h"
#include "RTheme.h"
#include "RToolButton.h"
#include "RUtilInterface.h"
#include "RVariable.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QLineEdit>

namespace {

constexpr int kValueColumn = 1;
constexpr int kFlagsEditor = 3;
constexpr int kColorEditor = 4;
constexpr int kTypeDosDate = 10;
constexpr int kTypeDosTime = 11;
constexpr int kTypeFileTime = 12;
constexpr int kTypeOleTime = 13;
constexpr int kTypeTimeT = 14;
constexpr int kTypeTime64T = 16;
constexpr int kEditorTextSlot = 121;
constexpr int kEditorBaseSlot = 122;

QLineEdit* MakeLineEdit(QWidget* parent, const QString& mask)
{
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (!mask.isEmpty())
        edit->setInputMask(mask);
    if (gTheme) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::All, QPalette::Text, gTheme->GetQColor(kEditorTextSlot));
        palette.setColor(QPalette::All, QPalette::Base, gTheme->GetQColor(kEditorBaseSlot));
        edit->setPalette(palette);
    }
    return edit;
}

} // namespace

QWidget* RTemplateView::GetEditor(QWidget* parent, const QStyleOptionViewItem&, int column, int row)
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (!fIsWatch && column == kValueColumn && GetVarEditor(column, row) == kColorEditor) {
        int hasAlpha = 0;
        const QColor color = ExtractColor(GetData(column, row).toString(), &hasAlpha, nullptr);
        QColorDialog* dialog = TFormColorPicker::CreateColorDialog(color, nullptr, hasAlpha != 0);
        dialog->setOption(QColorDialog::DontUseNativeDialog, true);
        R_FixPalettes(dialog);
        return dialog;
    }
    if (fIsWatch && column == 0)
        return MakeLineEdit(parent, QString());
    if (!list || row < 0 || row >= list->GetCount() || !fCompile)
        return nullptr;
    QString mask;
    if (gConfig) {
        switch (fCompile->GetVariableViewType(list, row)) {
        case kTypeDosDate:
            mask = gConfig->GetDefaultDateMask();
            break;
        case kTypeDosTime:
            mask = gConfig->GetDefaultTimeMask();
            break;
        case kTypeFileTime:
        case kTypeOleTime:
        case kTypeTimeT:
        case kTypeTime64T:
            mask = gConfig->GetDefaultDateTimeMask();
            break;
        default:
            break;
        }
    }
    return MakeLineEdit(parent, mask);
}

void RTemplateView::SetupEditor(const QModelIndex& index, int mode)
{
    fEditorShown = mode;
    if (mode != 1) {
        if (fSpeedButton)
            fSpeedButton->hide();
        return;
    }
    if (!fSpeedButton) {
        fSpeedButton = new RToolButton(this);
        fSpeedButton->setObjectName(QStringLiteral("SpeedButton"));
        fSpeedButton->setIcon(QIcon(QStringLiteral(":/Icons/resources/ArrowDown2.png")));
        fSpeedButton->showOptionMenu = 1;
        fSpeedButton->setAutoRaise(false);
        fSpeedButton->setFocusPolicy(Qt::NoFocus);
        connect(fSpeedButton, &RToolButton::clicked, this, &RTemplateView::On_SpeedButton_Clicked);
    }
    const QRect cell = visualRect(index);
    const int side = verticalHeader()->defaultSectionSize();
    // The button is a child of the grid, the cell lies in the viewport below the header.
    const QPoint topLeft = viewport()->mapTo(this, QPoint(cell.right() + 1 - side, cell.top()));
    fSpeedButton->setGeometry(topLeft.x(), topLeft.y(), side, cell.height());
    fSpeedButton->show();
    fSpeedButton->raise();
}

void RTemplateView::On_SpeedButton_Clicked(bool)
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    const QModelIndex current = currentIndex();
    if (!list || !fCompile || !current.isValid() || current.row() >= list->GetCount())
        return;
    const QRect cell = visualRect(current);
    const QPoint below = viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1));
    const QRect anchor(below, QSize(cell.width(), 1));
    int format = GetDisplayFormat(current.column());
    if (format == -1)
        format = 2;
    QStringList names;
    QStringList checks;
    if (!TryLockRows())
        return;
    fCompile->GetVariableViewEnumList(list, current.row(), fEdit, format, &names, &checks);
    UnlockRows();
    fEnumFlags = checks;
    TFormFloatingList::GetWindow(this)->Display(anchor, TFormFloatingList::kBelow, fSpeedButton,
                                                GetData(current.column(), current.row()).toString(), names, this,
                                                &RTemplateView::On_FloatingListSelected, checks);
}

void RTemplateView::On_FloatingListSelected(const QString& text, int)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    if (GetVarEditor(kValueColumn, row) == kFlagsEditor) {
        const QStringList chosen = TFormFloatingList::GetWindow()->ComputeSelectedFlags();
        if (chosen == fEnumFlags)
            return;
        SetData(kValueColumn, row, TFormFloatingList::GetWindow()->ComputeEnumList());
        return;
    }
    SetData(kValueColumn, row, text);
}

QColor RTemplateView::ExtractColor(const QString& text, int* hasAlpha, QString* rest)
{
    QString color = text;
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        color.truncate(blank);
    if (rest)
        *rest = blank >= 0 ? text.mid(blank) : QString();
    if (hasAlpha) {
        if (color.size() > 8 && color.startsWith(QLatin1Char('#'))) {
            *hasAlpha = 1;
            color = QLatin1Char('#') + color.right(2) + color.mid(1, color.size() - 3);
        } else {
            *hasAlpha = 0;
        }
    }
    return QColor::fromString(color);
}

int RTemplateView::GetRowOpen(int row) const
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (!list || row < 0 || row >= list->GetCount())
        return -1;
    return fCompile->GetVariableViewOpen(list, row);
}

int RTemplateView::GetRowLevel(int row) const
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (!list || row < 0 || row >= list->GetCount())
        return 0;
    return list->GetRow(row)->GetLevel();
}

bool RTemplateView::GetRowColors(int row, RColor* fore, RColor* back) const
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (!list || row < 0 || row >= list->GetCount() || !TryLockRows())
        return false;
    const RVariable* variable = list->GetRow(row)->variable;
    const bool shown = variable && !fCompile->GetVariableViewLocal(list, row);
    if (shown) {
        *fore = fCompile->ExtractForeColor(variable);
        *back = fCompile->ExtractBackColor(variable);
    }
    UnlockRows();
    return shown;
}
