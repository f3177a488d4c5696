// A template installed from the repository, in the program itself on a virtual X server: ZyqProbe.bt v1.0 is the
// configured template of repository id 1 and v1.1 is published, so the floating Repository button shows the update
// icon and tool tip; one typed character turns it into the update-and-modified state. The twin (ProgramTwin.h),
// which reads the same configuration and catalogue and opens the same file, says what the button holds and where
// it lies; the program must draw it there as the twin does.

#include "FormEdit.h"
#include "ProgramTwin.h"
#include "RTemplate.h"
#include "RToolButton.h"

#include <QCryptographicHash>
#include <QImage>

namespace {

using namespace realwindow;

const QByteArray kV10 = "//------------------------------------------------\n"
                        "//      File: ZyqProbe.bt\n"
                        "//   Authors: Ann\n"
                        "//   Version: 1.2\n"
                        "//   Purpose: Probes files.\n"
                        "//  Category: Misc\n"
                        "//------------------------------------------------\n"
                        "uchar magic[4];\n";
const QByteArray kV11 = "// ZyqProbe.bt 1.1 as published\nuchar magic[4];\n";

QByteArray Record(int id, const char* version, const QByteArray& bytes)
{
    return "<template><id>" + QByteArray::number(id) + "</id><filename>ZyqProbe.bt</filename><version>" + version +
           "</version><category>Misc</category><filemask>*.none</filemask><hash>" +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex() + "</hash><date>2026-01-0" +
           QByteArray::number(id) + "</date></template>\n";
}

bool SameImage(const QIcon& icon, const QString& name)
{
    const QImage expected = QIcon(QStringLiteral(":/Icons/resources/") + name).pixmap(QSize(20, 20)).toImage();
    return !expected.isNull() && icon.pixmap(QSize(20, 20)).toImage() == expected;
}

class RepoSubmitXvfb : public ProgramUnderX
{
protected:
    QImage Grab(const QString& name)
    {
        const QString shot = GrabDir() + QLatin1Char('/') + name;
        QFile::remove(shot);
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, fDisplay);
        return QImage(shot).convertToFormat(QImage::Format_RGB32);
    }

    ProgramTwin fTwin;
    QString fDisplay;
};

TEST_F(RepoSubmitXvfb, FloatingButtonShowsTheInstalledFilesState)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString database =
        fSandbox.filePath(QStringLiteral("data/Glimtrax/Zyq Editor/Repository/ZyqRepository170.xml"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(database).absolutePath()));
    for (const auto& [path, bytes] : {std::pair{database, Record(1, "1.0", kV10) + Record(2, "1.1", kV11)},
                                      std::pair{Work(QStringLiteral("ZyqProbe.bt")), kV10}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString probe = Work(QStringLiteral("ZyqProbe.bt"));

    // The twin writes the configuration the program reads: the template installed as repository id 1.
    const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
    ASSERT_TRUE(QDir().mkpath(twinFolder));
    for (const auto& [variable, folder] : {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"},
                                           std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CACHE_HOME", "cache"}})
        qputenv(variable, QFile::encodeName(fSandbox.filePath(QLatin1String(folder))));
    QCoreApplication::setOrganizationName(QStringLiteral("Glimtrax"));
    QCoreApplication::setApplicationName(QStringLiteral("Zyq Editor"));
    fTwin.Start(twinFolder, {probe});
    ASSERT_FALSE(HasFatalFailure());
    auto* entry = new RTemplate;
    entry->fName = QStringLiteral("ZyqProbe.bt");
    entry->fFilename = probe;
    entry->fFileMask = QStringLiteral("*.none");
    entry->fRunOnLoad = 0;
    entry->fRepositoryID = 1;
    gConfig->fTemplates.Add(entry);
    gConfig->fCheckOnlyOne = 0;
    gConfig->Write();
    fTwin.Window()->UpdateAllRepositoryIDs();
    TFormEdit* document = gEdit;
    ASSERT_TRUE(document);
    ASSERT_EQ(document->GetFilename(), probe);
    RToolButton* button = document->GetFloatingRepository();
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->toolTip(),
              QStringLiteral("Repository Status:\nInstalled from Repository (v1.0)\nUpdate Available"));
    EXPECT_TRUE(SameImage(button->icon(), QStringLiteral("RepFileUpdate_20.png")));

    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    StartProgram(fDisplay, {QStringLiteral("-debug"), probe});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor - ") + probe); }, kStartMs))
        << ProgramReport();
    Focus(fDisplay);
    ASSERT_TRUE(fTwin.Place(fWindowId, fDisplay)) << "the program's window is not the twin's size";
    const auto shoot = [this] { return Grab(QStringLiteral("repo-submit-floating.png")); };
    fTwin.ExpectDrawnAlike(shoot, button, button->rect(), "the floating Repository button with the update icon");

    // One typed character: locally modified as well.
    Keys(fDisplay, {QStringLiteral("x")});
    const unsigned char typed = 'x';
    ASSERT_GT(document->GetFile()->InsertBytes(0, 1, &typed, 0, 1), 0);
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return button->toolTip().contains(QStringLiteral("Locally Modified")); }));
    EXPECT_EQ(
        button->toolTip(),
        QStringLiteral("Repository Status:\nInstalled from Repository (v1.0)\nLocally Modified\nUpdate Available"));
    EXPECT_TRUE(SameImage(button->icon(), QStringLiteral("RepFileUpdateMod_20.png")));
    const auto modified = [this] { return Grab(QStringLiteral("repo-submit-floating-modified.png")); };
    fTwin.ExpectDrawnAlike(modified, button, button->rect(), "the floating Repository button with the modified icon");
}

} // namespace
