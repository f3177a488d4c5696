#pragma once

// The bookmark operations over real documents of the grid fixture: the bookmark dialog object, the document made
// active, and boxes and dialogs answered from a timer while they run modally.

#include "FormAddBookmark.h"
#include "GridTestSupport.h"
#include "RAppGlobals.h"
#include "RQuickList.h"
#include "RVariable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

// Presses the button of that text in the next modal box once it shows, after looking at it; boxes are shown (not
// suppressed) while the object lives. texts records the text of every box answered.
class BookmarkBoxAnswers
{
public:
    BookmarkBoxAnswers() : saved(gSuppressErrors) { gSuppressErrors = false; }
    ~BookmarkBoxAnswers() { gSuppressErrors = saved; }

    // look runs with the modal widget before the button is pressed.
    void Press(const QString& button, std::function<void(QWidget*)> look = nullptr)
    {
        QTimer::singleShot(0, [this, button, look] { TryPress(button, look, 0); });
    }

    QStringList texts;

private:
    void TryPress(const QString& button, const std::function<void(QWidget*)>& look, int tries)
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (tries < 500)
                QTimer::singleShot(5, [this, button, look, tries] { TryPress(button, look, tries + 1); });
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            texts << box->text();
        if (look)
            look(modal);
        for (QAbstractButton* candidate : modal->findChildren<QAbstractButton*>())
            if (candidate->text() == button && candidate->isVisible()) {
                candidate->click();
                return;
            }
        // No such button: close the window so that the test does not hang.
        modal->close();
    }

    bool saved;
};

class BookmarkFixture : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        dialog = std::make_unique<TFormAddBookmark>(nullptr, Qt::Dialog);
        FormAddBookmark = dialog.get();
    }

    void TearDown() override
    {
        gEdit = nullptr;
        dialog.reset();
        GridFixture::TearDown();
    }

    // A document over bytes 0, 1, 2, ... made the active one.
    TFormEdit* OpenCounting(int size = 256)
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i);
        TFormEdit* document = Open(bytes);
        gEdit = document;
        return document;
    }

    static std::vector<Rint64> Starts(TFormEdit* document)
    {
        std::vector<Rint64> starts;
        RQuickList* list = TFormAddBookmark::GetBookmarkList(document);
        for (int i = 0; list && i < list->GetCount(); ++i)
            starts.push_back(static_cast<RVariable*>(list->Get(i))->start);
        return starts;
    }

    static RVariable* At(TFormEdit* document, int index)
    {
        RQuickList* list = TFormAddBookmark::GetBookmarkList(document);
        return list && index < list->GetCount() ? static_cast<RVariable*>(list->Get(index)) : nullptr;
    }

    int Add(TFormEdit* document, Rint64 start, const char* name, const char* type, Rint64 arraySize = -1,
            int floating = 0)
    {
        const int code = RCompile::FindBaseType(type);
        EXPECT_NE(code, -1) << type;
        return dialog->AddBookmark(document, start, QString::fromLatin1(name), code, arraySize, 0, -1, 0xFFFFC4,
                                   floating);
    }

    QString LastStatus() const
    {
        return driver.window.statusMessages.isEmpty() ? QString() : driver.window.statusMessages.back();
    }
    QString LastWarning() const
    {
        return driver.window.statusWarnings.isEmpty() ? QString() : driver.window.statusWarnings.back();
    }

    std::unique_ptr<TFormAddBookmark> dialog;
};
