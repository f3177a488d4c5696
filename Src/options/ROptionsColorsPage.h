#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// The Theme/Colors page. It edits the live theme rather than the configuration, so OK stores nothing here: the
// configuration holds the theme and is written by the main window. Loading shows gTheme; a reset puts the
// default theme in place.
class ROptionsColorsPage : public ROptionsPage
{
public:
    explicit ROptionsColorsPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>&) override {}
    void Store(RConfig&) override {}
    void Reset() override;

private:
    TFormOptions& fDialog;
};
