#include "FormGotoBar.h"

#include "FormEdit.h"
#include "FormFloatingList.h"
#include "FormGotoBarOptions.h"
#include "RAppBar.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RConfigSections.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "RToolButton.h"
#include "RUtilNumber.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

TFormGotoBar* FormGotoBar = nullptr;

int TFormGotoBar::fGotoType[2] = {kLine, kByte};
int TFormGotoBar::fFormat[2] = {kDecimal, kHex};
int TFormGotoBar::fHideAfterGoto = 1;
int TFormGotoBar::fFocusAfterGoto = 1;

namespace {

constexpr int kNavReasonGoto = 9;
constexpr int kDropDownExtra = 32;

bool ValidType(int type)
{
    return type >= TFormGotoBar::kByte && type < TFormGotoBar::kTypeCount;
}

bool ValidFormat(int format)
{
    return format == TFormGotoBar::kDecimal || format == TFormGotoBar::kHex;
}

// "%lld [%llXh]" of a value, the way every go-to message shows its numbers.
QString DecHex(Rint64 value)
{
    return QString::asprintf("%lld [%llXh]", static_cast<long long>(value), static_cast<unsigned long long>(value));
}

int TextWidth(const QWidget* widget)
{
    return widget->fontMetrics().horizontalAdvance(static_cast<const QAbstractButton*>(widget)->text());
}

} // namespace

TFormGotoBar::TFormGotoBar(QWidget* parent) : QWidget(parent)
{
    setupUi(this);

    ButtonClose->showX = 1;
    for (RToolButton* button : {ButtonClose, ButtonGotoAction, ButtonHelp})
        button->setFixedWidth(21);
    for (RToolButton* button : {ButtonType, ButtonFormat, ButtonOptions}) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setIconSize(QSize(9, 7));
        button->dimArrow = 1;
        button->customPress = 1;
    }
    ButtonGotoAction->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ButtonGotoAction->setIcon(QIcon(QStringLiteral(":/Icons/resources/goto_action_16.png")));

    EditGoto->installEventFilter(this);
    installEventFilter(this);

    fTimer.setInterval(1000);
    connect(&fTimer, &QTimer::timeout, this, &TFormGotoBar::On_Timer_timeout);
    connect(EditGoto->arrowButton(), &QAbstractButton::pressed, this, &TFormGotoBar::On_EditGoto_popup);
    connect(EditGoto, &QLineEdit::returnPressed, this, &TFormGotoBar::on_EditGoto_returnPressed);
    connect(ButtonGotoAction, &QToolButton::clicked, this, &TFormGotoBar::on_ButtonGotoAction_clicked);
    connect(ButtonClose, &QToolButton::clicked, this, &TFormGotoBar::on_ButtonClose_clicked);
    connect(ButtonType, &QToolButton::pressed, this, &TFormGotoBar::on_ButtonType_pressed);
    connect(ButtonFormat, &QToolButton::pressed, this, &TFormGotoBar::on_ButtonFormat_pressed);
    connect(ButtonOptions, &QToolButton::pressed, this, &TFormGotoBar::on_ButtonOptions_pressed);
    connect(ButtonHelp, &QToolButton::clicked, this, &TFormGotoBar::on_ButtonHelp_clicked);

    SetDropDownArrows();
    Layout();

    // Alt+N belongs to the bar only while it shows.
    fActionOptions = R_AddBarShortcut(this, QKeySequence(Qt::ALT | Qt::Key_N), ButtonOptions);
    ButtonOptions->setText(QStringLiteral("Optio&ns"));
    connect(fActionOptions, &QAction::triggered, this, &TFormGotoBar::on_ButtonOptions_pressed);
    fActionOptions->setEnabled(false);
}

TFormGotoBar::~TFormGotoBar()
{
    if (FormGotoBar == this)
        FormGotoBar = nullptr;
}

// ---- Value syntax ----

void TFormGotoBar::ParseGotoValue(const QString& text, int& direction, QString& value, int& type, QString& column,
                                  QString& separator)
{
    separator.clear();
    column.clear();
    if (text.isEmpty())
        return;
    value = text.trimmed();
    const QString suffix = value.right(2).toLower();

    direction = kFromStart;
    if (!value.isEmpty()) {
        const QChar first = value.at(0);
        if (first == QLatin1Char('+'))
            direction = kForward;
        else if (first == QLatin1Char('-'))
            direction = kBackward;
        else if (first == QLatin1Char('<'))
            direction = kFromEnd;
        if (direction != kFromStart)
            value.remove(0, 1);
    }

    type = -1;
    if (suffix == QLatin1String(",a") || suffix == QLatin1String(",b"))
        type = kByte;
    else if (suffix == QLatin1String(",l"))
        type = kLine;
    else if (suffix == QLatin1String(",s"))
        type = kSector;
    else if (suffix == QLatin1String(",w"))
        type = kShort;
    if (type != -1)
        value.chop(2);

    int split = int(value.indexOf(QLatin1Char(',')));
    if (split < 0)
        split = int(value.indexOf(QLatin1Char('|')));
    if (split < 0)
        return;
    const QString after = value.mid(split + 1);
    int status = 0;
    R_StringToInt(after, 1, &status, 1);
    // An empty or overlong column stays part of the value, which then fails as a number; any other column is split
    // off and judged when the go-to reads it.
    if (status == -1 || status == -3)
        return;
    column = after;
    separator = value.at(split);
    value.truncate(split);
}

QString TFormGotoBar::GetGotoAddress() const
{
    int direction = kFromStart;
    int type = -1;
    QString value, column, separator;
    ParseGotoValue(EditGoto->text(), direction, value, type, column, separator);
    if (type == -1)
        type = fGotoType[fDocKind];
    if (fFormat[fDocKind] == kHex && !value.contains(QLatin1Char(','))) {
        const bool prefixed =
            value.size() > 2 && value.at(0) == QLatin1Char('0') && QStringLiteral("xXoO").contains(value.at(1));
        if (!prefixed && !value.endsWith(QLatin1Char('h')))
            value += QLatin1Char('h');
    }
    return GetDirSpecifier(direction) + value + separator + column + GetTypeSpecifier(type);
}

QString TFormGotoBar::GetTypeText(int type, int withLetter)
{
    static const char* const kNames[] = {"Byte", "Line", "Sector", "Short"};
    static const char* const kLetters[] = {"b", "l", "s", "w"};
    if (!ValidType(type))
        return {};
    const QString name = QString::fromLatin1(kNames[type]);
    return withLetter ? QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(kLetters[type])) : name;
}

QString TFormGotoBar::GetTypeSpecifier(int type)
{
    static const char* const kSuffixes[] = {",b", ",l", ",s", ",w"};
    return ValidType(type) ? QString::fromLatin1(kSuffixes[type]) : QString();
}

QString TFormGotoBar::GetDirSpecifier(int direction)
{
    switch (direction) {
    case kForward:
        return QStringLiteral("+");
    case kBackward:
        return QStringLiteral("-");
    case kFromEnd:
        return QStringLiteral("<");
    default:
        return {};
    }
}

QString TFormGotoBar::GetFormatText(int format)
{
    if (format == kDecimal)
        return QStringLiteral("Decimal");
    if (format == kHex)
        return QStringLiteral("Hex");
    return {};
}

// ---- Navigation ----

int TFormGotoBar::GotoAddress(const QString& text, int type, bool noHistory)
{
    TFormEdit* edit = gEdit;
    if (!edit || text.isEmpty())
        return -1;

    int direction = kFromStart;
    int valueType = -1;
    QString value, columnText, separator;
    ParseGotoValue(text, direction, value, valueType, columnText, separator);
    if (valueType == -1)
        valueType = type != kCurrentType ? type : fGotoType[fDocKind];

    int status = 0;
    Rint64 number = R_StringToInt(value, 1, &status);
    if (status < 0) {
        R_ShowStatusWarning(QStringLiteral("Invalid address '%1'").arg(value));
        return -1;
    }
    Rint64 column = 0;
    if (!columnText.isEmpty()) {
        column = R_StringToInt(columnText, 1, &status, 1);
        if (status < 0) {
            R_ShowStatusWarning(QStringLiteral("Invalid column '%1'").arg(columnText));
            return -1;
        }
        if (valueType != kLine && valueType != kSector) {
            R_ShowStatusWarning(QStringLiteral("Column '%1' not supported for this goto type.").arg(columnText));
            return -1;
        }
    }

    Rint64 current = 0, largest = 0, smallest = 0, currentColumn = 0;
    switch (valueType) {
    case kLine:
        // While a big file's lines are still counted, the count's last line stands for the bytes not yet counted: a
        // line past it would be refused as out of range, and one counted from the end would land short.
        edit->WaitForLineCount();
        current = edit->GetCursorLine() + 1;
        largest = edit->GetNumLines();
        smallest = 1;
        currentColumn = edit->GetCursorColumn() + 1;
        break;
    case kSector:
        current = edit->GetCursorSector(&currentColumn);
        largest = edit->GetNumSectors();
        break;
    case kShort:
        current = edit->GetCursorPos() / 2;
        largest = edit->GetDataSize() / 2;
        break;
    default:
        current = edit->GetCursorPos();
        largest = edit->GetDataSize();
        break;
    }
    // Absolute byte and short numbers are virtual addresses.
    if ((valueType == kByte || valueType == kShort) && direction == kFromStart)
        number = edit->VirtualToLocalAddress(number);

    Rint64 target = number;
    switch (direction) {
    case kForward:
        target = current + number;
        column = currentColumn + column;
        break;
    case kBackward:
        target = current - number;
        column = currentColumn - column;
        break;
    case kFromEnd:
        target = largest - number;
        break;
    default:
        break;
    }

    // An out-of-range target is remembered too, so the user can fix it from the history.
    if (!noHistory && gConfig)
        gConfig->fGotoHistory.Add(text);

    if (target < smallest || target > largest) {
        switch (valueType) {
        case kByte:
            R_ShowStatusWarning(QStringLiteral("Byte address out of range."));
            break;
        case kLine:
            R_ShowStatusWarning(QStringLiteral("Line number out of range."));
            break;
        case kSector:
            R_ShowStatusWarning(QStringLiteral("Sector out of range."));
            break;
        default:
            R_ShowStatusWarning(QStringLiteral("Short address out of range."));
            break;
        }
        return -1;
    }

    QString message;
    switch (valueType) {
    case kLine:
        edit->GotoLine(target, int(column), 1, kNavReasonGoto);
        message = QStringLiteral("Jumped to line ") + DecHex(target);
        if (column > 1) {
            const Rint64 reached = edit->HasTextInterface() ? edit->GetCursorColumn() + 1 : column;
            message += QStringLiteral(" col ") + DecHex(reached);
        }
        break;
    case kSector:
        edit->GotoSector(target, int(column), kNavReasonGoto);
        message = QStringLiteral("Jumped to sector ") + DecHex(target);
        if (column > 0)
            message += QStringLiteral(" offset ") + DecHex(column);
        break;
    case kShort:
        edit->SetSelection(target * 2, 0, 0, -1, 0);
        edit->SetCursor(target * 2, 0, -1, 2, kNavReasonGoto);
        message = QStringLiteral("Jumped to short ") + DecHex(edit->LocalToVirtualAddress(target));
        break;
    default: {
        const Rint64 start = edit->GetSelStart();
        const Rint64 size = edit->GetSelSize();
        if (start != target && start + size != target)
            edit->SetSelection(target, 0, 0, -1, 0);
        edit->SetCursor(target, 0, -1, 2, kNavReasonGoto);
        message = QStringLiteral("Jumped to byte ") + DecHex(edit->LocalToVirtualAddress(target));
        break;
    }
    }
    R_ShowStatusMessage(message.left(255));
    edit->FocusEditor();
    if (!noHistory)
        fLastGoto = text;
    return 0;
}

void TFormGotoBar::on_EditGoto_returnPressed()
{
    // An empty field means nothing to go to.
    if (EditGoto->text().trimmed().isEmpty())
        return;
    if (GotoAddress(GetGotoAddress(), kCurrentType, false) < 0)
        return;
    if (fHideAfterGoto)
        HideWindow();
    else if (fFocusAfterGoto && gEdit)
        gEdit->FocusEditor();
    else
        EditGoto->setFocus();
}

void TFormGotoBar::on_ButtonGotoAction_clicked(bool)
{
    on_EditGoto_returnPressed();
}

// ---- The bar ----

void TFormGotoBar::Setup()
{
    ButtonOptions->setText(QStringLiteral("Optio&ns"));
    ButtonOptions->setShortcut(QKeySequence());
    fDocKind = gEdit && gEdit->HasHexInterface() ? kHexKind : kTextKind;
    ButtonType->setText(GetTypeText(fGotoType[fDocKind], 0) + QLatin1Char(':'));
    ButtonFormat->setText(GetFormatText(fFormat[fDocKind]));
    SetFocus();
    EditGoto->selectAll();
    Layout();
    fIdleTime = 0;
    ButtonGotoAction->setToolTip(QStringLiteral("Goto"));
    fPopupUp = gConfig && gConfig->fBarsAbove ? 0 : 1;
    SetDropDownArrows();
}

void TFormGotoBar::SetDropDownArrows()
{
    const Qt::ArrowType arrow = fPopupUp ? Qt::UpArrow : Qt::DownArrow;
    for (RToolButton* button : {ButtonType, ButtonFormat, ButtonOptions, EditGoto->arrowButton()})
        button->setArrowType(arrow);
}

void TFormGotoBar::Layout()
{
    const int h = fontMetrics().height();
    setFixedHeight(h + 12);
    DockHeader->setFixedHeight(h + 11);

    int x = 0;
    auto place = [&x](QWidget* widget, int width, int top, int bottom) {
        widget->setGeometry(x, top, width, bottom - top);
        x += width + 1;
    };
    place(ButtonClose, ButtonClose->width(), 0, h + 9);
    place(LabelGoto, LabelGoto->fontMetrics().horizontalAdvance(LabelGoto->text()) + 12, 0, h + 9);
    place(ButtonType, TextWidth(ButtonType) + kDropDownExtra, 0, h + 9);
    place(EditGoto, std::max(EditGoto->width(), EditGoto->minimumWidth()), 1, h + 8);
    place(ButtonGotoAction, ButtonGotoAction->width(), 0, h + 8);
    place(ButtonFormat, TextWidth(ButtonFormat) + kDropDownExtra, 0, h + 8);
    place(ButtonOptions, TextWidth(ButtonOptions) + kDropDownExtra, 0, h + 8);
    const int helpX = std::max(x, width() - ButtonHelp->width());
    ButtonHelp->setGeometry(helpX, 0, ButtonHelp->width(), h + 8);
}

void TFormGotoBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void TFormGotoBar::ApplyTheme()
{
    if (!gTheme)
        return;
    R_ApplyBarLineTheme(LineBar, {EditGoto});
}

void TFormGotoBar::SetFocus()
{
    activateWindow();
    EditGoto->setFocus();
}

void TFormGotoBar::HideWindow()
{
    // As the select bar's: the document first, so that the hide moves the focus to no other group.
    if (gEdit)
        gEdit->FocusEditor();
    hide();
}

void TFormGotoBar::on_ButtonClose_clicked(bool)
{
    HideWindow();
}

void TFormGotoBar::EnableShortcutActions(int enable)
{
    fActionOptions->setEnabled(enable != 0);
}

void TFormGotoBar::SetDirection(int direction)
{
    const QString text = EditGoto->text();
    const QChar first = text.isEmpty() ? QChar() : text.at(0);
    const bool relative = first == QLatin1Char('+') || first == QLatin1Char('-');
    const bool fromEnd = first == QLatin1Char('<');
    QString result = text;
    switch (direction) {
    case kFromStart:
        if (relative || fromEnd)
            result.remove(0, 1);
        break;
    case kForward:
        if (fromEnd)
            result.replace(0, 1, QLatin1Char('+'));
        else if (!relative)
            result.prepend(QLatin1Char('+'));
        break;
    case kFromEnd:
        if (relative)
            result.replace(0, 1, QLatin1Char('<'));
        else if (!fromEnd)
            result.prepend(QLatin1Char('<'));
        break;
    default:
        break;
    }
    if (result != text)
        EditGoto->setText(result);
}

QRect TFormGotoBar::ScreenRect(const QWidget* widget)
{
    return R_BarScreenRect(widget);
}

// ---- Lists ----

void TFormGotoBar::on_ButtonType_pressed()
{
    QStringList items;
    for (int type = kByte; type < kTypeCount; ++type)
        items << GetTypeText(type, 1);
    TFormFloatingList::GetWindow(this)->Display(
        ScreenRect(ButtonType), fPopupUp ? TFormFloatingList::kAbove : TFormFloatingList::kBelow, ButtonType,
        GetTypeText(fGotoType[fDocKind], 1), items, this, &TFormGotoBar::On_ListType_selected);
}

void TFormGotoBar::On_ListType_selected(const QString& text, int)
{
    for (int type = kByte; type < kTypeCount; ++type) {
        if (GetTypeText(type, 1) != text)
            continue;
        if (type != fGotoType[fDocKind]) {
            fGotoType[fDocKind] = type;
            fHistoryIndex[fDocKind] = -1;
        }
        break;
    }
    ButtonType->setText(GetTypeText(fGotoType[fDocKind], 0) + QLatin1Char(':'));
    Layout();
    EditGoto->setFocus();
}

void TFormGotoBar::on_ButtonFormat_pressed()
{
    TFormFloatingList::GetWindow(this)->Display(
        ScreenRect(ButtonFormat), fPopupUp ? TFormFloatingList::kAbove : TFormFloatingList::kBelow, ButtonFormat,
        GetFormatText(fFormat[fDocKind]), {GetFormatText(kDecimal), GetFormatText(kHex)}, this,
        &TFormGotoBar::On_ListFormat_selected);
}

void TFormGotoBar::On_ListFormat_selected(const QString& text, int)
{
    if (text == GetFormatText(kDecimal))
        fFormat[fDocKind] = kDecimal;
    else if (text == GetFormatText(kHex))
        fFormat[fDocKind] = kHex;
    ButtonFormat->setText(GetFormatText(fFormat[fDocKind]));
    Layout();
    EditGoto->setFocus();
}

QStringList TFormGotoBar::GetHistoryList() const
{
    QStringList items;
    if (!gConfig)
        return items;
    const RHistoryList& history = gConfig->fGotoHistory;
    for (int i = 0; i < history.GetCount(); ++i) {
        int direction = kFromStart;
        int type = -1;
        QString value, column, separator;
        ParseGotoValue(history.Get(i), direction, value, type, column, separator);
        if (type != fGotoType[fDocKind])
            continue;
        int status = 0;
        const Rint64 number = R_StringToInt(value, 1, &status);
        if (status >= 0)
            value = R_IntToString(number, fFormat[fDocKind], 0);
        items << GetDirSpecifier(direction) + value + separator + column;
    }
    return items;
}

void TFormGotoBar::On_EditGoto_popup()
{
    RToolButton* button = EditGoto->arrowButton();
    TFormFloatingList::GetWindow(this)->Display(
        ScreenRect(EditGoto), fPopupUp ? TFormFloatingList::kAbove : TFormFloatingList::kBelow, button,
        EditGoto->text(), GetHistoryList(), this, &TFormGotoBar::On_ListHistory_selected);
}

void TFormGotoBar::On_ListHistory_selected(const QString& text, int index)
{
    fHistoryIndex[fDocKind] = index;
    EditGoto->setText(text);
    EditGoto->setFocus();
}

void TFormGotoBar::SelectHistory(int step)
{
    const int before = fHistoryIndex[fDocKind];
    int& index = fHistoryIndex[fDocKind];
    index += step;
    const QStringList items = GetHistoryList();
    if (items.isEmpty())
        return;
    index = std::clamp(index, 0, int(items.size()) - 1);
    if (index != before)
        EditGoto->setText(items[index]);
}

// ---- Direction pop-up, help, keys and the timer ----

void TFormGotoBar::on_ButtonOptions_pressed()
{
    int direction = kFromStart;
    int type = -1;
    QString value, column, separator;
    ParseGotoValue(EditGoto->text(), direction, value, type, column, separator);
    if (!FormGotoBarOptions)
        FormGotoBarOptions = new TFormGotoBarOptions(this, Qt::Popup);
    FormGotoBarOptions->Display(ButtonOptions, fPopupUp, ScreenRect(ButtonOptions), this, direction);
}

void TFormGotoBar::on_ButtonHelp_clicked(bool)
{
    RHelp::ShowTopic("Goto", nullptr);
}

bool TFormGotoBar::eventFilter(QObject* object, QEvent* event)
{
    if ((object == EditGoto || object == this) && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            HideWindow();
            return true;
        case Qt::Key_Up:
            SelectHistory(-1);
            return true;
        case Qt::Key_Down:
            SelectHistory(1);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(object, event);
}

void TFormGotoBar::On_Timer_timeout()
{
    QWidget* focus = QApplication::focusWidget();
    const bool inUse = (focus && (focus == this || isAncestorOf(focus))) ||
                       (FormGotoBarOptions && FormGotoBarOptions->isVisible()) ||
                       (FormFloatingList && FormFloatingList->isVisible());
    R_BarTimerTick(this, fTimer, fIdleTime, inUse);
}

void TFormGotoBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fIdleTime = 0;
    fTimer.start();
    EnableShortcutActions(1);
}

void TFormGotoBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    fTimer.stop();
    EnableShortcutActions(0);
}

// ---- Settings ----

int TFormGotoBar::ReadOptions(FILE* file, int version)
{
    if (version < kOptionsFrom)
        return 0;
    int values[4] = {};
    if (!R_ReadInts(values, file))
        return -1;
    // A damaged record keeps the defaults rather than a type or format no go-to can read.
    if (ValidFormat(values[0]))
        fFormat[kTextKind] = values[0];
    if (ValidType(values[1]))
        fGotoType[kTextKind] = values[1];
    if (ValidFormat(values[2]))
        fFormat[kHexKind] = values[2];
    if (ValidType(values[3]))
        fGotoType[kHexKind] = values[3];
    if (version < kAfterGotoFrom)
        return 0;
    int hide = 0, focus = 0;
    if (!R_ReadInt(&hide, file) || !R_ReadInt(&focus, file))
        return -1;
    fHideAfterGoto = hide;
    fFocusAfterGoto = focus;
    return 0;
}

int TFormGotoBar::WriteOptions(FILE* file, int)
{
    for (int value : {fFormat[kTextKind], fGotoType[kTextKind], fFormat[kHexKind], fGotoType[kHexKind], fHideAfterGoto,
                      fFocusAfterGoto}) {
        if (!R_WriteInt(value, file))
            return -1;
    }
    return 0;
}

void TFormGotoBar::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormGotoBar, R_FormBlock<TFormGotoBar>());
}
