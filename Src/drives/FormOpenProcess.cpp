#include "FormOpenProcess.h"

#include "RColor.h"
#include "RConfig.h"
#include "RConfigSections.h"
#include "RDriveDialogFrame.h"
#include "RHelp.h"
#include "RHistoryList.h"
#include "RListInt.h"
#include "RMessages.h"
#include "RProcessOpenItemDelegate.h"
#include "RSettings.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RUtilDraw.h"
#include "RUtilNumber.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <initializer_list>
#include <vector>

TFormOpenProcess* FormOpenProcess = nullptr;
int TFormOpenProcess::fProcessSortOrder = 0;
int TFormOpenProcess::fSelectedProcessID = -1;
QString TFormOpenProcess::fSelectedProcessName;
int TFormOpenProcess::fOpenReadOnly = 0;
int TFormOpenProcess::fOpenWriteableRange = 1;
int TFormOpenProcess::fOpenCustomRange = 0;
int TFormOpenProcess::fOpenHeapsOrModules = 0;
QString TFormOpenProcess::fRangeStartText;
QString TFormOpenProcess::fRangeSizeText;
int TFormOpenProcess::fTabIndex = 0;
int TFormOpenProcess::fFormWidth = 0;
int TFormOpenProcess::fFormHeight = 0;
int TFormOpenProcess::fExpanded = 0;
int TFormOpenProcess::fProcessHeadingWidths[2] = {112, 79};
int TFormOpenProcess::fHeapHeadingWidths[12] = {69, 46, 118, 68, 51, 76, 84, 84, 94, 0, 0, 0};
RHistoryList* TFormOpenProcess::fHistoryListStart = new RHistoryList(16);
RHistoryList* TFormOpenProcess::fHistoryListSize = new RHistoryList(16);

namespace {

constexpr int kDescending = 0x1000;
constexpr int kSlotGraphFore = 97;
constexpr int kSlotGraphBack = 98;
constexpr int kSlotRead = 101;
constexpr int kSlotReadWrite = 102;
constexpr int kSlotSelectedBack = 103;
constexpr int kSlotSelectedFore = 104;
constexpr int kSlotEmptyFore = 107;
constexpr int kSlotEmptyBack = 108;

QColor SlotColor(int slot)
{
    return gTheme ? gTheme->GetQColor(slot) : QColor(Qt::black);
}

RColor SlotValue(int slot)
{
    return gTheme ? gTheme->GetColor(slot) : RColor(0);
}

// A range text as validation and the bar read it: the value, and a negative status on a parse error. A prefix
// without digits is no number.
Rint64 ParseRange(const QString& text, int* status)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0 ||
        trimmed.compare(QLatin1String("h"), Qt::CaseInsensitive) == 0) {
        if (status)
            *status = -1;
        return 0;
    }
    return R_StringToInt(trimmed, 1, status);
}

// Addresses and sizes are read whole or not at all: a remembered width narrower than the values grows to them.
void WidenToContents(QTreeWidget* tree, std::initializer_list<int> columns)
{
    QHeaderView* header = tree->header();
    const QAbstractItemView* view = tree;
    for (const int column : columns) {
        const int needed = std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
}

// Position scaled to the bar's height, in unsigned 64-bit arithmetic without overflow.
Ruint64 Scale(Ruint64 position, Ruint64 scale, Ruint64 viewSize)
{
    return Ruint64((static_cast<unsigned __int128>(position) * scale) / viewSize);
}

} // namespace

bool QProcessWidgetItem::operator<(const QTreeWidgetItem& other) const
{
    QTreeWidget* tree = treeWidget();
    const int column = tree ? tree->sortColumn() : 0;
    if (tree && column == 1) {
        bool ok = false;
        const int mine = text(1).toInt(&ok);
        const int a = ok ? mine : 0;
        const int theirs = other.text(1).toInt(&ok);
        const int b = ok ? theirs : 0;
        return a < b;
    }
    return text(column).compare(other.text(column), Qt::CaseSensitive) < 0;
}

TFormOpenProcess::TFormOpenProcess(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    fButtonOpen = RDriveDialogFrame::Setup(this, ActionHelp, ButtonBox, tr("&Open"), &fButtonCancel, &fButtonHelp);
    TreeProcesses->setRootIsDecorated(false);
    TreeHeaps->setRootIsDecorated(false);
    TreeModules->setRootIsDecorated(false);
    TreeProcesses->setSortingEnabled(true);
    TreeProcesses->sortByColumn(0, Qt::AscendingOrder);
    TreeHeaps->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeHeaps->setItemDelegate(new RProcessOpenItemDelegate(TreeHeaps));
    TreeModules->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tabs->addTab(tr("Heaps"));
    Tabs->addTab(tr("Modules"));
    Tabs->setExpanding(false);
    Tabs->setUsesScrollButtons(false);
    GroupOptions->SetExpandable(1);
    GroupOptions->relayoutWindow = 0;
    GroupOptions->SetExpanded(fExpanded, 1);
    if (fFormWidth > 0 && fFormHeight > 0)
        resize(fFormWidth, fFormHeight);
    R_SetDialogDisplayPosition(this);
    for (int i = 0; i < 2; ++i)
        TreeProcesses->header()->resizeSection(i, fProcessHeadingWidths[i]);
    for (int i = 0; i < 6; ++i)
        TreeHeaps->header()->resizeSection(i, fHeapHeadingWidths[i]);
    for (int i = 0; i < 3; ++i)
        TreeModules->header()->resizeSection(i, fHeapHeadingWidths[6 + i]);
    TreeProcesses->sortByColumn(fProcessSortOrder & ~kDescending,
                                (fProcessSortOrder & kDescending) ? Qt::DescendingOrder : Qt::AscendingOrder);
    Tabs->setCurrentIndex(fTabIndex == 1 ? 1 : 0);
    Stack->setCurrentIndex(Tabs->currentIndex());

    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormOpenProcess::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormOpenProcess::on_ActionHelp_triggered);
    connect(TreeProcesses, &QTreeWidget::currentItemChanged, this,
            &TFormOpenProcess::on_TreeProcesses_currentItemChanged);
    connect(TreeProcesses, &QTreeWidget::itemActivated, this, &TFormOpenProcess::on_TreeProcesses_itemActivated);
    connect(Tabs, &QTabBar::currentChanged, this, &TFormOpenProcess::on_Tabs_currentChanged);
    connect(TreeHeaps, &QTreeWidget::itemSelectionChanged, PaintBox, qOverload<>(&QWidget::update));
    connect(TreeModules, &QTreeWidget::itemSelectionChanged, PaintBox, qOverload<>(&QWidget::update));
    connect(CheckWriteableBytes, &QCheckBox::clicked, PaintBox, qOverload<>(&QWidget::update));
    connect(CheckSelectedHeaps, &QCheckBox::clicked, this, &TFormOpenProcess::on_CheckSelectedHeaps_clicked);
    connect(CheckCustomRange, &QCheckBox::clicked, this, &TFormOpenProcess::on_CheckCustomRange_clicked);
    connect(ComboStart, &QComboBox::editTextChanged, this, &TFormOpenProcess::on_ComboStart_editTextChanged);
    connect(ComboSize, &QComboBox::editTextChanged, this, &TFormOpenProcess::on_ComboSize_editTextChanged);
    connect(PaintBox, &RPaintBox::paint, this, &TFormOpenProcess::on_PaintBox_paint);
    on_Tabs_currentChanged(Tabs->currentIndex());
}

TFormOpenProcess::~TFormOpenProcess()
{
    if (FormOpenProcess == this) {
        StoreOptions();
        FormOpenProcess = nullptr;
    }
}

QString TFormOpenProcess::GetOpenFilename(const RProcess* process)
{
    return QStringLiteral("Process: ") + process->GetName() + QStringLiteral(" (") +
           QString::number(process->GetProcessID()) + QLatin1Char(')');
}

void TFormOpenProcess::ClearProcesses()
{
    fProcesses.clear();
    // The main window owns what it took; what it did not take is dropped here.
    fProcessToOpen.reset();
}

int TFormOpenProcess::Setup()
{
    ClearProcesses();
    fProcesses = RProcess::ScanForProcesses();
    if (fProcesses.empty())
        return -1;
    {
        const QSignalBlocker blocker(TreeProcesses);
        TreeProcesses->clear();
        for (int i = 0; i < GetNumProcesses(); ++i) {
            auto* item = new QProcessWidgetItem();
            item->setText(0, fProcesses[size_t(i)]->GetName());
            item->setText(1, QString::number(fProcesses[size_t(i)]->GetProcessID()));
            item->setData(0, Qt::UserRole, i);
            item->setIcon(0, QIcon(QStringLiteral(":/Icons/resources/chip_16.png")));
            TreeProcesses->addTopLevelItem(item);
        }
    }
    FillHeaps();
    FillModules();
    QTreeWidgetItem* current = FindProcessInGrid(fSelectedProcessID, fSelectedProcessName);
    if (!current)
        current = TreeProcesses->topLevelItem(0);
    {
        const QSignalBlocker blocker(TreeProcesses);
        TreeProcesses->setCurrentItem(current);
    }
    TreeProcesses->scrollToItem(current);
    LoadProcess(current->data(0, Qt::UserRole).toInt());

    CheckReadOnly->setChecked(fOpenReadOnly != 0);
    CheckWriteableBytes->setChecked(fOpenWriteableRange != 0);
    CheckCustomRange->setChecked(fOpenCustomRange != 0);
    CheckSelectedHeaps->setChecked(fOpenHeapsOrModules != 0);
    UpdateEnabledStates();
    {
        const QSignalBlocker startBlocker(ComboStart);
        const QSignalBlocker sizeBlocker(ComboSize);
        fHistoryListStart->AddToCombo(ComboStart, 0);
        fHistoryListSize->AddToCombo(ComboSize, 0);
        ComboStart->setEditText(fRangeStartText);
        ComboSize->setEditText(fRangeSizeText);
    }
    CalculateRangeSizes();
    return 0;
}

QTreeWidgetItem* TFormOpenProcess::FindProcessInGrid(int processId, const QString& name) const
{
    const int count = TreeProcesses->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = TreeProcesses->topLevelItem(i);
        const int index = item->data(0, Qt::UserRole).toInt();
        if (index >= 0 && index < GetNumProcesses() && GetProcess(index)->GetProcessID() == processId)
            return item;
    }
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = TreeProcesses->topLevelItem(i);
        if (item->text(0) == name)
            return item;
    }
    return nullptr;
}

void TFormOpenProcess::LoadProcess(int index)
{
    if (index < 0 || index >= GetNumProcesses())
        return;
    const RProcess* listed = GetProcess(index);
    fShownProcess = std::make_unique<RProcess>(listed->GetName(), listed->GetProcessID());
    fShownProcess->SetStartTime(listed->GetStartTime());
    fShownProcess->ReadHeapsAndModules();
    fSelectedProcessID = fShownProcess->GetProcessID();
    fSelectedProcessName = fShownProcess->GetName();
    if (fShownProcess->GetNumHeaps() > 0)
        LabelProcess->setText(fShownProcess->GetName() + QStringLiteral(": ") +
                              QString::number(fShownProcess->GetNumHeaps()) + QStringLiteral(" heaps, ") +
                              QString::number(fShownProcess->GetNumModules()) + QStringLiteral(" modules"));
    else
        LabelProcess->setText(fShownProcess->GetName() + QStringLiteral(": (Could not read process)"));
    FillHeaps();
    FillModules();
    PaintBox->update();
}

void TFormOpenProcess::FillHeaps()
{
    TreeHeaps->clear();
    const RProcess* process = fShownProcess.get();
    if (!process)
        return;
    const int form = gSettings ? gSettings->hexDisplayFormat : 0;
    QList<QTreeWidgetItem*> items;
    items.reserve(process->GetNumHeaps());
    char text[RProcess::kInfoSize];
    QString module;
    // The flag, state and type texts depend on the flags alone, of which a process has few: shared copies spare
    // three strings a heap.
    struct FlagTexts
    {
        int flags;
        QString texts[3];
    };
    std::vector<FlagTexts> flagTexts;
    for (int i = 0; i < process->GetNumHeaps(); ++i) {
        const RProcessHeap* heap = process->GetHeap(i);
        auto* item = new QTreeWidgetItem();
        // The last column first: an item grows its column list to the column set, once instead of six times.
        process->GetHeapModuleInfo(heap, module);
        item->setText(5, module);
        RProcess::AddressToString(heap->startAddress, text);
        item->setText(0, QString::fromLatin1(text));
        item->setText(1, R_IntToString(Rint64(heap->size), 2, 1, form));
        auto known = std::find_if(flagTexts.begin(), flagTexts.end(),
                                  [heap](const FlagTexts& entry) { return entry.flags == heap->flags; });
        if (known == flagTexts.end()) {
            FlagTexts entry{heap->flags, {}};
            RProcess::GetHeapFlagInfo(heap, text);
            entry.texts[0] = QString::fromLatin1(text);
            RProcess::GetHeapStateInfo(heap, text);
            entry.texts[1] = QString::fromLatin1(text);
            RProcess::GetHeapTypeInfo(heap, text);
            entry.texts[2] = QString::fromLatin1(text);
            flagTexts.push_back(std::move(entry));
            known = flagTexts.end() - 1;
        }
        for (int column = 0; column < 3; ++column)
            item->setText(2 + column, known->texts[column]);
        items.append(item);
    }
    TreeHeaps->addTopLevelItems(items);
    WidenToContents(TreeHeaps, {0, 1});
}

void TFormOpenProcess::FillModules()
{
    TreeModules->clear();
    const RProcess* process = fShownProcess.get();
    if (!process)
        return;
    QList<QTreeWidgetItem*> items;
    char text[RProcess::kInfoSize];
    for (int i = 0; i < process->GetNumModules(); ++i) {
        const RProcessModule* module = process->GetModule(i);
        auto* item = new QTreeWidgetItem();
        RProcess::AddressToString(module->baseAddress, text);
        item->setText(0, QString::fromLatin1(text));
        item->setText(1, QString::asprintf("%llXh", static_cast<unsigned long long>(module->size)));
        item->setText(2, module->name);
        items.append(item);
    }
    TreeModules->addTopLevelItems(items);
    WidenToContents(TreeModules, {0, 1});
}

void TFormOpenProcess::UpdateEnabledStates()
{
    const bool custom = CheckCustomRange->isChecked();
    LabelStart->setEnabled(custom);
    ComboStart->setEnabled(custom);
    LabelSize->setEnabled(custom);
    ComboSize->setEnabled(custom);
    CheckSelectedHeaps->setEnabled(!custom);
    CheckCustomRange->setEnabled(!CheckSelectedHeaps->isChecked());
}

int TFormOpenProcess::ValidateInput()
{
    if (!fShownProcess || fShownProcess->GetNumHeaps() == 0) {
        R_ShowError(QStringLiteral("The process '") + (fShownProcess ? fShownProcess->GetName() : QString()) +
                    QStringLiteral("' could not be read."));
        return -1;
    }
    if (CheckCustomRange->isChecked()) {
        int status = 0;
        const Rint64 start = ParseRange(ComboStart->currentText(), &status);
        if (status < 0 || start < 0) {
            R_ShowError(QStringLiteral("Invalid custom range start."));
            ComboStart->setFocus();
            return -1;
        }
        const Rint64 size = ParseRange(ComboSize->currentText(), &status);
        if (status < 0 || size < 1) {
            R_ShowError(QStringLiteral("Invalid custom range size."));
            ComboSize->setFocus();
            return -1;
        }
    }
    fOpenReadOnly = CheckReadOnly->isChecked() ? 1 : 0;
    fOpenWriteableRange = CheckWriteableBytes->isChecked() ? 1 : 0;
    fOpenCustomRange = CheckCustomRange->isChecked() ? 1 : 0;
    fOpenHeapsOrModules = CheckSelectedHeaps->isChecked() ? 1 : 0;
    fRangeStartText = ComboStart->currentText();
    fRangeSizeText = ComboSize->currentText();
    if (!fRangeStartText.isEmpty())
        fHistoryListStart->Add(fRangeStartText);
    if (!fRangeSizeText.isEmpty())
        fHistoryListSize->Add(fRangeSizeText);
    return 0;
}

void TFormOpenProcess::CalculateRangeSizes()
{
    int startStatus = 0;
    int sizeStatus = 0;
    const Rint64 start = ParseRange(ComboStart->currentText(), &startStatus);
    const Rint64 size = ParseRange(ComboSize->currentText(), &sizeStatus);
    const bool valid = startStatus >= 0 && sizeStatus >= 0;
    fRangeStart = valid ? start : 0;
    fRangeSize = valid ? size : 0;
}

void TFormOpenProcess::OpenProcess()
{
    if (ValidateInput() != 0)
        return;
    const Rint64 start = ParseRange(ComboStart->currentText(), nullptr);
    const Rint64 size = ParseRange(ComboSize->currentText(), nullptr);
    fProcessToOpen = std::make_unique<RProcess>(fShownProcess->GetName(), fShownProcess->GetProcessID());
    fProcessToOpen->SetStartTime(fShownProcess->GetStartTime());
    fProcessToOpen->ReadHeapsAndModules();
    const int flags = fOpenWriteableRange ? 7 : 1;
    int result = 0;
    if (fOpenHeapsOrModules) {
        RListInt rows;
        QTreeWidget* tree = fTabIndex == 1 ? TreeModules : TreeHeaps;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->isSelected())
                rows.Add(i);
        result = fTabIndex == 1 ? fProcessToOpen->LimitProcessByModules(flags, &rows)
                                : fProcessToOpen->LimitProcessByHeaps(flags, &rows);
    } else if (fOpenCustomRange) {
        result = fProcessToOpen->LimitProcessByArea(flags, Ruint64(start), Ruint64(size));
    } else {
        result = fProcessToOpen->LimitProcessByFlags(flags);
    }
    if (result < 0) {
        R_ShowError(QStringLiteral("No valid bytes were selected for read from the process."));
        fProcessToOpen.reset();
        return;
    }
    if (result == 1)
        R_ShowStatusWarning(QStringLiteral("Part of the selected range of bytes could not be read."));
    else
        R_ClearStatusMessage();
    accept();
}

bool TFormOpenProcess::IsHeapSelected(int heap) const
{
    if (fTabIndex == 1) {
        const int module = fShownProcess->GetHeap(heap)->module;
        QTreeWidgetItem* item = module >= 0 ? TreeModules->topLevelItem(module) : nullptr;
        return item && item->isSelected();
    }
    QTreeWidgetItem* item = TreeHeaps->topLevelItem(heap);
    return item && item->isSelected();
}

void TFormOpenProcess::DrawProcessSection(QPainter* painter, int left, int top, int right, int bottom, int flags,
                                          int selected)
{
    if (selected) {
        painter->setBrush(SlotColor(kSlotSelectedBack));
        painter->setPen(QPen(SlotColor(kSlotSelectedFore), 1));
        painter->drawRect(left - 1, top - 1, right - left, bottom - top);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(SlotColor(kSlotGraphFore), 1));
        return;
    }
    int slot = 0;
    if (flags & (RProcessHeap::kWrite | RProcessHeap::kWriteCopy))
        slot = kSlotReadWrite;
    else if (flags & RProcessHeap::kRead)
        slot = kSlotRead;
    if (!slot)
        return;
    if (right > left && bottom > top)
        painter->fillRect(QRect(left, top, right - left, bottom - top), SlotColor(slot));
    painter->drawLine(left, bottom, right - 1, bottom);
}

void TFormOpenProcess::PaintMemoryBar(QPainter* painter, int width, int height)
{
    if (width <= 8 || height <= 8)
        return;
    R_InitShadowColors(gColorWhite);
    const RProcess* process = fShownProcess.get();
    if (!process || process->GetNumHeaps() == 0 || process->GetViewSize() == 0) {
        R_DrawBar(painter, 4, 4, width - 3, height - 3, SlotValue(kSlotEmptyBack), SlotValue(kSlotEmptyFore), 0);
        return;
    }
    R_DrawBar(painter, 4, 4, width - 3, height - 3, SlotValue(kSlotGraphBack), SlotValue(kSlotGraphFore), 0);
    const Ruint64 scale = Ruint64(height - 8);
    const Ruint64 viewSize = Ruint64(process->GetViewSize());
    const int count = process->GetNumHeaps();
    std::vector<char> selected(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        selected[size_t(i)] = IsHeapSelected(i) ? 1 : 0;
    auto end = [&](const RProcessHeap* heap) { return Scale(Ruint64(heap->localStart) + heap->size, scale, viewSize); };

    R_SetPenColor(painter, gColorDarkGray);
    Ruint64 next = 0;
    for (int i = 0; i < count; ++i) {
        const RProcessHeap* heap = process->GetHeap(i);
        if (!heap->IsCounted())
            continue;
        const Ruint64 y = end(heap);
        if (y < next)
            continue;
        if (!selected[size_t(i)])
            DrawProcessSection(painter, 5, int(next) + 5, width - 3, int(y) + 5, heap->flags, 0);
        next = y + 1;
    }

    painter->setPen(QPen(SlotColor(kSlotGraphFore), 1));
    next = 0;
    for (int i = 0; i < count; ++i) {
        const RProcessHeap* heap = process->GetHeap(i);
        if (!heap->IsCounted())
            continue;
        const Ruint64 y = end(heap);
        if (selected[size_t(i)])
            DrawProcessSection(painter, 5, int(next) + 5, width - 3, int(y) + 5, heap->flags, 1);
        next = y + 1;
    }

    painter->setPen(QPen(SlotColor(kSlotGraphFore), 1));
    const bool writeable = CheckWriteableBytes->isChecked();
    const bool selectedOnly = CheckSelectedHeaps->isChecked();
    const bool custom = !selectedOnly && CheckCustomRange->isChecked();
    const Ruint64 rangeStart = Ruint64(fRangeStart);
    const Ruint64 rangeEnd = fRangeSize > 0 && Ruint64(fRangeSize) <= ~rangeStart ? rangeStart + Ruint64(fRangeSize)
                                                                                  : (fRangeSize > 0 ? ~Ruint64(0) : 0);
    next = 0;
    for (int i = 0; i < count; ++i) {
        const RProcessHeap* heap = process->GetHeap(i);
        if (!heap->IsCounted())
            continue;
        const Ruint64 y = end(heap);
        const Ruint64 top = next;
        next = y + 1;
        if (writeable && !heap->IsWriteable())
            continue;
        if (selectedOnly) {
            if (!selected[size_t(i)])
                continue;
        } else if (custom) {
            const Ruint64 heapEnd = heap->startAddress + heap->size;
            if (rangeEnd <= heap->startAddress || rangeStart >= heapEnd)
                continue;
            const Ruint64 first = std::max(rangeStart, heap->startAddress) - heap->startAddress;
            const Ruint64 last = std::min(rangeEnd, heapEnd) - heap->startAddress;
            const Ruint64 from = Scale(Ruint64(heap->localStart) + first, scale, viewSize);
            const Ruint64 to = Scale(Ruint64(heap->localStart) + last, scale, viewSize);
            painter->drawLine(1, int(from) + 5, 1, int(to) + 6);
            continue;
        }
        painter->drawLine(1, int(top) + 5, 1, int(y) + 6);
    }
}

void TFormOpenProcess::on_PaintBox_paint(QWidget* box, QPainter* painter)
{
    PaintMemoryBar(painter, box->width(), box->height());
}

void TFormOpenProcess::on_TreeProcesses_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (current)
        LoadProcess(current->data(0, Qt::UserRole).toInt());
}

void TFormOpenProcess::on_TreeProcesses_itemActivated(QTreeWidgetItem*, int)
{
    OpenProcess();
}

void TFormOpenProcess::on_Tabs_currentChanged(int index)
{
    Stack->setCurrentIndex(index);
    fTabIndex = index;
    PaintBox->update();
    CheckSelectedHeaps->setText(index == 1 ? tr("O&pen Selected Modules") : tr("O&pen Selected Heaps"));
}

void TFormOpenProcess::on_CheckSelectedHeaps_clicked(bool)
{
    UpdateEnabledStates();
    PaintBox->update();
}

void TFormOpenProcess::on_CheckCustomRange_clicked(bool)
{
    UpdateEnabledStates();
    PaintBox->update();
}

void TFormOpenProcess::on_ComboStart_editTextChanged(const QString&)
{
    CalculateRangeSizes();
    PaintBox->update();
}

void TFormOpenProcess::on_ComboSize_editTextChanged(const QString&)
{
    CalculateRangeSizes();
    PaintBox->update();
}

void TFormOpenProcess::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonOpen)
        OpenProcess();
    else if (button == fButtonCancel)
        reject();
    else if (button == fButtonHelp)
        RHelp::ShowTopic("EditingProcesses", nullptr);
}

void TFormOpenProcess::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("EditingProcesses", nullptr);
}

void TFormOpenProcess::StoreOptions()
{
    fExpanded = GroupOptions->expanded ? 1 : 0;
    fFormWidth = width();
    fFormHeight = height();
    for (int i = 0; i < 2; ++i)
        fProcessHeadingWidths[i] = TreeProcesses->header()->sectionSize(i);
    for (int i = 0; i < 6; ++i)
        fHeapHeadingWidths[i] = TreeHeaps->header()->sectionSize(i);
    for (int i = 0; i < 3; ++i)
        fHeapHeadingWidths[6 + i] = TreeModules->header()->sectionSize(i);
    const QHeaderView* header = TreeProcesses->header();
    fProcessSortOrder =
        header->sortIndicatorSection() | (header->sortIndicatorOrder() == Qt::DescendingOrder ? kDescending : 0);
}

int TFormOpenProcess::ReadOptions(FILE* file, int)
{
    int values[4] = {};
    QString name;
    QString start;
    QString size;
    int tab = 0;
    int geometry[2] = {};
    int widths[14] = {};
    bool ok = R_ReadInt(&values[0], file) && R_ReadInt(&values[1], file) && R_ReadString(&name, file);
    int flags[4] = {};
    ok = ok && R_ReadInts(flags, file);
    ok = ok && R_ReadString(&start, file) && R_ReadString(&size, file) && R_ReadInt(&tab, file);
    ok = ok && R_ReadInts(geometry, file);
    int expanded = 0;
    ok = ok && R_ReadInt(&expanded, file);
    ok = ok && R_ReadInts(widths, file);
    if (!ok)
        return -1;
    ok = fHistoryListStart->Read(file) == 0 && fHistoryListSize->Read(file) == 0;
    fProcessSortOrder = values[0] & (kDescending | 1);
    fSelectedProcessID = values[1];
    fSelectedProcessName = name;
    fOpenReadOnly = flags[0] ? 1 : 0;
    fOpenWriteableRange = flags[1] ? 1 : 0;
    fOpenCustomRange = flags[2] ? 1 : 0;
    fOpenHeapsOrModules = flags[3] ? 1 : 0;
    fRangeStartText = start;
    fRangeSizeText = size;
    fTabIndex = tab == 1 ? 1 : 0;
    fFormWidth = geometry[0];
    fFormHeight = geometry[1];
    fExpanded = expanded ? 1 : 0;
    std::copy(widths, widths + 2, fProcessHeadingWidths);
    std::copy(widths + 2, widths + 14, fHeapHeadingWidths);
    return ok ? 0 : -1;
}

int TFormOpenProcess::WriteOptions(FILE* file, int)
{
    if (FormOpenProcess)
        FormOpenProcess->StoreOptions();
    bool ok = R_WriteInt(fProcessSortOrder, file) && R_WriteInt(fSelectedProcessID, file) &&
              R_WriteString(fSelectedProcessName, file) && R_WriteInt(fOpenReadOnly, file) &&
              R_WriteInt(fOpenWriteableRange, file) && R_WriteInt(fOpenCustomRange, file) &&
              R_WriteInt(fOpenHeapsOrModules, file) && R_WriteString(fRangeStartText, file) &&
              R_WriteString(fRangeSizeText, file) && R_WriteInt(fTabIndex, file) && R_WriteInt(fFormWidth, file) &&
              R_WriteInt(fFormHeight, file) && R_WriteInt(fExpanded, file);
    ok = ok && R_WriteInts(fProcessHeadingWidths, file);
    ok = ok && R_WriteInts(fHeapHeadingWidths, file);
    ok = ok && fHistoryListStart->Write(file) == 0 && fHistoryListSize->Write(file) == 0;
    return ok ? 0 : -1;
}

void TFormOpenProcess::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormOpenProcess,
                         {&TFormOpenProcess::ReadOptions, &TFormOpenProcess::WriteOptions});
}
