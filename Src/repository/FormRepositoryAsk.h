#pragma once

#include "ui_FormRepositoryAsk.h"

#include <QDialog>

class QAbstractButton;
class QPushButton;
class QTreeWidgetItem;
class RListUInt64;
class RRepository;

// The offer of repository templates (or a script) for a file just opened: the question, the matching records
// and the user's choice. exec gives 1 Install (or a double click), 11 Ignore, 0 Ask me Later, Escape or the close
// button; GetSelectedRecord names the chosen record. Installing and ignoring are the caller's. Main thread only.
class TFormRepositoryAsk : public QDialog, public Ui_FormRepositoryAsk
{
    Q_OBJECT
public:
    static constexpr int kIgnore = 11;
    static constexpr const char* kCheckMark = "<img src=':/Icons/resources/check_20.png'> ";

    TFormRepositoryAsk(QWidget* parent, Qt::WindowFlags flags);
    ~TFormRepositoryAsk() override;

    // The catalogue whose records are shown; null takes gRepository.
    void SetRepository(RRepository* repository) { fRepository = repository; }
    // kind 0 templates, else a script; ids in the order shown; path the opened file.
    void Setup(int kind, const RListUInt64& ids, const QString& path);
    int GetSelectedRecord() const;
    void MarkChecked();
    // The rich text of an entry's label.
    QString GetEntryText(int row) const;

    QPushButton* GetInstallButton() const { return fInstall; }
    QPushButton* GetIgnoreButton() const { return fIgnore; }
    QPushButton* GetLaterButton() const { return fLater; }
    QPushButton* GetHelpButton() const { return fHelp; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_Tree_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_Tree_itemSelectionChanged();
    void on_ActionHelp_triggered();
    RRepository* Repository() const;

    QPushButton* fInstall = nullptr;
    QPushButton* fIgnore = nullptr;
    QPushButton* fLater = nullptr;
    QPushButton* fHelp = nullptr;
    RRepository* fRepository = nullptr;
};

// Created once by the main window and kept for the life of the process.
extern TFormRepositoryAsk* FormRepositoryAsk;
