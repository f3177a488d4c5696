// Format > Beautify in the built program under a virtual X server: the dialog previews the C file, Enter keeps the
// preview, and the saved file is what Debian's astyle makes of it with the dialog's option text; Undo gives the
// original back, Beautify Again on formatted text adds no undo step, and Escape leaves the file as it was.

#include "ProgramUnderX.h"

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

    // Opens the dialog with its shortcut; its window id, or empty.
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
        if (!id.isEmpty())
            WaitForKeyboard(display, id.section(QLatin1Char('\n'), 0, 0));
        return id;
    }

    bool DialogGone(const QString& display)
    {
        return WaitFor([&] { return FindNamed(display, QStringLiteral("Beautify")).isEmpty(); }, kStepMs);
    }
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

    // Enter presses the focused Beautify button and keeps the preview.
    ASSERT_FALSE(OpenDialog(display).isEmpty()) << ProgramReport();
    Keys(display, {QStringLiteral("Return")});
    ASSERT_TRUE(DialogGone(display));
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, expect).toStdString(), expect.toStdString()) << ProgramReport();

    Keys(display, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, original), original) << ProgramReport();

    // Beautify Again on the formatted text changes nothing and records nothing: one Undo goes back past the redo.
    Keys(display, {QStringLiteral("ctrl+shift+z"), QStringLiteral("ctrl+shift+y"), QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, expect).toStdString(), expect.toStdString()) << ProgramReport();
    Keys(display, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, original), original) << ProgramReport();

    // The program prints no Qt warning on the way (with -debug its warnings go to its output).
    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    const QByteArray errors = fProgram.readAllStandardError();
    EXPECT_FALSE(errors.contains("QObject::") || errors.contains("QLayout") || errors.contains("QWidget::"))
        << errors.toStdString();
}

} // namespace
