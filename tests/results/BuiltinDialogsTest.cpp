#include "MessagesTestSupport.h"
#include "RAppGlobals.h"
#include "RFileDialog.h"
#include "RSettings.h"
#include "ThreadedRunFixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The message box and input dialogs of scripts: each request crosses from the interpreter thread to the real
// receiver, whose dialogs are answered here without a modal loop (message boxes by a closer on the main thread),
// and the answer becomes the built-in's result.

namespace {

// Remembers the last folder a dialog ended in, as the configuration does.
class RememberingSettings : public RSettings
{
public:
    QString GetLastDir(int, const QString&) const override { return last; }
    void SetLastDir(int, const QString& folder) override { last = folder; }
    QString last;
};

class BuiltinDialogs : public ThreadedRunFixture
{
protected:
    void SetUp() override
    {
        ThreadedRunFixture::SetUp();
        RCompileConnectBase::SetDialogRunner([this](QDialog* dialog) {
            ++dialogs;
            return answer ? answer(dialog) : int(QDialog::Rejected);
        });
        saved = gSettings;
        static_cast<RSettings&>(settings) = *gSettings;
        gSettings = &settings;
    }
    void TearDown() override
    {
        gSettings = saved;
        RCompileConnectBase::SetDialogRunner(nullptr);
        RCompileConnectBase::SetDirectoryChooser(nullptr);
        RFileDialog::SetAnswer(nullptr);
        gSuppressErrors = true;
    }

    // Runs the script on the interpreter thread; its return value as text.
    QString RunScript(const QByteArray& source)
    {
        Compile(source);
        thread.done = false; // the thread runs once per script
        RunOnThread();
        return driver.compile.GetReturnValCopyString();
    }

    // Accepts the input dialog with the text, or cancels it.
    static std::function<int(QDialog*)> Enter(const QString& text, bool accept = true)
    {
        return [text, accept](QDialog* dialog) {
            auto* input = qobject_cast<TFormInput*>(dialog);
            if (!input || !accept)
                return int(QDialog::Rejected);
            input->EditValue->setText(text);
            input->AcceptInput();
            return input->result();
        };
    }

    std::function<int(QDialog*)> answer;
    int dialogs = 0;
    RSettings* saved = nullptr;
    RememberingSettings settings;
};

} // namespace

TEST_F(BuiltinDialogs, InputNumberParsesTheAnswer)
{
    const struct
    {
        const char* text;
        bool accept;
        const char* result;
    } cases[] = {{"0x1F", true, "31"},       {"1Fh", true, "31"},      {"-12", true, "-12"},
                 {"zz", true, "-534276583"}, {"", true, "-534276583"}, {"5", false, "-534276583"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        answer = Enter(QString::fromLatin1(c.text), c.accept);
        EXPECT_EQ(RunScript("return Str(\"%Ld\", InputNumber(\"Size\", \"Enter a size:\", \"16\"));"),
                  QString::fromLatin1(c.result));
    }
    EXPECT_EQ(FormInput->windowTitle(), "Size");
}

TEST_F(BuiltinDialogs, FloatAndStringAnswersAndTheirCancel)
{
    answer = Enter(QString(), false);
    EXPECT_EQ(RunScript("double d = InputFloat(\"t\", \"c\", \"1\");\nreturn Str(\"%d\", d == -534276583.0);"), "1");
    EXPECT_EQ(RunScript("return Str(\"[%s]\", InputString(\"t\", \"c\", \"d\"));"), "[]");
    answer = Enter(QStringLiteral("2.5"));
    EXPECT_EQ(RunScript("return Str(\"%.1f\", InputFloat(\"t\", \"c\", \"1\"));"), "2.5");
    answer = Enter(QStringLiteral("hey"));
    EXPECT_EQ(RunScript("return InputString(\"t\", \"c\", \"d\");"), QStringLiteral("hey"));
    EXPECT_EQ(RunScript("return InputWString(\"t\", \"c\", L\"d\");"), QStringLiteral("hey"));
}

TEST_F(BuiltinDialogs, RadioChoicesStopAtTheFirstEmptyOne)
{
    struct Seen
    {
        int shown = 0;
        int checked = -1;
        bool captionHidden = false;
    } seen;
    answer = [&seen](QDialog* dialog) {
        auto* radio = qobject_cast<TFormInputRadio*>(dialog);
        if (!radio)
            return int(QDialog::Rejected);
        seen = Seen();
        for (int i = 0; i < TFormInputRadio::kMaxChoices; ++i) {
            seen.shown += radio->GetRadio(i)->isHidden() ? 0 : 1;
            if (!radio->GetRadio(i)->isHidden() && radio->GetRadio(i)->isChecked())
                seen.checked = i;
        }
        seen.captionHidden = radio->LabelCaption->isHidden();
        radio->AcceptInput();
        return radio->result();
    };
    EXPECT_EQ(RunScript("return Str(\"%d\", InputRadioButtonBox(\"Pick\", \"\", 1, \"a\", \"b\", \"c\"));"), "1");
    EXPECT_EQ(seen.shown, 3);
    EXPECT_EQ(seen.checked, 1);
    EXPECT_TRUE(seen.captionHidden);
    EXPECT_EQ(FormInputRadio->windowTitle(), "Pick");

    EXPECT_EQ(RunScript("return Str(\"%d\", InputRadioButtonBox(\"P\", \"Say\", 0, \"a\", \"\", \"c\"));"), "0");
    EXPECT_EQ(seen.shown, 1);
    EXPECT_FALSE(seen.captionHidden);

    answer = nullptr;
    EXPECT_EQ(RunScript("return Str(\"%d\", InputRadioButtonBox(\"P\", \"\", 0, \"a\", \"b\"));"), "-1");
}

TEST_F(BuiltinDialogs, MessageBoxButtonsAndWhatTheyGive)
{
    gSuppressErrors = false;
    const struct
    {
        const char* what;
        const char* call;
        BoxAction action;
        QStringList buttons;
        const char* result;
    } cases[] = {
        {"no bit gives OK", "MessageBox(0, \"T\", \"m\")", PressEsc, {"&OK"}, "1"},
        {"Cancel alone, Escape", "MessageBox(idCancel, \"T\", \"m\")", PressEsc, {"&Cancel"}, "2"},
        {"Yes and No, Alt+Y",
         "MessageBox(idYes | idNo, \"Confirm\", \"Write %d bytes?\", 31)",
         [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Y, Qt::AltModifier); },
         {"&Yes", "&No"},
         "4"},
        {"Yes and No, the No button",
         "MessageBox(idYes | idNo, \"Confirm\", \"Write %d bytes?\", 31)",
         [](QMessageBox* box) { box->buttons().at(1)->click(); },
         {"&Yes", "&No"},
         "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCloser closer(c.action);
        EXPECT_EQ(RunScript(QByteArray("return Str(\"%d\", ") + c.call + ");"), QString::fromLatin1(c.result));
        ASSERT_EQ(closer.seen.size(), 1u);
        QStringList buttons = closer.seen[0].buttons;
        buttons.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(buttons, expected);
    }
    BoxCloser closer;
    RunScript("return Str(\"%d\", MessageBox(idYes | idNo, \"Confirm\", \"Write %d bytes?\", 31));");
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].title, "Confirm");
    EXPECT_EQ(closer.seen[0].text, "Write 31 bytes?");

    // Suppressed messages: Cancel when there is one, else the first button.
    gSuppressErrors = true;
    EXPECT_EQ(RunScript("return Str(\"%d\", MessageBox(idYes | idCancel, \"T\", \"m\"));"), "2");
    EXPECT_EQ(RunScript("return Str(\"%d\", MessageBox(idYes | idNo, \"T\", \"m\"));"), "4");
}

TEST_F(BuiltinDialogs, FileAndFolderDialogsStartInTheRememberedFolder)
{
    TestDir dir;
    const QString chosen = QFileInfo(dir.Path(QStringLiteral("x"))).absoluteFilePath();
    ASSERT_TRUE(QDir().mkpath(chosen));
    settings.last = QStringLiteral("/remembered/");
    QString startedIn;
    RCompileConnectBase::SetDirectoryChooser([&](QWidget*, const QString&, const QString& folder) {
        startedIn = folder;
        return chosen;
    });
    EXPECT_EQ(RunScript("return InputDirectory(\"Folder\");"), chosen + "/");
    EXPECT_EQ(startedIn, "/remembered/");
    EXPECT_EQ(settings.last, chosen + "/");

    std::vector<RFileDialog::Request> asked;
    RFileDialog::SetAnswer([&](const RFileDialog::Request& request) {
        asked.push_back(request);
        return request.kind == RFileDialog::kSaveFile ? QStringList{"/nowhere/y.bin"} : QStringList();
    });
    settings.last = QStringLiteral("/remembered/");
    EXPECT_EQ(RunScript("return InputSaveFileName(\"Save\", \"All Files (*)\", \"x.bin\");"), "/nowhere/y.bin");
    EXPECT_EQ(RunScript("return InputOpenFileName(\"Open\", \"Text (*.txt)|All Files (*)\");"), "");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].dir, "/remembered/x.bin");
    EXPECT_EQ(asked[1].filter, "Text (*.txt);;All Files (*)");
    EXPECT_EQ(settings.last, "/remembered/") << "a folder that does not exist is not remembered";
}

// The chosen files come back as a structure: its count, then one file member each, in the dialog's order.
TEST_F(BuiltinDialogs, OpenFileNamesGivesCountAndFilesInOrder)
{
    TestDir dir;
    const QString folder = QFileInfo(dir.Path(QStringLiteral("picked"))).absoluteFilePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString script = QStringLiteral("TOpenFileNames f = InputOpenFileNames(\"Open\", \"Text (*.txt)|All (*)\");\n"
                                          "string s = Str(\"%d\", f.count); int i;\n"
                                          "for (i = 0; i < f.count; i++) s += \"|\" + f.file[i].filename;\n"
                                          "return s;");
    struct Case
    {
        const char* what;
        QStringList answer;
        QString expected;
    };
    const QString a = folder + "/a.txt", b = folder + "/b.bin";
    for (const Case& c :
         {Case{"two files", {b, a}, "2|" + b + "|" + a}, Case{"one file", {a}, "1|" + a}, Case{"cancelled", {}, "0"}}) {
        settings.last = QStringLiteral("/remembered/");
        QString filter;
        RFileDialog::SetAnswer([&](const RFileDialog::Request& request) {
            filter = request.filter;
            return c.answer;
        });
        EXPECT_EQ(RunScript(script.toUtf8()), c.expected) << c.what;
        EXPECT_EQ(filter, "Text (*.txt);;All (*)") << c.what;
        EXPECT_EQ(settings.last, c.answer.isEmpty() ? QStringLiteral("/remembered/") : folder) << c.what;
    }
}

// Run at once on the main thread, the same requests reach their slots inside the emit and the script completes.
TEST_F(BuiltinDialogs, TheSameScriptRunAtOnceOnTheMainThreadCompletes)
{
    answer = Enter(QStringLiteral("0x1F"));
    Compile("return Str(\"%Ld %d\", InputNumber(\"Size\", \"Enter a size:\", \"16\"), SetClipboardIndex(4));");
    driver.compile.connect = thread.GetConnect();
    ASSERT_EQ(driver.compile.Start(), 0);
    EXPECT_EQ(driver.compile.GetReturnValCopyString(), "31 0");
    EXPECT_EQ(window.clipboardIndex, 4);
    EXPECT_EQ(dialogs, 1);
}
