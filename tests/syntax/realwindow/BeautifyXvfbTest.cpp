// Format > Beautify in the built program under a virtual X server: the dialog previews the C file, Enter keeps the
// preview, and the saved file is what Debian's astyle makes of it with the dialog's option text; Undo gives the
// original back, Beautify Again on formatted text adds no undo step, and Escape leaves the file as it was. While the
// dialog is open the text rows beside it show the preview; unticking "Show Preview" shows the original rows again,
// and Escape after a change of "Brace Style:" leaves the rows, the cursor and the bytes as they were. The Tab presses
// from the focused "&Beautify" button to a control come from the dialog built in this process.

#include "FormBeautify.h"
#include "GrabProbe.h"
#include "ProgramUnderX.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace {

using namespace realwindow;

// The C/C++ option text the dialog writes back from its default controls.
const char* const kDialogOptions = "mode=c\nstyle=allman\nindent=spaces=4\nindent-switches\nindent-preproc-block\n"
                                   "indent-preproc-define\npad-oper\npad-comma\npad-header\nalign-pointer=name\n"
                                   "align-reference=name\nmax-code-length=100\nbreak-after-logical\n";

class BeautifyXvfb : public ProgramUnderX
{
protected:
    // What astyle prints for the file with the options, or empty when it is missing.
    QByteArray AStyle(const QString& path)
    {
        const QString options = Work(QStringLiteral("options.astylerc"));
        QFile file(options);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kDialogOptions) > 0);
        file.close();
        QProcess astyle;
        astyle.setStandardInputFile(path);
        astyle.start(QStringLiteral("astyle"), {QStringLiteral("--options=") + options});
        if (!astyle.waitForFinished(kStepMs) || astyle.exitCode() != 0) {
            ADD_FAILURE() << "missing tool: astyle (see the README's test command)";
            return QByteArray();
        }
        return astyle.readAllStandardOutput();
    }

    // Opens the dialog with its shortcut; its window id once the program has taken the keyboard in it, or empty.
    QString OpenDialog(const QString& display)
    {
        Focus(display);
        Keys(display, {QStringLiteral("ctrl+shift+b")});
        QString id;
        WaitFor(
            [&] {
                id = FindNamed(display, QStringLiteral("Beautify"));
                return !id.isEmpty();
            },
            kStepMs);
        id = id.section(QLatin1Char('\n'), 0, 0);
        // The dialog gets the keyboard from the X server before the program takes it in: a key sent in between
        // is lost, and the dialog stays open.
        const QRect placed = id.isEmpty() ? QRect() : Geometry(display, id);
        const QRect button = BeautifyButton(placed.size());
        if (!id.isEmpty() && !TakesKeyboard(display, id, button, QStringLiteral("beautify-opened.png")))
            id.clear();
        fButtonShown = button.translated(placed.topLeft());
        return id;
    }

    // The "&Beautify" button's place in the dialog built here at the size given, where the program shows the keyboard's
    // frame once it has taken the keyboard in its dialog.
    static QRect BeautifyButton(const QSize& size)
    {
        TFormBeautify dialog(nullptr, Qt::Dialog);
        dialog.SetMode(0);
        dialog.resize(size);
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
        QCoreApplication::sendPostedEvents();
        const QRect place(dialog.fButtonBeautify->mapTo(&dialog, QPoint(0, 0)), dialog.fButtonBeautify->size());
        dialog.hide();
        return place;
    }

    // Whether the dialog went, and the screen shows it gone. Until the main window has drawn where the dialog was,
    // the screen keeps the dialog's pixels, the frame on its button among them: the dialog opened next, at the same
    // place, would seem to have the keyboard before the program has taken it in, and its keys would be lost.
    // Waits for the save of the file to end, after its bytes reached the disk: the title drops the modified mark only
    // then, and the program refuses an edit meanwhile (a Beautify would keep its dialog open). A file whose bytes
    // were on the disk already shows its bytes before the save has ended.
    bool SaveEnded(const QString& display, const QString& path)
    {
        return WaitForTitle(display, QStringLiteral("Zyq Editor - ") + path);
    }

    bool DialogGone(const QString& display)
    {
        if (!WaitFor([&] { return FindNamed(display, QStringLiteral("Beautify")).isEmpty(); }, kStepMs))
            return false;
        const QImage shot = ShotUntil([&] { return Shot(display, QStringLiteral("beautify-gone.png")); },
                                      [&](const QImage& image) { return !GrabProbe::FocusFrame(image, fButtonShown); });
        return !shot.isNull() && !GrabProbe::FocusFrame(shot, fButtonShown);
    }

    // The Tab presses from the dialog's focused "&Beautify" button to the control, as the dialog built here counts
    // them for the C/C++ mode; -1 when Tab never gets there.
    static int TabsToControl(QWidget* (*control)(TFormBeautify&))
    {
        TFormBeautify dialog(nullptr, Qt::Dialog);
        dialog.SetMode(0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        (void)QTest::qWaitForWindowActive(&dialog);
        QWidget* to = control(dialog);
        dialog.fButtonBeautify->setFocus(Qt::OtherFocusReason);
        for (int n = 1; n < 100; ++n) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == to)
                return n;
        }
        return -1;
    }

    void Tabs(const QString& display, int count) { Keys(display, QStringList(count, QStringLiteral("Tab"))); }

    // The text rows from the third down, left of the window's middle, and their pixels that differ between the
    // shots outside the dialog's rectangle (the first rows hold the caret, which the dialog's focus changes).
    QRect Rows() const
    {
        return QRect(fWindowRect.left() + 20, fWindowRect.top() + 130, fWindowRect.width() / 2 - 20,
                     fWindowRect.height() - 220);
    }
    static int ChangedBeside(const QImage& a, const QImage& b, const QRect& rows, const QRect& dialog)
    {
        int changed = 0;
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            for (int x = rows.left(); x <= rows.right(); ++x)
                changed += !dialog.contains(x, y) && a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return changed;
    }
    // Pixels of the rows the program has not drawn: a window the program has not drawn yet shows what lay there
    // before (the splash screen over the black screen), and those colours would pass for coloured text.
    static int Undrawn(const QImage& image, const QRect& rows)
    {
        int undrawn = 0;
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            for (int x = rows.left(); x <= rows.right(); ++x)
                undrawn += (image.pixel(x, y) & 0xffffff) == 0 ? 1 : 0;
        return undrawn;
    }
    // Keyword and number pixels: the parse thread colours the rows some time after they are drawn, so a picture
    // to compare with later must be taken once they are coloured.
    static int Coloured(const QImage& image, const QRect& rows, const QRect& dialog)
    {
        int coloured = 0;
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            for (int x = rows.left(); x <= rows.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
                coloured += !dialog.contains(x, y) && spread > 80 ? 1 : 0;
            }
        return coloured;
    }

    // The "&Beautify" button on the screen while the dialog was last open.
    QRect fButtonShown;
};

TEST_F(BeautifyXvfb, DialogPreviewsKeepsAndTakesBack)
{
    const QByteArray original =
        "#include <stdio.h>\nint main(int argc,char**argv){\nif(argc>1){\nprintf(\"%s\",argv[1]);"
        "}\nswitch(argc){case 1:return 0;default:break;}\nreturn 1;}\n";
    const QString path = Work(QStringLiteral("f.c"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
    }
    const QByteArray expect = AStyle(path);
    ASSERT_FALSE(expect.isEmpty());
    ASSERT_NE(expect, original);

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("f.c")}));

    // Escape takes the preview back: nothing to save.
    ASSERT_FALSE(OpenDialog(display).isEmpty()) << ProgramReport();
    Keys(display, {QStringLiteral("Escape")});
    ASSERT_TRUE(DialogGone(display));
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, original), original) << ProgramReport();
    EXPECT_TRUE(SaveEnded(display, path)) << "the save did not end; the title is " << Title(display).toStdString();

    // Enter presses the focused Beautify button and keeps the preview.
    ASSERT_FALSE(OpenDialog(display).isEmpty()) << ProgramReport();
    Keys(display, {QStringLiteral("Return")});
    ASSERT_TRUE(DialogGone(display)) << "Return left the dialog open\n"
                                     << ScreenReport(display, QStringLiteral("beautify-return-left.png"));
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, expect).toStdString(), expect.toStdString()) << ProgramReport();
    EXPECT_TRUE(SaveEnded(display, path)) << "the save did not end; the title is " << Title(display).toStdString();

    Keys(display, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, original), original) << ProgramReport();
    EXPECT_TRUE(SaveEnded(display, path)) << "the save did not end; the title is " << Title(display).toStdString();

    // Beautify Again on the formatted text changes nothing and records nothing: one Undo goes back past the redo.
    Keys(display, {QStringLiteral("ctrl+shift+z"), QStringLiteral("ctrl+shift+y"), QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, expect).toStdString(), expect.toStdString()) << ProgramReport();
    EXPECT_TRUE(SaveEnded(display, path)) << "the save did not end; the title is " << Title(display).toStdString();
    Keys(display, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, original), original) << ProgramReport();
    EXPECT_TRUE(SaveEnded(display, path)) << "the save did not end; the title is " << Title(display).toStdString();

    // The program prints no Qt warning on the way (with -debug its warnings go to its output).
    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    const QByteArray errors = fProgram.readAllStandardError();
    EXPECT_FALSE(errors.contains("QObject::") || errors.contains("QLayout") || errors.contains("QWidget::"))
        << errors.toStdString();
}

TEST_F(BeautifyXvfb, PreviewRowsShowPreviewAndBraceStyleEscape)
{
    const int toPreview = TabsToControl([](TFormBeautify& d) -> QWidget* { return d.CheckPreview; });
    const int toBrace = TabsToControl([](TFormBeautify& d) -> QWidget* { return d.ComboBrace; });
    ASSERT_GT(toPreview, 0);
    ASSERT_GT(toBrace, 0);
    // Badly indented: the preview moves every row from the third down.
    QByteArray original = "int main(int argc,char**argv){\nint total=0;\n";
    for (int i = 0; i < 12; ++i)
        original += "if(argc>" + QByteArray::number(i) + "){total+=argc;}else{total-=1;}\n";
    original += "return total;}\n";
    const QString path = Work(QStringLiteral("g.c"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("g.c")}));
    Keys(display, {QStringLiteral("ctrl+Home")});
    const QImage before =
        ShotUntil([&] { return Shot(display, QStringLiteral("beautify-before.png")); },
                  [&](const QImage& s) { return Undrawn(s, Rows()) == 0 && Coloured(s, Rows(), QRect()) > 30; });
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(Undrawn(before, Rows()), 0) << "the program never drew its rows";
    ASSERT_GT(Coloured(before, Rows(), QRect()), 30) << "the rows were never coloured";

    // Open: the rows beside the dialog show the preview.
    const QString id = OpenDialog(display);
    ASSERT_FALSE(id.isEmpty()) << ProgramReport();
    const QRect dialog = Geometry(display, id).adjusted(-2, -2, 2, 2);
    ASSERT_FALSE(dialog.contains(Rows())) << "the dialog covers the text rows";
    const auto shot = [&](const char* name) { return Shot(display, QLatin1String(name)); };
    const QImage previewed =
        ShotUntil([&] { return shot("beautify-previewed.png"); },
                  [&](const QImage& s) {
                      return ChangedBeside(before, s, Rows(), dialog) > 200 && Coloured(s, Rows(), dialog) > 30;
                  });
    EXPECT_GT(ChangedBeside(before, previewed, Rows(), dialog), 200) << "no preview in the document";

    // Unticking "Show Preview" shows the original rows; ticking it again the preview.
    Tabs(display, toPreview);
    Keys(display, {QStringLiteral("space")});
    const QImage unticked = ShotUntil([&] { return shot("beautify-unticked.png"); },
                                      [&](const QImage& s) { return ChangedBeside(before, s, Rows(), dialog) == 0; });
    EXPECT_EQ(ChangedBeside(before, unticked, Rows(), dialog), 0) << "unticking left the preview in the document";
    Keys(display, {QStringLiteral("space")});
    const QImage ticked = ShotUntil([&] { return shot("beautify-ticked.png"); },
                                    [&](const QImage& s) { return ChangedBeside(previewed, s, Rows(), dialog) == 0; });
    EXPECT_EQ(ChangedBeside(previewed, ticked, Rows(), dialog), 0) << "ticking again did not bring the preview back";

    // Escape after another brace style: the rows as before the dialog, and nothing to save.
    Keys(display, {QStringLiteral("Escape")});
    ASSERT_TRUE(DialogGone(display));
    ASSERT_FALSE(OpenDialog(display).isEmpty()) << ProgramReport();
    Tabs(display, toBrace);
    Keys(display, {QStringLiteral("Down")});
    const QImage restyled =
        ShotUntil([&] { return shot("beautify-restyled.png"); },
                  [&](const QImage& s) { return ChangedBeside(previewed, s, Rows(), dialog) > 200; });
    EXPECT_GT(ChangedBeside(previewed, restyled, Rows(), dialog), 200) << "another brace style previewed nothing new";
    Keys(display, {QStringLiteral("Escape")});
    ASSERT_TRUE(DialogGone(display));
    const QImage after = ShotUntil([&] { return shot("beautify-escaped.png"); },
                                   [&](const QImage& s) { return ChangedBeside(before, s, Rows(), QRect()) == 0; });
    EXPECT_EQ(ChangedBeside(before, after, Rows(), QRect()), 0) << "Escape left the document changed on screen";
    // The cursor where it was: typing there puts the letter first.
    Focus(display);
    Keys(display, {QStringLiteral("x"), QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, "x" + original).toStdString(), ("x" + original).toStdString()) << ProgramReport();
}

} // namespace
