#include "FormFindBarOptions.h"

#include "FormEdit.h"
#include "FormFindBar.h"
#include "RFindOptions.h"
#include "RMessages.h"
#include "RToolButton.h"
#include "RUtilCore.h"
#include "RUtilInterface.h"
#include "RUtilNumber.h"
#include "RWindowPlacement.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QTimerEvent>

TFormFindBarOptions* FormFindBarOptions = nullptr;

namespace {

constexpr int kLayoutDelayMs = 10;

// A count typed into a field: decimal, no sign, cut to 32 signed bits as the record keeps it. False when the text
// does not read as a number or the count is below 1.
bool ReadPositiveCount(const QString& text, int* value)
{
    int status = 0;
    const Rint64 wide = R_StringToInt(text, 1, &status);
    *value = static_cast<int>(static_cast<Ruint64>(wide) & 0xffffffffu);
    return status == 0 && *value >= 1;
}

} // namespace

TFormFindBarOptions::TFormFindBarOptions(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    setupUi(this);
    GroupAdvancedOptions->SetExpandable(1);
    ButtonClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    ButtonClose->setToolButtonStyle(Qt::ToolButtonIconOnly);
    fPopupUp = 1;

    connect(CheckMatchCase, &QCheckBox::clicked, this, &TFormFindBarOptions::on_CheckMatchCase_clicked);
    connect(CheckWholeWord, &QCheckBox::clicked, this, &TFormFindBarOptions::on_CheckWholeWord_clicked);
    connect(CheckAllowTypeSpecifiers, &QCheckBox::clicked, this,
            &TFormFindBarOptions::on_CheckAllowTypeSpecifiers_clicked);
    connect(CheckPadWithZeros, &QCheckBox::clicked, this, &TFormFindBarOptions::on_CheckPadWithZeros_clicked);
    connect(CheckRegularExpressions, &QCheckBox::clicked, this,
            &TFormFindBarOptions::on_CheckRegularExpressions_clicked);
    connect(CheckWildcardSearch, &QCheckBox::clicked, this, &TFormFindBarOptions::on_CheckWildcardSearch_clicked);
    connect(CheckCustomColor, &QCheckBox::clicked, this, &TFormFindBarOptions::on_CheckCustomColor_clicked);
    connect(CheckLimitOccurrences, &QCheckBox::clicked, this, &TFormFindBarOptions::on_CheckLimitOccurrences_clicked);
    connect(ButtonLockRange, &QToolButton::clicked, this, &TFormFindBarOptions::on_ButtonLockRange_clicked);
    connect(ButtonClose, &QToolButton::clicked, this, &TFormFindBarOptions::on_ButtonClose_clicked);
    connect(ColorCustomFore, &RColorPicker::ColorChanged, this, &TFormFindBarOptions::on_ColorCustomFore_ColorChanged);
    connect(ColorCustomBack, &RColorPicker::ColorChanged, this, &TFormFindBarOptions::on_ColorCustomBack_ColorChanged);
}

TFormFindBarOptions::~TFormFindBarOptions()
{
    if (FormFindBarOptions == this)
        FormFindBarOptions = nullptr;
}

void TFormFindBarOptions::Display(RToolButton* button, int openUp, const QRect& buttonRect, TFormFindBar* bar,
                                  RFindOptions* options, int mode, int findType, TFormEdit* edit, int advancedOpen)
{
    if (!options)
        return;
    fEdit = edit;
    fBar = bar;
    fOptionsRecord = options;
    fMode = mode;
    fType = findType;
    fAnchorX = buttonRect.left();
    fAnchorY = openUp ? buttonRect.top() : buttonRect.bottom() + 1;
    fPopupUp = openUp ? 1 : 0;
    SetToolButton(button);

    // Opening upward, the group keeps the panel's bottom on the button when it opens or closes.
    GroupAdvancedOptions->anchorWindow = fPopupUp;
    R_ClearStatusMessage();
    if ((GroupAdvancedOptions->expanded != 0) != (advancedOpen != 0))
        GroupAdvancedOptions->SetExpanded(advancedOpen ? 1 : 0);
    GroupAdvancedOptions->anchorX = buttonRect.left();
    GroupAdvancedOptions->anchorBottom = buttonRect.top();

    const RFindOptions& o = *options;
    const bool templateType = TFormFindBar::IsTemplateType(findType);
    const bool inFiles = mode == TFormFindBar::kFindInFiles || mode == TFormFindBar::kReplaceInFiles;

    CheckFindAllOccurances->setChecked(o.fFindAllOccurrences != 0);
    CheckFindAllOccurances->setVisible(mode == TFormFindBar::kFind);
    CheckFindAllOccurances->setEnabled(!templateType);
    CheckShowAllReplacements->setChecked(o.fShowAllReplacements != 0);
    CheckShowAllReplacements->setVisible(mode == TFormFindBar::kReplace);
    CheckPadWithZeros->setChecked(o.fPadWithZeros != 0);
    CheckPadWithZeros->setVisible(mode == TFormFindBar::kReplace || mode == TFormFindBar::kReplaceInFiles);
    CheckMatchCase->setChecked(o.fMatchCase != 0);
    CheckWholeWord->setChecked(o.fWholeWord != 0);
    CheckRegularExpressions->setChecked(o.fMethod == RFindOptions::kMethodRegex);
    CheckRegularExpressions->setEnabled(!templateType);
    CheckWildcardSearch->setChecked(o.fMethod == RFindOptions::kMethodWildcards);
    CheckWildcardSearch->setEnabled(!templateType);
    CheckMultipleRanges->setChecked(o.fMultipleRanges != 0);
    CheckMultipleRanges->setVisible(mode == TFormFindBar::kFind);
    CheckMultipleRanges->setEnabled(!templateType);
    CheckListAllFiles->setChecked(o.fListAllFiles != 0);
    CheckListAllFiles->setVisible(inFiles);
    CheckSubdirectories->setChecked(o.fSubdirectories != 0);
    CheckSubdirectories->setVisible(inFiles);
    RadioUp->setChecked(o.fDirection == 0);
    RadioDown->setChecked(o.fDirection == 1);
    GroupRange->setEnabled(!templateType);
    GroupFloat->setVisible(IsFloatType(findType));
    EditTolerance->setText(o.fTolerance);
    CheckIncremental->setChecked(o.fIncremental != 0);
    CheckAllowWrapping->setChecked(o.fWrap != 0);
    CheckAllowTypeSpecifiers->setChecked(o.fTypeSpecifiers != 0);
    CheckHideAfterSearch->setChecked(o.fHideAfterSearch != 0);
    CheckQuickFindNext->setChecked(o.fQuickFindNext != 0);
    CheckSymbolicLinks->setChecked(o.fSymbolicLinks != 0);
    CheckSymbolicLinks->setVisible(inFiles);
    CheckCustomColor->setChecked(o.fCustomColor != 0);
    CheckCustomColor->setEnabled(!templateType);
    ColorCustomFore->SetColor(o.fColor.fore);
    ColorCustomBack->SetColor(o.fColor.back);
    CheckLimitOccurrences->setChecked(o.fLimitOccurrences != 0);
    CheckLimitOccurrences->setEnabled(!templateType);
    EditLimitOccurrences->setText(QString::number(o.fMaxOccurrences));
    EditLimitOccurrences->setEnabled(!templateType);
    LabelWilcardLength->setEnabled(!templateType);
    EditWildcardLength->setText(o.fMaxWildcardLength);
    EditWildcardLength->setEnabled(!templateType);
    LabelColorFore->setEnabled(!templateType);
    ColorCustomFore->setEnabled(!templateType);
    LabelColorBack->setEnabled(!templateType);
    ColorCustomBack->setEnabled(!templateType);

    SetupRangeButton();
    // After the template-type rule: a box already checked leaves its fields enabled.
    CheckEnabledStates();

    fOpen = true;
    Relayout(100);
    fLayoutTimer.start(kLayoutDelayMs, this);
    show();
}

void TFormFindBarOptions::Relayout(int width)
{
    if (layout())
        layout()->activate();
    resize(width, minimumSizeHint().height());
}

void TFormFindBarOptions::PlaceAtAnchor()
{
    move(fAnchorX, fPopupUp ? fAnchorY - height() : fAnchorY);
    R_CheckWindowOnScreen(this, false, fButton);
}

void TFormFindBarOptions::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    PlaceAtAnchor();
}

void TFormFindBarOptions::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != fLayoutTimer.timerId()) {
        QFrame::timerEvent(event);
        return;
    }
    fLayoutTimer.stop();
    Relayout(width());
    PlaceAtAnchor();
}

void TFormFindBarOptions::HideWindow()
{
    if (!fOpen || !fOptionsRecord) {
        hide();
        return;
    }
    fOpen = false;
    fLayoutTimer.stop();
    RFindOptions& o = *fOptionsRecord;
    if (!CheckPadWithZeros->isHidden())
        o.fPadWithZeros = CheckPadWithZeros->isChecked() ? 1 : 0;
    o.fMatchCase = CheckMatchCase->isChecked() ? 1 : 0;
    o.fWholeWord = CheckWholeWord->isChecked() ? 1 : 0;
    if (!CheckFindAllOccurances->isHidden())
        o.fFindAllOccurrences = CheckFindAllOccurances->isChecked() ? 1 : 0;
    if (!CheckShowAllReplacements->isHidden())
        o.fShowAllReplacements = CheckShowAllReplacements->isChecked() ? 1 : 0;
    const QString tolerance = EditTolerance->text();
    o.fTolerance = tolerance;
    o.fMultipleRanges = CheckMultipleRanges->isChecked() ? 1 : 0;
    o.fMethod = CheckWildcardSearch->isChecked()       ? RFindOptions::kMethodWildcards
                : CheckRegularExpressions->isChecked() ? RFindOptions::kMethodRegex
                                                       : RFindOptions::kMethodNormal;
    o.fDirection = RadioDown->isChecked() ? 1 : 0;
    if (!CheckSubdirectories->isHidden())
        o.fSubdirectories = CheckSubdirectories->isChecked() ? 1 : 0;
    if (!CheckSymbolicLinks->isHidden())
        o.fSymbolicLinks = CheckSymbolicLinks->isChecked() ? 1 : 0;
    if (!CheckListAllFiles->isHidden())
        o.fListAllFiles = CheckListAllFiles->isChecked() ? 1 : 0;
    o.fTypeSpecifiers = CheckAllowTypeSpecifiers->isChecked() ? 1 : 0;
    o.fWrap = CheckAllowWrapping->isChecked() ? 1 : 0;
    o.fIncremental = CheckIncremental->isChecked() ? 1 : 0;
    o.fQuickFindNext = CheckQuickFindNext->isChecked() ? 1 : 0;

    // Bad numbers are refused one by one; the last warning is the one left showing.
    if (IsFloatType(fType) && (tolerance.isEmpty() || !R_IsNumber(tolerance) || R_ToNumber(tolerance) < 0))
        R_ShowStatusWarning(QStringLiteral("Invalid tolerance value '") + tolerance + QStringLiteral("'."));
    int count = 0;
    const QString wildcard = EditWildcardLength->text();
    if (ReadPositiveCount(wildcard, &count))
        o.fMaxWildcardLength = wildcard;
    else
        R_ShowStatusWarning(QStringLiteral("Invalid maximum wildcard length '") + wildcard + QStringLiteral("'."));
    const QString limit = EditLimitOccurrences->text();
    if (ReadPositiveCount(limit, &count))
        o.fMaxOccurrences = count;
    else
        R_ShowStatusWarning(QStringLiteral("Invalid limit find occurrences value '") + limit + QStringLiteral("'."));

    o.fCustomColor = CheckCustomColor->isChecked() ? 1 : 0;
    SaveColor();
    o.fHideAfterSearch = CheckHideAfterSearch->isChecked() ? 1 : 0;
    o.fLimitOccurrences = CheckLimitOccurrences->isChecked() ? 1 : 0;

    SetToolButton(nullptr);
    TFormFindBar::fOptionsExpanded = GroupAdvancedOptions->expanded ? 1 : 0;
    hide();
}

void TFormFindBarOptions::SetToolButton(RToolButton* button)
{
    if (fButton)
        fButton->SetPressed(0);
    fButton = button;
    if (fButton)
        fButton->SetPressed(1);
}

void TFormFindBarOptions::SetupRangeButton()
{
    const QString lockText = QStringLiteral("Lock to\nSelection");
    const QIcon lockIcon(QStringLiteral(":/Icons/resources/lock_find_16.png"));
    if (!fEdit || fMode == TFormFindBar::kFindInFiles || fMode == TFormFindBar::kReplaceInFiles) {
        ButtonLockRange->setText(lockText);
        ButtonLockRange->setIcon(lockIcon);
        ButtonLockRange->setEnabled(false);
    } else if (fEdit->GetLockedFindRange()) {
        ButtonLockRange->setText(QStringLiteral("Unlock\nSelection"));
        ButtonLockRange->setIcon(QIcon(QStringLiteral(":/Icons/resources/unlock_find_16.png")));
        ButtonLockRange->setEnabled(true);
    } else {
        ButtonLockRange->setText(lockText);
        ButtonLockRange->setIcon(lockIcon);
        ButtonLockRange->setEnabled(fEdit->GetSelSize() > 0);
    }
    ButtonLockRange->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TFormFindBarOptions::CheckEnabledStates()
{
    const bool color = CheckCustomColor->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(LabelColorFore), static_cast<QWidget*>(ColorCustomFore),
                            static_cast<QWidget*>(LabelColorBack), static_cast<QWidget*>(ColorCustomBack)})
        widget->setEnabled(color);
    EditLimitOccurrences->setEnabled(CheckLimitOccurrences->isChecked());
}

void TFormFindBarOptions::SaveColor()
{
    if (fOptionsRecord)
        fOptionsRecord->fColor = RTextColor(ColorCustomFore->GetColor(), ColorCustomBack->GetColor());
}

void TFormFindBarOptions::RefreshBar(bool hexBytes, bool button, bool layout)
{
    if (!fBar)
        return;
    if (hexBytes)
        fBar->RefreshHexBytes();
    if (button)
        fBar->UpdateOptionsButton();
    if (layout)
        fBar->Layout();
}

void TFormFindBarOptions::on_CheckMatchCase_clicked(bool checked)
{
    if (fOptionsRecord)
        fOptionsRecord->fMatchCase = checked ? 1 : 0;
    RefreshBar(false, true, true);
}

void TFormFindBarOptions::on_CheckWholeWord_clicked(bool checked)
{
    if (fOptionsRecord)
        fOptionsRecord->fWholeWord = checked ? 1 : 0;
    RefreshBar(false, true, true);
}

void TFormFindBarOptions::on_CheckAllowTypeSpecifiers_clicked(bool checked)
{
    if (fOptionsRecord)
        fOptionsRecord->fTypeSpecifiers = checked ? 1 : 0;
    RefreshBar(true, false, false);
}

void TFormFindBarOptions::on_CheckPadWithZeros_clicked(bool checked)
{
    if (fOptionsRecord)
        fOptionsRecord->fPadWithZeros = checked ? 1 : 0;
    RefreshBar(true, false, false);
}

void TFormFindBarOptions::on_CheckRegularExpressions_clicked(bool checked)
{
    // setChecked runs no clicked handler, so the other box's handler stays out of it.
    if (checked)
        CheckWildcardSearch->setChecked(false);
    if (fOptionsRecord)
        fOptionsRecord->fMethod = checked ? RFindOptions::kMethodRegex : RFindOptions::kMethodNormal;
    RefreshBar(true, true, true);
}

void TFormFindBarOptions::on_CheckWildcardSearch_clicked(bool checked)
{
    if (checked)
        CheckRegularExpressions->setChecked(false);
    if (fOptionsRecord)
        fOptionsRecord->fMethod = checked ? RFindOptions::kMethodWildcards : RFindOptions::kMethodNormal;
    RefreshBar(true, true, false);
}

void TFormFindBarOptions::on_CheckCustomColor_clicked(bool)
{
    CheckEnabledStates();
}

void TFormFindBarOptions::on_CheckLimitOccurrences_clicked(bool)
{
    CheckEnabledStates();
}

void TFormFindBarOptions::on_ButtonLockRange_clicked(bool)
{
    if (!fEdit)
        return;
    if (fEdit->GetLockedFindRange()) {
        fEdit->SetLockedFindRange(0);
    } else {
        const Rint64 start = fEdit->GetSelStart();
        const Rint64 size = fEdit->GetSelSize();
        fEdit->SetLockedFindSpan(start, size);
        fEdit->SetLockedFindRange(size > 0 ? 1 : 0);
    }
    SetupRangeButton();
    RefreshBar(false, false, true);
}

void TFormFindBarOptions::on_ButtonClose_clicked(bool)
{
    HideWindow();
}

void TFormFindBarOptions::on_ColorCustomFore_ColorChanged(int)
{
    SaveColor();
    if (fBar)
        fBar->RestoreFocus();
}

void TFormFindBarOptions::on_ColorCustomBack_ColorChanged(int)
{
    SaveColor();
    if (fBar)
        fBar->RestoreFocus();
}

void TFormFindBarOptions::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        HideWindow();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool TFormFindBarOptions::event(QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        HideWindow();
        if (FormFindBar && FormFindBar->window())
            FormFindBar->window()->activateWindow();
    } else if (event->type() == QEvent::MouseButtonPress && fButton) {
        // A press on the opening button closes the pop-up rather than opening it again.
        if (R_CheckCloseFrameByButton(this, static_cast<QMouseEvent*>(event), fButton))
            return true;
    }
    return QFrame::event(event);
}
