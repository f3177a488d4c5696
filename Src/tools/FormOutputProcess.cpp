#include "FormOutputProcess.h"

TFormOutputProcess* FormOutputProcess = nullptr;

TFormOutputProcess::~TFormOutputProcess()
{
    if (FormOutputProcess == this)
        FormOutputProcess = nullptr;
}
