#include "BuildPaths.h"
#include "FormInstall.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr const char* kAgreement = "Zyq Editor - Software License Agreement";
constexpr const char* kFinish = "Zyq Editor - Finish Installation";

class DesktopInstallDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fDialog.Setup();
        fDialog.show();
        fDialog.activateWindow();
        QApplication::setActiveWindow(&fDialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fDialog));
    }

    // What the user sees: the window title and the two buttons, and whether the forward button has the focus.
    std::string State() const
    {
        return fDialog.windowTitle().toStdString() + " | " + fDialog.ButtonNext->text().toStdString() + " | " +
               fDialog.ButtonBack->text().toStdString() + (fDialog.ButtonNext->hasFocus() ? " | focused" : "");
    }

    TFormInstall fDialog;
};

TEST_F(DesktopInstallDialog, StartsOnTheAgreementWithEveryTaskChecked)
{
    EXPECT_EQ(State(), std::string(kAgreement) + " | &Agree > | &Cancel | focused");
    EXPECT_EQ(fDialog.Stack->currentWidget(), fDialog.PageEULA);
    EXPECT_EQ(fDialog.size(), QSize(442, 314));
    EXPECT_TRUE(fDialog.ButtonNext->isDefault());
    EXPECT_EQ(fDialog.ButtonBox->buttons().size(), 2);
    EXPECT_FALSE(fDialog.EditTerms->toPlainText().isEmpty());
    const std::pair<QCheckBox*, int (TFormInstall::*)() const> tasks[] = {
        {fDialog.CheckIcon, &TFormInstall::GetCreateDesktopIcon},
        {fDialog.CheckPath, &TFormInstall::GetAddToSystemPath},
        {fDialog.CheckIntel, &TFormInstall::GetAssociateIntel},
        {fDialog.CheckMotorola, &TFormInstall::GetAssociateMotorola},
        {fDialog.CheckTemplate, &TFormInstall::GetAssociateTemplates},
        {fDialog.CheckScript, &TFormInstall::GetAssociateScripts},
        {fDialog.CheckProject, &TFormInstall::GetAssociateProjects}};
    for (const auto& [box, getter] : tasks) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ((fDialog.*getter)(), 1);
        box->setChecked(false);
        EXPECT_EQ((fDialog.*getter)(), 0);
    }
    EXPECT_EQ(fDialog.ActionHelp->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(fDialog.actions().contains(fDialog.ActionHelp));
}

TEST_F(DesktopInstallDialog, KeysAndButtonsWalkThePages)
{
    const std::string agreement = std::string(kAgreement) + " | &Agree > | &Cancel | focused";
    const std::string finish = std::string(kFinish) + " | &Finish | < &Back | focused";
    enum Step
    {
        Enter,
        Next,
        Back,
        Escape,
        Close
    };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> states; // after each step but an ending one
        int result;                      // -1: still open
    } cases[] = {
        {"Enter, Enter finishes", {Enter, Enter}, {finish}, QDialog::Accepted},
        {"back returns to the agreement", {Next, Back, Next}, {finish, agreement, finish}, -1},
        {"cancel on the agreement", {Back}, {}, QDialog::Rejected},
        {"escape on the agreement", {Escape}, {}, QDialog::Rejected},
        {"escape on the tasks", {Next, Escape}, {finish}, QDialog::Rejected},
        {"close button on the tasks", {Next, Close}, {finish}, QDialog::Rejected},
        {"back then cancel", {Enter, Back, Back}, {finish, agreement}, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fDialog.setResult(-1);
        fDialog.Setup();
        fDialog.show();
        QApplication::setActiveWindow(&fDialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fDialog));
        QSignalSpy finished(&fDialog, &QDialog::finished);
        size_t seen = 0;
        for (const Step step : c.steps) {
            switch (step) {
            case Enter:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                break;
            case Next:
                fDialog.ButtonNext->click();
                break;
            case Back:
                fDialog.ButtonBack->click();
                break;
            case Escape:
                QTest::keyClick(&fDialog, Qt::Key_Escape);
                break;
            case Close:
                fDialog.close();
                break;
            }
            if (finished.isEmpty() && seen < c.states.size()) {
                EXPECT_EQ(State(), c.states[seen++]);
            }
        }
        EXPECT_EQ(seen, c.states.size());
        if (c.result == -1) {
            EXPECT_TRUE(finished.isEmpty());
        } else {
            ASSERT_EQ(finished.size(), 1);
            EXPECT_EQ(finished.first().first().toInt(), c.result);
        }
    }
}

TEST(DesktopInstallDialogIcons, WindowTitleBarAndDesktopIconsExist)
{
    const struct
    {
        QString path;
        int size;
    } icons[] = {
        {QStringLiteral(":/Icons/resources/zyq_icon_32x32.png"), 32},
        {QStringLiteral(":/Icons/resources/zyq_icon_20x20.png"), 20},
        {QFileInfo(QString::fromUtf8(buildpaths::Program())).absolutePath() + QStringLiteral("/zyq_icon_128x128.png"),
         128},
    };
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.path.toStdString());
        const QImage image(icon.path);
        EXPECT_EQ(image.size(), QSize(icon.size, icon.size));
        EXPECT_FALSE(QIcon(icon.path).isNull());
    }
    TFormInstall dialog;
    EXPECT_FALSE(dialog.windowIcon().isNull());
}

} // namespace
