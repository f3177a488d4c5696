#pragma once

// The main window with its configuration read, the interpreter thread available and documents opened through the
// real road in a chosen profile, for the menu-state suites. The actions whose handlers come later follow their
// rules here, so that every rule can be seen.

#include "ExecuteFixture.h"
#include "FormEdit.h"
#include "RInterface.h"

#include <QMenu>

class MenuWindowFixture : public ExecuteFixture
{
protected:
    void SetUp() override
    {
        ExecuteFixture::SetUp();
        if (fWindow && fForgetActionsWithoutHandler)
            fWindow->ForgetActionsWithoutHandler();
    }

    bool fForgetActionsWithoutHandler = true;

    // Opens the bytes under the name and shows them through the named profile ("&Hex", "&Text", ...).
    TFormEdit* OpenAs(const QString& name, const QByteArray& bytes, const QString& profile, bool readOnly = false)
    {
        TFormEdit* window = nullptr;
        const int result = fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(name, bytes), nullptr, readOnly, 0,
                                                                 true, true, nullptr, -1, -1, -1, -1, 1, -1, &window);
        if (result < 0 || !window)
            return nullptr;
        if (fWindow->MainDocumentNew()->ChangeFileInterface(window, profile, 0, 0) != 0)
            return nullptr;
        return window;
    }

    TFormEdit* OpenHex(const QString& name = QStringLiteral("a.bin"))
    {
        return OpenAs(name, Counting(256), QStringLiteral("&Hex"));
    }
    TFormEdit* OpenText(const QString& name = QStringLiteral("b.txt"))
    {
        return OpenAs(name, QByteArray("one\ntwo\nthree\n"), QStringLiteral("&Text"));
    }

    // The entries of a menu, as texts; separators read "-".
    static QStringList Texts(const QMenu* menu, int from = 0)
    {
        QStringList texts;
        const QList<QAction*> entries = menu->actions();
        for (int i = from; i < entries.size(); ++i)
            texts << (entries[i]->isSeparator() ? QStringLiteral("-") : entries[i]->text());
        return texts;
    }
};
