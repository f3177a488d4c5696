#include "DrivesDialogFixture.h"
#include "FormPropertiesFile.h"
#include "HelpViewer.h"
#include "RDriveDialogFrame.h"
#include "RFileFactory.h"
#include "TestFiles.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

class FileProperties : public DrivesDialogFixture
{
protected:
    void TearDown() override
    {
        fDialog.reset();
        DrivesDialogFixture::TearDown();
    }
    TFormPropertiesFile* Dialog()
    {
        if (!fDialog)
            fDialog = std::make_unique<TFormPropertiesFile>(nullptr, RDriveDialogFrame::kWindowFlags);
        return fDialog.get();
    }
    static mode_t Mode(const QString& path)
    {
        struct stat info = {};
        EXPECT_EQ(0, ::stat(QFile::encodeName(path).constData(), &info));
        return info.st_mode & 07777;
    }
    static void SetMode(const QString& path, mode_t mode)
    {
        ASSERT_EQ(0, ::chmod(QFile::encodeName(path).constData(), mode));
        ASSERT_EQ(mode, Mode(path));
    }
    QList<QCheckBox*> Boxes()
    {
        TFormPropertiesFile* d = Dialog();
        return {d->CheckUserRead,     d->CheckUserWrite,  d->CheckUserExecute, d->CheckGroupRead,    d->CheckGroupWrite,
                d->CheckGroupExecute, d->CheckOthersRead, d->CheckOthersWrite, d->CheckOthersExecute};
    }

    std::unique_ptr<TFormPropertiesFile> fDialog;
};

TEST_F(FileProperties, SizesNamesAndTimes)
{
    const struct
    {
        int size;
        const char* text;
        const char* shortText;
    } cases[] = {{1023, "1,023 [3FFh] bytes", ""}, {1024, "1,024 [400h] bytes", "1.00 kB"}, {0, "0 [0h] bytes", ""}};
    QDir().mkpath(fDir.Path(QStringLiteral("sub")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QString path = fDir.Write(QStringLiteral("sub/f") + QString::number(c.size) + QStringLiteral(".bin"),
                                        QByteArray(c.size, 'z'));
        RFile* file = OpenFile(path);
        Dialog()->UpdateProperties(file);
        EXPECT_EQ(QStringLiteral("f") + QString::number(c.size) + QStringLiteral(".bin"), Text(Dialog(), "EditFile"));
        EXPECT_EQ(fDir.Path(QStringLiteral("sub/")), Text(Dialog(), "EditLocation"));
        EXPECT_EQ(QString::fromLatin1(c.text), Text(Dialog(), "EditSize"));
        EXPECT_EQ(QString::fromLatin1(c.shortText), Text(Dialog(), "EditSizeShort"));
        const QString format = QStringLiteral("dddd, MMMM d, yyyy h:mm:ss AP");
        EXPECT_FALSE(Text(Dialog(), "EditModified").isEmpty());
        EXPECT_EQ(file->GetCreateTimeLocalString(format), Text(Dialog(), "EditCreated"));
        EXPECT_EQ(file->GetWriteTimeLocalString(format), Text(Dialog(), "EditModified"));
        EXPECT_EQ(file->GetAccessTimeLocalString(QStringLiteral("dddd, MMMM d, yyyy")), Text(Dialog(), "EditAccessed"));
        EXPECT_FALSE(Text(Dialog(), "EditAccessed").contains(QLatin1Char(':')));
        EXPECT_EQ(1, Dialog()->StackAttributes->currentIndex());
        for (QCheckBox* box :
             {Dialog()->CheckReadOnly, Dialog()->CheckHidden, Dialog()->CheckArchive, Dialog()->CheckSystem}) {
            EXPECT_FALSE(box->isChecked());
            EXPECT_FALSE(box->isEnabled());
        }
    }
}

TEST_F(FileProperties, ANewDocumentShowsOnlyItsName)
{
    const QString path = fDir.Write(QStringLiteral("old.bin"), QByteArray(2000, 'o'));
    SetMode(path, 0600);
    Dialog()->UpdateProperties(OpenFile(path));
    std::unique_ptr<RFile> fresh(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    fresh->SetName(QStringLiteral("Untitled1"));
    fresh->SetNew(1);
    Dialog()->UpdateProperties(fresh.get());
    EXPECT_EQ(QStringLiteral("Untitled1"), Text(Dialog(), "EditFile"));
    for (const char* name :
         {"EditLocation", "EditSize", "EditSizeShort", "EditCreated", "EditModified", "EditAccessed"})
        EXPECT_TRUE(Text(Dialog(), name).isEmpty()) << name;
    // The boxes keep what they showed; OK changes nothing.
    EXPECT_TRUE(Dialog()->CheckUserWrite->isChecked());
    EXPECT_FALSE(Dialog()->CheckGroupRead->isChecked());
    Dialog()->CheckGroupRead->setChecked(true);
    Dialog()->Perform();
    EXPECT_EQ(0, fDialogIO.chmods.load());
    EXPECT_EQ(QDialog::Accepted, Dialog()->result());
}

TEST_F(FileProperties, PermissionBoxesChangeOnlyTheirBitAndKeepTheSpecialBits)
{
    const QString path = fDir.Write(QStringLiteral("mode.bin"), QByteArray(16, 'm'));
    const mode_t start = S_ISUID | S_ISGID | S_ISVTX | 0754;
    SetMode(path, start);
    RFile* file = OpenFile(path);
    Dialog()->UpdateProperties(file);
    const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    const QList<QCheckBox*> boxes = Boxes();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ((start & bits[i]) != 0, boxes[i]->isChecked()) << i;

    // Untouched, OK makes no call even with the special bits set.
    Dialog()->fButtonOK->click();
    EXPECT_EQ(0, fDialogIO.chmods.load());
    EXPECT_EQ(start, Mode(path));

    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        SetMode(path, start);
        Dialog()->UpdateProperties(file);
        boxes[i]->toggle();
        Dialog()->fButtonOK->click();
        EXPECT_EQ(start ^ bits[i], Mode(path));
        EXPECT_EQ(QDialog::Accepted, Dialog()->result());
    }
    EXPECT_EQ(9, fDialogIO.chmods.load());
}

TEST_F(FileProperties, ARefusedChangeSaysSoAndLeavesTheMode)
{
    const QString path = fDir.Write(QStringLiteral("locked.bin"), QByteArray(16, 'l'));
    SetMode(path, 0644);
    Dialog()->UpdateProperties(OpenFile(path));
    Dialog()->show();
    Dialog()->CheckOthersWrite->setChecked(true);
    fDialogIO.failChmod = true;
    Dialog()->fButtonOK->click();
    ASSERT_EQ(1, fBoxes.texts.size());
    EXPECT_EQ(QStringLiteral("Error: Could not change the file attributes for file '") + path +
                  QStringLiteral("'. The may not have permission to modify this file or the file may be on a "
                                 "non-writable media such as a CD."),
              fBoxes.texts[0]);
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(mode_t(0644), Mode(path));
}

TEST_F(FileProperties, CancelEscapeAndCloseChangeNothing)
{
    const QString path = fDir.Write(QStringLiteral("keep.bin"), QByteArray(16, 'k'));
    SetMode(path, 0640);
    RFile* file = OpenFile(path);
    const std::function<void(TFormPropertiesFile*)> ways[] = {
        [](TFormPropertiesFile* d) { d->fButtonCancel->click(); },
        [](TFormPropertiesFile* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](TFormPropertiesFile* d) { d->close(); },
    };
    for (const auto& way : ways) {
        Dialog()->UpdateProperties(file);
        Dialog()->show();
        Dialog()->CheckUserExecute->setChecked(true);
        way(Dialog());
        EXPECT_FALSE(Dialog()->isVisible());
        EXPECT_EQ(QDialog::Rejected, Dialog()->result());
    }
    EXPECT_EQ(0, fDialogIO.chmods.load());
    EXPECT_EQ(mode_t(0640), Mode(path));
}

TEST_F(FileProperties, AFileDeletedSinceItOpenedChangesNothing)
{
    const QString shown = fDir.Write(QStringLiteral("shown.bin"), QByteArray(16, 's'));
    SetMode(shown, 0700);
    Dialog()->UpdateProperties(OpenFile(shown));
    const QString gone = fDir.Write(QStringLiteral("gone.bin"), QByteArray(16, 'g'));
    SetMode(gone, 0444);
    RFile* file = OpenFile(gone);
    ASSERT_TRUE(QFile::remove(gone));
    Dialog()->UpdateProperties(file);
    // Still the boxes of the file before.
    EXPECT_TRUE(Dialog()->CheckUserWrite->isChecked());
    EXPECT_FALSE(Dialog()->CheckOthersRead->isChecked());
    Dialog()->CheckOthersRead->setChecked(true);
    Dialog()->Perform();
    EXPECT_EQ(0, fDialogIO.chmods.load());
    EXPECT_TRUE(fBoxes.texts.isEmpty());
}

TEST_F(FileProperties, FrameButtonsFocusAndHelp)
{
    HelpViewer viewer;
    TFormPropertiesFile* dialog = Dialog();
    EXPECT_EQ(QStringLiteral("File Properties"), dialog->windowTitle());
    EXPECT_EQ(ButtonTexts(dialog->ButtonBox),
              (QStringList{QStringLiteral("&OK"), QStringLiteral("&Cancel"), QStringLiteral("&Help")}));
    EXPECT_TRUE(dialog->fButtonOK->isDefault());
    dialog->UpdateProperties(OpenFile(fDir.Write(QStringLiteral("h.bin"), QByteArray(4, 'h'))));
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(dialog->fButtonOK, dialog->focusWidget());
    // The box's accepted signal is cut off: it neither runs Perform nor closes.
    emit dialog->ButtonBox->accepted();
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog->CheckUserRead, Qt::Key_F1);
    dialog->fButtonHelp->click();
    EXPECT_EQ(viewer.Commands(2), (QStringList{HelpViewer::Topic("Properties"), HelpViewer::Topic("Properties")}));
}

} // namespace
