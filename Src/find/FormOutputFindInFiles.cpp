#include "FormOutputFindInFiles.h"

TFormOutputFindInFiles* FormOutputFindInFiles = nullptr;

TFormOutputFindInFiles::~TFormOutputFindInFiles()
{
    if (FormOutputFindInFiles == this)
        FormOutputFindInFiles = nullptr;
}
