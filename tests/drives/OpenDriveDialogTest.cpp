#include "DrivesDialogFixture.h"
#include "FormOpenDrive.h"
#include "HelpViewer.h"
#include "RDriveDialogFrame.h"
#include "RFileFactory.h"
#include "RSettingsStream.h"
#include "RUtilText.h"
#include "TestFiles.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

class OpenDriveDialog : public DrivesDialogFixture
{
protected:
    void SetUp() override
    {
        DrivesDialogFixture::SetUp();
        TFormOpenDrive::fSelectedDriveFilename.clear();
        TFormOpenDrive::fReadOnly = 0;
    }
    void TearDown() override
    {
        fDialog.reset();
        TFormOpenDrive::fSelectedDriveFilename.clear();
        TFormOpenDrive::fReadOnly = 0;
        DrivesDialogFixture::TearDown();
    }

    TFormOpenDrive* Dialog()
    {
        if (!fDialog)
            fDialog = std::make_unique<TFormOpenDrive>(nullptr, RDriveDialogFrame::kWindowFlags);
        return fDialog.get();
    }

    // Two mounted folders and three disks: sda and sdb by their letters, loop0 after them.
    void MakeDrives()
    {
        const QString a = MakeDevice(QStringLiteral("sda"), QByteArray(0x1400, 'a'));
        const QString b = MakeDevice(QStringLiteral("sdb"), QByteArray(900, 'b'));
        MakeDevice(QStringLiteral("loop0"), QByteArray(0x800, 'c'));
        QDir().mkpath(fDir.Path(QStringLiteral("block/loop0")));
        QDir().mkpath(fDir.Path(QStringLiteral("mnt/two")));
        QDir().mkpath(fDir.Path(QStringLiteral("mnt/one")));
        fDir.Write(QStringLiteral("mtab"), QFile::encodeName(b) + " " + QFile::encodeName(Mount("two")) +
                                               " ext4 rw 0 0\n" + QFile::encodeName(a) + " " +
                                               QFile::encodeName(Mount("one")) + " vfat rw 0 0\n");
    }
    QString Mount(const char* name) { return fDir.Path(QStringLiteral("mnt/") + QString::fromLatin1(name)); }

    static QStringList Children(QTreeWidgetItem* group, int role)
    {
        QStringList texts;
        for (int i = 0; i < group->childCount(); ++i)
            texts << (role < 0 ? group->child(i)->text(0) : group->child(i)->data(0, role).toString());
        return texts;
    }

    std::unique_ptr<TFormOpenDrive> fDialog;
};

TEST_F(OpenDriveDialog, ListsDrivesInScanOrderWithTheirNames)
{
    MakeDrives();
    TFormOpenDrive* dialog = Dialog();
    dialog->Setup();
    QTreeWidget* tree = dialog->TreeDrives;
    ASSERT_EQ(2, tree->topLevelItemCount());
    const QString titles[2] = {QStringLiteral("Logical Drives"), QStringLiteral("Physical Drives")};
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* group = tree->topLevelItem(i);
        EXPECT_EQ(titles[i], group->text(0));
        EXPECT_EQ(QStringLiteral("Header"), group->data(0, Qt::UserRole).toString());
        EXPECT_EQ(QFont::Bold, group->font(0).weight());
        EXPECT_TRUE(group->isExpanded());
    }
    EXPECT_TRUE(tree->header()->isHidden());
    EXPECT_FALSE(tree->rootIsDecorated());

    auto logicalText = [&](const char* name, const char* device) {
        const Figures f = StatFolder(Mount(name));
        return Mount(name) + QStringLiteral(" (") + fDir.Path(QStringLiteral("dev/") + QString::fromLatin1(device)) +
               QStringLiteral(") - ") + R_GetFileSizeShortStr(f.block * f.blocks, 0);
    };
    // The mount table's order, not the devices' order.
    EXPECT_EQ(Children(tree->topLevelItem(0), -1), (QStringList{logicalText("two", "sdb"), logicalText("one", "sda")}));
    EXPECT_EQ(Children(tree->topLevelItem(0), Qt::UserRole),
              (QStringList{QStringLiteral("Drive ") + Mount("two") + QLatin1Char(':'),
                           QStringLiteral("Drive ") + Mount("one") + QLatin1Char(':')}));
    const QStringList physical = Children(tree->topLevelItem(1), -1);
    ASSERT_GE(physical.size(), 3);
    EXPECT_EQ(QStringLiteral("Physical Drive 0 (") + fDir.Path(QStringLiteral("dev/sda")) +
                  QStringLiteral(") - 5.00 kB"),
              physical[0]);
    EXPECT_EQ(QStringLiteral("Physical Drive 1 (") + fDir.Path(QStringLiteral("dev/sdb")) +
                  QStringLiteral(") - 900 bytes"),
              physical[1]);
    EXPECT_TRUE(physical.contains(QStringLiteral("Physical Drive 200 (") + fDir.Path(QStringLiteral("dev/loop0")) +
                                  QStringLiteral(") - 2.00 kB")))
        << physical.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QStringLiteral("Physical Drive 0:"), Children(tree->topLevelItem(1), Qt::UserRole)[0]);
    EXPECT_EQ(nullptr, tree->currentItem());
}

TEST_F(OpenDriveDialog, EmptyGroupsShowTheNoteAndOnlyARealDriveOpens)
{
    TFormOpenDrive* dialog = Dialog();
    dialog->Setup();
    QTreeWidget* tree = dialog->TreeDrives;
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* group = tree->topLevelItem(i);
        ASSERT_EQ(1, group->childCount());
        QTreeWidgetItem* note = group->child(0);
        EXPECT_EQ(QStringLiteral("(none available - may need admin access)"), note->text(0));
        EXPECT_TRUE(note->data(0, Qt::UserRole).toString().isEmpty());
        EXPECT_TRUE(note->font(0).italic());
        EXPECT_EQ(QFont::Normal, note->font(0).weight());
    }
    dialog->show();
    QTreeWidgetItem* const choices[] = {nullptr, tree->topLevelItem(0), tree->topLevelItem(1)->child(0)};
    for (QTreeWidgetItem* item : choices) {
        SCOPED_TRACE(item ? item->text(0).toStdString() : "no item");
        tree->setCurrentItem(item);
        fBoxes.texts.clear();
        dialog->fButtonOpen->click();
        QTRY_COMPARE_WITH_TIMEOUT(fBoxes.texts.size(), 1, 5000);
        EXPECT_EQ(QStringLiteral("Error: Please select a valid drive."), fBoxes.texts[0]);
        EXPECT_TRUE(dialog->isVisible());
        // Double click or Enter on a group or the note does nothing at all.
        if (item) {
            emit tree->itemActivated(item, 0);
            QTest::qWait(50);
            EXPECT_EQ(1, fBoxes.texts.size());
            EXPECT_TRUE(dialog->isVisible());
        }
    }
    EXPECT_TRUE(TFormOpenDrive::fSelectedDriveFilename.isEmpty());
}

TEST_F(OpenDriveDialog, OpenTakesTheCurrentDriveAndTheReadOnlyBox)
{
    MakeDrives();
    TFormOpenDrive* dialog = Dialog();
    dialog->Setup();
    dialog->show();
    QTreeWidget* tree = dialog->TreeDrives;
    tree->setCurrentItem(tree->topLevelItem(1)->child(1));
    dialog->CheckOpenReadOnly->setChecked(true);
    // The box's accepted signal no longer accepts: only the Open button's handler does.
    emit dialog->ButtonBox->accepted();
    EXPECT_TRUE(dialog->isVisible());
    emit tree->itemActivated(tree->topLevelItem(1)->child(1), 0);
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(QStringLiteral("Physical Drive 1:"), TFormOpenDrive::fSelectedDriveFilename);
    EXPECT_EQ(1, TFormOpenDrive::fReadOnly);

    // Shown again: the drive accepted last is current and the box keeps the flag.
    dialog->Setup();
    ASSERT_NE(nullptr, tree->currentItem());
    EXPECT_EQ(QStringLiteral("Physical Drive 1:"), tree->currentItem()->data(0, Qt::UserRole).toString());
    EXPECT_TRUE(dialog->CheckOpenReadOnly->isChecked());
    EXPECT_TRUE(fBoxes.texts.isEmpty());
}

TEST_F(OpenDriveDialog, AVanishedRememberedDriveLeavesNoItemCurrent)
{
    MakeDrives();
    TFormOpenDrive::fSelectedDriveFilename = QStringLiteral("Physical Drive 7:");
    TFormOpenDrive::fReadOnly = 1;
    TFormOpenDrive* dialog = Dialog();
    dialog->Setup();
    EXPECT_EQ(nullptr, dialog->TreeDrives->currentItem());
    EXPECT_TRUE(dialog->CheckOpenReadOnly->isChecked());
}

TEST_F(OpenDriveDialog, PrivilegeLevelAndRestart)
{
    for (const bool admin : {false, true}) {
        SCOPED_TRACE(admin ? "administrator" : "standard user");
        gIsAdminUser = admin;
        fDialog.reset();
        TFormOpenDrive* dialog = Dialog();
        EXPECT_EQ(admin ? QStringLiteral("Administrator") : QStringLiteral("Standard User"),
                  dialog->LabelAdminStatus->text());
        EXPECT_EQ(!admin, dialog->ButtonRestart->isEnabled());
    }
    gIsAdminUser = false;
    fDialog.reset();
    TFormOpenDrive* dialog = Dialog();
    dialog->Setup();
    dialog->show();
    dialog->ButtonRestart->click();
    EXPECT_EQ(1, dialog->fRestart);
    EXPECT_EQ(QDialog::Rejected, dialog->result());
    EXPECT_FALSE(dialog->isVisible());
    dialog->Setup();
    EXPECT_EQ(0, dialog->fRestart);
}

TEST_F(OpenDriveDialog, FrameButtonsAndHelp)
{
    HelpViewer viewer;
    TFormOpenDrive* dialog = Dialog();
    EXPECT_EQ(QStringLiteral("Open Drive"), dialog->windowTitle());
    EXPECT_EQ(ButtonTexts(dialog->ButtonBox),
              (QStringList{QStringLiteral("&Open"), QStringLiteral("&Cancel"), QStringLiteral("&Help")}));
    EXPECT_TRUE(dialog->fButtonOpen->isDefault());
    EXPECT_EQ(QDialogButtonBox::AcceptRole, dialog->ButtonBox->buttonRole(dialog->fButtonOpen));
    EXPECT_TRUE(dialog->actions().contains(dialog->ActionHelp));
    EXPECT_EQ(QKeySequence(Qt::Key_F1), dialog->ActionHelp->shortcut());
    dialog->Setup();
    dialog->show();
    // This dialog leaves the focus where the toolkit puts it.
    EXPECT_NE(dialog->fButtonOpen, dialog->focusWidget());
    dialog->ActionHelp->trigger();
    dialog->fButtonHelp->click();
    EXPECT_EQ(viewer.Commands(2),
              (QStringList{HelpViewer::Topic("EditingDrives"), HelpViewer::Topic("EditingDrives")}));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(QDialog::Rejected, dialog->result());
    EXPECT_EQ(0, dialog->fRestart);
}

TEST_F(OpenDriveDialog, OptionsRoundTripAndTheOldLayout)
{
    const QString path = fDir.Path(QStringLiteral("options"));
    TFormOpenDrive::fSelectedDriveFilename = QStringLiteral("Physical Drive 3:");
    TFormOpenDrive::fReadOnly = 1;
    {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.toLocal8Bit().constData(), "wb"), &std::fclose);
        ASSERT_EQ(0, TFormOpenDrive::WriteOptions(file.get(), 17016));
    }
    TFormOpenDrive::fSelectedDriveFilename.clear();
    TFormOpenDrive::fReadOnly = 0;
    {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.toLocal8Bit().constData(), "rb"), &std::fclose);
        ASSERT_EQ(0, TFormOpenDrive::ReadOptions(file.get(), 17016));
    }
    EXPECT_EQ(QStringLiteral("Physical Drive 3:"), TFormOpenDrive::fSelectedDriveFilename);
    EXPECT_EQ(1, TFormOpenDrive::fReadOnly);

    // Version 14: three integers, the read-only flag last; the name stays empty.
    {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.toLocal8Bit().constData(), "wb"), &std::fclose);
        for (int value : {7, 9, 1})
            ASSERT_NE(0, R_WriteInt(value, file.get()));
    }
    TFormOpenDrive::fReadOnly = 0;
    {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.toLocal8Bit().constData(), "rb"), &std::fclose);
        ASSERT_EQ(0, TFormOpenDrive::ReadOptions(file.get(), 14));
        EXPECT_EQ(EOF, std::fgetc(file.get()));
    }
    EXPECT_TRUE(TFormOpenDrive::fSelectedDriveFilename.isEmpty());
    EXPECT_EQ(1, TFormOpenDrive::fReadOnly);
    // A block cut short is damage.
    {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.toLocal8Bit().constData(), "rb"), &std::fclose);
        EXPECT_EQ(-1, TFormOpenDrive::ReadOptions(file.get(), 17016));
    }
}

TEST_F(OpenDriveDialog, ADiskGoneBetweenTheListAndTheOpenOpensNothing)
{
    MakeDrives();
    TFormOpenDrive* dialog = Dialog();
    dialog->Setup();
    dialog->show();
    dialog->TreeDrives->setCurrentItem(dialog->TreeDrives->topLevelItem(1)->child(0));
    ASSERT_TRUE(QFile::remove(fDir.Path(QStringLiteral("dev/sda"))));
    dialog->fButtonOpen->click();
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    ASSERT_EQ(QStringLiteral("Physical Drive 0:"), TFormOpenDrive::fSelectedDriveFilename);
    // The name the main window opens finds no device now.
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kPhysicalDrive));
    EXPECT_EQ(-99, file->Open(TFormOpenDrive::fSelectedDriveFilename, 1));
    EXPECT_TRUE(fBoxes.texts.isEmpty());
}

TEST_F(OpenDriveDialog, BadMountTablesListWhatTheyCan)
{
    const QString a = MakeDevice(QStringLiteral("sda"), QByteArray(0x1000, 'a'));
    QDir().mkpath(fDir.Path(QStringLiteral("mnt/with space")));
    // A line longer than the reader's buffer, then a name with an escaped blank.
    fDir.Write(QStringLiteral("mtab"), QFile::encodeName(a) + " /" + QByteArray(4000, 'x') + " ext4 rw 0 0\n" +
                                           QFile::encodeName(a) + " " + QFile::encodeName(Mount("with\\040space")) +
                                           " ext4 rw 0 0\n");
    TFormOpenDrive* dialog = Dialog();
    dialog->Setup();
    const QStringList names = Children(dialog->TreeDrives->topLevelItem(0), Qt::UserRole);
    EXPECT_TRUE(names.contains(QStringLiteral("Drive ") + Mount("with space") + QLatin1Char(':')))
        << names.join(QLatin1Char('\n')).toStdString();
    for (const QString& name : names)
        EXPECT_LT(name.size(), 400);
}

} // namespace
