#include "FormGotoBar.h"

TFormGotoBar* FormGotoBar = nullptr;
std::function<TFormGotoBar*(QWidget* parent)> TFormGotoBar::fFactory;

TFormGotoBar::~TFormGotoBar()
{
    if (FormGotoBar == this)
        FormGotoBar = nullptr;
}
