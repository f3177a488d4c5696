#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class TFormOpenDrive;

// The open-drive dialog, null until first needed; it forgets itself when deleted.
extern TFormOpenDrive* FormOpenDrive;

// The dialog that lists the logical and physical drives and lets the user pick one to open. The drives subsystem
// makes the real dialog through the factory. Main thread only.
class TFormOpenDrive : public QDialog
{
    Q_OBJECT

public:
    explicit TFormOpenDrive(QWidget* parent) : QDialog(parent) {}
    ~TFormOpenDrive() override;

    // Fills the lists afresh before each showing.
    virtual void Setup() = 0;

    // The choice of the last accepted run: the drive's name as the file factory opens it, and whether to open it
    // read-only.
    static QString fSelectedDriveFilename;
    static bool fReadOnly;

    // Makes the dialog as a child of parent; empty until the drives subsystem registers.
    static std::function<TFormOpenDrive*(QWidget* parent)> fFactory;
};
