#pragma once

#include "ui_FormPasteSpecial.h"

#include <QDialog>
#include <QStringList>

class QAbstractButton;
class QPushButton;
class TFormPasteSpecial;

// The Paste Special dialog, made on first use and kept for the life of the process.
extern TFormPasteSpecial* FormPasteSpecial;

// Lists the formats the clipboard offers and gives back the one chosen; the paste is the document's. Main thread
// only.
class TFormPasteSpecial : public QDialog, public Ui_FormPasteSpecial
{
    Q_OBJECT

public:
    TFormPasteSpecial(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TFormPasteSpecial() override;

    // Lists the clipboard's formats in its order with row 0 selected; the number listed.
    int BuildList();
    // The identifier chosen at the last acceptance.
    QString GetChosenFormat() const { return fChosen; }
    QStringList GetFormatIds() const { return fFormatIds; }

public slots:
    void On_PasteSelected();
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();

private:
    QString fChosen;
    QStringList fFormatIds;
    QPushButton* fButtonPaste = nullptr;
    QPushButton* fButtonCancel = nullptr;
    QPushButton* fButtonHelp = nullptr;
};
