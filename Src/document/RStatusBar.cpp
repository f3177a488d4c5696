// The status bar's fields: construction, texts and widths, tool tips, menus and clicks.

#include "RStatusBar.h"

#include "FormEdit.h"
#include "RCharSet.h"
#include "RLinefeeds.h"
#include "RStatusBarHost.h"
#include "RStatusLabel.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "RUtilNumber.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QStatusBar>
#include <cstring>

namespace {

// Room at the right of every field's text.
constexpr int kTextMargin = 3;
// Position and Value keep their width while their text shrinks by no more than this.
constexpr int kShrinkBand = 16;

QString ShortcutLine(const QString& shortcut)
{
    return shortcut.isEmpty() ? QString() : QStringLiteral("\r\nClick or press %1 to toggle").arg(shortcut);
}

// Whether a Position or Value text surely keeps its field's width: Position and Value change on every cursor move,
// so an estimate settles most moves, and a text is shaped only when its estimate lies too near an edge of the band
// to tell on which side the exact width falls.
bool InsideBand(RTextAdvanceCache& advances, const QFont& font, const RStatusLabel* label, const QString& text)
{
    qreal width = 0;
    if (!advances.Estimate(font, text, width))
        return false;
    width += kTextMargin + label->fRightInset;
    const int current = label->minimumWidth();
    // The exact width is the advance rounded half up: it keeps the width while the advance is below current + 0.5
    // and at or above current - band - 0.5.
    const qreal tolerance = RTextAdvanceCache::kTolerance;
    return width + tolerance < current + 0.5 && width - tolerance >= current - kShrinkBand - 0.5;
}

} // namespace

RStatusBar::RStatusBar(QStatusBar* bar, RStatusBarHost& host) : fBar(bar), fHost(host)
{
    for (int i = 0; i < kNumStatusFields; ++i) {
        auto* label = new RStatusLabel(bar);
        label->setObjectName(QStringLiteral("StatusField%1").arg(i));
        fStatusLabels[i] = label;
        bar->addWidget(label, i == kStatusMessage ? 1 : 0);
        // A field shows once it has a text or an icon.
        if (i > kStatusMessage) {
            label->SetAllowHover(1);
            label->hide();
        }
        label->fMenu = fHost.FieldMenu(i);
    }
    RStatusLabel* message = fStatusLabels[kStatusMessage];
    message->setIndent(2);
    QSizePolicy policy = message->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    message->setSizePolicy(policy);

    RStatusLabel* syntax = fStatusLabels[kStatusSyntax];
    connect(syntax, &RStatusLabel::clicked, this, [syntax] {
        if (gEdit)
            TFormEdit::DisplayFileBarSyntaxPopup(gEdit, 1, nullptr, syntax);
    });
    for (int field : {kStatusEndian, kStatusInsert, kStatusReload})
        connect(fStatusLabels[field], &RStatusLabel::clicked, this, [this, field] { fHost.FieldClicked(field); });
    for (int field : {kStatusPosition, kStatusValue, kStatusSize, kStatusOffset, kStatusLinefeeds, kStatusCharSet,
                      kStatusInterface})
        connect(fStatusLabels[field], &RStatusLabel::aboutToShow, this, [this, field] { FieldMenuAboutToShow(field); });
    connect(fStatusLabels[kStatusRecovery], &RStatusLabel::toolTipAboutToShow, this, [this] {
        // Without a recovery manager the field keeps its plain tip.
        const QString tip = fHost.RecoveryToolTip();
        if (!tip.isNull())
            fStatusLabels[kStatusRecovery]->setToolTip(tip);
    });

    fStatusLabels[kStatusSyntax]->fShowMenuMarker = true;
    fStatusLabels[kStatusReload]->fShowMenuMarker = true;
    fStatusLabels[kStatusSize]->fRightInset = 18;
    fStatusLabels[kStatusEndian]->fRightInset = 18;
    fStatusLabels[kStatusRecovery]->fRightInset = 2;

    // Other threads ask for these refreshes; queued, they run here.
    connect(this, &RStatusBar::onUpdateStatusBar, this, &RStatusBar::On_UpdateStatusBar);
    connect(this, &RStatusBar::onUpdateStatusBarCharSet, this, &RStatusBar::On_UpdateStatusBarCharSet);

    UpdateStatusBarToolTips();
    CheckStatusPanelSizes();
}

// The fields and the progress widgets are the status bar's children and go with it.
RStatusBar::~RStatusBar() = default;

RStatusLabel* RStatusBar::GetStatusLabel(int index) const
{
    return index >= 0 && index < kNumStatusFields ? fStatusLabels[index] : nullptr;
}

QString RStatusBar::GetStatusIconName(int index) const
{
    return index >= 0 && index < kNumStatusFields ? fStatusIcons[index] : QString();
}

void RStatusBar::CheckStatusPanelSizes()
{
    const QFontMetrics metrics = fBar->fontMetrics();
    const int digits = 4 * (metrics.horizontalAdvance(QStringLiteral("0")) + 1);
    const struct
    {
        int index;
        const char* prefix;
    } fields[] = {{kStatusPosition, "Pos:"}, {kStatusValue, "Val:"}, {kStatusSize, "Size:"}};
    for (const auto& field : fields) {
        RStatusLabel* label = fStatusLabels[field.index];
        if (!label)
            continue;
        const int width = digits + metrics.horizontalAdvance(QLatin1String(field.prefix)) + kTextMargin;
        if (label->minimumWidth() < width)
            label->setMinimumSize(width, 0);
    }
}

void RStatusBar::SetStatusBarLabel(int index, const QString& text, const QString& iconName)
{
    RStatusLabel* label = GetStatusLabel(index);
    if (!label)
        return;
    // The icon's name is kept: the pixmap alone cannot tell which one it is.
    const bool iconChanged = fStatusIcons[index] != iconName;
    if (iconChanged) {
        fStatusIcons[index] = iconName;
        if (iconName.isEmpty())
            label->setPixmap(QPixmap());
        else
            label->setPixmap(QIcon(QStringLiteral(":/Icons/resources/") + iconName)
                                 .pixmap(QSize(12, 13), QIcon::Normal, QIcon::Off));
    }
    if (index == kStatusMessage) {
        label->setText(text);
        return;
    }
    const bool changed = iconChanged || fStatusTexts[index] != text;
    fStatusTexts[index] = text;
    ShowFieldText(index, label, changed);
}

void RStatusBar::ShowFieldText(int index, RStatusLabel* label, bool changed)
{
    const QString& text = fStatusTexts[index];
    const QString& iconName = fStatusIcons[index];
    // Measuring is the costly part of a refresh: skip it when nothing that the width depends on changed.
    const bool same = !changed && fStatusInsets[index] == label->fRightInset;
    label->setText(text);
    const bool band = index == kStatusPosition || index == kStatusValue;
    if (!same) {
        fStatusInsets[index] = label->fRightInset;
        // The fields are the status bar's children; asking the window for its status bar walks its layout.
        const QWidget* bar = label->parentWidget();
        if (!band || !iconName.isEmpty() || !InsideBand(fStatusAdvances, bar->font(), label, text)) {
            int width = bar->fontMetrics().horizontalAdvance(text) + kTextMargin;
            if (!iconName.isEmpty()) {
                const QPixmap pixmap = label->pixmap();
                if (!pixmap.isNull())
                    width = int(width + pixmap.width() / pixmap.devicePixelRatio());
            }
            width += label->fRightInset;
            const int current = label->minimumWidth();
            if (band) {
                if (width > current || width < current - kShrinkBand)
                    label->setMinimumSize(width, 0);
            } else if (width != current) {
                label->setMinimumSize(width, 0);
            }
        }
    }

    bool visible = !text.isEmpty() || !iconName.isEmpty();
    // The progress bar stands in for Size, Offset and Edit As until it goes.
    if (fProgressVisible && (index == kStatusSize || index == kStatusOffset || index == kStatusInterface))
        visible = false;
    if (label->isHidden() == visible)
        label->setVisible(visible);
}

void RStatusBar::SetStatusBarText(int index, const char* text, int length)
{
    RStatusLabel* label = GetStatusLabel(index);
    if (!label || index == kStatusMessage || length <= 0 || !fStatusIcons[index].isEmpty()) {
        SetStatusBarLabel(index, length > 0 ? QString::fromLatin1(text, length) : QString(), QString());
        return;
    }
    // Unshared and long enough, the spare takes the text without allocating.
    QString& next = fSpareTexts[index];
    next.resize(length);
    char16_t* out = reinterpret_cast<char16_t*>(next.data());
    for (int i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    QString& shown = fStatusTexts[index];
    const bool changed =
        shown.size() != length || std::memcmp(shown.constData(), out, size_t(length) * sizeof(char16_t)) != 0;
    // The field lets go of the text it shows now, which becomes the spare.
    if (changed)
        shown.swap(next);
    ShowFieldText(index, label, changed);
}

void RStatusBar::UpdateStatusBarToolTips()
{
    QString tips[kNumStatusFields];
    tips[kStatusSize] = QStringLiteral("File Size");
    tips[kStatusOffset] = QStringLiteral("Starting Address");
    if (gEdit && gEdit->GetStartingAddress() > 0) {
        const long long address = gEdit->GetStartingAddress();
        tips[kStatusOffset] += QStringLiteral(": ") + R_FormatHex("%lld [%llXh]", address, address);
    }
    tips[kStatusInterface] = QStringLiteral("Edit As\r\n(controls options on the View menu)");
    tips[kStatusSyntax] = QStringLiteral("Syntax");
    tips[kStatusCharSet] = QStringLiteral("Character Set");
    tips[kStatusLinefeeds] = QStringLiteral("Linefeed Type\r\n  CRLF=DOS (0D0A),\r\n  LF=Unix (0A),\r\n  CR=Mac (0D)");
    tips[kStatusTabs] = QStringLiteral("Tab Size\r\n  TAB=Insert Tabs,\r\n  SPC=Insert Spaces");
    tips[kStatusEndian] = QStringLiteral("Endian\r\n  LIT=Little Endian,\r\n  BIG=Big Endian") +
                          ShortcutLine(fHost.FieldShortcut(kStatusEndian));
    tips[kStatusReload] = QStringLiteral("Manage Reloading Modified Files");
    tips[kStatusRecovery] = QStringLiteral("Auto-Recovery");
    tips[kStatusClipboard] = QStringLiteral("Clipboard");
    tips[kStatusInsert] = QStringLiteral("Insert/Overwrite Mode\r\n  INS=Insert\r\n  OVR=Overwrite") +
                          ShortcutLine(fHost.FieldShortcut(kStatusInsert));
    for (int i = kStatusPosition; i < kNumStatusFields; ++i) {
        if (fStatusLabels[i] && fStatusLabels[i]->toolTip() != tips[i])
            fStatusLabels[i]->setToolTip(tips[i]);
    }
}

void RStatusBar::ApplyTheme()
{
    RStatusLabel* message = fStatusLabels[kStatusMessage];
    message->fHighlightBackColor = gTheme->GetColor(RSlot::StatusWarningBack);
    message->fHighlightTextColor = gTheme->GetColor(RSlot::StatusWarningFore);
    for (int i = kStatusPosition; i < kNumStatusFields; ++i) {
        fStatusLabels[i]->fHoverBackColor = gTheme->GetColor(RSlot::StatusBarHighlightedBack);
        fStatusLabels[i]->fHoverTextColor = gTheme->GetColor(RSlot::StatusBarHighlightedFore);
    }
    message->update();
    UpdateStatusBarClipboard();
    // The recovery icon comes in a light and a dark variant.
    fRecoveryState = -1;
    UpdateStatusBarRecovery();
}

int RStatusBar::IsStatusBarDarkThemed() const
{
    return gTheme ? gTheme->IsDark() : 0;
}

void RStatusBar::SetReloadingModifiedFiles(int on)
{
    on = on ? 1 : 0;
    if (on == fReloadingModifiedFiles)
        return;
    fReloadingModifiedFiles = on;
    fHost.ReloadingChanged(on != 0);
    UpdateStatusBarReload();
}

void RStatusBar::On_UpdateStatusBar(int)
{
    UpdateStatusBarSize();
    UpdateStatusBarValue();
}

void RStatusBar::On_UpdateStatusBarCharSet()
{
    UpdateStatusBarCharSet();
}

void RStatusBar::FieldMenuAboutToShow(int field)
{
    RStatusLabel* label = GetStatusLabel(field);
    QMenu* menu = label ? label->fMenu : nullptr;
    if (!menu)
        return;
    if (field != kStatusLinefeeds) {
        fHost.FillFieldMenu(field, menu);
        return;
    }
    TFormEdit* document = gEdit;
    // Without a text view the menu keeps its old entries: the field is hidden then.
    if (!document || !document->HasTextInterface() || !document->GetLinefeeds() || !document->GetCharSet())
        return;
    const int group = document->GetCharSet()->fLinefeedGroup;
    const int count = RLinefeeds::GetLinefeedGroupSize(group);
    // The entries are kept from one opening to the next; only their number and texts follow the set.
    QList<QAction*> entries = menu->actions();
    for (int i = 0; i < count; ++i) {
        const QString text = QStringLiteral("Convert to ") + RLinefeeds::GetLinefeedName(group, i, nullptr);
        QAction* action = i < entries.size() ? entries[i] : nullptr;
        if (!action) {
            action = menu->addAction(QString());
            // The entry's text names the kind when it is chosen.
            connect(action, &QAction::triggered, this, [this, action] { ConvertLinefeeds(action->text().mid(11)); });
        }
        action->setText(text);
        action->setToolTip(text);
    }
    for (int i = count; i < entries.size(); ++i)
        delete entries[i];
}

void RStatusBar::ConvertLinefeeds(const QString& name)
{
    TFormEdit* document = gEdit;
    if (!document || !document->GetLinefeeds() || !document->GetCharSet())
        return;
    const int kind = RLinefeeds::FindLinefeedId(document->GetCharSet()->fLinefeedGroup, name);
    if (kind >= 0 && fHost.ConvertLinefeeds(kind) > 0)
        ShowStatusMessage(QStringLiteral("Converted linefeeds to %1.").arg(name), 0);
}
