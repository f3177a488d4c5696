#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 11, File Dialogs: for each of the ten kinds of file dialog, the folder it starts in.
class ROptionsFileDialogsPage : public ROptionsPage
{
public:
    explicit ROptionsFileDialogsPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
