// Every edit of this page goes into gTheme at once and is shown everywhere at once.

#include "ROptionsColorsPage.h"

#include "RColorPicker.h"
#include "RColorTreeRow.h"
#include "RMessages.h"
#include "ROptionsCopies.h"
#include "ROptionsThemeHost.h"
#include "RTheme.h"
#include "RToolButton.h"
#include "RUtilInterface.h"
#include "ui_FormOptions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

// Set while the theme combo is filled.
int gThemeUpdating = 0;

constexpr int kColumnFore = 1;
constexpr int kColumnBack = 2;
constexpr int kColumnBold = 3;
constexpr int kColumnReset = 4;

// The look bits the native marks and the pickers compare with the theme's flags.
int LookBits(int mask)
{
    return mask & ~RColorTreeRow::kPlatformBits;
}

bool IsStylePicker(const RColorPicker* picker)
{
    return picker && !picker->styleName.isEmpty();
}

} // namespace

RColorPicker* ROptionsColorsPage::ColorPickerAt(QTreeWidgetItem* item, int column) const
{
    return item ? qobject_cast<RColorPicker*>(fForm.TreeColors->itemWidget(item, column)) : nullptr;
}

RTextColor ROptionsColorsPage::GetColor(const RColorPicker* fore, const RColorPicker* back)
{
    return RTextColor(GetColor(fore), GetColor(back));
}

RColor ROptionsColorsPage::GetColor(const RColorPicker* picker)
{
    return picker ? picker->GetColor() : gColorNone;
}

void ROptionsColorsPage::SetColor(RColorPicker* fore, RColorPicker* back, const RTextColor& color)
{
    SetColor(fore, unsigned(color.fore));
    SetColor(back, unsigned(color.back));
}

void ROptionsColorsPage::SetColor(RColorPicker* picker, unsigned int color)
{
    if (picker)
        picker->SetColor(RColor(color), 1, 1);
}

void ROptionsColorsPage::ApplyThemeEverywhere()
{
    if (ROptionsThemeHost* host = ROptionsThemeHost::Installed())
        host->ApplyTheme(1);
    else
        ApplyTheme();
}

void ROptionsColorsPage::FillColorTree()
{
    const QSignalBlocker blocker(fForm.TreeColors);
    fForm.TreeColors->clear();
    fHighlightTextItem = nullptr;
    QTreeWidgetItem* group = nullptr;
    for (const RColorTreeRow& row : R_ColorTreeRows()) {
        QTreeWidgetItem* item =
            AddColorTreeItem(QString::fromLatin1(row.name), row.group ? nullptr : group, row.fore, row.back,
                             row.foreNone, row.backNone, row.mask, row.backMask, row.foreAlpha, row.backAlpha);
        if (row.group)
            group = item;
        if (item && !row.group && qstrcmp(row.name, "Highlighting (Text)") == 0)
            fHighlightTextItem = item;
    }
    // The template styles' slots come in pairs from the first style slot on.
    int slot = RTheme::kFirstStyleSlot;
    for (const char* name : R_TemplateStyleNames()) {
        AddColorTreeItem(QString::fromLatin1(name), group, slot, slot + 1, 1, 1, 0, -1, -1, -1);
        slot += 2;
    }
    fSyntaxStylesItem = AddColorTreeItem(QStringLiteral("Syntax Styles"), nullptr, -1, -1, 0, 0, 0, -1, -1, -1);
    FillColorTreeStyles();
    fForm.TreeColors->expandAll();
}

QTreeWidgetItem* ROptionsColorsPage::AddColorTreeItem(const QString& name, QTreeWidgetItem* parent, int fore, int back,
                                                      int foreNone, int backNone, int mask, int backMask, int foreAlpha,
                                                      int backAlpha)
{
    if (!RColorTreeRow::ShownHere(mask))
        return nullptr;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(fForm.TreeColors);
    item->setText(0, name);
    const auto addPicker = [&](int column, int slot, int none, int nativeMask, int alphaSlot) {
        auto* picker = new RColorPicker(slot);
        picker->allowNone = none;
        picker->nativeMask = LookBits(nativeMask);
        picker->alphaIndex = alphaSlot;
        connect(picker, &RColorPicker::ColorChanged, this,
                [this, picker](int commit) { ColorPickerChanged(picker, commit); });
        fForm.TreeColors->setItemWidget(item, column, picker);
    };
    if (fore != -1)
        addPicker(kColumnFore, fore, foreNone, mask, foreAlpha);
    if (back != -1)
        addPicker(kColumnBack, back, backNone, backMask == -1 ? mask : backMask, backAlpha);
    return item;
}

void ROptionsColorsPage::FillColorTreeStyles()
{
    if (!fSyntaxStylesItem || !gTheme)
        return;
    const QSignalBlocker blocker(fForm.TreeColors);
    const int count = int(gTheme->fStyles.size());
    while (fSyntaxStylesItem->childCount() > count)
        delete fSyntaxStylesItem->takeChild(fSyntaxStylesItem->childCount() - 1);
    while (fSyntaxStylesItem->childCount() < count) {
        auto* item = new QTreeWidgetItem(fSyntaxStylesItem);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        for (const int column : {kColumnFore, kColumnBack}) {
            auto* picker = new RColorPicker(QString(), column == kColumnFore ? 1 : 0);
            picker->allowNone = 1;
            connect(picker, &RColorPicker::ColorChanged, this,
                    [this, picker](int commit) { ColorPickerChanged(picker, commit); });
            fForm.TreeColors->setItemWidget(item, column, picker);
        }
    }
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = fSyntaxStylesItem->child(i);
        const QString& name = gTheme->fStyles[size_t(i)]->fName;
        item->setText(0, name);
        for (const int column : {kColumnFore, kColumnBack}) {
            if (RColorPicker* picker = ColorPickerAt(item, column))
                picker->styleName = name;
        }
    }
}

void ROptionsColorsPage::ApplyColors()
{
    if (!gTheme)
        return;
    const QSignalBlocker blocker(fForm.TreeColors);
    for (QTreeWidgetItemIterator it(fForm.TreeColors); *it; ++it) {
        QTreeWidgetItem* item = *it;
        bool bold = false;
        bool reset = false;
        for (const int column : {kColumnFore, kColumnBack}) {
            RColorPicker* picker = ColorPickerAt(item, column);
            if (!picker)
                continue;
            if (IsStylePicker(picker)) {
                const RSyntaxStyle* style = gTheme->FindSyntaxStyle(picker->styleName);
                if (style) {
                    picker->SetColor(column == kColumnFore ? style->fColor.fore : style->fColor.back);
                    const bool modified = style->fModified && (!style->fCustom || style->CanResetColor());
                    bold = bold || style->fModified || style->fCustom;
                    reset = reset || modified;
                }
                if (QWidget* holder = fForm.TreeColors->itemWidget(item, kColumnBold)) {
                    for (QCheckBox* check : holder->findChildren<QCheckBox*>())
                        check->setChecked(style && (style->fBold & 1));
                } else if (style) {
                    auto* holder = new QWidget;
                    auto* layout = new QHBoxLayout(holder);
                    layout->setContentsMargins(0, 0, 0, 0);
                    layout->addStretch();
                    auto* check = new QCheckBox(holder);
                    check->setStatusTip(style->fName);
                    check->setChecked(style->fBold & 1);
                    connect(check, &QCheckBox::clicked, this, [this, check](bool on) { BoldClicked(check, on); });
                    layout->addWidget(check);
                    layout->addStretch();
                    fForm.TreeColors->setItemWidget(item, kColumnBold, holder);
                }
            } else if (picker->colorIndex >= 0) {
                picker->SetColor(RColor(gTheme->fColors[picker->colorIndex].load()));
                if (picker->nativeMask)
                    picker->native = (picker->nativeMask & gTheme->fNative) ? 1 : 0;
                if (picker->alphaIndex >= 0) {
                    const RColor alpha = gTheme->GetColor(picker->alphaIndex);
                    picker->SetAlpha(alpha == gColorNone ? 255 : qBound(0, int(alpha), 255));
                }
                if (gTheme->GetModified(picker->colorIndex))
                    bold = reset = true;
            }
            picker->update();
        }
        QFont font = item->font(0);
        if (bold && font.weight() <= 500) {
            font.setWeight(QFont::Bold);
            item->setFont(0, font);
        } else if (!bold && font.weight() > 500) {
            font.setWeight(QFont::Normal);
            item->setFont(0, font);
        }
        QWidget* button = fForm.TreeColors->itemWidget(item, kColumnReset);
        if (reset && !button) {
            auto* resetButton = new RToolButton;
            resetButton->setText(QStringLiteral("Reset"));
            connect(resetButton, &RToolButton::clicked, this, [this, resetButton] { ResetColorRow(resetButton); });
            fForm.TreeColors->setItemWidget(item, kColumnReset, resetButton);
        } else if (!reset && button) {
            fForm.TreeColors->removeItemWidget(item, kColumnReset);
        }
    }
}

void ROptionsColorsPage::UpdateStyleButtons()
{
    QTreeWidgetItem* current = fForm.TreeColors->currentItem();
    const bool styleRow = IsStylePicker(ColorPickerAt(current, kColumnFore));
    const bool visible = styleRow || (current && current == fSyntaxStylesItem);
    fForm.ButtonStyleNew->setEnabled(true);
    for (QPushButton* button : {fForm.ButtonStyleDelete, fForm.ButtonStyleMoveUp, fForm.ButtonStyleMoveDown})
        button->setEnabled(styleRow);
    for (QPushButton* button :
         {fForm.ButtonStyleNew, fForm.ButtonStyleDelete, fForm.ButtonStyleMoveUp, fForm.ButtonStyleMoveDown})
        button->setVisible(visible);
}

namespace {

struct RThemeAction
{
    QAction* Ui_FormOptions::*action;
    int bit;
    int rounded;
};

constexpr RThemeAction kThemeActions[] = {
    {&Ui_FormOptions::ActionThemeNativeMenuBar, 1, 0},       {&Ui_FormOptions::ActionThemeNativeToolBar, 2, 0},
    {&Ui_FormOptions::ActionThemeNativeDock, 4, 0},          {&Ui_FormOptions::ActionThemeNativeAppTabs, 8, 0},
    {&Ui_FormOptions::ActionThemeNativeDocTabs, 16, 0},      {&Ui_FormOptions::ActionThemeNativeHeaders, 64, 0},
    {&Ui_FormOptions::ActionThemeNativeToolButtons, 128, 0}, {&Ui_FormOptions::ActionThemeNativeScrollBars, 256, 0},
    {&Ui_FormOptions::ActionThemeNativeDialogs, 512, 0},     {&Ui_FormOptions::ActionThemeNativeMenus, 1024, 0},
    {&Ui_FormOptions::ActionThemeNativeGroupBoxes, 2048, 0}, {&Ui_FormOptions::ActionThemeRoundedTabs, 1, 1},
    {&Ui_FormOptions::ActionThemeRoundedHeaders, 2, 1},      {&Ui_FormOptions::ActionThemeRoundedMenus, 4, 1},
    {&Ui_FormOptions::ActionThemeRoundedButtons, 8, 1},      {&Ui_FormOptions::ActionThemeRoundedScrollBars, 16, 1},
    {&Ui_FormOptions::ActionThemeTallerTabs, 32, 1},
};

} // namespace

ROptionsColorsPage::ROptionsColorsPage(Ui_FormOptions& form, ROptionsCopies& copies) : ROptionsFormPage(form, copies)
{
    fForm.TreeColors->header()->setStretchLastSection(false);
    fForm.ButtonThemeOptions->setMaximumHeight(fForm.ButtonStyleNew->sizeHint().height());
    for (QAction* action :
         {fForm.ActionThemeNativeDialogs, fForm.ActionThemeNativeMenuBar, fForm.ActionThemeNativeMenus,
          fForm.ActionThemeNativeToolBar, fForm.ActionThemeNativeToolButtons, fForm.ActionThemeNativeDock,
          fForm.ActionThemeNativeDocTabs, fForm.ActionThemeNativeAppTabs, fForm.ActionThemeNativeHeaders,
          fForm.ActionThemeNativeScrollBars, fForm.ActionThemeNativeGroupBoxes})
        fThemeMenu.addAction(action);
    fThemeMenu.addSeparator();
    for (QAction* action :
         {fForm.ActionThemeRoundedTabs, fForm.ActionThemeRoundedHeaders, fForm.ActionThemeRoundedMenus,
          fForm.ActionThemeRoundedButtons, fForm.ActionThemeRoundedScrollBars})
        fThemeMenu.addAction(action);
    fThemeMenu.addSeparator();
    fThemeMenu.addAction(fForm.ActionThemeTallerTabs);
    fThemeMenu.addSeparator();
    QMenu* reset = fThemeMenu.addMenu(QStringLiteral("Reset Colors when Switching Themes"));
    reset->addAction(fForm.ActionThemeResetAlways);
    reset->addAction(fForm.ActionThemeResetNever);
    reset->addAction(fForm.ActionThemeResetAsk);
    fForm.ButtonThemeOptions->setMenu(&fThemeMenu);

    for (const RThemeAction& entry : kThemeActions) {
        QAction* action = fForm.*entry.action;
        connect(action, &QAction::triggered, this, [this, entry](bool on) {
            if (entry.rounded)
                SetRounded(entry.bit, on ? 1 : 0);
            else
                SetThemeNative(entry.bit, on ? 1 : 0);
        });
    }
    connect(fForm.ActionThemeResetAlways, &QAction::triggered, this, [this] { SetThemeResetPolicy(1, 1); });
    connect(fForm.ActionThemeResetNever, &QAction::triggered, this, [this] { SetThemeResetPolicy(1, 0); });
    connect(fForm.ActionThemeResetAsk, &QAction::triggered, this, [this] { SetThemeResetPolicy(0, 1); });

    connect(fForm.ComboTheme, &QComboBox::currentIndexChanged, this, &ROptionsColorsPage::ThemeChosen);
    connect(fForm.TreeColors, &QTreeWidget::currentItemChanged, this, &ROptionsColorsPage::UpdateStyleButtons);
    connect(fForm.TreeColors, &QTreeWidget::itemChanged, this, &ROptionsColorsPage::StyleRenamed);
    connect(fForm.ButtonStyleNew, &QPushButton::clicked, this, &ROptionsColorsPage::on_ButtonStyleNew_clicked);
    connect(fForm.ButtonStyleDelete, &QPushButton::clicked, this, &ROptionsColorsPage::on_ButtonStyleDelete_clicked);
    connect(fForm.ButtonStyleMoveUp, &QPushButton::clicked, this, &ROptionsColorsPage::on_ButtonStyleMoveUp_clicked);
    connect(fForm.ButtonStyleMoveDown, &QPushButton::clicked, this,
            &ROptionsColorsPage::on_ButtonStyleMoveDown_clicked);
    FillColorTree();
}

void ROptionsColorsPage::SetupThemeOptions()
{
    if (!gTheme)
        return;
    for (const RThemeAction& entry : kThemeActions)
        (fForm.*entry.action)->setChecked(((entry.rounded ? gTheme->fRounded : gTheme->fNative) & entry.bit) != 0);

    gThemeUpdating = 1;
    fForm.ComboTheme->clear();
    fForm.ComboTheme->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const QStringList shown = gTheme->GetThemeList(1, 1, 0, 1);
    fForm.ComboTheme->addItems(shown);
    const QStringList names = gTheme->GetThemeList(0, 1, 0, 1);
    fForm.ComboTheme->setCurrentIndex(gTheme->fName == QLatin1String("Custom") ? int(shown.size()) - 1
                                                                               : int(names.indexOf(gTheme->fName)));
    if (fForm.ComboTheme->maxVisibleItems() < shown.size())
        fForm.ComboTheme->setMaxVisibleItems(int(shown.size()));
    gThemeUpdating = 0;

    fForm.ActionThemeResetAlways->setChecked(gTheme->fResetOnSwitchNoAsk && gTheme->fResetOnSwitch);
    fForm.ActionThemeResetNever->setChecked(gTheme->fResetOnSwitchNoAsk && !gTheme->fResetOnSwitch);
    fForm.ActionThemeResetAsk->setChecked(!gTheme->fResetOnSwitchNoAsk);
}

void ROptionsColorsPage::ApplyTheme()
{
    if (!gTheme)
        return;
    QPalette lines = gTheme->BuildPaletteForApplication();
    lines.setBrush(QPalette::All, QPalette::WindowText, RTheme::GetLineColor());
    fForm.LineGroups->setPalette(lines);
    QPalette list = gTheme->BuildPaletteForApplication();
    list.setBrush(QPalette::All, QPalette::Base, list.color(QPalette::Window));
    fForm.ListGroups->setPalette(list);
    R_FixPalettes(Dialog());
}

QWidget* ROptionsColorsPage::Dialog() const
{
    return fForm.TreeColors->window();
}

void ROptionsColorsPage::On_ColorRefresh()
{
    if (ROptionsThemeHost* host = ROptionsThemeHost::Installed()) {
        host->ApplySyntaxStyles();
        host->ApplyTheme(1);
    } else {
        ApplyTheme();
    }
    ApplyColors();
    R_ForceUpdate(Dialog());
}

void ROptionsColorsPage::ColorPickerChanged(RColorPicker* picker, int commit)
{
    if (!picker || !gTheme)
        return;
    if (IsStylePicker(picker)) {
        RSyntaxStyle* style = gTheme->FindSyntaxStyle(picker->styleName);
        if (style) {
            RTextColor pair = style->fColor;
            (picker->stylePart == 1 ? pair.fore : pair.back) = picker->GetColor();
            style->fColor = pair;
            if (style->fCustom)
                (gTheme->IsDark() ? style->fDarkColor : style->fLightColor) = pair;
            if (commit)
                style->fModified = 1;
        }
    } else {
        if (picker->colorIndex < 0)
            return;
        gTheme->SetColor(picker->colorIndex, picker->GetColor());
        gTheme->SetModified(picker->colorIndex, 1);
        if (picker->alphaIndex >= 0) {
            gTheme->SetColor(picker->alphaIndex, picker->GetAlpha());
            gTheme->SetModified(picker->alphaIndex, 1);
        }
    }
    fCopies.fThemeTouched = 1;
    On_ColorRefresh();
}

void ROptionsColorsPage::BoldClicked(const QCheckBox* check, bool checked)
{
    if (!gTheme)
        return;
    if (RSyntaxStyle* style = gTheme->FindSyntaxStyle(check->statusTip())) {
        style->fModified = 1;
        style->fBold = checked ? 1 : 0;
        fCopies.fThemeTouched = 1;
    }
    On_ColorRefresh();
}

void ROptionsColorsPage::ResetColorRow(QWidget* button)
{
    if (!button || !gTheme)
        return;
    RTheme scratch;
    scratch.ChangeTheme(gTheme->IsCustomTheme() ? gTheme->fCustomBase : gTheme->fName, 1, 0);
    QTreeWidgetItem* row = nullptr;
    for (QTreeWidgetItemIterator it(fForm.TreeColors); *it && !row; ++it) {
        if (fForm.TreeColors->itemWidget(*it, kColumnReset) == button)
            row = *it;
    }
    if (!row)
        return;
    for (const int column : {kColumnFore, kColumnBack}) {
        RColorPicker* picker = ColorPickerAt(row, column);
        if (!picker)
            continue;
        if (IsStylePicker(picker)) {
            RSyntaxStyle* style = gTheme->FindSyntaxStyle(picker->styleName);
            if (!style)
                continue;
            if (style->fCustom && style->CanResetColor()) {
                style->ResetColor(gTheme->IsDark());
                style->fBold = 0;
                style->fModified = 0;
            } else if (const RSyntaxStyle* original = scratch.FindSyntaxStyle(style->fName)) {
                style->fColor = original->fColor;
                style->fBold = original->fBold;
                style->fModified = 0;
            }
        } else if (picker->colorIndex >= 0) {
            for (const int slot : {picker->colorIndex, picker->alphaIndex}) {
                if (slot < 0)
                    continue;
                gTheme->SetColor(slot, RColor(scratch.fColors[slot].load()));
                gTheme->SetModified(slot, 0);
            }
        }
    }
    fCopies.fThemeTouched = 1;
    // The refresh deletes this very button: let its click end first.
    QTimer::singleShot(0, this, &ROptionsColorsPage::On_ColorRefresh);
}

void ROptionsColorsPage::on_ButtonStyleNew_clicked()
{
    if (!gTheme || !fSyntaxStylesItem)
        return;
    QString name;
    for (int number = 1;; ++number) {
        name = QStringLiteral("style") + QString::number(number);
        if (!gTheme->FindSyntaxStyle(name))
            break;
    }
    const int count = int(gTheme->fStyles.size());
    gTheme->AddSyntaxStyle(name, RTextColor{gColorNone, gColorNone}, 0, 0, 1, nullptr, nullptr);
    FillColorTreeStyles();
    ApplyColors();
    fForm.TreeColors->setCurrentItem(fSyntaxStylesItem->child(count));
    fCopies.fThemeTouched = 1;
}

void ROptionsColorsPage::StyleRenamed(QTreeWidgetItem* item)
{
    if (!gTheme || !item || item->parent() != fSyntaxStylesItem || !IsStylePicker(ColorPickerAt(item, kColumnFore)))
        return;
    const int index = fSyntaxStylesItem->indexOfChild(item);
    if (index < 0 || index >= int(gTheme->fStyles.size()))
        return;
    RSyntaxStyle* style = gTheme->fStyles[size_t(index)].get();
    const QString name = item->text(0);
    if (name == style->fName)
        return;
    if (name.isEmpty()) {
        FillColorTreeStyles();
        return;
    }
    if (gTheme->FindSyntaxStyle(name)) {
        R_ShowError(QStringLiteral("Cannot change style name because the name already exists."));
        FillColorTreeStyles();
        return;
    }
    style->fName = name;
    const RTheme defaults;
    const RSyntaxStyle* builtIn = defaults.FindSyntaxStyle(name);
    style->fCustom = builtIn ? 0 : 1;
    if (builtIn)
        style->fModified = style->fColor == builtIn->fColor ? 0 : 1;
    fCopies.fThemeTouched = 1;
    FillColorTreeStyles();
    ApplyColors();
}

void ROptionsColorsPage::MoveSyntaxStyle(int delta)
{
    QTreeWidgetItem* current = fForm.TreeColors->currentItem();
    if (!gTheme || !current || current == fSyntaxStylesItem || current->parent() != fSyntaxStylesItem)
        return;
    const int index = fSyntaxStylesItem->indexOfChild(current);
    const int count = int(gTheme->fStyles.size());
    if (delta < 0 ? index <= 0 : (index < 0 || index >= count - 1))
        return;
    auto style = std::move(gTheme->fStyles[size_t(index)]);
    gTheme->fStyles.erase(gTheme->fStyles.begin() + index);
    gTheme->fStyles.insert(gTheme->fStyles.begin() + index + delta, std::move(style));
    FillColorTreeStyles();
    ApplyColors();
    fForm.TreeColors->setCurrentItem(fSyntaxStylesItem->child(index + delta));
    fCopies.fThemeTouched = 1;
}

void ROptionsColorsPage::on_ButtonStyleDelete_clicked()
{
    QTreeWidgetItem* current = fForm.TreeColors->currentItem();
    if (!gTheme || !current || current->parent() != fSyntaxStylesItem)
        return;
    if (gTheme->fStyles.size() == 1) {
        R_ShowError(QStringLiteral("Cannot delete. There must be at least one style."));
        return;
    }
    const int index = fSyntaxStylesItem->indexOfChild(current);
    if (index < 0 || index >= int(gTheme->fStyles.size()))
        return;
    gTheme->fStyles.erase(gTheme->fStyles.begin() + index);
    FillColorTreeStyles();
    ApplyColors();
    fForm.TreeColors->setCurrentItem(fSyntaxStylesItem->child(index > 0 ? index - 1 : 0));
    fCopies.fThemeTouched = 1;
}

void ROptionsColorsPage::ThemeChosen(int index)
{
    if (gThemeUpdating || !gTheme)
        return;
    const QStringList names = gTheme->GetThemeList(0, 1, 0, 1);
    if (index < 0 || index >= names.size() || names[index].startsWith(u'-'))
        return;
    SwitchTheme(names[index]);
}

void ROptionsColorsPage::SwitchTheme(const QString& name)
{
    // A refused switch puts the combo back before the refresh.
    if (ROptionsThemeHost* host = ROptionsThemeHost::Installed()) {
        if (!host->ChangeTheme(name))
            SetupThemeOptions();
    } else {
        gTheme->ChangeTheme(name, 1, 0);
    }
    fCopies.fThemeTouched = 1;
    FillColorTreeStyles();
    On_ColorRefresh();
    SetupThemeOptions();
}

void ROptionsColorsPage::ChangeLook(void (RTheme::*set)(int, int), int bit, int on)
{
    (gTheme->*set)(bit, on);
    fCopies.fThemeTouched = 1;
    ApplyThemeEverywhere();
    ApplyColors();
}

void ROptionsColorsPage::SetThemeNative(int bit, int on)
{
    if (gTheme)
        ChangeLook(&RTheme::SetNative, bit, on);
}

void ROptionsColorsPage::SetRounded(int bit, int on)
{
    if (!gTheme)
        return;
    ChangeLook(&RTheme::SetRounded, bit, on);
    R_ForceUpdate(Dialog());
}

void ROptionsColorsPage::SetThemeResetPolicy(int decided, int reset)
{
    if (!gTheme)
        return;
    gTheme->fResetOnSwitchNoAsk = decided;
    gTheme->fResetOnSwitch = reset;
    fCopies.fThemeTouched = 1;
}

void ROptionsColorsPage::Reset()
{
    if (!gTheme)
        return;
    gTheme->ChangeTheme(QString(), 1, 1);
    gTheme->fResetOnSwitchNoAsk = 0;
    fCopies.fThemeTouched = 1;
    FillColorTreeStyles();
    On_ColorRefresh();
    SetupThemeOptions();
}

void ROptionsColorsPage::Load(const RConfig&)
{
    ApplyTheme();
    FillColorTreeStyles();
    ApplyColors();
    SetupThemeOptions();
    UpdateStyleButtons();
}
