#include "FormOutputFind.h"

TFormOutputFind* FormOutputFind = nullptr;

TFormOutputFind::~TFormOutputFind()
{
    if (FormOutputFind == this)
        FormOutputFind = nullptr;
}
