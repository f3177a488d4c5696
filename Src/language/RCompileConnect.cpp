#include "RCompileConnect.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QThread>
#include <QTimer>
#include <tuple>
#include <type_traits>

// One request on its way to the main thread: its arguments copied, its answers kept apart until they may be
// written into the interpreter's variables.
class RRequestCall
{
public:
    virtual ~RRequestCall() = default;
    // Runs the receiver's slot with the copies; the slot answers into the copies.
    virtual void Deliver(RCompileConnect* bridge) = 0;
    // Copies the answers into the interpreter's variables. Under the bridge's mutex, the interpreter blocked.
    virtual void WriteBack() = 0;
    // Fills the answers picked by mask with the failure values. Under the bridge's mutex, the interpreter blocked.
    virtual void WriteCancelled(const std::vector<bool>& mask, int failure) = 0;

    int request = 0;
    Ruint64 token = 0; // 0: nobody waits
};

namespace {

constexpr int kLogOutputRequest = 43;

bool OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// An argument given by value, by const reference or as an object pointer: passed on as it is.
template <typename T> struct RPlainArgument
{
    explicit RPlainArgument(const T& v) : value(v) {}
    void* Slot() { return &value; }
    void WriteBack() {}
    void Cancel(int) {}
    T value;
};

// An answer pointer into the interpreter's variables: the slot writes into a copy.
template <typename T> struct RAnswerArgument
{
    explicit RAnswerArgument(T* t) : target(t), copy(t ? *t : T()), pointer(t ? &copy : nullptr) {}
    RAnswerArgument(const RAnswerArgument&) = delete;
    RAnswerArgument& operator=(const RAnswerArgument&) = delete;
    void* Slot() { return &pointer; }
    void WriteBack()
    {
        if (target)
            *target = copy;
    }
    void Cancel(int failure)
    {
        if (!target)
            return;
        if constexpr (std::is_same_v<T, int>)
            *target = failure;
        else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QStringList>)
            target->clear();
        else if constexpr (std::is_pointer_v<T>)
            *target = nullptr;
    }
    T* target;
    T copy;
    T* pointer;
};

template <typename T> struct IsAnswer : std::false_type
{
};
template <> struct IsAnswer<int*> : std::true_type
{
};
template <> struct IsAnswer<qint64*> : std::true_type
{
};
template <> struct IsAnswer<double*> : std::true_type
{
};
template <> struct IsAnswer<QString*> : std::true_type
{
};
template <> struct IsAnswer<QStringList*> : std::true_type
{
};
template <> struct IsAnswer<RDocumentLink**> : std::true_type
{
};

template <typename T>
using RArgument = std::conditional_t<IsAnswer<T>::value, RAnswerArgument<std::remove_pointer_t<T>>, RPlainArgument<T>>;

} // namespace

template <typename... D> class RRequestCallOf final : public RRequestCall
{
public:
    template <typename... A> explicit RRequestCallOf(int r, A... args) : arguments(args...) { request = r; }

    void Deliver(RCompileConnect* bridge) override
    {
        std::apply(
            [bridge, this](auto&... argument) {
                void* argv[] = {nullptr, argument.Slot()...};
                bridge->Invoke(request, argv);
            },
            arguments);
    }
    void WriteBack() override
    {
        std::apply([](auto&... argument) { (argument.WriteBack(), ...); }, arguments);
    }
    void WriteCancelled(const std::vector<bool>& mask, int failure) override
    {
        size_t i = 0;
        std::apply(
            [&](auto&... argument) { ((i < mask.size() && mask[i] ? argument.Cancel(failure) : void(), ++i), ...); },
            arguments);
    }

private:
    std::tuple<RArgument<D>...> arguments;
};

RCompileConnect::RCompileConnect(QObject* parent) : RCompileConnect(nullptr, nullptr, parent) {}

RCompileConnect::RCompileConnect(QObject* receiver, QThread* interpreter, QObject* parent)
    : QObject(parent), base(receiver), thread(interpreter)
{
    // Queued delivery of the receivers' own connections copies these.
    qRegisterMetaType<RDocumentLink*>("RDocumentLink*");
    qRegisterMetaType<RDocumentLink**>("RDocumentLink**");
    qRegisterMetaType<RFile*>("RFile*");
    qRegisterMetaType<RProcess*>("RProcess*");
    qRegisterMetaType<Rint64*>("Rint64*");
    qRegisterMetaType<double*>("double*");
    qRegisterMetaType<int*>("int*");
    qRegisterMetaType<QString*>("QString*");
    qRegisterMetaType<QStringList*>("QStringList*");
    qRegisterMetaType<QStringList>("QStringList");

    // Connected before the receiver's queued slots, so that held-back output is posted before these requests.
    QObject::connect(this, &RCompileConnect::onBreakpoint, this, &RCompileConnect::PostWaitingOutput,
                     Qt::DirectConnection);
    QObject::connect(this, &RCompileConnect::onGotoLine, this, &RCompileConnect::PostWaitingOutput,
                     Qt::DirectConnection);
    QObject::connect(this, &RCompileConnect::onFlushOutput, this, &RCompileConnect::PostWaitingOutput,
                     Qt::DirectConnection);

    slotIndex.assign(kRequestCount + 1, -1);
    cancelMask.assign(kRequestCount + 1, {});
    const QMetaObject* own = metaObject();
    for (int request = 1; request <= kRequestCount; ++request) {
        const QMetaMethod signal = own->method(own->methodOffset() + request - 1);
        for (const QByteArray& name : signal.parameterNames())
            cancelMask[size_t(request)].push_back(name == "result" || name == "edit");
        if (!base)
            continue;
        const QByteArray slotName = "On_" + signal.name().mid(2);
        const QMetaObject* target = base->metaObject();
        for (int i = 0; i < target->methodCount(); ++i) {
            const QMetaMethod slot = target->method(i);
            if (slot.name() != slotName || slot.parameterCount() != signal.parameterCount())
                continue;
            bool same = true;
            for (int p = 0; p < slot.parameterCount() && same; ++p)
                same = slot.parameterMetaType(p) == signal.parameterMetaType(p);
            if (!same)
                continue;
            if (IsRoutedByEmit(request))
                slotIndex[size_t(request)] = i;
            else if (request == kLogOutputRequest)
                outputSlot = i;
            else
                QObject::connect(this, signal, base, slot, Qt::QueuedConnection);
            break;
        }
    }
    MakeRoutes();
    self = this;
    if (outputSlot >= 0) {
        QObject::connect(this, &RCompileConnect::onLogOutput, this, &RCompileConnect::QueueOutput,
                         Qt::DirectConnection);
        outputCheck = new QTimer(this);
        outputCheck->setSingleShot(true);
        outputCheck->setInterval(kOutputDelayMs);
        QObject::connect(outputCheck, &QTimer::timeout, this, [this] {
            std::lock_guard<std::mutex> lock(mutex);
            PostOutput();
        });
    }
}

RCompileConnect::~RCompileConnect() = default;

bool RCompileConnect::IsRoutedByEmit(int request)
{
    return (request >= 1 && request <= kRoutedByEmit) || request == kRequestCount;
}

bool RCompileConnect::RequestWaits(int request)
{
    return IsRoutedByEmit(request) && request != 24 && request != 39;
}

QByteArray RCompileConnect::RequestSignalName(int request)
{
    if (request < 1 || request > kRequestCount)
        return QByteArray();
    return staticMetaObject.method(staticMetaObject.methodOffset() + request - 1).name();
}

template <typename... A> void RCompileConnect::Route(void (RCompileConnect::*signal)(A...), int request)
{
    // Connected first, so it runs inside every emit before any other receiver sees the request.
    QObject::connect(
        this, signal, this,
        [this, request](A... args) {
            bool waits = RequestWaits(request);
            if constexpr (sizeof...(A) > 3) {
                using Cancelled = std::decay_t<std::tuple_element_t<3, std::tuple<A...>>>;
                if constexpr (std::is_same_v<Cancelled, int>) {
                    if (request == 1)
                        waits = std::get<3>(std::forward_as_tuple(args...)) == 0;
                }
            }
            Issue<A...>(request, waits, args...);
        },
        Qt::DirectConnection);
}

void RCompileConnect::MakeRoutes()
{
    Route(&RCompileConnect::onShowErrorLine, 1);
    Route(&RCompileConnect::onMessageBox, 2);
    Route(&RCompileConnect::onMessageBoxWithCheck, 3);
    Route(&RCompileConnect::onInputNumber, 4);
    Route(&RCompileConnect::onInputFloat, 5);
    Route(&RCompileConnect::onInputString, 6);
    Route(&RCompileConnect::onInputDirectory, 7);
    Route(&RCompileConnect::onInputRadio, 8);
    Route(&RCompileConnect::onInputOpenFileName, 9);
    Route(&RCompileConnect::onInputOpenFileNames, 10);
    Route(&RCompileConnect::onInputSaveFileName, 11);
    Route(&RCompileConnect::onOutputPanelClear, 12);
    Route(&RCompileConnect::onOutputPanelCopy, 13);
    Route(&RCompileConnect::onOutputPanelSave, 14);
    Route(&RCompileConnect::onOpenFile, 15);
    Route(&RCompileConnect::onSaveFile, 16);
    Route(&RCompileConnect::onCreateFileWithInterface, 17);
    Route(&RCompileConnect::onCloseFile, 18);
    Route(&RCompileConnect::onEditorCopy, 19);
    Route(&RCompileConnect::onEditorCut, 20);
    Route(&RCompileConnect::onEditorPaste, 21);
    Route(&RCompileConnect::onOpenProcess, 22);
    Route(&RCompileConnect::onImportFile, 23);
    Route(&RCompileConnect::onSetCursor, 24);
    Route(&RCompileConnect::onSetSelection, 25);
    Route(&RCompileConnect::onAddBookmark, 26);
    Route(&RCompileConnect::onRemoveBookmark, 27);
    Route(&RCompileConnect::onExecute, 28);
    Route(&RCompileConnect::onChangeFileInterface, 29);
    Route(&RCompileConnect::onChangeCharSet, 30);
    Route(&RCompileConnect::onSetClipboardIndex, 31);
    Route(&RCompileConnect::onInsertFile, 32);
    Route(&RCompileConnect::onSetReadOnly, 33);
    Route(&RCompileConnect::onSetKeepTime, 34);
    Route(&RCompileConnect::onSetBytesPerLine, 35);
    Route(&RCompileConnect::onProjectOpen, 36);
    Route(&RCompileConnect::onProjectClose, 37);
    Route(&RCompileConnect::onSetStartingAddress, 38);
    Route(&RCompileConnect::onHelpTopic, 39);
    Route(&RCompileConnect::onExportFile, 40);
    Route(&RCompileConnect::onExpandAll, 45);
}

bool RCompileConnect::OnWaitingThread() const
{
    if (thread)
        return QThread::currentThread() == thread;
    return !OnMainThread();
}

template <typename... A> void RCompileConnect::Issue(int request, bool waits, A... args)
{
    const bool interpreter = waits && OnWaitingThread();
    if (!base) {
        if (interpreter) {
            std::lock_guard<std::mutex> lock(mutex);
            waiting = ++lastToken;
            outstanding.reset();
        }
        return;
    }
    if (!IsRoutedByEmit(request))
        return;
    if (OnMainThread()) {
        // A direct request: the slot runs inside the emit and its finish belongs to nobody.
        Frame frame;
        Frame* saved = delivering;
        delivering = &frame;
        void* argv[] = {nullptr, const_cast<void*>(static_cast<const void*>(&args))...};
        Invoke(request, argv);
        delivering = saved;
        return;
    }
    auto call = std::make_shared<RRequestCallOf<std::decay_t<A>...>>(request, args...);
    if (interpreter) {
        std::lock_guard<std::mutex> lock(mutex);
        waiting = ++lastToken;
        call->token = waiting;
        outstanding = call;
    }
    Post(std::move(call));
}

void RCompileConnect::Post(std::shared_ptr<RRequestCall> call)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The output before the request, posted before it.
        PostOutput();
        outputOpen = false;
        posted.push_back(std::move(call));
    }
    // The call travels under the mutex; the posted event, by name and with nothing of ours in it, only says that
    // one is there.
    QMetaObject::invokeMethod(this, "DeliverPosted", Qt::QueuedConnection);
}

void RCompileConnect::QueueOutput(const QString& text, int show, int html, int scriptMode, int runStart)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (outputOpen && !html && !runStart) {
        OutputBatch& last = outputs.back();
        if (!last.html && !last.runStart && last.show == show && last.scriptMode == scriptMode) {
            last.text += text;
            if (last.text.size() >= kOutputBatchChars) {
                PostOutput();
                outputOpen = false;
            }
            return;
        }
    }
    outputs.push_back({text, show, html, scriptMode, runStart, ++lastOutputId});
    if (!html && !runStart)
        outputs.back().text.reserve(kOutputBatchChars + text.size());
    outputOpen = true;
    // The main thread takes a batch as soon as it is posted, so posting every new one would post nearly every line.
    if (OnMainThread() ||
        std::chrono::steady_clock::now() - lastOutputPost >= std::chrono::milliseconds(kOutputDelayMs))
        PostOutput();
}

void RCompileConnect::PostWaitingOutput()
{
    std::lock_guard<std::mutex> lock(mutex);
    PostOutput();
    outputOpen = false;
}

void RCompileConnect::PostOutput()
{
    if (postedOutputId == lastOutputId)
        return;
    postedOutputId = lastOutputId;
    if (!OnMainThread())
        lastOutputPost = std::chrono::steady_clock::now();
    // Posted to the receiver, whose posted calls the main window sends on at a run's end to have all its output;
    // posted under the mutex, so that the deliveries keep the order of the batches.
    QMetaObject::invokeMethod(
        base,
        [bridge = self, id = lastOutputId] {
            if (bridge)
                bridge->DeliverOutput(id);
        },
        Qt::QueuedConnection);
}

void RCompileConnect::DeliverOutput(Ruint64 id)
{
    for (;;) {
        OutputBatch batch;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (outputs.empty() || outputs.front().id > id)
                break;
            batch = std::move(outputs.front());
            outputs.pop_front();
            outputOpen = outputOpen && !outputs.empty();
        }
        void* argv[] = {nullptr, &batch.text, &batch.show, &batch.html, &batch.scriptMode, &batch.runStart};
        QMetaObject::metacall(base, QMetaObject::InvokeMetaMethod, outputSlot, argv);
    }
    // A batch begun since this one was posted may wait for the delay, and nothing else may come to post it: the
    // check runs the delay after the last delivery, so after any such batch began.
    outputCheck->start();
}

void RCompileConnect::DeliverPosted()
{
    std::shared_ptr<RRequestCall> call;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (posted.empty())
            return;
        call = std::move(posted.front());
        posted.pop_front();
        // Answered as cancelled meanwhile: the interpreter has gone on.
        if (call->token != 0 && call->token != waiting)
            return;
    }
    Frame frame;
    frame.token = call->token;
    Frame* saved = delivering;
    delivering = &frame;
    call->Deliver(this);
    delivering = saved;
    if (call->token == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (waiting != call->token)
            return;
        call->WriteBack();
        if (!frame.finished)
            return;
        waiting = 0;
        outstanding.reset();
    }
    condition.notify_all();
}

void RCompileConnect::Invoke(int request, void** argv)
{
    const int index = IsRoutedByEmit(request) ? slotIndex[size_t(request)] : -1;
    if (index < 0) {
        // No slot takes it: the request finishes with its answers as they were.
        if (delivering)
            delivering->finished = true;
        return;
    }
    QMetaObject::metacall(base, QMetaObject::InvokeMetaMethod, index, argv);
}

void RCompileConnect::WaitForSlot()
{
    if (!OnWaitingThread())
        return;
    std::unique_lock<std::mutex> lock(mutex);
    condition.wait(lock, [this] { return waiting == 0; });
}

void RCompileConnect::SlotFinished()
{
    if (delivering) {
        // Released by DeliverPosted once the answers are in the interpreter's variables.
        delivering->finished = true;
        return;
    }
    if (base)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (waiting == 0)
            return;
        waiting = 0;
        outstanding.reset();
    }
    condition.notify_all();
}

bool RCompileConnect::CancelPending()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (waiting == 0)
            return false;
        if (outstanding && outstanding->token == waiting) {
            const int request = outstanding->request;
            outstanding->WriteCancelled(cancelMask[size_t(request)],
                                        request >= 4 && request <= 6 ? kInputCancelled : -1);
        }
        waiting = 0;
        outstanding.reset();
    }
    condition.notify_all();
    return true;
}

bool RCompileConnect::IsWaiting() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return waiting != 0;
}
