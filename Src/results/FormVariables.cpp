#include "FormVariables.h"

TFormVariables* FormVariables = nullptr;

TFormVariables::~TFormVariables()
{
    if (FormVariables == this)
        FormVariables = nullptr;
}
