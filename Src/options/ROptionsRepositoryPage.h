#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 19, Repository: the periodic update check, the install offer and the two terms accepted.
class ROptionsRepositoryPage : public ROptionsPage
{
public:
    explicit ROptionsRepositoryPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
