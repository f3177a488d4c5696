#include "RToolBarInfo.h"

#include "RConfig.h"
#include "RConfigStream.h"
#include "RToolBar.h"
#include "RToolBarHost.h"
#include "RUtilPath.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

namespace {

constexpr int kGap = 5;
constexpr int kIconSize = 20;
constexpr int kMenuButtonAdvance = 36;
const QLatin1String kNewFileType("New File Type");
const QLatin1String kNewFileIcon(":/Icons/resources/new_document_20.png");

bool IsMenuButton(const QToolButton* button)
{
    return button && button->popupMode() == QToolButton::MenuButtonPopup;
}

RToolBarRecord* NewRecord(const QString& name)
{
    auto* record = new RToolBarRecord;
    record->name = name;
    return record;
}

} // namespace

RToolBarInfo::RToolBarInfo() = default;

RToolBarInfo::~RToolBarInfo() = default;

std::unique_ptr<RToolBarInfo> RToolBarInfo::Copy() const
{
    auto copy = std::make_unique<RToolBarInfo>();
    copy->name = name;
    copy->visible = visible;
    copy->toolBar = toolBar;
    std::copy(std::begin(position), std::end(position), std::begin(copy->position));
    copy->recordsCreated = recordsCreated;
    copy->modified = modified;
    copy->isBuiltIn = isBuiltIn;
    copy->isCustomized = isCustomized;
    copy->isDeleted = isDeleted;
    for (const auto& record : records)
        copy->records.push_back(std::make_unique<RToolBarRecord>(*record));
    copy->resetNames = resetNames;
    return copy;
}

void RToolBarInfo::ClearRecords()
{
    records.clear();
}

int RToolBarInfo::AddRecord(std::unique_ptr<RToolBarRecord> record)
{
    records.push_back(std::move(record));
    return 0;
}

int RToolBarInfo::InsertRecord(int index, std::unique_ptr<RToolBarRecord> record)
{
    index = std::clamp(index, 0, GetNumRecords());
    records.insert(records.begin() + index, std::move(record));
    return 0;
}

int RToolBarInfo::DeleteRecord(int index)
{
    if (index >= 0 && index < GetNumRecords())
        records.erase(records.begin() + index);
    return 0;
}

void RToolBarInfo::InsertAction(int index, const QString& entryName)
{
    CheckCreateRecords();
    std::unique_ptr<RToolBarRecord> record(NewRecord(entryName));
    LocateRecordPointers(*record);
    InsertRecord(index, std::move(record));
}

QStringList RToolBarInfo::GetRecordNames() const
{
    QStringList names;
    for (const auto& record : records)
        names << record->name;
    return names;
}

void RToolBarInfo::FindToolBar()
{
    if (RToolBarHost* host = R_GetToolBarHost()) {
        if (QToolBar* bar = host->FindBuiltInToolBar(name))
            toolBar = bar;
    }
}

void RToolBarInfo::LocateRecordPointers(RToolBarRecord& record) const
{
    record.action = nullptr;
    record.widget = nullptr;
    RToolBarHost* host = R_GetToolBarHost();
    QWidget* window = host ? host->ToolBarWindow() : nullptr;
    // An empty name would match any unnamed object.
    if (!window || record.name.isEmpty())
        return;
    record.action = window->findChild<QAction*>(record.name);
    if (!record.action && record.name.startsWith(QLatin1String("Button")))
        record.widget = window->findChild<QWidget*>(record.name);
}

void RToolBarInfo::CheckCreateRecords()
{
    if (!toolBar || !records.empty() || recordsCreated || !isBuiltIn)
        return;
    for (QAction* action : toolBar->actions()) {
        std::unique_ptr<RToolBarRecord> record(new RToolBarRecord);
        if (qobject_cast<QWidgetAction*>(action)) {
            QWidget* widget = toolBar->widgetForAction(action);
            record->name = widget ? widget->objectName() : QString();
            record->widget = widget;
        } else {
            record->name = action->objectName();
            record->action = action;
        }
        records.push_back(std::move(record));
    }
    recordsCreated = 1;
}

int RToolBarInfo::GetVisible() const
{
    // Set to be shown, whether or not the window is on screen yet.
    return toolBar && !toolBar->isHidden() ? 1 : 0;
}

void RToolBarInfo::SetVisible(int value)
{
    visible = value;
    if (toolBar)
        toolBar->setVisible(value != 0);
}

void RToolBarInfo::SaveResetActions()
{
    resetNames.clear();
    CheckCreateRecords();
    resetNames = GetRecordNames();
}

void RToolBarInfo::ResetActions()
{
    records.clear();
    for (const QString& entryName : std::as_const(resetNames)) {
        std::unique_ptr<RToolBarRecord> record(NewRecord(entryName));
        LocateRecordPointers(*record);
        records.push_back(std::move(record));
    }
    resetNames.clear();
}

void RToolBarInfo::SetIsCustomized(int value)
{
    if (isBuiltIn == 1 && isCustomized == 0)
        SaveResetActions();
    isCustomized = value;
}

int RToolBarInfo::CalculateActionWidth(const RToolBarRecord& record, const QFont& font) const
{
    if (record.action) {
        if (!record.action->icon().isNull())
            return kIconSize + kGap;
        return QFontMetrics(font).horizontalAdvance(record.action->iconText()) + kGap;
    }
    if (record.widget) {
        const auto* button = qobject_cast<const QToolButton*>(record.widget.data());
        if (!button)
            return kGap;
        return (IsMenuButton(button) ? kMenuButtonAdvance : kIconSize) + kGap;
    }
    const QString special = RConfig::IdentifySpecialAction(record.name);
    if (special.isEmpty())
        return kGap;
    if (record.name.startsWith(kNewFileType))
        return kIconSize + kGap;
    return QFontMetrics(font).horizontalAdvance(R_RemoveAmpersand(special)) + kGap;
}

int RToolBarInfo::CalculateWidth(const QFont& font)
{
    CheckCreateRecords();
    int width = 2 * kGap;
    for (const auto& record : records)
        width += CalculateActionWidth(*record, font);
    return width;
}

void RToolBarInfo::CalculateDragDropPosition(int x, int y, const QFont& font)
{
    Q_UNUSED(y);
    dropIndex = -1;
    CheckCreateRecords();
    int sum = 0;
    for (int i = 0; i < GetNumRecords(); ++i) {
        const int width = CalculateActionWidth(*records[size_t(i)], font);
        if (x < sum + width / 2) {
            dropIndex = i;
            dropX = sum;
            return;
        }
        sum += width;
    }
    dropIndex = GetNumRecords();
    dropX = sum;
}

int RToolBarInfo::CalculateClickPosition(int x, int y, const QFont& font)
{
    Q_UNUSED(y);
    if (x < 0)
        return -1;
    CheckCreateRecords();
    int sum = 0;
    for (int i = 0; i < GetNumRecords(); ++i) {
        sum += CalculateActionWidth(*records[size_t(i)], font);
        if (x < sum)
            return i;
    }
    return -1;
}

void RToolBarInfo::Paint(QPainter* painter, const QStyleOptionViewItem& option, const QFont& font, int x, int y)
{
    const QPalette& palette = option.palette;
    painter->save();
    // Outlined inside the filled rectangle, so the frame ends where the last slot does.
    const QRect frame(QPoint(x, y), QPoint(x + CalculateWidth(font) - 1, y + 28));
    painter->fillRect(frame, palette.brush(QPalette::Window));
    painter->setPen(palette.color(QPalette::Dark));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame.adjusted(0, 0, -1, -1));

    CheckCreateRecords();
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const int top = y + kGap;
    const int middle = option.rect.top() + option.rect.height() / 2;
    int left = x + kGap;
    const auto drawText = [&](const QString& text) {
        const int width = metrics.horizontalAdvance(text);
        painter->setPen(Qt::black);
        painter->drawText(QRect(QPoint(left, option.rect.top()), QPoint(left + width - 1, option.rect.bottom())),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
        return width;
    };
    for (const auto& record : records) {
        int advance = 0;
        if (record->action) {
            const QIcon icon = record->action->icon();
            if (!icon.isNull()) {
                painter->drawPixmap(left, top, icon.pixmap(kIconSize, kIconSize, QIcon::Normal, QIcon::Off));
                advance = kIconSize;
            } else {
                advance = drawText(record->action->iconText());
            }
        } else if (record->widget) {
            if (auto* button = qobject_cast<QToolButton*>(record->widget.data())) {
                painter->drawPixmap(left, top, button->icon().pixmap(kIconSize, kIconSize, QIcon::Normal, QIcon::Off));
                advance = kIconSize;
                if (IsMenuButton(button)) {
                    QStyleOption arrow;
                    arrow.initFrom(button);
                    arrow.rect = QRect(QPoint(left + kIconSize, middle - 4), QPoint(left + 35, middle + 3));
                    button->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, button);
                    advance = kMenuButtonAdvance;
                }
            }
        } else {
            const QString special = RConfig::IdentifySpecialAction(record->name);
            if (!special.isEmpty() && record->name.startsWith(kNewFileType)) {
                painter->drawPixmap(left, top, QIcon(kNewFileIcon).pixmap(kIconSize, kIconSize));
                advance = kIconSize;
            } else if (!special.isEmpty()) {
                advance = drawText(R_RemoveAmpersand(special));
            }
        }
        left += advance + kGap;
    }

    if (dropIndex != -1) {
        painter->fillRect(QRect(QPoint(x + dropX, option.rect.top()), QPoint(x + dropX + 2, option.rect.bottom() - 3)),
                          QColor(255, 0, 0));
    }
    painter->restore();
}

void RToolBarInfo::BuildToolBar(int fill)
{
    RToolBarHost* host = R_GetToolBarHost();
    if (!host)
        return;
    if (!toolBar) {
        auto* bar = new RToolBar(host->ToolBarWindow());
        bar->setWindowTitle(name);
        bar->setObjectName(QStringLiteral("ToolbarCustom") + name);
        host->AddUserToolBar(bar);
        toolBar = bar;
    }
    if (!fill)
        return;

    // Clearing only hides the buttons the last build made; they go, and their cached pointers fall to null.
    QList<QWidget*> made;
    for (QAction* action : toolBar->actions()) {
        if (qobject_cast<QWidgetAction*>(action)) {
            if (QWidget* widget = toolBar->widgetForAction(action))
                made << widget;
        }
    }
    toolBar->clear();
    for (QWidget* widget : std::as_const(made))
        widget->deleteLater();
    for (const auto& record : records) {
        if (!record->action && !record->widget)
            LocateRecordPointers(*record);
        if (record->name == QLatin1String("ActionFileNewHotkey")) {
            if (QAction* action = host->NewFileAction())
                toolBar->addAction(action);
        } else if (record->action) {
            toolBar->addAction(record->action);
        } else if (record->name.startsWith(QLatin1String("Button"))) {
            QToolButton* button = host->CreateToolbarButton(record->name, 0);
            record->widget = button;
            if (button)
                toolBar->addWidget(button);
        } else {
            const QString special = RConfig::IdentifySpecialAction(record->name);
            if (special.isEmpty())
                continue;
            QToolButton* button = host->CreateToolbarButton(record->name, 1);
            if (!button)
                continue;
            const QString text = R_RemoveAmpersand(special);
            if (record->name.startsWith(kNewFileType)) {
                button->setIcon(QIcon(kNewFileIcon));
                button->setToolTip(text);
            } else {
                button->setText(text);
            }
            toolBar->addWidget(button);
        }
    }
}

int RToolBarInfo::Write(FILE* file)
{
    SavePosition();
    RConfigStream io(file, false, RConfig::kVersion);
    io.String(name);
    io.Int(visible);
    for (int& value : position)
        io.Int(value);
    io.Int(isBuiltIn);
    io.Int(isCustomized);
    io.Int(isDeleted);
    if (!isBuiltIn || isCustomized) {
        QStringList names = GetRecordNames();
        io.Count(int(names.size()), 0);
        for (QString& entry : names)
            io.String(entry);
        io.Count(int(resetNames.size()), 0);
        for (QString& entry : resetNames)
            io.String(entry);
    } else {
        io.Count(0, 0);
        io.Count(0, 0);
    }
    return io.Check() ? 0 : -1;
}

int RToolBarInfo::Read(FILE* file, int version)
{
    // Every count is held against the bytes left (a name takes at least its 4-byte length), so a damaged file
    // fails here instead of allocating what it claims.
    constexpr int kMinNameBytes = 4;
    constexpr int kFlagsFrom = 49;
    constexpr int kSearchRenamedUpTo = 16008;
    RConfigStream io(file, true, version);
    io.String(name);
    io.Int(visible);
    for (int& value : position)
        io.Int(value);
    if (version >= kFlagsFrom) {
        io.Int(isBuiltIn);
        io.Int(isCustomized);
        io.Int(isDeleted);
    }
    if (io.Failed())
        return -1;
    if (version <= kSearchRenamedUpTo && name == QLatin1String("Search"))
        name = QStringLiteral("Find");
    toolBar = nullptr;
    FindToolBar();

    records.clear();
    const int count = io.Count(0, kMinNameBytes);
    for (int i = 0; i < count && !io.Failed(); ++i) {
        QString entry;
        io.String(entry);
        if (!io.Failed())
            records.emplace_back(NewRecord(entry));
    }
    resetNames.clear();
    if (version >= kFlagsFrom) {
        const int resetCount = io.Count(0, kMinNameBytes);
        for (int i = 0; i < resetCount && !io.Failed(); ++i) {
            QString entry;
            io.String(entry);
            if (!io.Failed())
                resetNames << entry;
        }
    }
    return io.Check() ? 0 : -1;
}
