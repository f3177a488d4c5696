#include "FormFileBarList.h"

#include "RCenterElideDelegate.h"
#include "RSettingsStream.h"
#include "RStreamBytes.h"
#include "RUtilInterface.h"
#include "RUtilPath.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QToolButton>
#include <algorithm>

TFormFileBarList* FormFileBarList = nullptr;

const int TFormFileBarList::kInitialWidths[kModeCount] = {120, 180, 180, 180, 180, 310};
const int TFormFileBarList::kInitialHeights[kModeCount] = {240, 300, 300, 300, 300, 300};
int TFormFileBarList::fSavedWidths[kModeCount] = {120, 180, 180, 180, 180, 310};
int TFormFileBarList::fSavedHeights[kModeCount] = {240, 300, 300, 300, 300, 300};
std::function<void(QWidget*, int, const QString&)> TFormFileBarList::fReceiver;
std::function<void(QWidget*, int)> TFormFileBarList::fMarkAnchor;
std::function<QAction*(int, int, int)> TFormFileBarList::fButtonAction;
std::function<void(QTreeWidgetItem*, const QString&, int)> TFormFileBarList::fDecorate;

namespace {

constexpr int kValueRole = Qt::UserRole;
const char kSyntaxPrefix[] = "*syntax:";
const char kFolderIcon[] = ":/Icons/resources/folder_open_16.png";

// A stored size below 1 would make an invisible list: the mode's first size stands in.
void StoreSize(int mode, int width, int height)
{
    TFormFileBarList::fSavedWidths[mode] = width >= 1 ? width : TFormFileBarList::kInitialWidths[mode];
    TFormFileBarList::fSavedHeights[mode] = height >= 1 ? height : TFormFileBarList::kInitialHeights[mode];
}

} // namespace

TFormFileBarList::TFormFileBarList(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags | Qt::NoDropShadowWindowHint)
{
    setupUi(this);
    connect(ListInspector, &QTreeWidget::itemActivated, this, &TFormFileBarList::on_ListInspector_itemActivated);
    connect(ListInspector, &QTreeWidget::itemClicked, this, &TFormFileBarList::on_ListInspector_itemClicked);
    ListInspector->header()->hide();
    ListInspector->setIndentation(10);
    fDelegate = new RCenterElideDelegate(this);
    ListInspector->setItemDelegateForColumn(0, fDelegate);
    // The command buttons may be cut off: the list keeps the width the user gave it.
    Frame->setSizePolicy(QSizePolicy::Ignored, Frame->sizePolicy().verticalPolicy());
    fSizeGrip = new QSizeGrip(frame);
    fSizeGrip->resize(fSizeGrip->sizeHint());
    PlaceSizeGrip();
}

TFormFileBarList::~TFormFileBarList()
{
    if (FormFileBarList == this)
        FormFileBarList = nullptr;
}

bool TFormFileBarList::IsHeader(const QTreeWidgetItem* item)
{
    return item && item->data(0, kValueRole).toInt() == kHeaderValue;
}

void TFormFileBarList::PlaceSizeGrip()
{
    if (!fSizeGrip)
        return;
    const int x = frame->width() - fSizeGrip->width();
    const int y = fOpenUp ? 0 : frame->height() - fSizeGrip->height();
    fSizeGrip->move(x, y);
    fSizeGrip->raise();
}

void TFormFileBarList::SetToolButton(QToolButton* button)
{
    if (fToolButton && fMarkAnchor)
        fMarkAnchor(fToolButton, 0);
    fToolButton = button;
    if (button && fMarkAnchor)
        fMarkAnchor(button, 1);
}

void TFormFileBarList::SetLabel(QWidget* label)
{
    if (fLabel && fMarkAnchor)
        fMarkAnchor(fLabel, 0);
    fLabel = label;
    if (label && fMarkAnchor)
        fMarkAnchor(label, 1);
}

void TFormFileBarList::ApplyButtons(int flag)
{
    QToolButton* buttons[6] = {Button1, Button2, Button3, Button4, Button5, Button6};
    const int m = fMode;
    const bool shown[6] = {m != kModeNavigation,
                           m != kModeFile && m != kModeNavigation,
                           m != kModeFile && m != kModeNavigation,
                           m != kModeFile && m != kModeSyntax && m != kModeNavigation,
                           m == kModeScript || m == kModeTemplate,
                           m == kModeTemplate && fDocument};
    for (int i = 0; i < 6; ++i) {
        QAction* action = shown[i] && fButtonAction ? fButtonAction(m, i, flag) : nullptr;
        if (action)
            buttons[i]->setDefaultAction(action);
        // A button without its command would do nothing.
        buttons[i]->setVisible(shown[i] && action);
    }
}

void TFormFileBarList::Fill(const QStringList& entries, const QString& current)
{
    ListInspector->clear();
    QTreeWidgetItem* group = nullptr;
    bool syntaxGroup = false;
    QTreeWidgetItem* selected = nullptr;
    const bool navigation = fMode == kModeNavigation;
    bool currentIsNumber = false;
    const int currentNumber = navigation && !current.isEmpty() ? current.toInt(&currentIsNumber) : -1;

    for (int i = 0; i < entries.size(); ++i) {
        const QString& s = entries[i];
        // Navigation lines start with a file's name, which may start with any of the group marks.
        if (navigation) {
            auto* item = new QTreeWidgetItem(ListInspector);
            item->setText(0, s);
            item->setData(0, kValueRole, QStringLiteral("Nav:%1").arg(i));
            if (currentIsNumber && i == currentNumber)
                selected = item;
            continue;
        }
        if (s.startsWith(QLatin1Char('<')) || s.startsWith(QLatin1Char('{'))) {
            group = new QTreeWidgetItem(ListInspector);
            group->setText(0, s.mid(1));
            group->setIcon(0, QIcon(QString::fromLatin1(kFolderIcon)));
            group->setData(0, kValueRole, kHeaderValue);
            syntaxGroup = s.startsWith(QLatin1Char('{'));
            continue;
        }
        if (s == QLatin1String("!>")) {
            if (group) {
                group->sortChildren(0, Qt::AscendingOrder);
                group = nullptr;
            }
            continue;
        }
        if (s.startsWith(QLatin1Char('>'))) {
            group = nullptr;
            continue;
        }
        auto* item = group ? new QTreeWidgetItem(group) : new QTreeWidgetItem(ListInspector);
        QString value;
        int kind = -1;
        QString file;
        if (fMode == kModeInterface) {
            item->setText(0, s);
        } else if (syntaxGroup) {
            item->setText(0, R_RemoveAmpersand(s));
            value = QString::fromLatin1(kSyntaxPrefix) + s;
            kind = 4;
        } else {
            const QString shown = R_GetBaseName(s, 0);
            item->setText(0, shown);
            if (shown != s)
                value = s;
            if (fMode == kModeFile) {
                kind = 0;
                file = s;
            } else {
                kind = fMode == kModeScript ? 1 : 2;
            }
        }
        if (!value.isEmpty())
            item->setData(0, kValueRole, value);
        if (kind >= 0 && fDecorate)
            fDecorate(item, file, kind);
        if (s == current)
            selected = item;
    }
    ListInspector->expandAll();
    if (selected)
        ListInspector->setCurrentItem(selected);
}

void TFormFileBarList::Display(int mode, QWidget* document, QToolButton* button, QWidget* label, const QString& current,
                               const QStringList& entries, int flag, int openUp)
{
    if (entries.isEmpty() || mode < 0 || mode >= kModeCount)
        return;
    SetToolButton(button);
    SetLabel(label);
    fDelegate->elideMiddle = mode == kModeNavigation ? 1 : 0;

    fOpenUp = openUp;
    for (QWidget* part :
         {static_cast<QWidget*>(ListInspector), static_cast<QWidget*>(Line), static_cast<QWidget*>(Frame)})
        verticalLayout_2->removeWidget(part);
    if (openUp) {
        verticalLayout_2->addWidget(Frame);
        verticalLayout_2->addWidget(Line);
        verticalLayout_2->addWidget(ListInspector);
    } else {
        verticalLayout_2->addWidget(ListInspector);
        verticalLayout_2->addWidget(Line);
        verticalLayout_2->addWidget(Frame);
    }

    fMode = mode;
    fDocument = document;
    ApplyButtons(flag);
    Fill(entries, current);

    QWidget* anchor = button ? static_cast<QWidget*>(button) : label;
    const int w = fSavedWidths[mode];
    const int h = fSavedHeights[mode];
    QRect rect(0, 0, w, h);
    if (anchor) {
        const QPoint g = anchor->mapToGlobal(QPoint(0, 0));
        rect = openUp ? QRect(g.x(), g.y() - h, w, h) : QRect(g.x() - 2, g.y() + anchor->height(), w, h);
    }
    setGeometry(rect);
    R_CheckWindowOnScreen(this, false, anchor);
    setEnabled(true);
    show();
    PlaceSizeGrip();
    ListInspector->setFocus();
}

void TFormFileBarList::SelectItem(QTreeWidgetItem* item)
{
    if (!item || !fReceiver)
        return;
    QString value = item->data(0, kValueRole).toString();
    if (value.isEmpty())
        value = item->text(0);
    fReceiver(fDocument, fMode, value);
}

void TFormFileBarList::on_ListInspector_itemActivated(QTreeWidgetItem* item, int)
{
    if (!item || IsHeader(item))
        return;
    // The choice runs with the list closed.
    hide();
    SelectItem(item);
}

void TFormFileBarList::on_ListInspector_itemClicked(QTreeWidgetItem* item, int column)
{
    on_ListInspector_itemActivated(item, column);
}

bool TFormFileBarList::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        ListInspector->setFocus();
        break;
    case QEvent::Hide:
        if (fMode >= 0 && fMode < kModeCount)
            StoreSize(fMode, width(), height());
        SetToolButton(nullptr);
        SetLabel(nullptr);
        break;
    case QEvent::MouseButtonPress: {
        // A press on the opening button closes the list instead of opening it anew.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (R_CheckCloseFrameByButton(this, mouse, fToolButton) || R_CheckCloseFrameByButton(this, mouse, fLabel))
            return true;
        break;
    }
    case QEvent::Resize:
        PlaceSizeGrip();
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

int TFormFileBarList::ReadOptions(FILE* file, int version)
{
    int pairs = 0;
    int announced = 0;
    if (version <= 20)
        return 0;
    if (version <= 15015) {
        pairs = announced = 4;
    } else if (version <= 17005) {
        pairs = announced = 5;
    } else {
        if (!R_ReadInt(&announced, file))
            return -1;
        if (announced <= 0)
            return 0;
        // A damaged count reads only what the bytes can hold.
        pairs = int(std::min<Rint64>(announced, R_StreamBytesLeft(file) / 8));
    }
    for (int i = 0; i < pairs; ++i) {
        int width = 0;
        int height = 0;
        if (!R_ReadInt(&width, file) || !R_ReadInt(&height, file))
            return -1;
        if (i < kModeCount)
            StoreSize(i, width, height);
    }
    return pairs == announced ? 0 : -1;
}

int TFormFileBarList::WriteOptions(FILE* file, int)
{
    if (FormFileBarList && FormFileBarList->isVisible())
        StoreSize(FormFileBarList->fMode, FormFileBarList->width(), FormFileBarList->height());
    int ok = R_WriteInt(kModeCount, file);
    for (int i = 0; i < kModeCount; ++i)
        ok &= R_WriteInt(fSavedWidths[i], file) & R_WriteInt(fSavedHeights[i], file);
    return ok ? 0 : -1;
}
