// The Edit As page in the program itself on a virtual X server. View > Edit As > "&View Edit As List..." opens the
// options dialog on the Edit As page with the open document's profile ("&Hex" for a .bin file) selected; its line
// width set to 8 by keys and OK, the program's hex view shows 8 bytes per row: the second row's cells, found at the
// twin's editor once the twin's profile has the same width, show bytes 8 to 15. The Tab presses to the width field
// come from a dialog built in this process over the same configuration.

#include "FormOptions.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "GrabProbe.h"
#include "ProgramTwin.h"
#include "ProgramUnderX.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "REditZyq.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RTheme.h"

#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

using namespace realwindow;

class OptionsEditAsXvfb : public ProgramUnderX
{
protected:
    void WriteConfiguration()
    {
        for (const auto& [variable, folder] :
             {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
              std::pair{"XDG_CACHE_HOME", "cache"}})
            qputenv(variable, QFile::encodeName(fSandbox.filePath(QLatin1String(folder))));
        QCoreApplication::setOrganizationName(QStringLiteral("Glimtrax"));
        QCoreApplication::setApplicationName(QStringLiteral("Zyq Editor"));
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        R_InitializeConverters();
        TFormZyqEd::CreateConfig();
        auto* frame = new TFormZyqEdWindow(nullptr);
        gConfig->CreateDefaults();
        gConfig->fCheckOnlyOne = 0;
        gConfig->Write();

        // The dialog as the command leaves it: the Edit As page, the hex profile selected, OK focused.
        TFormOptions dialog(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        dialog.Setup();
        dialog.ShowGroup(TFormOptions::kPageInterfaces);
        dialog.SelectSubgroup(TFormOptions::kPageInterfaces, QStringLiteral("&Hex"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        (void)QTest::qWaitForWindowActive(&dialog);
        ASSERT_TRUE(dialog.EditInterfaceLinefeeds->isEnabled());
        dialog.ButtonOK->setFocus(Qt::OtherFocusReason);
        for (int n = 1; n < 200 && fToWidth < 0; ++n) {
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            if (dialog.focusWidget() == dialog.EditInterfaceLinefeeds)
                fToWidth = n;
        }
        dialog.hide();
        ASSERT_GT(fToWidth, 0);
        delete frame;
    }

    QImage Grab(const QString& name)
    {
        const QString shot = GrabDir() + QLatin1Char('/') + name;
        QFile::remove(shot);
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, fDisplay);
        return QImage(shot).convertToFormat(QImage::Format_RGB32);
    }

    QString fDisplay;
    int fToWidth = -1;
};

} // namespace

TEST_F(OptionsEditAsXvfb, LineWidthFromTheViewMenuReachesTheOpenDocument)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration();
    ASSERT_FALSE(HasFatalFailure());

    const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
    ASSERT_TRUE(QDir().mkpath(twinFolder));
    QByteArray bytes;
    for (int i = 0; i < 64; ++i)
        bytes.append(char(0x30 + i));
    for (const QString& folder : {Work(QString()), twinFolder + QLatin1Char('/')}) {
        QFile file(folder + QStringLiteral("rows.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    const QStringList arguments{QStringLiteral("rows.bin")};
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    StartProgram(fDisplay, QStringList{QStringLiteral("-debug")} + arguments);
    ProgramTwin twin;
    twin.Start(twinFolder, arguments);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return gEdit != nullptr; }));
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("rows.bin"));
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, title); }, kStartMs));
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("windowsize"), QStringLiteral("--sync"), fWindowId, QStringLiteral("1200"),
                    QStringLiteral("900")},
                   fDisplay),
              QString());
    twin.Frame()->resize(1200, 900);
    QTest::qWait(300);
    ASSERT_TRUE(twin.Place(fWindowId, fDisplay)) << "the twin's window is not the program's size";
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QStringLiteral("--window"), fWindowId, QStringLiteral("400"),
                    QStringLiteral("300"), QStringLiteral("click"), QStringLiteral("1")},
                   fDisplay),
              QString());
    Focus(fDisplay);
    // The cursor and its row's tint go to the last row, away from the rows probed.
    Keys(fDisplay, {QStringLiteral("ctrl+End")});

    REditZyq* editor = gEdit->GetMainEditor();
    ASSERT_EQ(editor->GetDataWidth(), 16);
    ASSERT_TRUE(gEdit->GetInterface()->IsHexInterface());

    // View > Edit As > View Edit As List...: the Edit As page on the document's profile; the width field by Tab.
    Focus(fDisplay);
    const QString dialog =
        NewWindowAfter(fDisplay, {QStringLiteral("alt+v"), QStringLiteral("d"), QStringLiteral("v")});
    ASSERT_FALSE(dialog.isEmpty()) << "View > Edit As showed no dialog" << ProgramReport();
    ASSERT_TRUE(WaitForKeyboard(fDisplay, dialog));
    Keys(fDisplay, QStringList(fToWidth, QStringLiteral("Tab")));
    Keys(fDisplay, {QStringLiteral("ctrl+a")});
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("8")}, fDisplay),
        QString());
    EXPECT_FALSE(Grab(QStringLiteral("options-editas-width.png")).isNull());
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(dialog); }, kStepMs))
        << "OK did not close the dialog";

    // The twin takes the same width; the program's second row then shows what the twin's does.
    RInterface* profile = gEdit->GetInterface();
    profile->fBytesPerLine = 8;
    gEdit->ApplyInterface(1);
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return editor->GetDataWidth() == 8; }));
    const double digits = editor->GetCharWidthForArea(0) * editor->GetCharsPerByteLeft();
    const int left = editor->GetAddressWidth() + int(editor->GetXPositions(0)[0]);
    const int right = editor->GetAddressWidth() + int(editor->GetXPositions(0)[7] + digits);
    const QRect secondRow(left, editor->RowToPixel(1), right - left, editor->GetRowHeight());
    const auto shoot = [&] { return Grab(QStringLiteral("options-editas-rows.png")); };
    twin.ExpectDrawnAlike(shoot, editor, secondRow, "bytes 8 to 15 on the second row");

    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}
