#include "FormFindBar.h"

TFormFindBar* FormFindBar = nullptr;
std::function<TFormFindBar*(QWidget* parent)> TFormFindBar::fFactory;

TFormFindBar::~TFormFindBar()
{
    if (FormFindBar == this)
        FormFindBar = nullptr;
}
