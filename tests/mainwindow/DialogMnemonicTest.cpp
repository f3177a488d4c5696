// A dialog shown beside the main window keeps its Alt+letter keys, which the window's commands take everywhere else.

#include "MainWindowFixture.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

class DialogMnemonic : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        Build();
        fFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fFrame));
        fAction = fWindow->ActionSelectColumnMode;
        fAction->setEnabled(true);
        ASSERT_EQ(fAction->shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
    }

    bool Activate(QWidget* window)
    {
        window->activateWindow();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }

    QAction* fAction = nullptr;
};

TEST_F(DialogMnemonic, AModelessDialogKeepsItsKeyAndTheWindowGetsItBack)
{
    auto* dialog = new QDialog(fFrame);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* close = new QPushButton(QStringLiteral("&Close"), dialog);
    auto* other = new QPushButton(QStringLiteral("&Other"), dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(other);
    layout->addWidget(close);
    QSignalSpy closed(close, &QPushButton::clicked);
    QSignalSpy commands(fAction, &QAction::triggered);
    dialog->show();
    ASSERT_TRUE(Activate(dialog));
    other->setFocus();

    QTest::keyClick(other, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }));
    EXPECT_EQ(commands.count(), 0);

    // Back in the main window the command has its key again.
    dialog->close();
    ASSERT_TRUE(Activate(fFrame));
    QTest::keyClick(fFrame, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(commands.count(), 1);
    EXPECT_EQ(fAction->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(DialogMnemonic, AModalDialogKeepsItsKeyWithoutHelp)
{
    QDialog dialog(fFrame);
    dialog.setModal(true);
    auto* close = new QPushButton(QStringLiteral("&Close"), &dialog);
    QSignalSpy closed(close, &QPushButton::clicked);
    QSignalSpy commands(fAction, &QAction::triggered);
    dialog.show();
    ASSERT_TRUE(Activate(&dialog));
    EXPECT_EQ(fAction->shortcutContext(), Qt::ApplicationShortcut);

    QTest::keyClick(close, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }));
    EXPECT_EQ(commands.count(), 0);
}

} // namespace
