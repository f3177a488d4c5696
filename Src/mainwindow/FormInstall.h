#pragma once

#include "ui_FormInstall.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QPushButton;
class QShowEvent;

// The installation into the user's desktop: on the first start of each version (or with "-install") an agreement
// page and a page of tasks, then desktop entries, a launcher, file types and a PATH line; "-uninstall" removes it
// all again. Everything is written into the user's own folders, never the system's.
class TFormInstall : public QDialog, public Ui_FormInstall
{
    Q_OBJECT

public:
    explicit TFormInstall(QWidget* parent = nullptr);

    QPushButton* ButtonNext = nullptr;
    QPushButton* ButtonBack = nullptr;

    // -1 when the dialog was not accepted, 1 after an uninstallation, else 0. Not 0 ends the start-up.
    static int CheckInstallUninstall();
    // 1 when accepted; the caller deletes FormInstall.
    static int ShowDialog();

    void Setup();
    void SetPage(int page);

    int GetCreateDesktopIcon() const;
    int GetAddToSystemPath() const;
    int GetAssociateIntel() const;
    int GetAssociateMotorola() const;
    int GetAssociateTemplates() const;
    int GetAssociateScripts() const;
    int GetAssociateProjects() const;

    // Kind 0 main, 1 hex import, 2 project; any other kind counts as 0.
    static QString GetDesktopFileName(int kind);
    static int CreateDesktopFile(int kind);
    static int DeleteDesktopFile(int kind);
    // 0, or -1 with why in problem (when given).
    static int CreateDesktopIcon(QString* problem = nullptr);
    static int CreateAssociations(int intel, int motorola, int templates, int scripts, int projects);
    static int AddToSystemPath();
    static int Uninstall();
    // The shell profile the PATH line goes into: a list of one.
    static QStringList GetPathFiles();

    // The user's folders the tasks write into; empty when there is no desktop folder.
    static QString GetApplicationsDir();
    static QString GetDesktopDir();
    static QString GetMarkerPath();
    // The PATH line for the program folder, with or without the mark, ending with a line feed.
    static QByteArray GetPathLine(bool marked);
    // The text of a desktop entry (kind 0 to 2) or, for -1, of the launcher.
    static QByteArray GetDesktopFileText(int kind);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();
};

// The dialog while CheckInstallUninstall runs, else null.
extern TFormInstall* FormInstall;
