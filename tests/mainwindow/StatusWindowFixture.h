#pragma once

// The main window with its configuration read and documents opened from small files through the real road, for
// the status-bar fields, messages and progress.

#include "FormZyqEd.h"
#include "OpenWindowFixture.h"
#include "RStatusBar.h"
#include "RStatusLabel.h"

#include <QStatusBar>

class StatusWindowFixture : public OpenWindowFixture
{
protected:
    // Opens the bytes under the name and shows them through the named profile ("&Hex", "&Text", ...).
    TFormEdit* Open(const QString& name, const QByteArray& bytes, const QString& profile)
    {
        TFormEdit* window = nullptr;
        const int result = fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(name, bytes), nullptr, false, 0, true,
                                                                 true, nullptr, -1, -1, -1, -1, 1, -1, &window);
        if (result < 0 || !window)
            return nullptr;
        if (fWindow->MainDocumentNew()->ChangeFileInterface(window, profile, 0, 0) != 0)
            return nullptr;
        return window;
    }

    // The 256-byte fixture: zeros but byte 0x10, which is 60.
    TFormEdit* OpenHex(const QString& name = QStringLiteral("a.bin"))
    {
        QByteArray bytes(256, '\0');
        bytes[0x10] = char(60);
        return Open(name, bytes, QStringLiteral("&Hex"));
    }

    RStatusLabel* Label(int index) const { return fWindow->Status()->GetStatusLabel(index); }
    QString Text(int index) const { return Label(index)->text(); }
    QString Icon(int index) const { return fWindow->Status()->GetStatusIconName(index); }
    bool Shown(int index) const { return Label(index)->isVisibleTo(fWindow->statusBar()); }
    // What SetStatusBarLabel gives a field for its text, before any trailing gap.
    int TextWidth(const QString& text) const { return fWindow->statusBar()->fontMetrics().horizontalAdvance(text) + 3; }
};
