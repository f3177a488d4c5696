#include "BridgeTestSupport.h"
#include "FakeDocument.h"
#include "FormEdit.h"
#include "RFileDialog.h"
#include "TemplateTestDriver.h"
#include "TestBuiltins.h"
#include "TestFiles.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMetaMethod>
#include <ostream>

// The request table: 45 signals in order, each with a slot of the same name on the receiver; 41 to 44 posted.
TEST(BridgeTable, SignalsMatchTheReceiverSlotsByName)
{
    const QMetaObject& sender = RCompileConnect::staticMetaObject;
    int signalCount = 0;
    for (int i = sender.methodOffset(); i < sender.methodCount(); ++i)
        signalCount += sender.method(i).methodType() == QMetaMethod::Signal ? 1 : 0;
    EXPECT_EQ(signalCount, RCompileConnect::kRequestCount);

    const std::pair<int, const char*> anchors[] = {{1, "onShowErrorLine"}, {4, "onInputNumber"},  {8, "onInputRadio"},
                                                   {24, "onSetCursor"},    {39, "onHelpTopic"},   {40, "onExportFile"},
                                                   {41, "onBreakpoint"},   {44, "onFlushOutput"}, {45, "onExpandAll"}};
    for (const auto& [request, name] : anchors)
        EXPECT_EQ(RCompileConnect::RequestSignalName(request), QByteArray(name)) << request;

    const QMetaObject& receiver = RCompileConnectBase::staticMetaObject;
    for (int request = 1; request <= RCompileConnect::kRequestCount; ++request) {
        const QMetaMethod signal = sender.method(sender.methodOffset() + request - 1);
        const QByteArray slot = "On_" + signal.methodSignature().mid(2);
        EXPECT_GE(receiver.indexOfSlot(slot.constData()), 0) << slot.constData();
        const bool waits = request != 24 && request != 39 && (request <= 40 || request == 45);
        EXPECT_EQ(RCompileConnect::RequestWaits(request), waits) << request;
    }
}

// One request as the table lists it, with the fake call it makes.
struct RouteCase
{
    const char* name;
    int request;
    std::function<void(RCompileConnect&, int* result)> send;
    const char* call; // what the panel or window records
    bool waits;

    friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
};

class BridgeRouting : public BridgeFixture, public ::testing::WithParamInterface<RouteCase>
{
protected:
    size_t Calls(const char* what) const
    {
        size_t n = 0;
        for (const auto& calls : {panel.calls, window.calls})
            for (const FakeCall& call : calls)
                n += call.what == what ? 1 : 0;
        return n;
    }
};

// On the main thread requests 1 to 40 run inside the emit and 41 to 44 only once events turn; from the interpreter
// every request runs on the main thread, and the waited ones hold the interpreter until their slot is done.
TEST_P(BridgeRouting, ReachesItsSlotOnTheMainThread)
{
    const RouteCase& c = GetParam();
    int result = 0;
    c.send(bridge, &result);
    EXPECT_EQ(Calls(c.call), c.request <= 40 ? 1u : 0u) << "direct";
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(Calls(c.call), 1u);

    std::atomic<bool> passed{false};
    std::vector<bool> passedInSlot;
    panel.onCall = window.onCall = [&] { passedInSlot.push_back(passed.load()); };
    RunOnInterpreter([&] {
        int answer = 0;
        c.send(bridge, &answer);
        bridge.WaitForSlot();
        passed = true;
    });
    // The main thread turns no events here, so a waited request cannot have been answered.
    EXPECT_EQ(interpreter.EndsWithoutEvents(c.waits ? 100 : 10000), !c.waits);
    ASSERT_TRUE(interpreter.FinishThroughEvents());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Calls(c.call), 2u);
    for (const auto& calls : {panel.calls, window.calls})
        for (const FakeCall& call : calls)
            EXPECT_TRUE(call.onMainThread) << call.what;
    if (c.waits) {
        ASSERT_FALSE(passedInSlot.empty());
        EXPECT_FALSE(passedInSlot.back());
    }
}

INSTANTIATE_TEST_SUITE_P(
    BridgeRequests, BridgeRouting,
    ::testing::Values(
        RouteCase{"ErrorLine", 1,
                  [](RCompileConnect& b, int* r) { emit b.onShowErrorLine(0, 1, "a.bt", 0, 1, 3, -1, 0, r, 0); },
                  "error", true},
        RouteCase{"ErrorLineOfACancelledRun", 1,
                  [](RCompileConnect& b, int*) { emit b.onShowErrorLine(0, 1, "a.bt", 1, 1, 3, -1, 0, nullptr, 0); },
                  "error", false},
        RouteCase{"OutputPanelClear", 12, [](RCompileConnect& b, int*) { emit b.onOutputPanelClear(); }, "clear", true},
        RouteCase{"ClipboardIndex", 31, [](RCompileConnect& b, int*) { emit b.onSetClipboardIndex(2); }, "clipboard",
                  true},
        RouteCase{"ProjectOpen", 36, [](RCompileConnect& b, int* r) { emit b.onProjectOpen("4", r); }, "project", true},
        RouteCase{"ProjectClose", 37, [](RCompileConnect& b, int* r) { emit b.onProjectClose(r); }, "close project",
                  true},
        RouteCase{"Breakpoint", 41, [](RCompileConnect& b, int*) { emit b.onBreakpoint("a.1sc", 7); }, "breakpoint",
                  false},
        RouteCase{"GotoLine", 42, [](RCompileConnect& b, int*) { emit b.onGotoLine(7, "a.1sc", 1, 0, 0); }, "goto",
                  false},
        RouteCase{"LogOutput", 43, [](RCompileConnect& b, int*) { emit b.onLogOutput("x", 0, 0, 1, 0); }, "log", false},
        RouteCase{"FlushOutput", 44, [](RCompileConnect& b, int*) { emit b.onFlushOutput(); }, "flush", false}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

// Many requests in a row: answers are read only after their slot wrote them, whether the slot finished before the
// interpreter reached its wait or after.
class BridgeHandshake : public BridgeFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P(BridgeHandshake, ThousandRequestsNeverHangAndEachAnswerIsItsOwn)
{
    const bool slotFirst = GetParam();
    constexpr int kRequests = 1000;
    std::atomic<int> wrong{0};
    RunOnInterpreter([&] {
        for (int i = 1; i <= kRequests; ++i) {
            int result = -1;
            emit bridge.onProjectOpen(QString::number(i), &result);
            if (slotFirst) {
                while (window.projectOpens.load() < i)
                    std::this_thread::yield();
            }
            bridge.WaitForSlot();
            if (result != 3 * i)
                ++wrong;
        }
    });
    ASSERT_TRUE(interpreter.FinishThroughEvents(120000));
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(window.projectOpens.load(), kRequests);
    EXPECT_FALSE(bridge.IsWaiting());
}

INSTANTIATE_TEST_SUITE_P(BridgeOrder, BridgeHandshake, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SlotFinishesFirst" : "InterpreterWaitsFirst");
                         });

// While the interpreter waits on a number dialog, the main thread's own requests (a dialog of its own, a project
// request, a whole run at once) neither release it early nor leave it stranded.
TEST_F(BridgeFixture, DirectRequestsWhileTheInterpreterWaits)
{
    TemplateTestDriver driver;
    TemplateRunOptions options;
    options.isScript = 1;
    options.run = false;
    ASSERT_EQ(driver.Run("OutputPaneClear(); return 5;", options).compileResult, 0);

    std::atomic<bool> passed{false};
    Rint64 directValue = 0;
    int directResult = 1;
    int projectResult = 0;
    int runResult = -1;
    bool stillWaiting = false;
    int depth = 0;
    answerDialog = [&](QDialog* dialog) {
        if (++depth == 1) {
            emit bridge.onInputNumber("inner", "n", "7", &directValue, &directResult);
            emit bridge.onProjectOpen("2", &projectResult);
            driver.compile.connect = &bridge;
            runResult = driver.compile.Start();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            stillWaiting = bridge.IsWaiting() && !passed;
        }
        const int answer = Enter(depth == 1 ? QStringLiteral("0x10") : QStringLiteral("7"))(dialog);
        --depth;
        return answer;
    };
    Rint64 value = -1;
    int result = 1;
    RunOnInterpreter([&] {
        emit bridge.onInputNumber("outer", "n", "", &value, &result);
        bridge.WaitForSlot();
        passed = true;
    });
    ASSERT_TRUE(interpreter.FinishThroughEvents());
    EXPECT_EQ(directValue, 7);
    EXPECT_EQ(directResult, 0);
    EXPECT_EQ(projectResult, 6);
    EXPECT_EQ(runResult, 0);
    EXPECT_TRUE(stillWaiting);
    EXPECT_EQ(value, 16);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dialogsRun, 2);
    EXPECT_TRUE(dialogsOnMainThread);
}

// Output from the interpreter travels in batches: every piece arrives once, in order, and before the requests
// issued after it, whether they wait (a project), are posted (a go-to) or flush the panel.
TEST_F(BridgeFixture, OutputKeepsItsPlaceAmongRequests)
{
    auto part = [](int n) {
        QString text;
        for (int i = 0; i < 3000; ++i)
            text += QStringLiteral("part %1 line %2\n").arg(n).arg(i);
        return text;
    };
    auto print = [this](const QString& text) {
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            emit bridge.onLogOutput(line + QLatin1Char('\n'), 0, 0, 1, 0);
    };
    std::vector<std::pair<std::string, QString>> seen;
    window.onCall = [&] { seen.push_back({window.calls.back().what, panel.AllText()}); };
    panel.onCall = [&] {
        if (panel.calls.back().what == "flush")
            seen.push_back({"flush", panel.AllText()});
    };
    const QString markup = QStringLiteral("<b>marked</b><br>\n");
    RunOnInterpreter([&] {
        print(part(0));
        int result = 0;
        emit bridge.onProjectOpen("1", &result);
        bridge.WaitForSlot();
        print(part(1));
        emit bridge.onLogOutput(markup, 0, 1, 1, 0);
        print(part(2));
        emit bridge.onGotoLine(7, "a.1sc", 1, 0, 0);
        print(part(3));
        emit bridge.onFlushOutput();
        print(part(4));
    });
    ASSERT_TRUE(interpreter.FinishThroughEvents());
    // The last pieces have no request after them: they come once the delay after the last delivery has passed.
    const QString all = part(0) + part(1) + markup + part(2) + part(3) + part(4);
    const QDeadlineTimer deadline(30000);
    while (panel.AllText().size() < all.size() && !deadline.hasExpired())
        TurnEvents();
    EXPECT_EQ(panel.AllText(), all);
    const std::vector<std::pair<std::string, QString>> expected = {
        {"project", part(0)},
        {"goto", part(0) + part(1) + markup + part(2)},
        {"flush", part(0) + part(1) + markup + part(2) + part(3)}};
    EXPECT_EQ(seen, expected);
}

// A line held back to join the next ones still shows while the interpreter prints nothing more.
TEST_F(BridgeFixture, OutputHeldBackShowsWhileTheInterpreterPauses)
{
    std::atomic<bool> release{false};
    RunOnInterpreter([&] {
        emit bridge.onLogOutput("first\n", 0, 0, 1, 0);
        emit bridge.onLogOutput("second\n", 0, 0, 1, 0);
        while (!release)
            std::this_thread::yield();
    });
    const QDeadlineTimer deadline(30000);
    while (panel.AllText() != QStringLiteral("first\nsecond\n") && !deadline.hasExpired())
        TurnEvents();
    EXPECT_EQ(panel.AllText(), QStringLiteral("first\nsecond\n"));
    release = true;
    ASSERT_TRUE(interpreter.FinishThroughEvents());
}

// Answers of the dialog requests, accepted and cancelled, as the interpreter reads them.
struct AnswerCase
{
    const char* name;
    int request; // 4 number, 5 float, 6 text, 8 choice
    const char* text;
    bool accept;
    int result;
    double value; // for 4 to 6 the value after the request; its start is 77

    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class BridgeAnswers : public BridgeFixture, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(BridgeAnswers, ReachTheInterpreter)
{
    const AnswerCase& c = GetParam();
    answerDialog = [&](QDialog* dialog) {
        if (auto* radio = qobject_cast<TFormInputRadio*>(dialog)) {
            if (!c.accept) {
                radio->reject();
            } else {
                radio->GetRadio(QString::fromLatin1(c.text).toInt())->setChecked(true);
                radio->AcceptInput();
            }
            return radio->result();
        }
        return Enter(QString::fromLatin1(c.text), c.accept)(dialog);
    };
    Rint64 number = 77;
    double real = 77;
    QString text = QStringLiteral("77");
    int result = 1;
    RunOnInterpreter([&] {
        switch (c.request) {
        case 4:
            emit bridge.onInputNumber("c", "p", "", &number, &result);
            break;
        case 5:
            emit bridge.onInputFloat("c", "p", "", &real, &result);
            break;
        case 6:
            emit bridge.onInputString("c", "p", "", &text, &result);
            break;
        default:
            emit bridge.onInputRadio("c", "p", {"a", "b", "c"}, 0, &result);
            break;
        }
        bridge.WaitForSlot();
    });
    ASSERT_TRUE(interpreter.FinishThroughEvents());
    EXPECT_EQ(result, c.result);
    if (c.request == 4) {
        EXPECT_EQ(number, Rint64(c.value));
    } else if (c.request == 5) {
        EXPECT_DOUBLE_EQ(real, c.value);
    } else if (c.request == 6) {
        EXPECT_EQ(text, c.accept ? QString::fromLatin1(c.text) : QStringLiteral("77"));
    }
}

INSTANTIATE_TEST_SUITE_P(BridgeDialogs, BridgeAnswers,
                         ::testing::Values(AnswerCase{"NumberHex", 4, "0x10", true, 0, 16},
                                           AnswerCase{"NumberSuffix", 4, "1Fh", true, 0, 31},
                                           AnswerCase{"NumberNegative", 4, "-3", true, 0, -3},
                                           AnswerCase{"NumberCancelledKeepsTheValue", 4, "5", false, -90, 77},
                                           AnswerCase{"FloatNotANumber", 5, "abc", true, -1, 0},
                                           AnswerCase{"Float", 5, "2.5", true, 0, 2.5},
                                           AnswerCase{"FloatCancelled", 5, "2.5", false, -90, 77},
                                           AnswerCase{"Text", 6, "hello", true, 0, 0},
                                           AnswerCase{"TextCancelled", 6, "hello", false, -90, 0},
                                           AnswerCase{"Choice", 8, "2", true, 2, 0},
                                           AnswerCase{"ChoiceCancelled", 8, "2", false, -1, 0}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The file-name requests go through the file-dialog helper; an empty answer is a cancel.
TEST_F(BridgeFixture, FileNameRequestsAnswerThroughTheFileDialogs)
{
    std::vector<int> kinds;
    RFileDialog::SetAnswer([&](const RFileDialog::Request& request) {
        kinds.push_back(int(request.kind));
        return request.filter == "none" ? QStringList() : QStringList{"/tmp/a/", "/tmp/b"};
    });
    RCompileConnectBase::SetDirectoryChooser([&](QWidget*, const QString&, const QString& dir) {
        kinds.push_back(3);
        return dir + "/sub";
    });
    QString open = "x", save = "x", directory = "x", cancelled = "x";
    QStringList several{"x"};
    RunOnInterpreter([&] {
        emit bridge.onInputOpenFileName("c", "/tmp", "*", &open);
        bridge.WaitForSlot();
        emit bridge.onInputSaveFileName("c", "/tmp", "*", &save);
        bridge.WaitForSlot();
        emit bridge.onInputOpenFileNames("c", "/tmp", "*", &several);
        bridge.WaitForSlot();
        emit bridge.onInputDirectory("c", "/tmp", &directory);
        bridge.WaitForSlot();
        emit bridge.onInputOpenFileName("c", "/tmp", "none", &cancelled);
        bridge.WaitForSlot();
    });
    const bool finished = interpreter.FinishThroughEvents();
    RFileDialog::SetAnswer(nullptr);
    RCompileConnectBase::SetDirectoryChooser(nullptr);
    ASSERT_TRUE(finished);
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(open, "/tmp/a");
    EXPECT_EQ(save, "/tmp/a");
    EXPECT_EQ(several, (QStringList{"/tmp/a", "/tmp/b"}));
    EXPECT_EQ(directory, "/tmp/sub");
    EXPECT_EQ(cancelled, "");
}

// Copy and save take the output still pending in the panel's buffer; a file that cannot be opened answers -1.
TEST_F(BridgeFixture, OutputPanelCopyAndSaveIncludePendingOutput)
{
    TestDir dir;
    panel.shown = QStringLiteral("first\n");
    panel.pending = QString::fromUtf8("\xC3\xA9t\xC3\xA9\n");
    const QString path = dir.Path("out.txt");
    const QString missing = dir.Path("missing/out.txt");
    int saved = 1, unwritable = 1;
    RunOnInterpreter([&] {
        emit bridge.onOutputPanelSave(path, &saved);
        bridge.WaitForSlot();
        emit bridge.onOutputPanelSave(missing, &unwritable);
        bridge.WaitForSlot();
    });
    ASSERT_TRUE(interpreter.FinishThroughEvents());
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(ReadAll(path), QByteArray("first\n\xC3\xA9t\xC3\xA9\n"));
    EXPECT_EQ(unwritable, -1);
    EXPECT_FALSE(QFile::exists(missing));

    panel.pending = QStringLiteral("more");
    emit bridge.onOutputPanelCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard),
              QString::fromUtf8("first\n\xC3\xA9t\xC3\xA9\nmore"));
}

// Cancelling the outstanding request answers it with the failure values and releases the interpreter; its slot,
// delivered later, runs no dialog and writes nothing.
struct CancelCase
{
    const char* name;
    std::function<void(RCompileConnect&, Rint64* value, int* result, QString* text, RDocumentLink** edit)> send;
    Rint64 value;
    int result;
    QString text;
    bool noDocument;

    friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
};

class BridgeCancel : public BridgeFixture, public ::testing::WithParamInterface<CancelCase>
{
};

TEST_P(BridgeCancel, AnswersWithTheFailureValues)
{
    const CancelCase& c = GetParam();
    FakeDocument stale(nullptr, QStringLiteral("stale"));
    Rint64 value = 7;
    int result = 5;
    QString text = QStringLiteral("kept");
    RDocumentLink* edit = &stale;
    answerDialog = Enter(QStringLiteral("99"));
    RunOnInterpreter([&] {
        c.send(bridge, &value, &result, &text, &edit);
        bridge.WaitForSlot();
    });
    const QDeadlineTimer deadline(10000);
    while (!bridge.IsWaiting() && !interpreter.done && !deadline.hasExpired())
        std::this_thread::yield();
    EXPECT_TRUE(bridge.CancelPending());
    EXPECT_TRUE(interpreter.EndsWithoutEvents(10000));
    ASSERT_TRUE(interpreter.FinishThroughEvents());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(edit == nullptr, c.noDocument);
    EXPECT_EQ(dialogsRun, 0);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(bridge.CancelPending());
}

INSTANTIATE_TEST_SUITE_P(
    BridgeRequests, BridgeCancel,
    ::testing::Values(CancelCase{"Number",
                                 [](RCompileConnect& b, Rint64* v, int* r, QString*, RDocumentLink**) {
                                     emit b.onInputNumber("c", "p", "", v, r);
                                 },
                                 7, -90, "kept", false},
                      CancelCase{"Choice",
                                 [](RCompileConnect& b, Rint64*, int* r, QString*, RDocumentLink**) {
                                     emit b.onInputRadio("c", "p", {"a"}, 0, r);
                                 },
                                 7, -1, "kept", false},
                      CancelCase{"Directory",
                                 [](RCompileConnect& b, Rint64*, int*, QString* t, RDocumentLink**) {
                                     emit b.onInputDirectory("c", "/", t);
                                 },
                                 7, 5, "", false},
                      CancelCase{"OpenFile",
                                 [](RCompileConnect& b, Rint64*, int* r, QString*, RDocumentLink** e) {
                                     emit b.onOpenFile(true, "f", e, r, false, 0, false, false, nullptr, 0, 0, 0, 0);
                                 },
                                 7, -1, "kept", true}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// A request naming a document that is not open (closed meanwhile) does nothing but finish.
TEST_F(BridgeFixture, RequestsForAClosedDocumentDoNothing)
{
    FakeDocument closed(nullptr, QStringLiteral("closed"));
    int saved = 1, inserted = 1;
    RunOnInterpreter([&] {
        emit bridge.onSetCursor(&closed, 5, 0);
        emit bridge.onSetSelection(&closed, 1, 2);
        bridge.WaitForSlot();
        emit bridge.onSaveFile(&closed, "x", 0, false, 0, 1, &saved);
        bridge.WaitForSlot();
        emit bridge.onInsertFile(&closed, "x", 0, 0, &inserted);
        bridge.WaitForSlot();
        emit bridge.onSetBytesPerLine(&closed, 8);
        bridge.WaitForSlot();
    });
    ASSERT_TRUE(interpreter.FinishThroughEvents());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(saved, -1);
    EXPECT_EQ(inserted, -1);
    EXPECT_TRUE(window.calls.empty());
}

// A run at once on the main thread that asks for a number gets the dialog inside the request and goes on with the
// answer.
TEST_F(BridgeFixture, RunAtOnceShowsTheDialogSynchronously)
{
    TemplateTestDriver driver;
    TemplateRunOptions options;
    options.isScript = 1;
    options.run = false;
    ASSERT_EQ(driver.Run("return TestProbe() + 1;", options).compileResult, 0);
    answerDialog = Enter(QStringLiteral("41"));
    int dialogsInRequest = -1;
    RTestCompile::probe = [&](RTestCompile* compile, _node*, RList*) {
        Rint64 value = 0;
        int result = 1;
        emit compile->connect->onInputNumber("c", "p", "", &value, &result);
        dialogsInRequest = dialogsRun;
        compile->connect->WaitForSlot();
        return RVariant(4, result == 0 ? int(value) : -1000);
    };
    driver.compile.connect = &bridge;
    const int started = driver.compile.Start();
    RTestCompile::probe = nullptr;
    EXPECT_EQ(started, 0);
    EXPECT_EQ(dialogsInRequest, 1);
    int returned = 0;
    ASSERT_EQ(driver.compile.GetReturnValInteger(&returned), 0);
    EXPECT_EQ(returned, 42);
}

// Stopping while the request's dialog is open releases the interpreter at once; the dialog's later answer is
// written nowhere.
TEST_F(BridgeFixture, CancelWhileTheDialogIsOpenDropsItsLaterAnswer)
{
    std::atomic<bool> passed{false};
    bool releasedWhileOpen = false;
    answerDialog = [&](QDialog* dialog) {
        EXPECT_TRUE(bridge.CancelPending());
        releasedWhileOpen = interpreter.EndsWithoutEvents(10000) && passed;
        return Enter(QStringLiteral("5"))(dialog);
    };
    Rint64 value = 77;
    int result = 1;
    RunOnInterpreter([&] {
        emit bridge.onInputNumber("c", "p", "", &value, &result);
        bridge.WaitForSlot();
        passed = true;
    });
    ASSERT_TRUE(interpreter.FinishThroughEvents());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(releasedWhileOpen);
    EXPECT_EQ(dialogsRun, 1);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(result, RCompileConnect::kInputCancelled);
}

// The same request reaches an open document and does nothing once the document has left the list of open ones.
TEST_F(BridgeFixture, DocumentRequestsFollowTheListOfOpenDocuments)
{
    TFormEdit document;
    gEditList.append(&document);
    RDocumentLink* link = &document;
    RunOnInterpreter([&] {
        emit bridge.onSetBytesPerLine(link, 8);
        bridge.WaitForSlot();
    });
    ASSERT_TRUE(interpreter.FinishThroughEvents());
    EXPECT_EQ(document.GetBytesPerLine(), 8);

    gEditList.removeOne(&document);
    emit bridge.onSetBytesPerLine(link, 16);
    EXPECT_EQ(document.GetBytesPerLine(), 8);
}

// Moving the cursor is fire-and-forget; a selection holds the interpreter until the main thread has made it.
struct DocumentRequestCase
{
    const char* name;
    std::function<void(RCompileConnect&, RDocumentLink*)> send;
    bool waits;

    friend void PrintTo(const DocumentRequestCase& c, std::ostream* os) { *os << c.name; }
};

class BridgeDocumentRequest : public BridgeFixture, public ::testing::WithParamInterface<DocumentRequestCase>
{
};

TEST_P(BridgeDocumentRequest, WaitsOnlyWhereTheTableSays)
{
    const DocumentRequestCase& c = GetParam();
    TFormEdit document;
    gEditList.append(&document);
    RDocumentLink* link = &document;
    RunOnInterpreter([&] {
        c.send(bridge, link);
        bridge.WaitForSlot();
    });
    EXPECT_EQ(interpreter.EndsWithoutEvents(c.waits ? 100 : 10000), !c.waits);
    EXPECT_EQ(bridge.IsWaiting(), c.waits);
    ASSERT_TRUE(interpreter.FinishThroughEvents());
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(bridge.IsWaiting());
    gEditList.removeOne(&document);
}

INSTANTIATE_TEST_SUITE_P(
    BridgeRequests, BridgeDocumentRequest,
    ::testing::Values(
        DocumentRequestCase{"SetCursor", [](RCompileConnect& b, RDocumentLink* d) { emit b.onSetCursor(d, 5, 0); },
                            false},
        DocumentRequestCase{"SetSelection",
                            [](RCompileConnect& b, RDocumentLink* d) { emit b.onSetSelection(d, 1, 2); }, true},
        DocumentRequestCase{"SetStartingAddress",
                            [](RCompileConnect& b, RDocumentLink* d) { emit b.onSetStartingAddress(d, 16); }, true}),
    [](const ::testing::TestParamInfo<DocumentRequestCase>& info) { return std::string(info.param.name); });
