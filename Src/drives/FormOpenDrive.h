#pragma once

#include "ui_FormOpenDrive.h"

#include <QDialog>
#include <QString>
#include <cstdio>

class QAbstractButton;
class QPushButton;
class QTreeWidgetItem;
class RConfig;

// Lists the mounted file systems and the whole disks and lets the user pick one to open as a document, read-only
// if asked; tells the privilege level and offers the restart as administrator. Main thread only.
class TFormOpenDrive : public QDialog, public Ui_FormOpenDrive
{
    Q_OBJECT

public:
    explicit TFormOpenDrive(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormOpenDrive() override;

    // Fills the tree afresh before each showing and preselects the drive accepted last when it is still there.
    void Setup();
    // Takes the current item as the choice and accepts, or says that no drive is chosen.
    void OpenDrive();

    // The drive name a note item and a group item carry: neither can be opened.
    static inline const QString kHeader = QStringLiteral("Header");
    static inline const QString kNoneAvailable = QStringLiteral("(none available - may need admin access)");

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    static void RegisterOptions(RConfig& config);

    // Set by the restart button, cleared by Setup; the main window reads it after a rejected run.
    int fRestart = 0;
    QPushButton* fButtonOpen;
    QPushButton* fButtonCancel;
    QPushButton* fButtonHelp;

    // The choice of the last accepted run: the drive's name as the file factory opens it, and 1 to open it
    // read-only. Saved in the configuration.
    static QString fSelectedDriveFilename;
    static int fReadOnly;

private slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_TreeDrives_itemActivated(QTreeWidgetItem* item, int column);
    void on_ButtonRestart_clicked(bool checked);
    void on_ActionHelp_triggered(bool checked);

private:
    void AddNote(QTreeWidgetItem* group);
    void AddDrive(QTreeWidgetItem* group, const QString& text, const QString& name);
};

// The open-drive dialog, null until first needed; it forgets itself when deleted.
extern TFormOpenDrive* FormOpenDrive;
