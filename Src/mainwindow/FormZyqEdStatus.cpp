// The status bar's fields: construction, texts and widths, tool tips, menus and clicks.

#include "FormEdit.h"
#include "FormModified.h"
#include "FormZyqEd.h"
#include "RCharSet.h"
#include "RFile.h"
#include "RLinefeeds.h"
#include "RListUInt64.h"
#include "RMainGlobals.h"
#include "RRecoveryManager.h"
#include "RStatusLabel.h"
#include "RStringList.h"
#include "RTheme.h"
#include "RUtilNumber.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QStatusBar>

namespace {

// Room at the right of every field's text.
constexpr int kTextMargin = 3;
// Position and Value keep their width while their text shrinks by no more than this.
constexpr int kShrinkBand = 16;

QString ShortcutLine(const QAction* action)
{
    if (!action || action->shortcut().isEmpty())
        return QString();
    return QStringLiteral("\r\nClick or press %1 to toggle").arg(action->shortcut().toString(QKeySequence::NativeText));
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

void TFormZyqEd::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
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
    }
    RStatusLabel* message = fStatusLabels[kStatusMessage];
    message->setIndent(2);
    QSizePolicy policy = message->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    message->setSizePolicy(policy);

    connect(fStatusLabels[kStatusEndian], &RStatusLabel::clicked, this, &TFormZyqEd::On_StatusBar_EndianClicked);
    connect(fStatusLabels[kStatusInsert], &RStatusLabel::clicked, this, &TFormZyqEd::On_StatusBar_InsertClicked);
    connect(fStatusLabels[kStatusSyntax], &RStatusLabel::clicked, this, &TFormZyqEd::On_StatusBar_SyntaxClicked);
    connect(fStatusLabels[kStatusReload], &RStatusLabel::clicked, this, &TFormZyqEd::On_StatusBar_ReloadClicked);

    connect(fStatusLabels[kStatusPosition], &RStatusLabel::aboutToShow, this,
            &TFormZyqEd::On_StatusBar_PositionAboutToShow);
    connect(fStatusLabels[kStatusValue], &RStatusLabel::aboutToShow, this, &TFormZyqEd::On_StatusBar_ValueAboutToShow);
    connect(fStatusLabels[kStatusSize], &RStatusLabel::aboutToShow, this, &TFormZyqEd::On_StatusBar_SizeAboutToShow);
    connect(fStatusLabels[kStatusOffset], &RStatusLabel::aboutToShow, this,
            &TFormZyqEd::On_StatusBar_OffsetAboutToShow);
    connect(fStatusLabels[kStatusLinefeeds], &RStatusLabel::aboutToShow, this,
            &TFormZyqEd::On_StatusBar_LinefeedsAboutToShow);
    connect(fStatusLabels[kStatusCharSet], &RStatusLabel::aboutToShow, this,
            &TFormZyqEd::On_StatusBar_CharSetsAboutToShow);
    connect(fStatusLabels[kStatusInterface], &RStatusLabel::aboutToShow, this,
            &TFormZyqEd::On_StatusBar_InterfacesAboutToShow);
    connect(fStatusLabels[kStatusRecovery], &RStatusLabel::toolTipAboutToShow, this,
            &TFormZyqEd::On_StatusBar_RecoveryToolTipAboutToShow);

    fStatusLabels[kStatusPosition]->fMenu = fStatusMenus[kMenuPosition];
    fStatusLabels[kStatusValue]->fMenu = fStatusMenus[kMenuValue];
    fStatusLabels[kStatusSize]->fMenu = fStatusMenus[kMenuSize];
    fStatusLabels[kStatusOffset]->fMenu = fStatusMenus[kMenuOffset];
    fStatusLabels[kStatusClipboard]->fMenu = MenuClipboard;
    fStatusLabels[kStatusRecovery]->fMenu = fStatusMenus[kMenuRecovery];
    fStatusLabels[kStatusTabs]->fMenu = MenuViewTabs;
    fStatusLabels[kStatusInterface]->fMenu = fStatusMenus[kMenuInterfaces];
    fStatusLabels[kStatusCharSet]->fMenu = fStatusMenus[kMenuCharSets];
    fStatusLabels[kStatusLinefeeds]->fMenu = fStatusMenus[kMenuLinefeeds];

    fStatusLabels[kStatusSyntax]->fShowMenuMarker = true;
    fStatusLabels[kStatusReload]->fShowMenuMarker = true;
    fStatusLabels[kStatusSize]->fRightInset = 18;
    fStatusLabels[kStatusEndian]->fRightInset = 18;
    fStatusLabels[kStatusRecovery]->fRightInset = 2;

    UpdateStatusBarToolTips();
    CheckStatusPanelSizes();
}

RStatusLabel* TFormZyqEd::GetStatusLabel(int index) const
{
    return index >= 0 && index < kNumStatusFields ? fStatusLabels[index] : nullptr;
}

QString TFormZyqEd::GetStatusIconName(int index) const
{
    return index >= 0 && index < kNumStatusFields ? fStatusIcons[index] : QString();
}

void TFormZyqEd::CheckStatusPanelSizes()
{
    const QFontMetrics metrics = statusBar()->fontMetrics();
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

void TFormZyqEd::SetStatusBarLabel(int index, const QString& text, const QString& iconName)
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
    // Measuring is the costly part of a refresh: skip it when nothing that the width depends on changed.
    const bool same = label->text() == text && fStatusInsets[index] == label->fRightInset && !iconChanged;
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

void TFormZyqEd::UpdateStatusBarToolTips()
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
    tips[kStatusEndian] =
        QStringLiteral("Endian\r\n  LIT=Little Endian,\r\n  BIG=Big Endian") + ShortcutLine(ActionViewEndianToggle);
    tips[kStatusReload] = QStringLiteral("Manage Reloading Modified Files");
    tips[kStatusRecovery] = QStringLiteral("Auto-Recovery");
    tips[kStatusClipboard] = QStringLiteral("Clipboard");
    tips[kStatusInsert] =
        QStringLiteral("Insert/Overwrite Mode\r\n  INS=Insert\r\n  OVR=Overwrite") + ShortcutLine(ActionEditInsert);
    for (int i = kStatusPosition; i < kNumStatusFields; ++i) {
        if (fStatusLabels[i] && fStatusLabels[i]->toolTip() != tips[i])
            fStatusLabels[i]->setToolTip(tips[i]);
    }
}

int TFormZyqEd::IsStatusBarDarkThemed() const
{
    return gTheme ? gTheme->IsDark() : 0;
}

void TFormZyqEd::SetReloadingModifiedFiles(int on)
{
    on = on ? 1 : 0;
    if (on == fReloadingModifiedFiles)
        return;
    fReloadingModifiedFiles = on;
    if (on)
        CheckChangeTimer.start(2000);
    else
        CheckChangeTimer.stop();
    UpdateStatusBarReload();
}

void TFormZyqEd::On_UpdateStatusBar(int)
{
    UpdateStatusBarSize();
    UpdateStatusBarValue();
}

void TFormZyqEd::On_UpdateStatusBarCharSet()
{
    UpdateStatusBarCharSet();
}

void TFormZyqEd::On_StatusBar_PositionAboutToShow()
{
    QMenu* menu = fStatusMenus[kMenuPosition];
    if (!menu || !menu->isEmpty())
        return;
    menu->addMenu(MenuFilePosition);
    menu->addSeparator();
    menu->addAction(ActionEditCopyPosition);
    menu->addSeparator();
    menu->addAction(ActionSearchGoto);
}

void TFormZyqEd::On_StatusBar_SizeAboutToShow()
{
    QMenu* menu = fStatusMenus[kMenuSize];
    if (!menu || !menu->isEmpty())
        return;
    menu->addMenu(MenuFileSize);
    menu->addSeparator();
    menu->addAction(ActionEditCopySize);
    menu->addSeparator();
    menu->addAction(ActionEditSetFileSize);
}

void TFormZyqEd::On_StatusBar_OffsetAboutToShow()
{
    QMenu* menu = fStatusMenus[kMenuOffset];
    if (!menu || !menu->isEmpty())
        return;
    menu->addAction(ActionViewStartingAddress);
    menu->addAction(ActionViewClearStartingAddress);
}

void TFormZyqEd::On_StatusBar_ValueAboutToShow()
{
    QMenu* menu = fStatusMenus[kMenuValue];
    if (!menu)
        return;
    menu->clear();
    menu->addMenu(gEdit && gEdit->GetSelSize() > 0 ? MenuSelectionSize : MenuSelectionValue);
}

void TFormZyqEd::On_StatusBar_LinefeedsAboutToShow()
{
    QMenu* menu = fStatusMenus[kMenuLinefeeds];
    TFormEdit* document = gEdit;
    // Without a text view the menu keeps its old entries: the field is hidden then.
    if (!menu || !document || !document->HasTextInterface() || !document->GetLinefeeds() || !document->GetCharSet())
        return;
    const int group = document->GetCharSet()->fLinefeedGroup;
    RStringList names;
    for (int i = 0; i < RLinefeeds::GetLinefeedGroupSize(group); ++i)
        names.Add(QStringLiteral("Convert to ") + RLinefeeds::GetLinefeedName(group, i, nullptr));
    FillMenu(menu, 0, &names, this, &TFormZyqEd::On_StatusBar_LinefeedsConvert, names.GetCount(), nullptr, false,
             nullptr, 0, nullptr, nullptr, 0);
}

void TFormZyqEd::On_StatusBar_LinefeedsConvert()
{
    auto* action = qobject_cast<QAction*>(sender());
    TFormEdit* document = gEdit;
    if (!action || !document || !document->GetLinefeeds() || !document->GetCharSet())
        return;
    RCharSet* set = document->GetCharSet();
    const QString name = action->text().mid(11);
    const int kind = RLinefeeds::FindLinefeedId(set->fLinefeedGroup, name);
    if (kind < 0)
        return;
    const int endian = document->GetEndian();
    if (ToolsCommands()->ConvertFile(document, 0, document->GetDataSize(), set, endian, set, endian, kind, 32, -1) > 0)
        ShowStatusMessage(QStringLiteral("Converted linefeeds to %1.").arg(name), 0);
    RestoreFocus(1);
}

void TFormZyqEd::On_StatusBar_RecoveryToolTipAboutToShow()
{
    if (fRecoveryOwner && fStatusLabels[kStatusRecovery])
        fStatusLabels[kStatusRecovery]->setToolTip(fRecoveryOwner->GetStatusBarToolTip(gFile));
}

void TFormZyqEd::On_RecoveryStateChanged()
{
    UpdateStatusBarRecovery();
}

void TFormZyqEd::On_StatusBar_SyntaxClicked(const QPoint&)
{
    auto* field = qobject_cast<RStatusLabel*>(sender());
    if (field && gEdit)
        TFormEdit::DisplayFileBarSyntaxPopup(gEdit, 1, nullptr, field);
}

void TFormZyqEd::On_StatusBar_EndianClicked(const QPoint&)
{
    if (gEdit)
        on_ActionViewEndianToggle_triggered();
}

void TFormZyqEd::On_StatusBar_InsertClicked(const QPoint&)
{
    on_ActionEditInsert_triggered();
}

void TFormZyqEd::On_StatusBar_ReloadClicked(const QPoint&)
{
    QStringList names;
    RListUInt64 choices;
    RFile::ForEachOpenFile([&](RFile* file) {
        const int mode = file->GetIgnoreChanges();
        if (mode == 1 || mode == 2) {
            names << file->GetName();
            choices.Add(Ruint64(mode));
        }
        return true;
    });
    if (names.isEmpty())
        return;
    TFormModified* dialog = AllocateModifiedDialog();
    dialog->Setup(101, names, &choices, QString());
    if (dialog->exec() == 0)
        return;
    RListUInt64 codes;
    dialog->GetStatus(&codes, 1);
    for (int i = 0; i < names.size() && i < codes.GetCount(); ++i) {
        // A file closed while the dialog was open is skipped; a cleared "Always" box makes the file ask again.
        RFile* file = FindFilePtr(names[i], RFile::kDocument);
        const Ruint64 code = codes.Get(i);
        if (file && code != TFormModified::kReloadAlways && code != TFormModified::kIgnoreAlways)
            file->SetIgnoreChanges(0);
    }
}
