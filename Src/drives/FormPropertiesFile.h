#pragma once

#include "FormPropertiesBase.h"
#include "ui_FormPropertiesFile.h"

#include <QString>

class QAbstractButton;
class QPushButton;
class RFile;

// A disk file's name, folder, size, times and permissions; OK applies the nine permission boxes to the file on
// disk. Main thread only; the file is not owned and not used after the modal run.
class TFormPropertiesFile : public TFormPropertiesBase, public Ui_FormPropertiesFile
{
    Q_OBJECT

public:
    explicit TFormPropertiesFile(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormPropertiesFile() override;

    // Fills every field for file (never null) before each showing.
    void UpdateProperties(RFile* file);
    // Applies the permission boxes, keeping the special bits the dialog neither shows nor sets, and accepts.
    void Perform();

    QPushButton* fButtonCancel;

private slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
};

// The file properties dialog, null until first needed; it forgets itself when deleted.
extern TFormPropertiesFile* FormPropertiesFile;
