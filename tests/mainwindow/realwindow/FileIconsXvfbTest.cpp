// The workspace's file icons in the program's other lists of files, under a virtual X server beside its twin: with
// report.bt, run.zsc, data.bin and notes.txt open, Window > Window List (Ctrl+Shift+W) shows each file's row with
// the icon the workspace gives its name; the arrow of the script's floating Run button lists the other files with
// their icons, and a hovered row shows the workspace's tool tip; two files touched on disk while another program has
// the keyboard bring the Reload Modified Files list with their icons once the window is back in front. The rows are
// placed by the twin's own lists; each icon is looked for in its row by its opaque pixels, which the row's background
// does not change.

#include "FormFileBarList.h"
#include "FormModified.h"
#include "FormWindowList.h"
#include "FormWorkspace.h"
#include "PanelsProgramFixture.h"
#include "RFile.h"
#include "RListUInt64.h"

#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <climits>

namespace {

using namespace realwindow;

// A dialog's size and the rows of its tree, in the dialog's coordinates, by their shown text.
struct DrawnRows
{
    QSize size;
    std::vector<std::pair<QString, QRect>> rows;
};

DrawnRows RowsOf(const QWidget* dialog, const QTreeWidget* tree)
{
    DrawnRows drawn{dialog->size(), {}};
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        const QRect r = tree->visualItemRect(*it);
        if (!r.isEmpty())
            drawn.rows.emplace_back((*it)->text(0), QRect(tree->viewport()->mapTo(dialog, r.topLeft()), r.size()));
    }
    return drawn;
}

QRect RowNamed(const DrawnRows& drawn, const QString& text)
{
    for (const auto& [shown, rect] : drawn.rows)
        if (shown == text)
            return rect;
    return QRect();
}

QImage IconPicture(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The fewest of the icon's opaque pixels that differ from the shot, over the places in the row's left part where a
// view may draw it (after the indentation and a check box).
int IconMismatches(const QImage& shot, const QRect& row, const QImage& icon)
{
    int fewest = INT_MAX;
    for (int y = row.top() - 2; y + icon.height() <= row.bottom() + 3; ++y)
        for (int x = row.left(); x < row.left() + 100 && x + icon.width() <= row.right(); ++x) {
            int mismatches = 0;
            for (int iy = 0; iy < icon.height() && mismatches < fewest; ++iy)
                for (int ix = 0; ix < icon.width(); ++ix) {
                    const QRgb p = icon.pixel(ix, iy);
                    if (qAlpha(p) == 255 && GrabProbe::Differs(shot.pixel(x + ix, y + iy), p, 40))
                        ++mismatches;
                }
            fewest = std::min(fewest, mismatches);
        }
    return fewest;
}

int OpaquePixels(const QImage& icon)
{
    int count = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            count += qAlpha(icon.pixel(x, y)) == 255 ? 1 : 0;
    return count;
}

class FileIconsXvfb : public PanelsProgramFixture
{
protected:
    // report.bt, run.zsc, data.bin and notes.txt open in the program and in its twin, front in front.
    void StartOnFour(QString& display, const QString& front = QStringLiteral("notes.txt"))
    {
        ASSERT_NO_FATAL_FAILURE(WriteFile(fNames[0], "int a;\n"));
        ASSERT_NO_FATAL_FAILURE(WriteFile(fNames[1], "int b;\n"));
        ASSERT_NO_FATAL_FAILURE(WriteFile(fNames[2], QByteArray(64, '\x01')));
        ASSERT_NO_FATAL_FAILURE(WriteFile(fNames[3], "notes\n"));
        display = StartServer();
        ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
        QStringList arguments = fNames;
        arguments.removeOne(front);
        arguments << front;
        ASSERT_FALSE(Start(display, arguments, front).isEmpty());
        ASSERT_NO_FATAL_FAILURE(StartTwin(arguments));
        ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";
    }

    // The rows of the twin's modal dialog that open shows, read once it is shown; the dialog is then rejected.
    template <class Dialog> static DrawnRows TwinRows(const std::function<void()>& open)
    {
        DrawnRows drawn;
        QTimer::singleShot(0, [&drawn] {
            Dialog* dialog = nullptr;
            if (!QTest::qWaitFor(
                    [&] { return (dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) != nullptr; },
                    kStepMs))
                return;
            if (!TwinCaughtUp())
                return;
            drawn = RowsOf(dialog, dialog->TreeFiles);
            dialog->reject();
        });
        open();
        return drawn;
    }

    // Each file's row of the program's window id shows the icon the workspace gives the file's name; the rows are
    // the twin's.
    void ExpectIcons(const QString& display, const QString& id, const DrawnRows& drawn, const QStringList& names,
                     const char* what)
    {
        QSize size;
        const QPoint origin = ProgramTwin::WindowOrigin(id, display, &size);
        ASSERT_EQ(size, drawn.size) << "the program's " << what << " is not the twin's size";
        std::vector<std::pair<QRect, QImage>> expected;
        for (const QString& name : names) {
            const QRect row = RowNamed(drawn, name);
            ASSERT_TRUE(row.isValid()) << "the twin's " << what << " has no row " << name.toStdString();
            // A plain file's icon is an empty square: its row must then show no other icon (below).
            expected.emplace_back(row.translated(origin), IconPicture(TFormWorkspace::GetFileIcon(Work(name))));
        }
        ASSERT_TRUE(
            std::any_of(expected.begin(), expected.end(), [](const auto& e) { return OpaquePixels(e.second) > 20; }))
            << "no row of the " << what << " has an icon to look for";
        const auto alike = [&](const QImage& shot) {
            for (const auto& [row, icon] : expected)
                if (IconMismatches(shot, row, icon) > 2)
                    return false;
            return true;
        };
        const QImage shot = ShotWhen(display, QStringLiteral("file-icons.png"), alike);
        ASSERT_FALSE(shot.isNull());
        const QImage other = IconPicture(QIcon(QStringLiteral(":/Icons/resources/script_16.png")));
        for (int i = 0; i < names.size(); ++i) {
            const auto& [row, icon] = expected[size_t(i)];
            EXPECT_LE(IconMismatches(shot, row, icon), 2)
                << "the " << what << " row of " << names[i].toStdString() << " does not show its workspace icon";
            // The probe tells icons apart: the script's is not found in the other files' rows.
            if (!names[i].endsWith(QLatin1String(".zsc"))) {
                EXPECT_GT(IconMismatches(shot, row, other), 2) << names[i].toStdString();
            }
        }
    }

    const QStringList fNames{QStringLiteral("report.bt"), QStringLiteral("run.zsc"), QStringLiteral("data.bin"),
                             QStringLiteral("notes.txt")};
};

TEST_F(FileIconsXvfb, WindowListShowsTheWorkspaceIcons)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QStringList& names = fNames;
    QString display;
    ASSERT_NO_FATAL_FAILURE(StartOnFour(display));

    // Window > Window List.
    Focus(display);
    QString id = NewWindowAfter(display, {QStringLiteral("ctrl+shift+w")});
    ASSERT_FALSE(id.isEmpty()) << "Ctrl+Shift+W showed no window list: " << ProgramReport();
    ASSERT_TRUE(WaitForKeyboard(display, id));
    // The program's main installs the window list's maker; the twin is built without it.
    TFormWindowList::RegisterFactory();
    const DrawnRows list = TwinRows<TFormWindowList>([&] { fTwin.Window()->ActionWindowsMoreWindows->trigger(); });
    ASSERT_NO_FATAL_FAILURE(ExpectIcons(display, id, list, names, "window list"));
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(id); }, kStepMs));
}

TEST_F(FileIconsXvfb, ModifiedFilesListShowsTheWorkspaceIcons)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    QString display;
    ASSERT_NO_FATAL_FAILURE(StartOnFour(display));

    // Two files are touched on disk; another program takes the keyboard, and the program's window takes it back.
    ASSERT_TRUE(RunTool(QStringLiteral("touch"), {Work(fNames[0]), Work(fNames[3])}, display));
    QProcess other;
    ChildGuard otherGuard{other};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    other.setProcessEnvironment(env);
    const QStringList before = VisibleWindows(display);
    other.start(QStringLiteral("xmessage"),
                {QStringLiteral("-name"), QStringLiteral("other"), QStringLiteral("other")});
    const QString otherWindow = NewWindowSince(display, before);
    ASSERT_FALSE(otherWindow.isEmpty()) << "xmessage showed no window";
    // A focus that comes back at once never reaches the program: the toolkit waits a moment before it reports a
    // focus lost. The other program keeps the keyboard longer each round until the program, back in front, asks.
    QString id;
    for (int hold = 250; id.isEmpty() && hold <= 4000; hold *= 2) {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), otherWindow},
             display);
        ASSERT_TRUE(WaitForKeyboard(display, otherWindow));
        QThread::msleep(hold);
        const QStringList withOther = VisibleWindows(display);
        Focus(display);
        id = NewWindowSince(display, withOther, 3000);
    }
    ASSERT_FALSE(id.isEmpty()) << "no list of modified files: " << ProgramReport();
    ASSERT_EQ(WindowName(display, id), QStringLiteral("Reload Modified Files"));
    ASSERT_TRUE(WaitForKeyboard(display, id));

    // The twin's list of the same two files gives the rows.
    const QStringList changed{Work(fNames[0]), Work(fNames[3])};
    const DrawnRows list = TwinRows<TFormModified>([&] {
        TFormModified* dialog = fTwin.Window()->AllocateModifiedDialog();
        RListUInt64 status;
        for (int i = 0; i < changed.size(); ++i)
            status.Add(TFormModified::kReloadOnce);
        dialog->Setup(100, changed, &status, QString());
        dialog->exec();
    });
    ASSERT_NO_FATAL_FAILURE(ExpectIcons(display, id, list, {fNames[0], fNames[3]}, "modified-files list"));
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(id); }, kStepMs));
}

TEST_F(FileIconsXvfb, FileBarListShowsTheWorkspaceIconsAndToolTips)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    QString display;
    ASSERT_NO_FATAL_FAILURE(StartOnFour(display, QStringLiteral("run.zsc")));

    // The arrow of the script's floating Run button, which lists the files to run it on, clicked where the twin's
    // lies. A template runs as the twin and the program start, and while it runs the button's place holds the debug
    // buttons. They follow the run's end through the interpreter thread's finished signal, queued to the twin's
    // events, and the thread counts as stopped before that signal is even sent: a wait for the thread alone can end
    // before the Run button is back. The twin's button is waited for, with no run left, and the program's in its
    // picture.
    TFormZyqEd* twin = fTwin.Window();
    TFormEdit* script = nullptr;
    QToolButton* chooser = nullptr;
    const bool runShown = ProgramTwin::WaitFor([&] {
        script = gEdit;
        chooser = script && script->IsScript() ? script->GetFloatingRun() : nullptr;
        return !twin->IsCompileRunning() && !twin->IsCompileQueued() && chooser && chooser->isVisible();
    });
    ASSERT_TRUE(script && script->IsScript());
    ASSERT_TRUE(runShown) << "the twin's script shows no Run button (a run "
                          << (twin->IsCompileRunning()  ? "runs"
                              : twin->IsCompileQueued() ? "waits"
                                                        : "has ended")
                          << ")";
    ASSERT_NO_FATAL_FAILURE(fTwin.ExpectDrawnAlike([&] { return Shot(display, QStringLiteral("file-bar-run.png")); },
                                                   chooser, chooser->rect(), "the script's Run button"));
    const QStringList before = VisibleWindows(display);
    const QRect arrow = fTwin.OnScreen(chooser, chooser->rect());
    ASSERT_NO_FATAL_FAILURE(Click(display, QPoint(arrow.right() - 3, arrow.center().y())));
    const QString popup = NewWindowSince(display, before);
    if (popup.isEmpty())
        Shot(display, QStringLiteral("file-bar-list.png"));
    ASSERT_FALSE(popup.isEmpty()) << "the Run button showed no list (file-bar-list.png): " << ProgramReport();

    // The twin's list over the same files gives the rows.
    TFormEdit::DisplayFileBarFilePopup(script, 0, chooser, nullptr);
    TFormFileBarList* list = TFormEdit::GetFileBarPopup();
    ASSERT_TRUE(list && list->isVisible());
    ASSERT_TRUE(TwinCaughtUp());
    const DrawnRows rows = RowsOf(list, list->ListInspector);
    const QStringList others{QStringLiteral("report.bt"), QStringLiteral("data.bin"), QStringLiteral("notes.txt")};
    ASSERT_NO_FATAL_FAILURE(ExpectIcons(display, popup, rows, others, "file bar list"));

    // Hovering notes.txt's row shows the workspace's tool tip, drawn as the twin draws it: the file's path and
    // name, its size, and, for an open file, its time on disk.
    const QString notes = Work(QStringLiteral("notes.txt"));
    const QString tip =
        TFormWorkspace::CreateToolTip(notes) + QStringLiteral("<div style='white-space:pre'>Modified on Disk: ") +
        RFile::DateToString(QFileInfo(notes).lastModified().toSecsSinceEpoch() * 1000) + QStringLiteral("</div>");
    QTextDocument shown;
    shown.setHtml(tip);
    const QStringList lines = shown.toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2) << tip.toStdString();
    EXPECT_EQ(lines[0], notes);
    EXPECT_EQ(lines[1], QStringLiteral("Size: 6 bytes"));
    const QStringList withList = VisibleWindows(display);
    const QPoint origin = ProgramTwin::WindowOrigin(popup, display);
    const QRect row = RowNamed(rows, QStringLiteral("notes.txt")).translated(origin);
    ASSERT_TRUE(RunTool(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(row.center().x()), QString::number(row.center().y())}, display));
    const QString tipWindow = NewWindowSince(display, withList);
    ASSERT_FALSE(tipWindow.isEmpty()) << "hovering the row showed no tool tip";
    list->hide();
    // The twin's tip, grabbed as soon as it shows: it goes (and deletes itself) when the twin's pointer or focus
    // moves.
    ProgramTwin::Box drawn;
    ASSERT_TRUE(ProgramTwin::WaitFor([&] {
        if (!QToolTip::isVisible() || QToolTip::text() != tip)
            QToolTip::showText(QPoint(0, 0), tip, nullptr, QRect(), 60000);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel") && widget->isVisible())
                drawn.picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return !drawn.picture.isNull();
    }));
    ProgramTwin::ExpectWindowAlike([&] { return Shot(display, QStringLiteral("file-bar-tip.png")); }, tipWindow,
                                   display, drawn, QString(), "tool tip of notes.txt");
    QToolTip::hideText();
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(popup); }, kStepMs));
}

} // namespace
