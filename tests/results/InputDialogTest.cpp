#include "BridgeTestSupport.h"
#include "MessagesTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <ostream>

namespace {

// The dialogs are shown without a modal loop; error boxes are closed and recorded by a BoxCloser.
class InputDialog : public MessagesFixture
{
};

struct RangeCase
{
    const char* name;
    Rint64 lowest, highest;
    const char* text;
    bool accepted;

    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class InputDialogRange : public InputDialog, public ::testing::WithParamInterface<RangeCase>
{
};

} // namespace

TEST_P(InputDialogRange, OkChecksTheRangeAndStaysOpenOnBadInput)
{
    const RangeCase& c = GetParam();
    TFormInput dialog;
    dialog.Setup(QStringLiteral("Caption"), QStringLiteral("Prompt"), QString::fromLatin1(c.text), c.lowest, c.highest);
    dialog.show();
    dialog.GetCancelButton()->setFocus();
    BoxCloser closer;
    dialog.GetOkButton()->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(dialog.isVisible(), !c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(closer.seen.empty());
    } else {
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("Please enter a valid integer in the range ") +
                                                 QString::number(c.lowest) + QStringLiteral(" to ") +
                                                 QString::number(c.highest) + QStringLiteral(".")))
            << closer.seen[0].text.toStdString();
        EXPECT_EQ(dialog.focusWidget(), dialog.EditValue);
    }
}

INSTANTIATE_TEST_SUITE_P(InputDialogCases, InputDialogRange,
                         ::testing::Values(RangeCase{"AboveTheRange", 1, 10, "11", false},
                                           RangeCase{"BelowTheRange", 1, 10, "0", false},
                                           RangeCase{"NotANumber", 1, 10, "abc", false},
                                           RangeCase{"Inside", 1, 10, "10", true},
                                           RangeCase{"InsideAsHex", 1, 10, "0Ah", true},
                                           RangeCase{"NoRangeTakesAnything", -1, -1, "abc", true}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(InputDialog, ValueGettersConvertTheText)
{
    TFormInput dialog;
    struct
    {
        const char* text;
        Rint64 integer;
        bool integerValid;
        double real;
        bool realValid;
    } const cases[] = {{"1Fh", 31, true, 0, false},  {"0x10", 16, true, 0, false}, {"-5", -5, true, -5, true},
                       {"2.5", 0, false, 2.5, true}, {"", 0, false, 0, false},     {"abc", 0, false, 0, false}};
    for (const auto& c : cases) {
        dialog.Setup(QString(), QString(), QString::fromLatin1(c.text), -1, -1);
        int error = 99;
        const Rint64 integer = dialog.GetIntValue(&error, 1);
        EXPECT_EQ(error == 0, c.integerValid) << c.text;
        if (c.integerValid) {
            EXPECT_EQ(integer, c.integer) << c.text;
        }
        error = 99;
        const double real = dialog.GetFloatValue(&error);
        EXPECT_EQ(error, c.realValid ? 0 : -1) << c.text;
        EXPECT_DOUBLE_EQ(real, c.real) << c.text;
        EXPECT_EQ(dialog.GetValue(), QString::fromLatin1(c.text));
    }
}

TEST_F(InputDialog, EditHasTheFocusWhenShown)
{
    TFormInput dialog;
    dialog.Setup(QStringLiteral("Title"), QStringLiteral("Prompt"), QStringLiteral("1"), -1, -1);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Title");
    EXPECT_EQ(dialog.LabelCaption->text(), "Prompt");
    EXPECT_EQ(dialog.focusWidget(), dialog.EditValue);
    EXPECT_EQ(dialog.ButtonBox->buttons().size(), 2);
    EXPECT_TRUE(dialog.GetOkButton()->isDefault());
    dialog.GetCancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

struct RadioCase
{
    const char* name;
    int choices;
    int defaultChoice;
    int visible;
    int focused; // the radio that has the focus when shown

    friend void PrintTo(const RadioCase& c, std::ostream* os) { *os << c.name; }
};

class InputDialogRadio : public InputDialog, public ::testing::WithParamInterface<RadioCase>
{
};

TEST_P(InputDialogRadio, ShowsTheFirstFifteenChoicesWithTheDefaultChecked)
{
    const RadioCase& c = GetParam();
    TFormInputRadio dialog;
    // A checked button of an earlier showing must not survive the next one.
    dialog.Setup(QStringLiteral("t"), QStringLiteral("p"), {"x", "y", "z"}, 2);
    QStringList choices;
    for (int i = 0; i < c.choices; ++i)
        choices << QStringLiteral("choice %1").arg(i);
    dialog.Setup(QStringLiteral("Title"), QStringLiteral("Pick"), choices, c.defaultChoice);
    dialog.show();
    int visible = 0;
    for (int i = 0; i < TFormInputRadio::kMaxChoices; ++i) {
        QRadioButton* radio = dialog.GetRadio(i);
        visible += radio->isVisible() ? 1 : 0;
        EXPECT_EQ(radio->isChecked(), i == c.defaultChoice) << i;
        if (i < c.choices) {
            EXPECT_EQ(radio->text(), QStringLiteral("choice %1").arg(i));
        }
    }
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(dialog.focusWidget(), dialog.GetRadio(c.focused));
    EXPECT_EQ(dialog.windowTitle(), "Title");
}

INSTANTIATE_TEST_SUITE_P(InputDialogCases, InputDialogRadio,
                         ::testing::Values(RadioCase{"ThreeWithTheSecondChecked", 3, 1, 3, 1},
                                           RadioCase{"TwentyShowFifteen", 20, 14, 15, 14},
                                           RadioCase{"NoDefault", 4, -1, 4, 0}),
                         [](const ::testing::TestParamInfo<RadioCase>& info) { return std::string(info.param.name); });

TEST_F(InputDialog, RadioOkWithoutAChoiceAsksForOne)
{
    TFormInputRadio dialog;
    dialog.Setup(QStringLiteral("t"), QStringLiteral("p"), {"a", "b", "c"}, -1);
    dialog.show();
    {
        BoxCloser closer;
        dialog.GetOkButton()->click();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("Please select one of the choices.")));
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetChoice(), -1);
    dialog.GetRadio(2)->setChecked(true);
    dialog.GetOkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetChoice(), 2);
}

TEST_F(InputDialog, RadioLabelShowsOnlyWithAPrompt)
{
    TFormInputRadio dialog;
    dialog.Setup(QStringLiteral("t"), QString(), {"a"}, 0);
    EXPECT_TRUE(dialog.LabelCaption->isHidden());
    dialog.Setup(QStringLiteral("t"), QStringLiteral("Pick one"), {"a"}, 0);
    EXPECT_FALSE(dialog.LabelCaption->isHidden());
    EXPECT_EQ(dialog.LabelCaption->text(), "Pick one");
}

// The bridge makes each dialog once and sets it up again for every request.
TEST_F(InputDialog, BridgeMakesEachDialogOnce)
{
    RCompileConnectBase base;
    RCompileConnect bridge(&base, nullptr);
    base.connect = &bridge;
    std::vector<QDialog*> dialogs;
    QStringList prompts;
    RCompileConnectBase::SetDialogRunner([&](QDialog* dialog) {
        dialogs.push_back(dialog);
        if (auto* input = qobject_cast<TFormInput*>(dialog))
            prompts << input->windowTitle() + "/" + input->LabelCaption->text() + "/" + input->EditValue->text();
        else if (auto* radio = qobject_cast<TFormInputRadio*>(dialog))
            prompts << radio->windowTitle() + "/" + radio->LabelCaption->text();
        return int(QDialog::Rejected);
    });
    Rint64 value = 0;
    int result = 0;
    QString text;
    emit bridge.onInputNumber("one", "first", "1", &value, &result);
    emit bridge.onInputString("two", "second", "2", &text, &result);
    emit bridge.onInputRadio("three", "third", {"a"}, 0, &result);
    emit bridge.onInputRadio("four", "fourth", {"a"}, 0, &result);
    RCompileConnectBase::SetDialogRunner(nullptr);
    ASSERT_EQ(dialogs.size(), 4u);
    EXPECT_EQ(dialogs[0], dialogs[1]);
    EXPECT_EQ(dialogs[0], FormInput);
    EXPECT_EQ(dialogs[2], dialogs[3]);
    EXPECT_EQ(dialogs[2], FormInputRadio);
    EXPECT_EQ(prompts, (QStringList{"one/first/1", "two/second/2", "three/third", "four/fourth"}));
    EXPECT_EQ(result, -1);
}

// The kept dialog may belong to a window that goes away; the pointer to it must not outlive it, and another input
// dialog's end leaves it alone.
TEST_F(InputDialog, KeptDialogForgottenWhenItsWindowIsDeleted)
{
    TFormInput* const kept = FormInput;
    auto* window = new QWidget;
    FormInput = new TFormInput(window);
    {
        TFormInput other;
    }
    EXPECT_NE(FormInput, nullptr);
    delete window;
    EXPECT_EQ(FormInput, nullptr);
    FormInput = kept;
}
