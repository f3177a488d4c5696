#pragma once

#include "ui_FormNewVersion.h"

#include <QDialog>

// "New Version Available": names the new and the running version, links to the maker's download, latest-version
// and release-notes pages, and mirrors the setting that keeps the announcements coming. One instance
// (FormNewVersion), created on first use and reused. Main thread only; modal.
class TFormNewVersion : public QDialog, public Ui_FormNewVersion
{
    Q_OBJECT

public:
    TFormNewVersion(QWidget* parent, Qt::WindowFlags flags);

    // Starts again from the texts with their placeholders.
    void Setup(const QString& newVersion);
    // The pages the three links open, under the maker's web address.
    static QString GetDownloadAddress();
    static QString GetInfoAddress();
    static QString GetReleaseAddress();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void on_LinkDownload_linkActivated(const QString& link);
    void on_LinkInfo_linkActivated(const QString& link);
    void on_LinkRelease_linkActivated(const QString& link);
    void on_CheckKeepInformed_clicked(bool checked);
    void on_ButtonClose_clicked();
    void on_ActionHelp_triggered();
};

extern TFormNewVersion* FormNewVersion;
