#include "FormSelectBar.h"

#include "FormEdit.h"
#include "FormFloatingList.h"
#include "FormSelectBarOptions.h"
#include "RAppBar.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RConfigSections.h"
#include "REditZyq.h"
#include "RHelp.h"
#include "RHistoryList.h"
#include "RLineEditPopup.h"
#include "RMessages.h"
#include "RSettings.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "RToolButton.h"
#include "RUtilNumber.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

TFormSelectBar* FormSelectBar = nullptr;

int TFormSelectBar::fFormat[2] = {kDecimal, kHex};
int TFormSelectBar::fMethod = 0;

namespace {

constexpr int kSelectBarDropDownExtra = 32;

int ButtonTextWidth(const QAbstractButton* button)
{
    return button->fontMetrics().horizontalAdvance(button->text());
}

int LabelTextWidth(const QLabel* label)
{
    return label->fontMetrics().horizontalAdvance(label->text());
}

int ValidFormat(int format, int fallback)
{
    return format == TFormSelectBar::kDecimal || format == TFormSelectBar::kHex ? format : fallback;
}

} // namespace

TFormSelectBar::TFormSelectBar(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    ButtonClose->showX = 1;
    for (RToolButton* button : {ButtonClose, ButtonHelp})
        button->setFixedWidth(21);
    for (RToolButton* button : {ButtonFormat, ButtonOptions}) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setIconSize(QSize(9, 7));
        button->dimArrow = 1;
        button->customPress = 1;
    }
    EditStart->installEventFilter(this);
    EditSize->installEventFilter(this);
    installEventFilter(this);

    fTimer.setInterval(1000);
    connect(&fTimer, &QTimer::timeout, this, &TFormSelectBar::On_Timer_timeout);
    connect(EditStart->arrowButton(), &QAbstractButton::pressed, this, &TFormSelectBar::On_EditStart_popup);
    connect(EditSize->arrowButton(), &QAbstractButton::pressed, this, &TFormSelectBar::On_EditSize_popup);
    connect(EditStart, &QLineEdit::returnPressed, this, &TFormSelectBar::on_EditStart_returnPressed);
    connect(EditSize, &QLineEdit::returnPressed, this, &TFormSelectBar::on_EditSize_returnPressed);
    connect(ButtonClose, &QToolButton::clicked, this, &TFormSelectBar::on_ButtonClose_clicked);
    connect(ButtonFormat, &QToolButton::pressed, this, &TFormSelectBar::on_ButtonFormat_pressed);
    connect(ButtonHelp, &QToolButton::clicked, this, &TFormSelectBar::on_ButtonHelp_clicked);

    SetDropDownArrows();
    Layout();

    // Alt+N belongs to the bar only while it shows.
    fActionOptions = R_AddBarShortcut(this, QKeySequence(Qt::ALT | Qt::Key_N), ButtonOptions);
    ButtonOptions->setText(QStringLiteral("Optio&ns"));
    connect(fActionOptions, &QAction::triggered, this, &TFormSelectBar::on_ButtonOptions_pressed);
    fActionOptions->setEnabled(false);
}

TFormSelectBar::~TFormSelectBar()
{
    if (FormSelectBar == this)
        FormSelectBar = nullptr;
}

QString TFormSelectBar::GetFormatText(int format)
{
    if (format == kDecimal)
        return QStringLiteral("Decimal");
    if (format == kHex)
        return QStringLiteral("Hex");
    return {};
}

bool TFormSelectBar::GetUseHexFormat(TFormEdit* document)
{
    return fFormat[document && document->HasHexInterface() ? 1 : 0] == kHex;
}

QString TFormSelectBar::FormatNumber(long long value) const
{
    return R_IntToString(value, fFormat[fViewKind], 1, gSettings ? gSettings->hexDisplayFormat : 0);
}

void TFormSelectBar::Setup()
{
    ButtonOptions->setText(QStringLiteral("Optio&ns"));
    ButtonOptions->setShortcut(QKeySequence());
    fViewKind = gEdit && gEdit->HasHexInterface() ? 1 : 0;
    ButtonFormat->setText(GetFormatText(fFormat[fViewKind]));
    LabelSize->setText(fMethod == 1 ? QStringLiteral("End:") : QStringLiteral("Size:"));
    UpdateRange();
    SetFocus();
    EditStart->selectAll();
    Layout();
    fIdleTime = 0;
    fBarsBelow = gConfig && gConfig->fBarsAbove ? 0 : 1;
    SetDropDownArrows();
}

void TFormSelectBar::UpdateRange()
{
    TFormEdit* document = gEdit;
    if (!document)
        return;
    const Rint64 size = document->GetSelSize();
    const Rint64 start = size > 0 ? document->GetVirtualSelStart() : document->GetVirtualCursorPos();
    EditStart->setText(FormatNumber(start));
    if (size > 0)
        EditSize->setText(FormatNumber(fMethod == 1 ? start + size : size));
}

void TFormSelectBar::Fail(const QString& text, QWidget* field)
{
    R_ShowError(text);
    field->setFocus();
}

int TFormSelectBar::SelectRange()
{
    TFormEdit* document = gEdit;
    if (!document)
        return -1;
    const int format = fFormat[fViewKind];
    const QString startText = EditStart->text().trimmed();
    const QString sizeText = EditSize->text().trimmed();
    const bool end = fMethod == 1;
    int status = 0;
    if (startText.isEmpty()) {
        Fail(QStringLiteral("Enter a start value."), EditStart);
        return -1;
    }
    Rint64 start = R_StringToInt(startText, format, &status, 0, 0);
    if (status < 0) {
        Fail(QStringLiteral("Invalid start value."), EditStart);
        return -1;
    }
    if (sizeText.isEmpty()) {
        Fail(end ? QStringLiteral("Enter an end value.") : QStringLiteral("Enter a size value."), EditSize);
        return -1;
    }
    Rint64 size = R_StringToInt(sizeText, format, &status, 0, 0);
    if (status < 0) {
        Fail(end ? QStringLiteral("Invalid end value.") : QStringLiteral("Invalid size value."), EditSize);
        return -1;
    }
    if (end) {
        if (size <= start) {
            Fail(QStringLiteral("Invalid end value. End address should be greater than the start address."), EditSize);
            return -1;
        }
        size -= start;
    }
    start = document->VirtualToLocalAddress(start);
    const Rint64 fileSize = document->GetDataSize();
    if (start > fileSize) {
        Fail(QStringLiteral("Start address is past the end of the file."), EditStart);
        return -1;
    }
    if (start + size > fileSize) {
        Fail(QStringLiteral("Selection is past the end of the file."), EditSize);
        return -1;
    }
    if (size == 0) {
        Fail(QStringLiteral("Size is zero."), EditSize);
        return -1;
    }
    if (gConfig) {
        gConfig->fSelectStartHistory.Add(R_IntToString(start, kDecimal, 0));
        gConfig->fSelectSizeHistory.Add(R_IntToString(end ? start + size : size, kDecimal, 0));
    }
    document->SetSelection(start, size, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
    document->SetCursor(start + size, 0, -1, REditZyq::kScrollMinimal, -1);
    document->SetSelection(start, size, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
    return 0;
}

void TFormSelectBar::on_EditStart_returnPressed()
{
    if (SelectRange() == 0)
        HideWindow();
}

void TFormSelectBar::on_EditSize_returnPressed()
{
    if (SelectRange() == 0)
        HideWindow();
}

void TFormSelectBar::HideWindow()
{
    // The document takes the focus before the bar goes: a bar hidden with the focus inside hands it to the next
    // widget in the chain, maybe another group's document, which would become the current one.
    if (gEdit)
        gEdit->FocusEditor();
    hide();
}

void TFormSelectBar::on_ButtonClose_clicked(bool)
{
    HideWindow();
}

void TFormSelectBar::on_ButtonHelp_clicked(bool)
{
    RHelp::ShowTopic("SelectRange", nullptr);
}

void TFormSelectBar::SetMethod(int method)
{
    fMethod = method == 1 ? 1 : 0;
    LabelSize->setText(fMethod == 1 ? QStringLiteral("End:") : QStringLiteral("Size:"));
    Layout();
    EditSize->setFocus();
}

void TFormSelectBar::ApplyTheme()
{
    if (!gTheme)
        return;
    R_ApplyBarLineTheme(LineBar, {EditStart, EditSize});
}

void TFormSelectBar::EnableShortcutActions(int enable)
{
    fActionOptions->setEnabled(enable != 0);
}

void TFormSelectBar::SetFocus()
{
    activateWindow();
    EditStart->setFocus();
}

void TFormSelectBar::SetDropDownArrows()
{
    const Qt::ArrowType arrow = fBarsBelow ? Qt::UpArrow : Qt::DownArrow;
    for (RToolButton* button : {ButtonFormat, ButtonOptions, EditStart->arrowButton(), EditSize->arrowButton()})
        button->setArrowType(arrow);
}

void TFormSelectBar::Layout()
{
    const int h = fontMetrics().height();
    setFixedHeight(h + 12);
    DockHeader->setFixedHeight(h + 11);
    int x = 0;
    auto place = [&x](QWidget* widget, int width, int top, int bottom) {
        widget->setGeometry(x, top, width, bottom - top);
        x += width;
    };
    place(ButtonClose, ButtonClose->width(), 0, h + 10);
    place(LabelSelect, LabelTextWidth(LabelSelect) + 12, 0, h + 10);
    place(LabelStart, LabelTextWidth(LabelStart) + 8, 0, h + 10);
    place(EditStart, std::max(EditStart->minimumWidth(), 101), 1, h + 9);
    place(LabelSize, LabelTextWidth(LabelSize) + 8, 0, h + 10);
    place(EditSize, std::max(EditSize->minimumWidth(), 101), 1, h + 9);
    place(ButtonFormat, ButtonTextWidth(ButtonFormat) + kSelectBarDropDownExtra, 1, h + 9);
    place(ButtonOptions, ButtonTextWidth(ButtonOptions) + kSelectBarDropDownExtra, 1, h + 9);
    const int helpX = std::max(x, width() - ButtonHelp->width());
    ButtonHelp->setGeometry(helpX, 1, ButtonHelp->width(), h + 8);
}

void TFormSelectBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void TFormSelectBar::on_ButtonFormat_pressed()
{
    TFormFloatingList::GetWindow(this)->Display(
        R_BarScreenRect(ButtonFormat), fBarsBelow ? TFormFloatingList::kAbove : TFormFloatingList::kBelow, ButtonFormat,
        GetFormatText(fFormat[fViewKind]), {GetFormatText(kDecimal), GetFormatText(kHex)}, this,
        &TFormSelectBar::On_ListFormat_selected);
}

void TFormSelectBar::On_ListFormat_selected(const QString& text, int)
{
    const int old = fFormat[fViewKind];
    int format = old;
    if (text == GetFormatText(kDecimal))
        format = kDecimal;
    else if (text == GetFormatText(kHex))
        format = kHex;
    if (format != old) {
        fFormat[fViewKind] = format;
        // A field that reads in the old format is rewritten in the new one; any other keeps what was typed.
        for (QLineEdit* field : {static_cast<QLineEdit*>(EditStart), static_cast<QLineEdit*>(EditSize)}) {
            int status = 0;
            const Rint64 value = R_StringToInt(field->text().trimmed(), old, &status, 0, 0);
            if (status >= 0)
                field->setText(FormatNumber(value));
        }
    }
    ButtonFormat->setText(GetFormatText(fFormat[fViewKind]));
    Layout();
    EditStart->setFocus();
}

QStringList TFormSelectBar::GetHistoryList(const RHistoryList& history) const
{
    QStringList items;
    for (int i = 0; i < history.GetCount(); ++i) {
        const QString entry = history.Get(i);
        int status = 0;
        const Rint64 value = R_StringToInt(entry, kDecimal, &status, 0, 0);
        // Only plain decimal digits count as decimal: "FFh" or "0x10" typed into the range dialog stay as stored.
        bool digits = !entry.isEmpty();
        for (const QChar c : entry)
            digits = digits && c.isDigit();
        items << (status >= 0 && digits ? R_IntToString(value, fFormat[fViewKind], 0) : entry);
    }
    return items;
}

QStringList TFormSelectBar::GetStartHistoryList() const
{
    return gConfig ? GetHistoryList(gConfig->fSelectStartHistory) : QStringList();
}

QStringList TFormSelectBar::GetSizeHistoryList() const
{
    return gConfig ? GetHistoryList(gConfig->fSelectSizeHistory) : QStringList();
}

void TFormSelectBar::On_EditStart_popup()
{
    const QStringList items = GetStartHistoryList();
    if (items.isEmpty())
        return;
    TFormFloatingList::GetWindow(this)->Display(
        R_BarScreenRect(EditStart), fBarsBelow ? TFormFloatingList::kAbove : TFormFloatingList::kBelow,
        EditStart->arrowButton(), EditStart->text(), items, this, &TFormSelectBar::On_ListStartHistory_selected);
}

void TFormSelectBar::On_EditSize_popup()
{
    const QStringList items = GetSizeHistoryList();
    if (items.isEmpty())
        return;
    TFormFloatingList::GetWindow(this)->Display(
        R_BarScreenRect(EditSize), fBarsBelow ? TFormFloatingList::kAbove : TFormFloatingList::kBelow,
        EditSize->arrowButton(), EditSize->text(), items, this, &TFormSelectBar::On_ListSizeHistory_selected);
}

void TFormSelectBar::On_ListStartHistory_selected(const QString& text, int row)
{
    fStartHistoryPosition = row;
    EditStart->setText(text);
    EditStart->setFocus();
}

void TFormSelectBar::On_ListSizeHistory_selected(const QString& text, int row)
{
    fSizeHistoryPosition = row;
    EditSize->setText(text);
    EditSize->setFocus();
}

void TFormSelectBar::StepHistory(QLineEdit* field, const QStringList& items, int& position, int step)
{
    const int before = position;
    position += step;
    if (items.isEmpty())
        return;
    position = std::clamp(position, 0, int(items.size()) - 1);
    if (position != before)
        field->setText(items[position]);
}

void TFormSelectBar::SelectStartHistory(int step)
{
    StepHistory(EditStart, GetStartHistoryList(), fStartHistoryPosition, step);
}

void TFormSelectBar::SelectSizeHistory(int step)
{
    StepHistory(EditSize, GetSizeHistoryList(), fSizeHistoryPosition, step);
}

void TFormSelectBar::on_ButtonOptions_pressed()
{
    if (!FormSelectBarOptions)
        FormSelectBarOptions = new TFormSelectBarOptions(this, Qt::Popup);
    FormSelectBarOptions->Display(ButtonOptions, fBarsBelow, R_BarScreenRect(ButtonOptions), this, fMethod);
}

bool TFormSelectBar::eventFilter(QObject* object, QEvent* event)
{
    // Tab moves between the two fields, before any application shortcut of the same key can take it.
    const bool field = object == EditStart || object == EditSize;
    if (field && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            QLineEdit* next = object == EditStart ? static_cast<QLineEdit*>(EditSize) : EditStart;
            next->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            next->selectAll();
            return true;
        }
    }
    if ((object == EditStart || object == EditSize || object == this) && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            HideWindow();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int direction = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up ? -1 : 1;
            if (object == EditStart)
                SelectStartHistory(direction);
            else
                SelectSizeHistory(direction);
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(object, event);
}

void TFormSelectBar::On_Timer_timeout()
{
    QWidget* focus = QApplication::focusWidget();
    const bool inUse = (focus && (focus == this || isAncestorOf(focus))) ||
                       (FormSelectBarOptions && FormSelectBarOptions->isVisible()) ||
                       (FormFloatingList && FormFloatingList->isVisible());
    R_BarTimerTick(this, fTimer, fIdleTime, inUse);
}

void TFormSelectBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fTimer.start();
    EnableShortcutActions(1);
}

void TFormSelectBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    fTimer.stop();
    EnableShortcutActions(0);
}

int TFormSelectBar::ReadOptions(FILE* file, int version)
{
    if (version <= kOptionsAfter)
        return 0;
    int values[3] = {};
    if (!R_ReadInts(values, file))
        return -1;
    fFormat[0] = ValidFormat(values[0], kDecimal);
    fFormat[1] = ValidFormat(values[1], kDecimal);
    fMethod = values[2] == 1 ? 1 : 0;
    return 0;
}

int TFormSelectBar::WriteOptions(FILE* file, int)
{
    return R_WriteInts({fFormat[0], fFormat[1], fMethod}, file) ? 0 : -1;
}

void TFormSelectBar::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormSelectBar, R_FormBlock<TFormSelectBar>());
}
