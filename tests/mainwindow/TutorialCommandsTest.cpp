// The Help menu's tutorial commands in the main window: enabled with and without a document, each window made once
// and placed centred on the main window's right edge, the samples copied into the documents folder and opened
// through the window's open road, a failed start leaving the window hidden, the writing tutorial's link of the two
// samples and its insert as an ordinary edit, theme changes reaching the open windows, and the links between them;
// and the shipped ZIP and BMP templates reading the sample archive and bitmap.

#include "BuildPaths.h"
#include "FormRepository.h"
#include "FormTutorial.h"
#include "FormTutorialRepository.h"
#include "FormTutorialWriting.h"
#include "MenuWindowFixture.h"
#include "RStandardPaths.h"
#include "RTheme.h"
#include "TemplateTestDriver.h"
#include "TemplateTreeDump.h"

#include <QCoreApplication>

namespace {

class TutorialCommands : public MenuWindowFixture
{
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        TFormTutorial::SetSampleDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/Data/"));
        fFrame->setGeometry(0, 0, 1000, 600);
    }
    void TearDown() override
    {
        TFormTutorial::SetSampleDir(QString());
        delete FormRepository;
        FormRepository = nullptr;
        MenuWindowFixture::TearDown();
    }
    static QString Copy(const char* name) { return RStandardPaths::GetTutorialDir() + QLatin1String(name); }
    static QString Sample(const char* name)
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/Data/") + QLatin1String(name);
    }
    static QByteArray Bytes(RFile* file)
    {
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }
};

class TutorialIntroCommands : public TutorialCommands
{
};
class TutorialWritingCommands : public TutorialCommands
{
};
class TutorialRepositoryCommands : public TutorialCommands
{
};

} // namespace

TEST_F(TutorialIntroCommands, TheThreeEntriesAreEnabledWithAndWithoutADocument)
{
    for (bool document : {false, true}) {
        if (document) {
            ASSERT_NE(OpenHex(), nullptr);
        }
        fWindow->UpdateMenus(0);
        for (QAction* action :
             {fWindow->ActionHelpTutorial, fWindow->ActionHelpTutorialWriting, fWindow->ActionHelpTutorialRepository})
            EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString() << " " << document;
    }
}

TEST_F(TutorialIntroCommands, OpensOnTheRightEdgeWithTheSampleAndStartsAgainAtPageZero)
{
    fWindow->ActionHelpTutorial->trigger();
    ASSERT_NE(FormTutorial, nullptr);
    TFormTutorial* first = FormTutorial;
    EXPECT_TRUE(FormTutorial->isVisible());
    EXPECT_EQ(FormTutorial->parentWidget(), static_cast<QWidget*>(fFrame));
    // x 999, y 299.5 rounded to 300, halves of 357 by 370 truncated.
    EXPECT_EQ(FormTutorial->geometry(), QRect(821, 115, 357, 370));
    EXPECT_EQ(ReadAll(Copy("Sample.zip")), ReadAll(Sample("Sample.zip")));
    ASSERT_NE(fWindow->FindFilePtr(Copy("Sample.zip"), RFile::kDocument), nullptr);
    EXPECT_EQ(OpenFileCount(), 1);

    FormTutorial->ButtonNext->click();
    FormTutorial->ButtonNext->click();
    fFrame->setGeometry(100, 50, 800, 500);
    fWindow->ActionHelpTutorial->trigger();
    EXPECT_EQ(FormTutorial, first);
    EXPECT_EQ(FormTutorial->WidgetStack->currentIndex(), 0);
    EXPECT_EQ(FormTutorial->geometry(), QRect(899 - 178, 300 - 185, 357, 370));
    EXPECT_EQ(OpenFileCount(), 1);
}

TEST_F(TutorialIntroCommands, AMissingSampleShowsTheErrorAndKeepsTheWindowHidden)
{
    CloseBoxes();
    TFormTutorial::SetSampleDir(fDir.Path(QStringLiteral("nothing")));
    fWindow->ActionHelpTutorial->trigger();
    ASSERT_NE(FormTutorial, nullptr);
    EXPECT_FALSE(FormTutorial->isVisible());
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts().value(0).contains(QLatin1String("The tutorial could not be started.")));
    EXPECT_TRUE(QFileInfo(RStandardPaths::GetTutorialDir()).isDir());
}

TEST_F(TutorialIntroCommands, ThemeChangesReachTheOpenTutorials)
{
    fWindow->ActionHelpTutorial->trigger();
    fWindow->ActionHelpTutorialRepository->trigger();
    for (const char* theme : {"Starry Sky", "Bright Sky"}) {
        gTheme->ChangeTheme(QLatin1String(theme), 1, 1);
        fWindow->ThemeCommands()->ApplyTheme(0);
        const bool dark = gTheme->IsDark();
        EXPECT_EQ(FormTutorial->LabelIntro->text().contains(QLatin1String("refresh_dark_10.png")), dark) << theme;
        EXPECT_EQ(FormTutorialRepository->LabelMenu->text().contains(QLatin1String("TutRepositoryMenuDark.png")), dark)
            << theme;
    }
}

TEST_F(TutorialWritingCommands, OpensBothSamplesLinkedAndTheInsertIsAnUndoableEdit)
{
    fWindow->ActionHelpTutorialWriting->trigger();
    ASSERT_NE(FormTutorialWriting, nullptr);
    EXPECT_TRUE(FormTutorialWriting->isVisible());
    EXPECT_EQ(FormTutorialWriting->geometry(), QRect(821, 300 - 183, 357, 366));
    TFormEdit* data = fWindow->FindEditPtrFromFilename(Copy("Tutorial.dat"), RFile::kDocument);
    TFormEdit* templ = fWindow->FindEditPtrFromFilename(Copy("Tutorial.bt"), RFile::kDocument);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(templ, nullptr);
    EXPECT_EQ(data->GetActiveTemplate(), Copy("Tutorial.bt"));
    EXPECT_EQ(templ->GetFileTargetName(), Copy("Tutorial.dat"));

    const QByteArray header = ReadAll(Sample("Tutorial.bt"));
    FormTutorialWriting->ButtonSimple->click();
    EXPECT_EQ(Bytes(templ->GetFile()), header + "int fileID;\n");
    EXPECT_TRUE(templ->GetFile()->IsModified());
    EXPECT_EQ(ReadAll(Copy("Tutorial.bt")), header);
    ASSERT_EQ(templ->GetFile()->Undo(), 1);
    EXPECT_EQ(Bytes(templ->GetFile()), header);

    // The link on the last page opens the repository dialog and leaves the tutorial open.
    emit FormTutorialWriting->LabelEnd->linkActivated(QStringLiteral("Repository"));
    ASSERT_NE(FormRepository, nullptr);
    EXPECT_TRUE(FormRepository->isVisible());
    EXPECT_TRUE(FormTutorialWriting->isVisible());
}

TEST_F(TutorialRepositoryCommands, OpensNoFileAndItsLinksLeadToTheOtherTutorials)
{
    fWindow->ActionHelpTutorialRepository->trigger();
    ASSERT_NE(FormTutorialRepository, nullptr);
    EXPECT_TRUE(FormTutorialRepository->isVisible());
    EXPECT_EQ(OpenFileCount(), 0);
    EXPECT_EQ(FormTutorialRepository->geometry(), QRect(821, 300 - 182, 357, 364));

    emit FormTutorialRepository->LabelEnd->linkActivated(QStringLiteral("tutorial"));
    EXPECT_FALSE(FormTutorialRepository->isVisible());
    ASSERT_NE(FormTutorial, nullptr);
    EXPECT_TRUE(FormTutorial->isVisible());

    emit FormTutorial->LabelEnd->linkActivated(QStringLiteral("TutorialWriting"));
    EXPECT_FALSE(FormTutorial->isVisible());
    ASSERT_NE(FormTutorialWriting, nullptr);
    EXPECT_TRUE(FormTutorialWriting->isVisible());

    emit FormTutorialWriting->LabelIntro->linkActivated(QStringLiteral("TutorialIntro"));
    EXPECT_FALSE(FormTutorialWriting->isVisible());
    EXPECT_TRUE(FormTutorial->isVisible());

    emit FormTutorial->LabelEnd->linkActivated(QStringLiteral("TutorialRepository"));
    EXPECT_TRUE(FormTutorialRepository->isVisible());
    EXPECT_FALSE(FormTutorial->isVisible());
}

// The samples are what the lessons say: the shipped ZIP and BMP templates read them to their end with no warning.
TEST(TutorialIntroSamples, EachSampleParsesWithItsShippedTemplate)
{
    const struct
    {
        const char* sample;
        const char* templ;
        const char* field;
    } cases[] = {{"Sample.zip", "ZIP.v1.1.bt", "numbers.txt"}, {"Sample.bmp", "BMP.v2.4.bt", "bmih"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        const QByteArray sample =
            ReadAll(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/Data/") + c.sample);
        ASSERT_GT(sample.size(), 32);
        const QByteArray source =
            ReadAll(QString::fromLocal8Bit(buildpaths::ShippedRepository()) + QLatin1Char('/') + c.templ);
        ASSERT_FALSE(source.isEmpty());
        TemplateTestDriver driver;
        driver.SetData(sample);
        const TemplateRun run = driver.Run(source);
        EXPECT_EQ(run.compileResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_TRUE(run.statusWarnings.isEmpty()) << run.statusWarnings.join('\n').toStdString();
        EXPECT_FALSE(run.output.contains(QLatin1String("ERROR"))) << run.output.toStdString();
        const QString tree = DumpVariableTree(driver.compile);
        EXPECT_TRUE(tree.contains(QLatin1String(c.field))) << tree.toStdString();
    }
}
