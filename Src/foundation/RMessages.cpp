#include "RMessages.h"

#include "RAppGlobals.h"
#include "RAssert.h"
#include "RMainThreadBridge.h"
#include "RMainThreadCall.h"
#include "RMainWindowLink.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RUnaskedQuestion.h"
#include "RUtilCore.h"
#include "RUtilPath.h"
#include "RWindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kProgramName = "Zyq Editor";
const char* const kWindowIcon = ":/Icons/resources/zyq_icon_32x32.png";

enum class BoxKind
{
    Info,
    Warning,
    Error,
    Fatal
};

struct BoxStyle
{
    const char* prefix;
    QMessageBox::Icon icon;
};

const BoxStyle& StyleOf(BoxKind kind)
{
    static const BoxStyle styles[] = {
        {"", QMessageBox::Information},
        {"Warning: ", QMessageBox::Warning},
        {"Error: ", QMessageBox::Critical},
        {"Fatal Error: ", QMessageBox::Critical},
    };
    return styles[int(kind)];
}

// Before a main window is registered R_InMainThread cannot tell, so the application's thread decides.
bool OnMainThread()
{
    if (R_GetMainWindowLink())
        return R_InMainThread();
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void PrintToStderr(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Without a running event loop QCoreApplication::exit would be forgotten, and the process must end all the same.
void ExitFatal()
{
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) {
        R_ExitApplication(-1);
        return;
    }
    std::fflush(nullptr);
    std::exit(-1);
}

void ShowOneButtonBox(BoxKind kind, const QString& text)
{
    const BoxStyle& style = StyleOf(kind);
    if (!OnMainThread()) {
        if (R_GetMainWindowLink()) {
            // Blocks until the box has been closed on the main thread.
            RMainThreadCall::Run(nullptr, [kind, &text] { ShowOneButtonBox(kind, text); });
            return;
        }
        PrintToStderr(QLatin1String(style.prefix) + text);
        if (kind == BoxKind::Fatal) {
            // The main thread is running on: leave static objects alone rather than destroy them under it.
            std::fflush(nullptr);
            std::_Exit(-1);
        }
        return;
    }

    // A batch run must not end with success after an error nobody saw.
    if (kind == BoxKind::Error && (gSuppressErrors || gNoInterface) && gExitCode == 0)
        gExitCode = -100;
    const bool waitCursor = R_IsWaitCursorShown();
    if (waitCursor)
        R_ShowNormalCursor();
    R_MessageBox(style.icon, QLatin1String(style.prefix) + text, QStringLiteral("&OK"), QMessageBox::AcceptRole);
    if (waitCursor)
        R_ShowWaitCursor();
    if (kind == BoxKind::Fatal)
        ExitFatal();
}

} // namespace

void R_PrintUnaskedQuestion(const QString& text, const QString& answer)
{
    PrintToStderr(text + QStringLiteral("\n(Not asked without a window: answered '") + R_RemoveAmpersand(answer) +
                  QStringLiteral("'.)"));
}

int R_MessageBox(QMessageBox::Icon icon, const QString& text, const QString& button1, int role1, const QString& button2,
                 int role2, const QString& button3, int role3, const QString& button4, int role4, const QString& title)
{
    const QString* const texts[] = {&button1, &button2, &button3, &button4};
    const int roles[] = {role1, role2, role3, role4};

    const bool haveApplication = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (gSuppressErrors || gNoInterface || !haveApplication) {
        // Without a window or an application object nobody could answer: say it on stderr at least.
        int answer = -1;
        int buttons = 0;
        for (int i = 0; i < 4; ++i) {
            if (roles[i] == -1)
                continue;
            ++buttons;
            if (answer == -1 || (roles[i] == QMessageBox::RejectRole && roles[answer] != QMessageBox::RejectRole))
                answer = i;
        }
        if (!gSuppressErrors) {
            if (buttons > 1)
                R_PrintUnaskedQuestion(text, *texts[answer]);
            else
                PrintToStderr(text);
        }
        return answer == -1 ? -1 : roles[answer];
    }
    R_ASSERT(OnMainThread());

    RMainWindowLink* link = R_GetMainWindowLink();
    QPointer<QWidget> frame = link ? link->GetFrameWindow() : nullptr;
    QPointer<QMessageBox> box = new QMessageBox(frame);
    // Modality must be set before the box is shown (exec() on a visible window does not make it modal) and before
    // any window flag, which QMessageBox::setWindowModality resets.
    box->setWindowModality(Qt::ApplicationModal);
    box->setEnabled(true);
    box->setTextInteractionFlags(box->textInteractionFlags() | Qt::TextSelectableByMouse);
    if (!link)
        box->setWindowIcon(QIcon(QString::fromLatin1(kWindowIcon)));

    struct Added
    {
        QAbstractButton* button;
        int role;
    };
    QList<Added> added;
    // A button without a label is no button: it could only be clicked blind.
    for (int i = 0; i < 4; ++i) {
        if (roles[i] != -1 && !texts[i]->isEmpty())
            added.append(Added{box->addButton(*texts[i], QMessageBox::ButtonRole(roles[i])), roles[i]});
    }
    QAbstractButton* escape = added.isEmpty() ? nullptr : added.first().button;
    for (const Added& a : added) {
        if (a.role == QMessageBox::RejectRole) {
            escape = a.button;
            break;
        }
    }
    if (escape)
        box->setEscapeButton(escape);
    // The first button is the one Enter presses. Left to itself the box picks by role in its platform's layout
    // order, which in "Reload", "Always Reload" puts the lasting choice under Enter.
    if (!added.isEmpty())
        box->setDefaultButton(qobject_cast<QPushButton*>(added.first().button));

    box->setIcon(icon);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setWindowTitle(title.isEmpty() ? QString::fromLatin1(kProgramName) : title);
    // Floating tab groups that are main windows of their own would otherwise cover the box.
    if (gSettings->floatingTabGroupStyle != 0)
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);

    QPointer<RProgress> progress = gProgressMain;
    if (progress)
        progress->PauseProgress();

    box->ensurePolished();
    box->adjustSize();
    if (frame)
        R_SetWindowCentered(box, frame);
    box->show();
    // The layout is final only once the event loop has run: size and centre again then.
    QTimer::singleShot(0, box, [box = box.data(), frame] {
        box->adjustSize();
        if (frame)
            R_SetWindowCentered(box, frame);
    });
    box->exec();

    if (progress)
        progress->UnpauseProgress();

    int result = -1;
    if (box) {
        QAbstractButton* clicked = box->clickedButton();
        for (const Added& a : added) {
            if (a.button == clicked) {
                result = a.role;
                break;
            }
        }
        delete box.data();
    }
    return result;
}

void R_ShowInfo(const QString& text)
{
    ShowOneButtonBox(BoxKind::Info, text);
}

void R_ShowWarning(const QString& text)
{
    ShowOneButtonBox(BoxKind::Warning, text);
}

void R_ShowError(const QString& text)
{
    ShowOneButtonBox(BoxKind::Error, text);
}

void R_ShowFatalError(const QString& text)
{
    ShowOneButtonBox(BoxKind::Fatal, text);
}

void R_ShowStatusMessage(const QString& text, int hold)
{
    RMainWindowLink* link = R_GetMainWindowLink();
    if (!link)
        return;
    if (R_InMainThread())
        link->ShowStatusMessage(text, hold);
    else
        emit RMainThreadBridge::Instance()->onShowStatusMessage(text, hold);
}

void R_ShowStatusWarning(const QString& text, int holdMs, int wait)
{
    RMainWindowLink* link = R_GetMainWindowLink();
    if (!link)
        return;
    if (R_InMainThread())
        link->ShowStatusWarning(text, holdMs, wait);
    else
        emit RMainThreadBridge::Instance()->onShowStatusWarning(text, holdMs, wait);
}

void R_ShowStatusOverride(const QString& text)
{
    RMainWindowLink* link = R_GetMainWindowLink();
    if (!link)
        return;
    if (R_InMainThread())
        link->ShowStatusOverride(text);
    else
        emit RMainThreadBridge::Instance()->onShowStatusOverride(text);
}

void R_ReplaceStatusMessage(const QString& text, int hold)
{
    RMainWindowLink* link = R_GetMainWindowLink();
    if (!link)
        return;
    if (R_InMainThread())
        link->ReplaceStatusMessage(text, hold);
    else
        emit RMainThreadBridge::Instance()->onReplaceStatusMessage(text, hold);
}

void R_ClearStatusMessage()
{
    RMainWindowLink* link = R_GetMainWindowLink();
    if (!link)
        return;
    if (R_InMainThread())
        link->ClearStatusMessage();
    else
        emit RMainThreadBridge::Instance()->onClearStatusMessage();
}

QString R_GetStatusMessage()
{
    RMainWindowLink* link = R_GetMainWindowLink();
    return link && R_InMainThread() ? link->GetStatusMessage() : QString();
}

bool R_GetStatusMessageHighlighted()
{
    RMainWindowLink* link = R_GetMainWindowLink();
    return link && R_InMainThread() && link->GetHighlightStatusBar();
}

void R_EnableTitleBarMasks(bool on)
{
    RMainWindowLink* link = R_GetMainWindowLink();
    if (!link)
        return;
    if (R_InMainThread()) {
        link->EnableTitleBarMasks(on);
        return;
    }
    RMainThreadCall::Post(nullptr, [on] { R_EnableTitleBarMasks(on); });
}
