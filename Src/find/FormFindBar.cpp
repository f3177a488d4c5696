#include "FormFindBar.h"

#include "FormEdit.h"
#include "FormFindBarOptions.h"
#include "FormFloatingList.h"
#include "RAppBar.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RConfigSections.h"
#include "RFind.h"
#include "RFindBarHost.h"
#include "RFindRanges.h"
#include "RHelp.h"
#include "RInterface.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "RThreadFind.h"
#include "RToolButton.h"
#include "RUtilInterface.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

TFormFindBar* FormFindBar = nullptr;

int TFormFindBar::fFindType[kNumGroups] = {RFind::kTypeText, RFind::kTypeHex, RFind::kTypeText, RFind::kTypeText};
int TFormFindBar::fReplaceType[kNumGroups] = {RFind::kTypeText, RFind::kTypeHex, RFind::kTypeText, RFind::kTypeText};
int TFormFindBar::fEditWidth = 100;
int TFormFindBar::fFindInWidth = 200;
int TFormFindBar::fFileTypesWidth = 70;
int TFormFindBar::fOptionsExpanded = 0;
RFindOptions TFormFindBar::fOptions{1};
int TFormFindBar::fCancelDelay = 1000;

namespace {

// The extra width of a button that draws an arrow after its text.
constexpr int kArrowExtra = 32;
constexpr int kResizerWidth = 8;

int BarTextWidth(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().horizontalAdvance(text);
}

int ButtonTextWidth(const QAbstractButton* button)
{
    return BarTextWidth(button, button->text());
}

int ClampWidth(int width)
{
    return std::clamp(width, TFormFindBar::kMinFieldWidth, TFormFindBar::kMaxFieldWidth);
}

} // namespace

TFormFindBar::TFormFindBar(QWidget* parent) : QWidget(parent)
{
    setupUi(this);

    for (RToolButton* button : {ButtonFindClose, ButtonReplaceClose, ButtonFilesClose})
        button->showX = 1;
    for (RToolButton* button : {ButtonFindType, ButtonReplaceType, ButtonOptions}) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setIconSize(QSize(9, 7));
        button->dimArrow = 1;
        button->customPress = 1;
    }
    ButtonFindAll->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ButtonFindAll->dimArrow = 1;
    ButtonReplaceAll->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (RToolButton* button : {ButtonFindNext, ButtonFindPrevious, ButtonReplaceNext, ButtonReplacePrevious})
        button->doubleClickPresses = 1;
    for (RToolButton* button : {ButtonFindNext, ButtonFindPrevious, ButtonReplaceNext, ButtonReplacePrevious,
                                ButtonBrowse, ButtonUnlockRange})
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);

    EditFindHexBytes->setReadOnly(true);
    EditReplaceHexBytes->setReadOnly(true);
    for (QWidget* widget :
         {static_cast<QWidget*>(EditFindValue), static_cast<QWidget*>(EditReplaceValue),
          static_cast<QWidget*>(EditFindIn), static_cast<QWidget*>(EditFileTypes), static_cast<QWidget*>(this)})
        widget->installEventFilter(this);
    EditFindValue->setMaxLength(3300000);
    EditReplaceValue->setMaxLength(3300000);

    // The find threads' reports carry these across threads.
    qRegisterMetaType<TFormEdit*>();
    qRegisterMetaType<RFindRanges*>();

    fTimer.setInterval(1000);
    connect(&fTimer, &QTimer::timeout, this, &TFormFindBar::On_Timer_timeout);
    connect(ResizerFind, qOverload<int>(&RResizeLine::resize), this, &TFormFindBar::On_LineFind_resize);
    connect(ResizerReplace, qOverload<int>(&RResizeLine::resize), this, &TFormFindBar::On_LineFind_resize);
    connect(ResizerInFiles, qOverload<int>(&RResizeLine::resize), this, &TFormFindBar::On_LineFindIn_resize);
    connect(ResizerFileTypes, qOverload<int>(&RResizeLine::resize), this, &TFormFindBar::On_LineFileTypes_resize);
    RFind* find = GetFindObject();
    connect(find, &RFind::FindRangesUpdated, this, &TFormFindBar::On_FindRangesUpdated, Qt::QueuedConnection);
    connect(find, &RFind::ShowSearchingFile, this, &TFormFindBar::On_ShowSearchingFile, Qt::QueuedConnection);
    connect(find, &RFind::ShowSavingFile, this, &TFormFindBar::On_ShowSavingFile, Qt::QueuedConnection);
    connect(find, &RFind::ShowSavingFileError, this, &TFormFindBar::On_ShowSavingFileError, Qt::QueuedConnection);
    connect(EditFindValue->arrowButton(), &QAbstractButton::pressed, this, &TFormFindBar::On_EditFindValue_popup);
    connect(EditReplaceValue->arrowButton(), &QAbstractButton::pressed, this, &TFormFindBar::On_EditReplaceValue_popup);
    connect(EditFindIn->arrowButton(), &QAbstractButton::pressed, this, &TFormFindBar::On_EditFindIn_popup);
    connect(EditFileTypes->arrowButton(), &QAbstractButton::pressed, this, &TFormFindBar::On_EditFileTypes_popup);

    connect(ButtonFindClose, &QToolButton::clicked, this, &TFormFindBar::on_ButtonFindClose_clicked);
    connect(ButtonReplaceClose, &QToolButton::clicked, this, &TFormFindBar::on_ButtonReplaceClose_clicked);
    connect(ButtonFilesClose, &QToolButton::clicked, this, &TFormFindBar::on_ButtonFilesClose_clicked);
    connect(ButtonFindHelp, &QToolButton::clicked, this, &TFormFindBar::on_ButtonFindHelp_clicked);
    connect(ButtonReplaceHelp, &QToolButton::clicked, this, &TFormFindBar::on_ButtonReplaceHelp_clicked);
    connect(ButtonFilesHelp, &QToolButton::clicked, this, &TFormFindBar::on_ButtonFilesHelp_clicked);
    connect(ButtonFindAll, &RToolButton::popup, this, &TFormFindBar::on_ButtonFindAll_popup);
    connect(ButtonFindType, &QToolButton::pressed, this, &TFormFindBar::on_ButtonFindType_pressed);
    connect(ButtonReplaceType, &QToolButton::pressed, this, &TFormFindBar::on_ButtonReplaceType_pressed);
    connect(ButtonOptions, &QToolButton::pressed, this, &TFormFindBar::on_ButtonOptions_pressed);
    connect(EditReplaceValue, &QLineEdit::textEdited, this, &TFormFindBar::on_EditReplaceValue_textEdited);
    connect(EditFindValue, &QLineEdit::textEdited, this, &TFormFindBar::on_EditFindValue_textEdited);
    connect(EditFindValue, &QLineEdit::returnPressed, this, &TFormFindBar::on_EditFindValue_returnPressed);
    connect(EditReplaceValue, &QLineEdit::returnPressed, this, &TFormFindBar::on_EditReplaceValue_returnPressed);
    connect(EditFindIn, &QLineEdit::returnPressed, this, &TFormFindBar::On_EditFiles_returnPressed);
    connect(EditFileTypes, &QLineEdit::returnPressed, this, &TFormFindBar::On_EditFiles_returnPressed);
    connect(EditFindIn, &QLineEdit::textChanged, this, &TFormFindBar::on_EditFindIn_textChanged);
    connect(ButtonBrowse, &QToolButton::clicked, this, &TFormFindBar::on_ButtonBrowse_clicked);
    connect(ButtonFindNext, &QToolButton::clicked, this, &TFormFindBar::on_ButtonFindNext_clicked);
    connect(ButtonFindPrevious, &QToolButton::clicked, this, &TFormFindBar::on_ButtonFindPrevious_clicked);
    connect(ButtonReplaceNext, &QToolButton::clicked, this, &TFormFindBar::on_ButtonReplaceNext_clicked);
    connect(ButtonReplacePrevious, &QToolButton::clicked, this, &TFormFindBar::on_ButtonReplacePrevious_clicked);
    connect(ButtonCancel, &QToolButton::clicked, this, &TFormFindBar::on_ButtonCancel_clicked);
    connect(ButtonUnlockRange, &QToolButton::clicked, this, &TFormFindBar::on_ButtonUnlockRange_clicked);

    fFindAllMenu = new QMenu(this);
    if (RFindBarHost* host = R_GetFindBarHost())
        fFindAllMenu->addActions(host->GetFindAllMenuActions());
    connect(fFindAllMenu, &QMenu::aboutToHide, this, &TFormFindBar::On_FindBarMenu_aboutToHide);

    Layout();

    // The three shortcuts belong to the bar only while it shows.
    fActionOptions = R_AddBarShortcut(this, QKeySequence(Qt::ALT | Qt::Key_N), ButtonOptions);
    fActionFindAll = R_AddBarShortcut(this, QKeySequence(Qt::ALT | Qt::Key_A), ButtonFindAll);
    fActionReplaceAll = R_AddBarShortcut(this, QKeySequence(Qt::ALT | Qt::Key_R), ButtonReplaceAll);
    connect(fActionOptions, &QAction::triggered, this, &TFormFindBar::on_ButtonOptions_pressed);
    connect(fActionFindAll, &QAction::triggered, this, &TFormFindBar::On_ButtonFindAll_clicked);
    connect(fActionReplaceAll, &QAction::triggered, this, &TFormFindBar::On_ButtonReplaceAll_clicked);
    // A default action lends the button its text: the labels are set again.
    ButtonFindAll->setText(QStringLiteral("&All"));
    ButtonReplaceAll->setText(QStringLiteral("&Replace All"));
    UpdateOptionsButton();
    EnableShortcutActions(0);
}

TFormFindBar::~TFormFindBar()
{
    if (fThreadFindInFiles)
        fThreadFindInFiles->CancelFind(1, 0, 0);
    if (FormFindBar == this)
        FormFindBar = nullptr;
}

RFind* TFormFindBar::GetFindObject()
{
    if (RFindBarHost* host = R_GetFindBarHost())
        return host->GetFindObject();
    if (!fOwnFind)
        fOwnFind = std::make_unique<RFind>();
    return fOwnFind.get();
}

QRect TFormFindBar::ScreenRect(const QWidget* widget)
{
    return R_BarScreenRect(widget);
}

// ---- Modes, showing and hiding ----

void TFormFindBar::DetermineFindGroup()
{
    if (!gEdit)
        fFindGroup = kGroupNoDocument;
    else if (gEdit->HasHexInterface())
        fFindGroup = kGroupHex;
    else if (gEdit->GetCharSetID() == 4)
        fFindGroup = kGroupUnicode;
    else
        fFindGroup = kGroupText;
}

void TFormFindBar::Setup(int mode)
{
    fMode = std::clamp(mode, int(kFind), int(kReplaceInFiles));
    DetermineFindGroup();
    const bool replaceRow = fMode == kReplace || fMode == kReplaceInFiles;
    const bool filesRow = fMode == kFindInFiles || fMode == kReplaceInFiles;

    ButtonFindType->setText(GetFindTypeText(fFindType[fFindGroup], 1, 0) + QLatin1Char(':'));
    activateWindow();
    fIdleTime = 0;
    if (replaceRow)
        ButtonReplaceType->setText(GetFindTypeText(fReplaceType[fFindGroup], 1, 0) + QLatin1Char(':'));
    ButtonFilesHelp->setToolTip(fMode == kReplaceInFiles ? QStringLiteral("Help on Replace in Files")
                                                         : QStringLiteral("Help on Find in Files"));
    ButtonUnlockRange->setToolTip(QStringLiteral("Unlock Selection"));

    SetFindError(0);
    UpdateOptionsButton();
    Layout();

    if (!GrabCurrentSelection() && EditFindValue->text().isEmpty()) {
        const QStringList history = GetFindHistoryList();
        if (!history.isEmpty()) {
            EditFindValue->setText(history.first());
            fFindHistoryIndex = 0;
        }
    }
    if (replaceRow && EditReplaceValue->text().isEmpty()) {
        const QStringList history = GetReplaceHistoryList();
        if (!history.isEmpty()) {
            EditReplaceValue->setText(history.first());
            fReplaceHistoryIndex = 0;
        }
    }
    QLineEdit* focus = replaceRow ? EditReplaceValue : EditFindValue;
    focus->setFocus();
    focus->selectAll();
    ShowFindHexBytes();
    ShowReplaceHexBytes();

    if (filesRow) {
        if (EditFindIn->text().isEmpty()) {
            const bool noHistory = !gConfig || gConfig->fFindInFilesDirHistory.GetCount() == 0;
            EditFindIn->setText(noHistory ? QStringLiteral("(enter a directory)")
                                          : gConfig->fFindInFilesDirHistory.Get(0));
        }
        if (EditFileTypes->text().isEmpty()) {
            const bool noHistory = !gConfig || gConfig->fFindInFilesTypeHistory.GetCount() == 0;
            EditFileTypes->setText(noHistory ? QStringLiteral("*") : gConfig->fFindInFilesTypeHistory.Get(0));
        }
        UpdateEnabledState();
    }

    if (RFindBarHost* host = R_GetFindBarHost()) {
        ButtonFindNext->setToolTip(host->GetActionToolTip(QStringLiteral("ActionSearchFindNext")));
        ButtonFindPrevious->setToolTip(host->GetActionToolTip(QStringLiteral("ActionSearchFindPrevious")));
        ButtonReplaceNext->setToolTip(host->GetActionToolTip(QStringLiteral("ActionSearchReplaceNext")));
        ButtonReplacePrevious->setToolTip(host->GetActionToolTip(QStringLiteral("ActionSearchReplacePrevious")));
    }

    fPopupUp = gConfig && gConfig->fBarsAbove ? 0 : 1;
    SetDropDownArrows();
}

void TFormFindBar::SetDropDownArrows()
{
    const Qt::ArrowType arrow = fPopupUp ? Qt::UpArrow : Qt::DownArrow;
    for (RToolButton* button :
         {ButtonFindType, ButtonReplaceType, ButtonOptions, EditFindValue->arrowButton(),
          EditReplaceValue->arrowButton(), EditFindIn->arrowButton(), EditFileTypes->arrowButton()})
        button->setArrowType(arrow);
    ButtonFindAll->menuArrowUp = fPopupUp;
    ButtonFindAll->showOptionMenuUp = fPopupUp;
}

void TFormFindBar::HideWindow()
{
    // As the select bar's: the document first, so that the hide moves the focus to no other group.
    if (gEdit)
        gEdit->FocusEditor();
    hide();
    if (RFindBarHost* host = R_GetFindBarHost())
        host->SetHighlightStatusBar(0);
}

void TFormFindBar::CheckIfHideNeeded()
{
    const int before = fFindGroup;
    DetermineFindGroup();
    if (fFindGroup != before && isVisible())
        HideWindow();
}

void TFormFindBar::on_ButtonFindClose_clicked()
{
    HideWindow();
}

void TFormFindBar::on_ButtonReplaceClose_clicked()
{
    if (fMode == kReplace)
        Setup(kFind);
    else if (fMode == kReplaceInFiles)
        Setup(kFindInFiles);
    else
        HideWindow();
}

void TFormFindBar::on_ButtonFilesClose_clicked()
{
    if (gEdit && fMode == kFindInFiles)
        Setup(kFind);
    else if (gEdit && fMode == kReplaceInFiles)
        Setup(kReplace);
    else
        HideWindow();
}

void TFormFindBar::on_ButtonFindHelp_clicked()
{
    RHelp::ShowTopic("Find", nullptr);
}

void TFormFindBar::on_ButtonReplaceHelp_clicked()
{
    RHelp::ShowTopic("Replace", nullptr);
}

void TFormFindBar::on_ButtonFilesHelp_clicked()
{
    RHelp::ShowTopic(fMode == kFindInFiles ? "FindInFiles" : "ReplaceInFiles", nullptr);
}

void TFormFindBar::on_ButtonOptions_pressed()
{
    if (!FormFindBarOptions)
        FormFindBarOptions = new TFormFindBarOptions(this, Qt::Popup);
    FormFindBarOptions->Display(ButtonOptions, fPopupUp, ScreenRect(ButtonOptions), this, &fOptions, fMode,
                                fFindType[fFindGroup], gEdit, fOptionsExpanded);
}

// ---- Layout ----

void TFormFindBar::LayoutFind()
{
    const int h = fontMetrics().height();
    const int w = width();
    const bool replaceRow = fMode == kReplace || fMode == kReplaceInFiles;
    FrameFind->setFixedHeight(h + 10);
    int x = 0;
    auto place = [&x](QWidget* widget, int width, int top, int bottom) {
        widget->setGeometry(x, top, width, bottom - top + 1);
        x += width;
    };
    const int full = h + 9;
    place(ButtonFindClose, ButtonFindClose->width(), 0, full);
    x += 3;
    const int labelWidth =
        replaceRow ? BarTextWidth(LabelReplace, LabelReplace->text()) : BarTextWidth(LabelFind, LabelFind->text());
    place(LabelFind, labelWidth + 2, 0, full);
    int typeWidth = ButtonTextWidth(ButtonFindType);
    if (replaceRow)
        typeWidth = std::max(typeWidth, ButtonTextWidth(ButtonReplaceType));
    place(ButtonFindType, typeWidth + kArrowExtra, 0, full);
    place(EditFindValue, fEditWidth, 1, h + 8);

    const bool templateType = IsTemplateType(fFindType[fFindGroup]);
    ButtonFindAll->setPopupMode(fMode == kFind || fMode == kFindInFiles ? QToolButton::MenuButtonPopup
                                                                        : QToolButton::DelayedPopup);
    ButtonFindAll->showOptionMenu = fMode == kFind || fMode == kFindInFiles;
    if (fMode == kFindInFiles) {
        ButtonFindNext->hide();
        ButtonFindPrevious->hide();
        ButtonUnlockRange->hide();
        ButtonFindAll->setText(QStringLiteral("Find in Files"));
        ButtonFindAll->setToolTip(QString());
        ButtonFindAll->setEnabled(true);
        ButtonFindAll->show();
        place(ButtonFindAll, ButtonTextWidth(ButtonFindAll) + kArrowExtra, 0, full);
    } else if (fMode == kReplaceInFiles) {
        for (QWidget* widget : {static_cast<QWidget*>(ButtonFindNext), static_cast<QWidget*>(ButtonFindPrevious),
                                static_cast<QWidget*>(ButtonUnlockRange), static_cast<QWidget*>(ButtonFindAll)})
            widget->hide();
    } else {
        ButtonFindAll->setText(templateType ? QString() : QStringLiteral("&All"));
        ButtonFindAll->setToolTip(QStringLiteral("Find All"));
        ButtonFindAll->setShortcut(QKeySequence());
        ButtonFindAll->setEnabled(true);
        ButtonFindNext->show();
        ButtonFindPrevious->show();
        place(ButtonFindNext, ButtonFindNext->width(), 0, full);
        place(ButtonFindPrevious, ButtonFindPrevious->width(), 0, full);
        ButtonFindAll->setVisible(fMode == kFind);
        if (fMode == kFind)
            place(ButtonFindAll, ButtonTextWidth(ButtonFindAll) + 16, 0, full);
        const bool locked = gEdit && gEdit->GetLockedFindRange();
        ButtonUnlockRange->setVisible(locked);
        if (locked)
            place(ButtonUnlockRange, ButtonUnlockRange->width(), 0, full);
    }

    const bool cancel = IsFindRunning(0);
    ButtonCancel->setVisible(cancel);
    if (cancel)
        place(ButtonCancel, ButtonTextWidth(ButtonCancel) + kArrowExtra, 0, full);

    int optionsWidth = ButtonTextWidth(ButtonOptions);
    if (replaceRow)
        optionsWidth = std::max(optionsWidth, ButtonTextWidth(ButtonReplaceAll));
    place(ButtonOptions, optionsWidth + kArrowExtra, 0, full);
    ResizerFind->setVisible(!replaceRow);
    place(ResizerFind, kResizerWidth, 0, full);

    const int hexWidth = std::max(0, w - ButtonFindHelp->width() - x - 1);
    place(EditFindHexBytes, hexWidth, 1, h + 8);
    const int helpX = std::max(w - ButtonFindHelp->width() - 1, x);
    ButtonFindHelp->setGeometry(helpX, 1, ButtonFindHelp->width(), h + 8);
    ButtonFindHelp->setAutoFillBackground(true);
}

void TFormFindBar::LayoutReplace()
{
    const int h = fontMetrics().height();
    const int w = width();
    FrameReplace->setFixedHeight(h + 10);
    int x = 0;
    auto place = [&x](QWidget* widget, int width, int top, int bottom) {
        widget->setGeometry(x, top, width, bottom - top + 1);
        x += width;
    };
    const int full = h + 9;
    place(ButtonReplaceClose, ButtonReplaceClose->width(), 0, full);
    x += 3;
    place(LabelReplace, BarTextWidth(LabelReplace, LabelReplace->text()) + 2, 0, full);
    place(ButtonReplaceType,
          std::max(ButtonTextWidth(ButtonReplaceType), ButtonTextWidth(ButtonFindType)) + kArrowExtra, 0, full);
    place(EditReplaceValue, fEditWidth, 1, h + 8);
    if (fMode == kReplaceInFiles) {
        ButtonReplaceNext->hide();
        ButtonReplacePrevious->hide();
        ButtonReplaceAll->setText(QStringLiteral("&Replace in Files"));
    } else {
        ButtonReplaceNext->show();
        ButtonReplacePrevious->show();
        place(ButtonReplaceNext, ButtonReplaceNext->width(), 0, full);
        place(ButtonReplacePrevious, ButtonReplacePrevious->width(), 0, full);
        if (gEdit && gEdit->GetLockedFindRange())
            x += ButtonUnlockRange->width();
        ButtonReplaceAll->setText(QStringLiteral("&Replace All"));
    }
    ButtonReplaceAll->setShortcut(QKeySequence());
    ButtonReplaceAll->show();
    place(ButtonReplaceAll, std::max(ButtonTextWidth(ButtonReplaceAll), ButtonTextWidth(ButtonOptions)) + kArrowExtra,
          0, full);
    place(ResizerReplace, kResizerWidth, 0, full);
    const int hexWidth = std::max(0, w - ButtonReplaceHelp->width() - x - 1);
    place(EditReplaceHexBytes, hexWidth, 1, h + 8);
    ButtonReplaceHelp->setGeometry(std::max(w - ButtonReplaceHelp->width() - 1, x), 1, ButtonReplaceHelp->width(),
                                   h + 8);
    ButtonReplaceHelp->setAutoFillBackground(true);
}

void TFormFindBar::LayoutFiles()
{
    const int h = fontMetrics().height();
    const int w = width();
    FrameFiles->setFixedHeight(h + 10);
    int x = 0;
    auto place = [&x](QWidget* widget, int width, int top, int bottom) {
        widget->setGeometry(x, top, width, bottom - top + 1);
        x += width;
    };
    const int full = h + 9;
    place(ButtonFilesClose, ButtonFilesClose->width(), 0, full);
    x += 3;
    place(LabelFiles, BarTextWidth(LabelFiles, LabelFiles->text()) + 4, 0, full);
    place(EditFindIn, fFindInWidth, 1, h + 8);
    place(ButtonBrowse, ButtonBrowse->width(), 0, full);
    place(ResizerInFiles, kResizerWidth, 0, full);
    x += 2;
    place(LabelFileTypes, BarTextWidth(this, LabelFileTypes->text()) + 4, 0, full);
    place(EditFileTypes, fFileTypesWidth, 1, h + 8);
    x += 2;
    place(ResizerFileTypes, kResizerWidth, 0, full);
    const int fieldRight = EditFileTypes->geometry().right();
    ButtonFilesHelp->setGeometry(std::max(w - ButtonFilesHelp->width() - 1, fieldRight), 1, ButtonFilesHelp->width(),
                                 h + 8);
}

void TFormFindBar::Layout()
{
    LayoutFind();
    const bool replaceRow = fMode == kReplace || fMode == kReplaceInFiles;
    const bool filesRow = fMode == kFindInFiles || fMode == kReplaceInFiles;
    FrameReplace->setVisible(replaceRow);
    if (replaceRow)
        LayoutReplace();
    FrameFiles->setVisible(filesRow);
    if (filesRow)
        LayoutFiles();
    const int rows = 1 + (replaceRow ? 1 : 0) + (filesRow ? 1 : 0);
    const int height = rows * (fontMetrics().height() + 10) + 1;
    setMinimumHeight(height);
    setMaximumHeight(height);
}

void TFormFindBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void TFormFindBar::On_UpdateLayout()
{
    Layout();
}

void TFormFindBar::ScheduleLayout()
{
    QTimer::singleShot(fCancelDelay, this, &TFormFindBar::On_UpdateLayout);
}

void TFormFindBar::On_LineFind_resize(int delta)
{
    fEditWidth = ClampWidth(fEditWidth + delta);
    Layout();
}

void TFormFindBar::On_LineFindIn_resize(int delta)
{
    fFindInWidth = ClampWidth(fFindInWidth + delta);
    Layout();
}

void TFormFindBar::On_LineFileTypes_resize(int delta)
{
    fFileTypesWidth = ClampWidth(fFileTypesWidth + delta);
    Layout();
}

void TFormFindBar::UpdateOptionsButton()
{
    QString letters;
    if (fOptions.fMatchCase)
        letters += QLatin1Char('C');
    if (fOptions.fWholeWord)
        letters += QLatin1Char('W');
    if (fOptions.fMethod == RFindOptions::kMethodRegex)
        letters += QLatin1Char('R');
    ButtonOptions->setText(letters.isEmpty() ? QStringLiteral("Optio&ns")
                                             : QStringLiteral("Optio&ns (%1)").arg(letters));
    ButtonOptions->setShortcut(QKeySequence());
}

void TFormFindBar::UpdateEnabledState()
{
    if (fMode != kFindInFiles && fMode != kReplaceInFiles)
        return;
    const bool enable = EditFindIn->text() != RFind::GetSpecialFindPlace(0);
    LabelFileTypes->setEnabled(enable);
    EditFileTypes->setEnabled(enable);
}

void TFormFindBar::on_EditFindIn_textChanged(const QString&)
{
    UpdateEnabledState();
}

void TFormFindBar::ApplyTheme()
{
    if (!gTheme)
        return;
    R_ApplyBarLineTheme(LineBar, {EditFindValue, EditReplaceValue, EditFindIn, EditFileTypes});
    for (QLineEdit* preview : {EditFindHexBytes, EditReplaceHexBytes}) {
        QPalette palette = preview->palette();
        palette.setColor(QPalette::All, QPalette::Base, palette.color(QPalette::Window));
        palette.setColor(QPalette::All, QPalette::Text, gTheme->GetQColor(RSlot::AppBarInfoTextFore));
        preview->setPalette(palette);
    }
    QPalette all = ButtonFindAll->palette();
    all.setColor(QPalette::All, QPalette::ButtonText, all.color(QPalette::Mid));
    ButtonFindAll->setPalette(all);
    R_FixPalettes(this);
}

void TFormFindBar::EnableShortcutActions(int enable)
{
    for (QAction* action : {fActionOptions, fActionFindAll, fActionReplaceAll})
        action->setEnabled(enable != 0);
}

// ---- Focus ----

void TFormFindBar::SaveFocusWidget()
{
    QWidget* focus = QApplication::focusWidget();
    fFocusWidget = focus && (focus == this || isAncestorOf(focus)) ? focus : nullptr;
}

void TFormFindBar::RestoreFocusWidget()
{
    if (fFocusWidget && isAncestorOf(fFocusWidget) && fFocusWidget->isVisible()) {
        fFocusWidget->activateWindow();
        fFocusWidget->setFocus();
    }
}

void TFormFindBar::RestoreFocus()
{
    fFocusWidget = EditFindValue;
    RestoreFocusWidget();
}

bool TFormFindBar::HasFocus() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void TFormFindBar::FocusFindField()
{
    if (EditFindValue->isVisible())
        EditFindValue->setFocus();
}

// ---- Find All menu ----

void TFormFindBar::on_ButtonFindAll_popup()
{
    if (ButtonFindAll->pressed) {
        ButtonFindAll->SetPressed(0);
        fFindAllMenu->hide();
        return;
    }
    fFindAllMenu->adjustSize();
    const QRect button = ScreenRect(ButtonFindAll);
    const QSize size = fFindAllMenu->sizeHint();
    const QPoint at =
        fPopupUp ? QPoint(button.left(), button.top() - size.height()) : QPoint(button.left(), button.bottom() + 1);
    ButtonFindAll->SetPressed(1);
    fFindAllMenu->popup(at);
}

void TFormFindBar::On_FindBarMenu_aboutToHide()
{
    if (!ButtonFindAll->rect().contains(ButtonFindAll->mapFromGlobal(QCursor::pos())))
        ButtonFindAll->SetPressed(0);
    ButtonFindAll->update();
    QTimer::singleShot(10, this, &TFormFindBar::On_ButtonFindAll_checkState);
}

void TFormFindBar::On_ButtonFindAll_checkState()
{
    if (!fFindAllMenu->isVisible())
        ButtonFindAll->SetPressed(0);
}

// ---- Keys and the idle timer ----

bool TFormFindBar::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            if (IsFindRunning(1) && IsIncremental())
                CancelFind(1);
            HideWindow();
            return true;
        case Qt::Key_Up:
            SelectHistory(object, -1);
            return true;
        case Qt::Key_Down:
            SelectHistory(object, 1);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(object, event);
}

void TFormFindBar::On_Timer_timeout()
{
    const bool inUse = (gProgressMain && gProgressMain->depth.load() > 0) || HasFocus() ||
                       (FormFloatingList && FormFloatingList->isVisible()) || IsFindRunning(0);
    R_BarTimerTick(this, fTimer, fIdleTime, inUse);
}

void TFormFindBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fTimer.start();
    EnableShortcutActions(1);
}

void TFormFindBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    fTimer.stop();
    EnableShortcutActions(0);
}

// ---- Settings ----

int TFormFindBar::ReadOptions(FILE* file, int version)
{
    if (version < kOptionsFrom)
        return 0;
    if (version < kTypesFrom) {
        int skipped = 0;
        for (int i = 0; i < 8; ++i) {
            if (!R_ReadInt(&skipped, file))
                return -1;
        }
    } else {
        for (int group = 0; group < kNumGroups; ++group) {
            int find = 0, replace = 0;
            if (!R_ReadInt(&find, file) || !R_ReadInt(&replace, file))
                return -1;
            // A damaged record keeps the defaults rather than a type no search knows.
            if (find >= 0 && find < RFind::kNumFindTypes)
                fFindType[group] = find;
            if (replace >= 0 && replace < kNumReplaceTypes)
                fReplaceType[group] = replace;
        }
    }
    int widths[3] = {};
    for (int& width : widths) {
        if (!R_ReadInt(&width, file))
            return -1;
        if (version < kWidthsAsStoredFrom)
            width += 16;
    }
    fEditWidth = ClampWidth(widths[0]);
    fFindInWidth = ClampWidth(widths[1]);
    fFileTypesWidth = ClampWidth(widths[2]);
    if (!R_ReadInt(&fOptionsExpanded, file))
        return -1;
    return fOptions.ReadOptions(file, version);
}

int TFormFindBar::WriteOptions(FILE* file, int version)
{
    for (int group = 0; group < kNumGroups; ++group) {
        if (!R_WriteInt(fFindType[group], file) || !R_WriteInt(fReplaceType[group], file))
            return -1;
    }
    if (!R_WriteInts({fEditWidth, fFindInWidth, fFileTypesWidth, fOptionsExpanded}, file))
        return -1;
    return fOptions.WriteOptions(file, version);
}

int TFormFindBar::SkipOldOptions(FILE* file, int version)
{
    if (version > kOldBlockUpTo)
        return 0;
    int value = 0;
    QString text;
    RTextColor color;
    auto ints = [&](int count) {
        for (int i = 0; i < count; ++i) {
            if (!R_ReadInt(&value, file))
                return false;
        }
        return true;
    };
    if (!ints(6) || !R_ReadString(&text, file) || !ints(1) || !R_ReadString(&text, file) || !ints(2) ||
        color.Read(file) != 0 || !ints(16))
        return -1;
    return 0;
}

void TFormFindBar::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormFindBar, R_FormBlock<TFormFindBar>());
    // Files of the current version never hold the old block: it is only read past.
    config.RegisterBlock(
        RConfigBlock::FindBarOld,
        {[](FILE* file, int version) { return SkipOldOptions(file, version); }, [](FILE*, int) { return 0; }});
}
