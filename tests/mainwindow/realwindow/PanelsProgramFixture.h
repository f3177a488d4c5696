#pragma once

// The results panels in the program under a virtual X server, placed by the program's twin (ProgramTwin.h): the
// same main window built in this process, on a screen of the program's size, whose widgets give the rectangles
// where the program draws the same rows.

#include "FormEdit.h"
#include "FormFunctions.h"
#include "FormInspector.h"
#include "FormVariables.h"
#include "GrabProbe.h"
#include "ProgramTwin.h"
#include "RScrollAreaZyq.h"
#include "RTemplateAutoView.h"
#include "TwinCaughtUp.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QTreeWidget>

namespace realwindow {

inline const QByteArray kData("\x41\x42\x43\x00\xFF\x10\x20\x30\x40\x50\x60\x70", 12);

class PanelsProgramFixture : public ProgramUnderX
{
protected:
    QString Start(const QString& display, const QStringList& arguments, const QString& name)
    {
        StartProgram(display, QStringList{QStringLiteral("-debug")} + arguments);
        if (!WaitForOutput("Finished Startup", kStartMs)) {
            ADD_FAILURE() << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
            return {};
        }
        const QString title = QStringLiteral("Zyq Editor - ") + Work(name);
        if (!WaitFor([&] { return FindWindow(display, title); }, kStartMs)) {
            ADD_FAILURE() << "no window titled " << title.toStdString();
            return {};
        }
        Focus(display);
        return title;
    }

    QImage ShotWhen(const QString& display, const QString& name, const std::function<bool(const QImage&)>& shows)
    {
        return ShotUntil([&] { return Shot(display, name); }, shows);
    }

    // The program takes its input in turn: keys after the click reach what the click made current. A step that
    // waits for the click's own effect looks for it.
    void Click(const QString& display, const QPoint& point, int clicks = 1)
    {
        ASSERT_TRUE(ClickAt(display, point, 1, clicks)) << "xdotool did not click at " << point.x() << "," << point.y();
    }

    void Type(const QString& display, const QString& text)
    {
        ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                       {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text}, display),
                  QString());
    }

    // The twin on the same file, its Inspector in front as the program's is after its first start.
    void StartTwin(const QStringList& arguments = {QStringLiteral("s.bin")})
    {
        const QString folder = fSandbox.filePath(QStringLiteral("twin"));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const auto& [name, bytes] : fFiles) {
            QFile file(folder + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        fTwin.Start(folder, arguments);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(ProgramTwin::WaitFor([] { return FormInspector && FormInspector->isVisible(); }))
            << "the twin's Inspector is not shown after the first start";
        ASSERT_TRUE(TwinCaughtUp());
        QCoreApplication::sendPostedEvents();
    }

    RTemplateAutoView* TwinGrid() const { return FormInspector->GridAuto; }

    int RowOf(const char* name) const
    {
        for (int row = 0; row < RTemplateAutoView::kRowCount; ++row)
            if (TwinGrid()->GetAutoCell(0, row) == QLatin1String(name))
                return row;
        return -1;
    }

    // A cell of the twin's inspector grid on the program's screen, inset.
    QRect Cell(const char* row, int column) const
    {
        const QRect local = TwinGrid()->visualRect(TwinGrid()->model()->index(RowOf(row), column));
        return fTwin.OnScreen(TwinGrid()->viewport(), local).adjusted(2, 2, -2, -2);
    }

    // Writes the file into the program's folder; the twin gets a copy.
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(Work(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        fFiles.emplace_back(name, bytes);
    }

    // A row of a tree or grid of the twin on the program's screen, inset.
    QRect OnScreen(const QAbstractItemView* view, const QModelIndex& index) const
    {
        return fTwin.OnScreen(view->viewport(), view->visualRect(index)).adjusted(2, 2, -2, -2);
    }

    ProgramTwin fTwin;
    std::vector<std::pair<QString, QByteArray>> fFiles;
};

// How many pixels of the rectangle differ between the two pictures.
inline int Changed(const QImage& a, const QImage& b, const QRect& r)
{
    int changed = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return changed;
}

// How many pixels of the rectangle stand out from its background: the text drawn there.
inline int Ink(const QImage& shot, const QRect& r)
{
    const QRgb back = GrabProbe::Background(shot, r);
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += GrabProbe::Differs(shot.pixel(x, y), back, 60) ? 1 : 0;
    return ink;
}

} // namespace realwindow
