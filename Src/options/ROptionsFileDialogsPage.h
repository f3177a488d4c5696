#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;

// The File Dialogs page: for each of the ten kinds of file dialog, the folder it starts in.
class ROptionsFileDialogsPage : public ROptionsPage
{
public:
    explicit ROptionsFileDialogsPage(Ui_FormOptions& form) : fForm(form) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    Ui_FormOptions& fForm;
};
