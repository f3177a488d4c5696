#include "RBuiltinIO.h"
#include "RBuiltinText.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RList.h"
#include "RUtilText.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

using namespace rbuiltin;
using rbuiltinio::Argument;

// The output panel belongs to the main thread: each request waits until the main thread has carried it out, so
// output the run writes afterwards lands after it.

RVariant RCompile::OutputPaneClear(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    if (connect) {
        emit connect->onOutputPanelClear();
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::OutputPaneCopy(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    if (connect) {
        emit connect->onOutputPanelCopy();
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::OutputPaneSave(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    // The panel's text goes to a file of its own, never into the template's document, so even a template working on
    // its own document needs the permission to write other files.
    CheckWrite(node, nullptr, 0, 1, 1);
    const QString name = QString::fromUtf8(TextBytes(*Argument(args, 0)));
    int result = -1;
    if (connect) {
        emit connect->onOutputPanelSave(name, &result);
        connect->WaitForSlot();
    }
    return RVariant(kInt, result);
}

RVariant RCompile::Assert(_node* node, RList* args)
{
    if (args->GetCount() == 1)
        args->Add(new RVariant(MakeString("", 0)));
    CheckArguments(node, args, nullptr, 2, kInt, RVariant::kString, -1, -1, -1, 0);
    if (Argument(args, 0)->data.i != 0)
        return RVariant(kInt, 0);
    // The message is shown as HTML: the template's text must not become markup.
    const QByteArray message = R_HTMLFromPlainText(QString::fromUtf8(TextBytes(*Argument(args, 1)))).toUtf8();
    RuntimeError(node, "Assertion Failed: %s", message.constData());
}

namespace {
std::atomic<RCompile::SleepHook> gSleepHook{nullptr};
}

void RCompile::SetSleepHook(SleepHook hook)
{
    gSleepHook.store(hook);
}

RVariant RCompile::Sleep(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int milliseconds = Argument(args, 0)->data.i;
    if (milliseconds <= 0)
        return RVariant(kInt, 0);
    // A long pause on the main thread would freeze the window without this.
    if (milliseconds > 1000)
        QCoreApplication::processEvents();
    if (SleepHook hook = gSleepHook.load())
        hook(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    return RVariant(kInt, 0);
}
