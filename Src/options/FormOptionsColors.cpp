// The Theme/Colors page's operations by their names; ROptionsColorsPage does the work.

#include "FormOptions.h"
#include "RColorPicker.h"
#include "ROptionsColorsPage.h"

#include <QCheckBox>

void TFormOptions::FillColorTree()
{
    ColorsPage().FillColorTree();
}

QTreeWidgetItem* TFormOptions::AddColorTreeItem(const QString& name, QTreeWidgetItem* parent, int fore, int back,
                                                int foreNone, int backNone, int mask, int backMask, int foreAlpha,
                                                int backAlpha)
{
    return ColorsPage().AddColorTreeItem(name, parent, fore, back, foreNone, backNone, mask, backMask, foreAlpha,
                                         backAlpha);
}

void TFormOptions::FillColorTreeStyles()
{
    ColorsPage().FillColorTreeStyles();
}

void TFormOptions::ApplyColors()
{
    ColorsPage().ApplyColors();
}

void TFormOptions::UpdateStyleButtons()
{
    ColorsPage().UpdateStyleButtons();
}

void TFormOptions::SetupThemeOptions()
{
    ColorsPage().SetupThemeOptions();
}

void TFormOptions::ApplyTheme()
{
    ColorsPage().ApplyTheme();
}

void TFormOptions::On_ColorRefresh()
{
    ColorsPage().On_ColorRefresh();
}

void TFormOptions::MoveSyntaxStyle(int delta)
{
    ColorsPage().MoveSyntaxStyle(delta);
}

void TFormOptions::SetThemeNative(int bit, int on)
{
    ColorsPage().SetThemeNative(bit, on);
}

void TFormOptions::SetRounded(int bit, int on)
{
    ColorsPage().SetRounded(bit, on);
}

RTextColor TFormOptions::GetColor(const RColorPicker* fore, const RColorPicker* back)
{
    return ROptionsColorsPage::GetColor(fore, back);
}

RColor TFormOptions::GetColor(const RColorPicker* picker)
{
    return ROptionsColorsPage::GetColor(picker);
}

void TFormOptions::SetColor(RColorPicker* fore, RColorPicker* back, const RTextColor& color)
{
    ROptionsColorsPage::SetColor(fore, back, color);
}

void TFormOptions::SetColor(RColorPicker* picker, unsigned int color)
{
    ROptionsColorsPage::SetColor(picker, color);
}

void TFormOptions::On_ColorPicker_ColorChanged(int commit)
{
    ColorsPage().ColorPickerChanged(qobject_cast<RColorPicker*>(sender()), commit);
}

void TFormOptions::On_ColorBold_clicked(bool checked)
{
    if (const auto* check = qobject_cast<QCheckBox*>(sender()))
        ColorsPage().BoldClicked(check, checked);
}

void TFormOptions::On_ColorReset_clicked()
{
    ColorsPage().ResetColorRow(qobject_cast<QWidget*>(sender()));
}

void TFormOptions::on_TreeColors_currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*)
{
    ColorsPage().UpdateStyleButtons();
}

void TFormOptions::on_TreeColors_itemChanged(QTreeWidgetItem* item, int)
{
    ColorsPage().StyleRenamed(item);
}

void TFormOptions::on_ButtonStyleNew_clicked()
{
    ColorsPage().on_ButtonStyleNew_clicked();
}

void TFormOptions::on_ButtonStyleDelete_clicked()
{
    ColorsPage().on_ButtonStyleDelete_clicked();
}

void TFormOptions::on_ButtonStyleMoveUp_clicked()
{
    ColorsPage().on_ButtonStyleMoveUp_clicked();
}

void TFormOptions::on_ButtonStyleMoveDown_clicked()
{
    ColorsPage().on_ButtonStyleMoveDown_clicked();
}

void TFormOptions::on_ComboTheme_currentIndexChanged(int index)
{
    ColorsPage().ThemeChosen(index);
}

ROptionsColorsPage& TFormOptions::ColorsPage() const
{
    return static_cast<ROptionsColorsPage&>(*fPages[kPageColors]);
}
