#pragma once

#include "ROptionsFormPage.h"

// The File Dialogs page: for each of the ten kinds of file dialog, the folder it starts in.
class ROptionsFileDialogsPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;
};
