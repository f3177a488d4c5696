#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;
struct ROptionsCopies;

// A page whose rows are widgets of the dialog's form, with the working copies for what no single widget shows.
class ROptionsFormPage : public ROptionsPage
{
public:
    ROptionsFormPage(Ui_FormOptions& form, ROptionsCopies& copies) : fForm(form), fCopies(copies) {}

protected:
    Ui_FormOptions& fForm;
    ROptionsCopies& fCopies;
};
