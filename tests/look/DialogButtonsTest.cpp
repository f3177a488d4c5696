#include "RDialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A dialog whose box starts as a form leaves it: standard buttons, accept and reject wired to the dialog.
struct FormDialog
{
    FormDialog()
    {
        box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    }
    QStringList Texts(QDialogButtonBox::ButtonRole role) const
    {
        QStringList texts;
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == role)
                texts << button->text();
        return texts;
    }

    QDialog dialog;
    QDialogButtonBox* box = nullptr;
};

struct ButtonSetCase
{
    const char* name;
    bool cancel;
    bool help;
    QStringList reject;
    QStringList helpTexts;
};

class DialogButtonSets : public ::testing::TestWithParam<ButtonSetCase>
{
};

TEST_P(DialogButtonSets, TheBoxHoldsTheAcceptButtonAsDefaultAndOnlyTheButtonsAskedFor)
{
    const ButtonSetCase& c = GetParam();
    FormDialog form;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
    QPushButton* ok = R_ReplaceDialogButtons(&form.dialog, form.box, QStringLiteral("&Sort"),
                                             c.cancel ? &cancel : nullptr, c.help ? &help : nullptr);

    EXPECT_EQ(form.box->buttons().size(), 1 + c.reject.size() + c.helpTexts.size());
    EXPECT_EQ(form.Texts(QDialogButtonBox::AcceptRole), QStringList{QStringLiteral("&Sort")});
    EXPECT_EQ(form.Texts(QDialogButtonBox::RejectRole), c.reject);
    EXPECT_EQ(form.Texts(QDialogButtonBox::HelpRole), c.helpTexts);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel != nullptr, c.cancel);
    EXPECT_EQ(help != nullptr, c.help);
    EXPECT_EQ(form.box->standardButton(ok), QDialogButtonBox::NoButton);
}

INSTANTIATE_TEST_SUITE_P(Sets, DialogButtonSets,
                         ::testing::Values(ButtonSetCase{"CancelAndHelp", true, true, {"&Cancel"}, {"&Help"}},
                                           ButtonSetCase{"CancelOnly", true, false, {"&Cancel"}, {}},
                                           ButtonSetCase{"HelpOnly", false, true, {}, {"&Help"}},
                                           ButtonSetCase{"AcceptOnly", false, false, {}, {}}),
                         [](const ::testing::TestParamInfo<ButtonSetCase>& info) {
                             return std::string(info.param.name);
                         });

// The form's own wiring would close the dialog before its handler had checked anything.
TEST(DialogButtons, NoButtonClosesTheDialogUntilItsClickHandlerSaysSo)
{
    FormDialog form;
    RDialogButtons buttons;
    buttons.ok = R_ReplaceDialogButtons(&form.dialog, form.box, QStringLiteral("&OK"), &buttons.cancel, &buttons.help);
    QSignalSpy finished(&form.dialog, &QDialog::finished);
    QSignalSpy clicked(form.box, &QDialogButtonBox::clicked);
    form.dialog.show();

    for (QPushButton* button : {buttons.ok, buttons.cancel, buttons.help})
        button->click();

    EXPECT_EQ(clicked.size(), 3);
    EXPECT_EQ(finished.size(), 0);
    EXPECT_TRUE(form.dialog.isVisible());
}

TEST(DialogButtons, TheClickAnswerAcceptsRejectsOrShowsHelpOnce)
{
    struct Case
    {
        const char* name;
        QPushButton* RDialogButtons::*button;
        int result;
        int helps;
    };
    for (const Case& c :
         {Case{"OK", &RDialogButtons::ok, QDialog::Accepted, 0},
          Case{"Cancel", &RDialogButtons::cancel, QDialog::Rejected, 0}, Case{"Help", &RDialogButtons::help, -1, 1}}) {
        SCOPED_TRACE(c.name);
        FormDialog form;
        RDialogButtons buttons;
        buttons.ok =
            R_ReplaceDialogButtons(&form.dialog, form.box, QStringLiteral("&OK"), &buttons.cancel, &buttons.help);
        int helps = 0;
        QObject::connect(form.box, &QDialogButtonBox::clicked, &form.dialog, [&](QAbstractButton* clicked) {
            R_DialogButtonClicked(&form.dialog, buttons, clicked, [&helps] { ++helps; });
        });
        QSignalSpy finished(&form.dialog, &QDialog::finished);
        form.dialog.show();

        (buttons.*c.button)->click();

        EXPECT_EQ(helps, c.helps);
        if (c.result < 0) {
            EXPECT_EQ(finished.size(), 0);
            EXPECT_TRUE(form.dialog.isVisible());
        } else {
            ASSERT_EQ(finished.size(), 1);
            EXPECT_EQ(finished.at(0).at(0).toInt(), c.result);
        }
    }
}

// A box without Cancel leaves the field null; a click on a button the dialog added itself must not match it.
TEST(DialogButtons, AButtonAddedBesideTheSetIsNoneOfTheAnswers)
{
    FormDialog form;
    RDialogButtons buttons;
    buttons.ok = R_ReplaceDialogButtons(&form.dialog, form.box, QStringLiteral("&Close"), nullptr, &buttons.help);
    QPushButton* edit = form.box->addButton(QStringLiteral("&Edit..."), QDialogButtonBox::ApplyRole);
    int helps = 0;
    QSignalSpy finished(&form.dialog, &QDialog::finished);

    R_DialogButtonClicked(&form.dialog, buttons, edit, [&helps] { ++helps; });
    R_DialogButtonClicked(&form.dialog, buttons, nullptr, [&helps] { ++helps; });

    EXPECT_EQ(helps, 0);
    EXPECT_EQ(finished.size(), 0);
}

} // namespace
