#include "RAppGlobals.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RSettings.h"

#include <QMessageBox>

namespace {

// Results of the permission question's buttons.
constexpr int kAnswerAllow = 0;
constexpr int kAnswerCancel = 1;
constexpr int kAnswerDeny = 2;
constexpr int kAnswerDenyAll = 3;

} // namespace

int RCompile::CheckTemplatePermission(const _node* node, const char* functionName, int group, const QString& question,
                                      const char* deniedFormat)
{
    const int allowed = group;
    const int denied = group << 1;
    const int deniedForAll = group << 2;
    if (permissions & allowed)
        return 0;
    if (permissions & denied)
        RuntimeError(node, deniedFormat, functionName);

    QString text = question;
    if (gSettings->FindTemplateByFilename(fileName, 1, 1))
        text += QStringLiteral(
            "\n\nWARNING: This template has been installed from the public repository and do not grant permissions "
            "to this template unless you understand what it is trying to do. The reason for asking special "
            "permissions should be listed in the comments at the beginning of the template file.");
    // No one to ask (no window, or no-warnings mode) takes the reject button.
    int answer = kAnswerCancel;
    if (!gSuppressErrors && connect) {
        emit connect->onMessageBox(int(QMessageBox::Question), text, QStringLiteral("&Allow"), kAnswerAllow,
                                   QStringLiteral("&Deny"), kAnswerDeny, QStringLiteral("&Deny All"), kAnswerDenyAll,
                                   QStringLiteral("&Cancel"), kAnswerCancel, QString(), &answer);
        connect->WaitForSlot();
    }
    switch (answer) {
    case kAnswerAllow:
        permissions |= allowed;
        return 0;
    case kAnswerDeny:
        permissions |= denied;
        RuntimeError(node, deniedFormat, functionName);
    case kAnswerDenyAll:
        permissions |= denied | deniedForAll;
        RuntimeError(node, deniedFormat, functionName);
    default:
        RuntimeError(node, "Function '%s' was cancelled by the user.", functionName);
    }
}
