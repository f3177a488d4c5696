#pragma once

#include "FormPropertiesBase.h"
#include "ui_FormPropertiesPhysical.h"

#include <QString>

class QAbstractButton;
class RFile;

// A physical drive's device, sector size and counts; geometry this platform does not know stays empty. It only
// displays. Main thread only; the file is not owned.
class TFormPropertiesPhysical : public TFormPropertiesBase, public Ui_FormPropertiesPhysical
{
    Q_OBJECT

public:
    explicit TFormPropertiesPhysical(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormPropertiesPhysical() override;

    // Fills every value for file (a drive file, never null) before each showing; without a record every value is
    // empty and the drive shows by its name.
    void UpdateProperties(RFile* file);

private slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
};

// The physical drive properties dialog, null until first needed; it forgets itself when deleted.
extern TFormPropertiesPhysical* FormPropertiesPhysical;
