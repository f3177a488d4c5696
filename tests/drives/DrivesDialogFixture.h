#pragma once

// Shared by the drive dialog tests: the drive fixture with message boxes answered and recorded, chmod counted and
// made to fail on demand, and the values a dialog shows read back by object name.

#include "BoxAnswerer.h"
#include "DriveFixture.h"
#include "RAppGlobals.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <atomic>
#include <sys/statfs.h>

class DialogIO : public DriveIO
{
public:
    std::atomic<int> chmods{0};
    bool failChmod = false;

    int Chmod(const char* path, mode_t mode) override
    {
        ++chmods;
        if (failChmod) {
            errno = EROFS;
            return -1;
        }
        return DriveIO::Chmod(path, mode);
    }
};

class DrivesDialogFixture : public DriveMessagesFixture
{
protected:
    void SetUp() override
    {
        DriveMessagesFixture::SetUp();
        R_SetFileIO(&fDialogIO);
    }

    static QString Text(QWidget* dialog, const char* name)
    {
        auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(nullptr, label) << name;
        return label ? label->text() : QString();
    }

    static QStringList ButtonTexts(QDialogButtonBox* box)
    {
        QStringList texts;
        for (QAbstractButton* button : box->buttons())
            texts << button->text();
        return texts;
    }

    // The figures statfs gives for a folder, as the logical drive records take them.
    struct Figures
    {
        Rint64 block = 0;
        Rint64 fragment = 0;
        Rint64 blocks = 0;
        Rint64 freeBlocks = 0;
    };
    static Figures StatFolder(const QString& folder)
    {
        struct statfs info = {};
        EXPECT_EQ(0, ::statfs(QFile::encodeName(folder).constData(), &info));
        return {Rint64(info.f_bsize), Rint64(info.f_frsize ? info.f_frsize : info.f_bsize), Rint64(info.f_blocks),
                Rint64(info.f_bfree)};
    }

    DialogIO fDialogIO;
    BoxAnswerer fBoxes;
};
