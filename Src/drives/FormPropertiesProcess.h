#pragma once

#include "FormPropertiesBase.h"
#include "ui_FormPropertiesProcess.h"

class QAbstractButton;
class RFile;
class RProcess;

// A process document's name, heap and module counts and its bytes by kind of memory. Display only. Main thread
// only; the file is not owned and not used after the modal run.
class TFormPropertiesProcess : public TFormPropertiesBase, public Ui_FormPropertiesProcess
{
    Q_OBJECT

public:
    explicit TFormPropertiesProcess(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormPropertiesProcess() override;

    // Fills every field from the document's process before each showing.
    void UpdateProperties(RFile* file);

    // The byte counts of a process: unallocated, no access, read only, read/write, total readable.
    struct ByteCounts
    {
        Ruint64 unallocated = 0;
        Ruint64 noAccess = 0;
        Ruint64 readOnly = 0;
        Ruint64 readWrite = 0;
        Ruint64 totalReadable = 0;
    };
    static ByteCounts CountBytes(const RProcess* process);

private slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
};

// The process properties dialog, null until first needed; it forgets itself when deleted.
extern TFormPropertiesProcess* FormPropertiesProcess;
