#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// The General page: start-up, single instance, splash, clipboard, updates, the find and go-to bars, the history
// size and the screen scaling.
class ROptionsGeneralPage : public ROptionsPage
{
public:
    explicit ROptionsGeneralPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
