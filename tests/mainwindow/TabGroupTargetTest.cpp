// In a window split into two tab groups, the bars act on the document whose tab the user chose last and, when they
// close, give the focus back to it: neither the current document nor the group with the focus changes to the
// other group's.

#include "EditWindowFixture.h"
#include "FormFindBar.h"
#include "FormGotoBar.h"
#include "FormSelectBar.h"
#include "REditZyq.h"

#include <QApplication>
#include <QTest>

namespace {

class TabGroupTarget : public EditWindowFixture
{
protected:
    void Fill(TFormEdit* edit)
    {
        // Sixteen lines of four bytes: the go-to bar goes by line in a text view, by byte in a hex view.
        const QByteArray bytes = QByteArray("abc\n").repeated(16);
        edit->GetFile()->InsertBytes(0, bytes.size(), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, 1);
    }
    static bool HasFocus(TFormEdit* edit)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == edit || edit->isAncestorOf(focus));
    }
};

TEST_F(TabGroupTarget, BarsActOnTheChosenTabAndLeaveItCurrent)
{
    struct Case
    {
        const char* name;
        // Opens the bar; then acts and closes it the way a user does. The document the bar acted on is checked
        // after.
        std::function<void(TFormZyqEd*)> open;
        std::function<void(TFormZyqEd*)> use;
        std::function<bool(TFormEdit*)> acted;
    };
    const Case cases[] = {
        {"select bar: a range and Enter", [](TFormZyqEd* w) { w->on_ActionSelectRange_triggered(); },
         [](TFormZyqEd* w) {
             TFormSelectBar* bar = w->AllocateSelectBar();
             bar->EditStart->setText(QStringLiteral("2"));
             bar->EditSize->setText(QStringLiteral("3"));
             QTest::keyClick(bar->EditSize, Qt::Key_Return);
         },
         [](TFormEdit* edit) { return edit->GetSelStart() == 2 && edit->GetSelSize() == 3; }},
        {"go-to bar: an address and Enter", [](TFormZyqEd* w) { w->on_ActionSearchGoto_triggered(); },
         [](TFormZyqEd* w) {
             TFormGotoBar* bar = w->FindCommands()->GotoBar();
             bar->EditGoto->setText(QStringLiteral("3"));
             QTest::keyClick(bar->EditGoto, Qt::Key_Return);
             // Enter leaves the bar open for the next address; its Close button ends it.
             if (bar->isVisible())
                 bar->ButtonClose->click();
         },
         [](TFormEdit* edit) { return edit->GetCursorLine() == 2 || edit->GetCursorPos() == 3; }},
        // Enter usually gives the document the focus before the bar hides; these two leave it in the bar's field.
        {"go-to bar: an address, then Escape in the field", [](TFormZyqEd* w) { w->on_ActionSearchGoto_triggered(); },
         [](TFormZyqEd* w) {
             TFormGotoBar* bar = w->FindCommands()->GotoBar();
             bar->EditGoto->setText(QStringLiteral("3"));
             QTest::keyClick(bar->EditGoto, Qt::Key_Escape);
         },
         [](TFormEdit*) { return true; }},
        {"go-to bar kept open with its field focused: Enter, then Close",
         [](TFormZyqEd* w) {
             TFormGotoBar::fHideAfterGoto = 0;
             TFormGotoBar::fFocusAfterGoto = 0;
             w->on_ActionSearchGoto_triggered();
         },
         [](TFormZyqEd* w) {
             TFormGotoBar* bar = w->FindCommands()->GotoBar();
             bar->EditGoto->setText(QStringLiteral("3"));
             QTest::keyClick(bar->EditGoto, Qt::Key_Return);
             EXPECT_TRUE(bar->isVisible());
             bar->ButtonClose->click();
             TFormGotoBar::fHideAfterGoto = 1;
             TFormGotoBar::fFocusAfterGoto = 1;
         },
         [](TFormEdit* edit) { return edit->GetCursorLine() == 2 || edit->GetCursorPos() == 3; }},
        {"find bar: opened and closed", [](TFormZyqEd* w) { w->on_ActionSearchFind_triggered(); },
         [](TFormZyqEd* w) { w->FindCommands()->FindBar()->ButtonFindClose->click(); },
         [](TFormEdit*) { return true; }},
    };
    Arrange(QStringLiteral("[a][b]"));
    ASSERT_EQ(QStringLiteral("[a][b]"), Layout());
    TFormEdit* top = fPages[QStringLiteral("a")];
    TFormEdit* bottom = fPages[QStringLiteral("b")];
    auto* otherEditor = bottom->findChild<REditZyq*>(QStringLiteral("Editor"));
    ASSERT_TRUE(otherEditor);
    Fill(top);
    Fill(bottom);
    fFrame->show();
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user chooses the first group's tab.
        fWindow->SelectFile(top, 0);
        top->FocusEditor();
        QCoreApplication::processEvents();
        ASSERT_EQ(top, gEdit);
        ASSERT_TRUE(HasFocus(top));

        c.open(fWindow);
        QCoreApplication::processEvents();
        // As after Compare Files in the program, the other group's editor follows the bar's field in the focus
        // chain: a bar that hid with the focus inside would hand it there, and that document would become current.
        QWidget* field = QApplication::focusWidget();
        ASSERT_TRUE(field && !top->isAncestorOf(field)) << "the bar did not take the focus";
        QWidget::setTabOrder(field, otherEditor);
        c.use(fWindow);
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.acted(top));
        EXPECT_EQ(top, gEdit);
        EXPECT_TRUE(HasFocus(top)) << (QApplication::focusWidget()
                                           ? QApplication::focusWidget()->objectName().toStdString()
                                           : std::string("no focus"));
        EXPECT_TRUE(fWindow->windowTitle().contains(QStringLiteral("/docs/a"))) << fWindow->windowTitle().toStdString();
        EXPECT_EQ(0, bottom->GetSelSize());
    }
}

} // namespace
