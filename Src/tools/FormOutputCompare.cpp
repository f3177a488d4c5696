#include "FormOutputCompare.h"

TFormOutputCompare* FormOutputCompare = nullptr;

TFormOutputCompare::~TFormOutputCompare()
{
    if (FormOutputCompare == this)
        FormOutputCompare = nullptr;
}
