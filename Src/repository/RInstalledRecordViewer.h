#pragma once

#include <QString>

// Shows the configuration's entry of an installed template (type 0) or script (type 1). The options dialog
// registers one (TFormRepository::SetInstalledRecordViewer); until then the dialog hides the command.
class RInstalledRecordViewer
{
public:
    virtual ~RInstalledRecordViewer() = default;
    virtual void ShowInstalledRecord(int type, const QString& filename) = 0;
};
