#include "FormEdit.h"
#include "RConfig.h"
#include "RDocumentChromeLink.h"
#include "RScrollAreaZyq.h"
#include "RTheme.h"
#include "RToolButton.h"
#include "RUtilPath.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

constexpr int kRunStateIdle = 0;
constexpr int kRunStateStopped = 2;
const char kIconFolder[] = ":/Icons/resources/";
// The main-window commands of the six debug buttons, left to right.
const char* const kDebugActions[6] = {"ActionDebugContinue", "ActionDebugPause",    "ActionDebugStop",
                                      "ActionDebugStepOver", "ActionDebugStepInto", "ActionDebugStepOut"};

QIcon FolderIcon(const char* name)
{
    return QIcon(QString::fromLatin1(kIconFolder) + QString::fromLatin1(name));
}

int RunState()
{
    RDocumentChromeLink* chrome = R_GetDocumentChromeLink();
    return chrome ? chrome->GetRunState() : kRunStateIdle;
}

// The configured switches of the Run, Repository and debug buttons; on without a configuration.
int Setting(int RConfig::*field)
{
    return gConfig ? gConfig->*field : 1;
}

// Sets a spacer's height only when it differs, so that the layout does not run again for nothing.
void SetSpacerHeight(QWidget* spacer, int height)
{
    if (spacer->minimumHeight() != height || spacer->maximumHeight() != height)
        spacer->setFixedHeight(height);
}

} // namespace

bool TFormEdit::IsSyntax() const
{
    return GetFilename().endsWith(QLatin1String(".syntaxzyq"), Qt::CaseSensitive);
}

void TFormEdit::CreateFloatingButtons()
{
    if (fFloatingRun)
        return;
    fFloatingRun = new RToolButton(this);
    fFloatingRun->setObjectName(QStringLiteral("FloatingRun"));
    fFloatingRun->setIcon(FolderIcon("run_20.png"));
    fFloatingRun->setIconSize(QSize(8, 20));
    fFloatingRun->setPopupMode(QToolButton::MenuButtonPopup);
    // The arrow has no menu of its own: a press there asks for the list of files to run on (popup).
    fFloatingRun->customPress = 1;
    fFloatingRun->setContextMenuPolicy(Qt::CustomContextMenu);
    fFloatingRun->resize(fFloatingRun->sizeHint());
    connect(fFloatingRun, &QToolButton::clicked, this, &TFormEdit::On_ButtonFloatingRun_Clicked);
    connect(fFloatingRun, &RToolButton::popup, this, &TFormEdit::On_ButtonFloatingRun_Popup);
    connect(fFloatingRun, &QWidget::customContextMenuRequested, this,
            &TFormEdit::On_FileBarFloating_customContextMenuRequested);

    fFloatingRepository = new RToolButton(this);
    fFloatingRepository->setObjectName(QStringLiteral("FloatingRepository"));
    fFloatingRepository->setIcon(FolderIcon("RepFileNone_20.png"));
    fFloatingRepository->setIconSize(QSize(20, 20));
    fFloatingRepository->setContextMenuPolicy(Qt::CustomContextMenu);
    fFloatingRepository->resize(fFloatingRepository->sizeHint());
    fFloatingRepository->setMenu(BuildRepositoryMenu());
    fFloatingRepository->setPopupMode(QToolButton::InstantPopup);
    fFloatingRepository->hide();
    connect(fFloatingRepository, &QWidget::customContextMenuRequested, this,
            &TFormEdit::On_FileBarFloating_customContextMenuRequested);

    RDocumentChromeLink* chrome = R_GetDocumentChromeLink();
    for (const char* name : kDebugActions) {
        auto* button = new RToolButton(this);
        button->setObjectName(QStringLiteral("Floating") + QString::fromLatin1(name).mid(6));
        if (QAction* action = chrome ? chrome->FindAction(QString::fromLatin1(name)) : nullptr)
            button->setDefaultAction(action);
        button->setIconSize(QSize(20, 20));
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        button->resize(fFloatingRepository->sizeHint());
        button->hide();
        connect(button, &QWidget::customContextMenuRequested, this,
                &TFormEdit::On_FileBarFloating_customContextMenuRequested);
        fFloatingDebug.append(button);
    }
    ColorFloatingButtons();
    UpdateRepositoryIcon();
}

void TFormEdit::CreateFloatingSyntaxButtons()
{
    if (fFloatingSyntax)
        return;
    fFloatingSyntax = new RToolButton(this);
    fFloatingSyntax->setObjectName(QStringLiteral("FloatingSyntax"));
    fFloatingSyntax->setIcon(FolderIcon("syntax_run_20.png"));
    fFloatingSyntax->setIconSize(QSize(20, 20));
    fFloatingSyntax->setToolTip(QStringLiteral("Refresh Syntax"));
    fFloatingSyntax->resize(fFloatingSyntax->sizeHint());
    connect(fFloatingSyntax, &QToolButton::clicked, this, &TFormEdit::On_ButtonFloatingRunSyntax_Clicked);
    ColorFloatingButtons();
}

void TFormEdit::ColorFloatingButtons()
{
    if (!gTheme)
        return;
    const QColor text = gTheme->GetQColor(4);
    const QColor window = gTheme->GetQColor(13);
    QList<RToolButton*> buttons = fFloatingDebug;
    buttons << fFloatingRun << fFloatingRepository << fFloatingSyntax;
    for (RToolButton* button : buttons) {
        if (!button)
            continue;
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, text);
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Window, window);
        button->setPalette(palette);
    }
}

bool TFormEdit::GetFloatingDebugButtonVisible(int index) const
{
    if (index < 0 || index > 5)
        return false;
    if (RunState() == kRunStateStopped)
        return index != 1;
    RDocumentChromeLink* chrome = R_GetDocumentChromeLink();
    if (index == 1)
        return chrome && chrome->IsDebugEnabled();
    return index == 2;
}

void TFormEdit::ApplyFloatingButtons()
{
    int reserved = 0;
    const bool source = (IsScript() || IsTemplate()) && !IsCalculator();
    if (source) {
        CreateFloatingButtons();
        const bool debugging = RunState() != kRunStateIdle && Setting(&RConfig::fFileBarDebug);
        if (debugging) {
            for (int i = 0; i < fFloatingDebug.size(); ++i)
                fFloatingDebug[i]->setVisible(GetFloatingDebugButtonVisible(i));
            fFloatingRun->hide();
            fFloatingRepository->hide();
            reserved = fFloatingRun->height();
        } else {
            const bool run = Setting(&RConfig::fFileBarRun) != 0;
            fFloatingRun->setVisible(run);
            const bool repository = Setting(&RConfig::fFileBarRepository) != 0;
            fFloatingRepository->setVisible(repository);
            for (RToolButton* button : fFloatingDebug)
                button->hide();
            const bool isTemplate = IsTemplate() != 0;
            const QString target = GetFileTargetName();
            QString tip;
            if (isTemplate)
                tip = target.isEmpty() ? QStringLiteral("Run Template on File")
                                       : QStringLiteral("Run Template on File: ") + R_GetBaseName(target);
            else
                tip = target.isEmpty() ? QStringLiteral("Run Script")
                                       : QStringLiteral("Run Script on File: ") + R_GetBaseName(target);
            // A template without a target asks for one first: no key runs it directly.
            if (!(isTemplate && target.isEmpty())) {
                RDocumentChromeLink* chrome = R_GetDocumentChromeLink();
                QAction* action = chrome ? chrome->FindAction(isTemplate ? QStringLiteral("ActionTemplateRun")
                                                                         : QStringLiteral("ActionScriptRun"))
                                         : nullptr;
                if (action && !action->shortcut().isEmpty())
                    tip += QStringLiteral(" (") + action->shortcut().toString(QKeySequence::NativeText) +
                           QStringLiteral(")");
            }
            fFloatingRun->setToolTip(tip);
            if (run || repository)
                reserved = fFloatingRun->height();
        }
        if (fFloatingSyntax)
            fFloatingSyntax->hide();
    } else {
        if (IsSyntax()) {
            CreateFloatingSyntaxButtons();
            fFloatingSyntax->show();
            reserved = fFloatingSyntax->height();
        } else if (fFloatingSyntax) {
            fFloatingSyntax->hide();
        }
        QList<RToolButton*> others = fFloatingDebug;
        others << fFloatingRun << fFloatingRepository;
        for (RToolButton* button : others)
            if (button)
                button->hide();
    }
    PlaceFloatingButtons();

    RScrollAreaZyq* under = IsSplitVisible() ? ScrollAreaTop : ScrollArea;
    for (RScrollAreaZyq* area : {ScrollArea, ScrollAreaTop}) {
        const bool keeps = reserved > 0 && area == under;
        SetSpacerHeight(area->SpacerMiniMapTop, keeps ? reserved + 4 : 1);
        area->MiniMap->SetDropTopLine(keeps ? 1 : 0);
    }
}

void TFormEdit::On_ButtonFloatingRun_Clicked()
{
    if (IsTemplate() && GetFileTargetName().isEmpty()) {
        On_ButtonFloatingRun_Popup();
        return;
    }
    RunOnTarget(this);
}

void TFormEdit::On_ButtonFloatingRun_Popup()
{
    DisplayFileBarFilePopup(this, 0, fFloatingRun, nullptr);
}

void TFormEdit::On_ButtonFloatingRunSyntax_Clicked()
{
    if (RDocumentChromeLink* chrome = R_GetDocumentChromeLink())
        chrome->RefreshSyntax(QString());
}

void TFormEdit::On_FileBarFloating_customContextMenuRequested(const QPoint&)
{
    if (!fFloatingMenu) {
        fFloatingMenu = std::make_unique<QMenu>(this);
        fFloatingMenu->addAction(ActionFileBarFloatingRun);
        fFloatingMenu->addAction(ActionFileBarFloatingRepository);
        fFloatingMenu->addAction(ActionFileBarFloatingDebug);
        connect(ActionFileBarFloatingRun, &QAction::triggered, this, &TFormEdit::on_ActionFileBarFloatingRun_triggered);
        connect(ActionFileBarFloatingRepository, &QAction::triggered, this,
                &TFormEdit::on_ActionFileBarFloatingRepository_triggered);
        connect(ActionFileBarFloatingDebug, &QAction::triggered, this,
                &TFormEdit::on_ActionFileBarFloatingDebug_triggered);
    }
    for (QAction* action : {ActionFileBarFloatingRun, ActionFileBarFloatingRepository, ActionFileBarFloatingDebug})
        action->setCheckable(true);
    ActionFileBarFloatingRun->setChecked(Setting(&RConfig::fFileBarRun) != 0);
    ActionFileBarFloatingRepository->setChecked(Setting(&RConfig::fFileBarRepository) != 0);
    ActionFileBarFloatingDebug->setChecked(Setting(&RConfig::fFileBarDebug) != 0);
    fFloatingMenu->popup(QCursor::pos());
}

namespace {

void StoreFloatingSetting(int RConfig::*field, bool checked)
{
    if (gConfig)
        gConfig->*field = checked ? 1 : 0;
    if (RDocumentChromeLink* chrome = R_GetDocumentChromeLink())
        chrome->UpdateAllFloatingFileBars();
}

} // namespace

void TFormEdit::on_ActionFileBarFloatingRun_triggered(bool checked)
{
    StoreFloatingSetting(&RConfig::fFileBarRun, checked);
    if (!R_GetDocumentChromeLink())
        ApplyFloatingButtons();
}

void TFormEdit::on_ActionFileBarFloatingRepository_triggered(bool checked)
{
    StoreFloatingSetting(&RConfig::fFileBarRepository, checked);
    if (!R_GetDocumentChromeLink())
        ApplyFloatingButtons();
}

void TFormEdit::on_ActionFileBarFloatingDebug_triggered(bool checked)
{
    StoreFloatingSetting(&RConfig::fFileBarDebug, checked);
    if (!R_GetDocumentChromeLink())
        ApplyFloatingButtons();
}
