#include "FormBookmarks.h"

TFormBookmarks* FormBookmarks = nullptr;

TFormBookmarks::~TFormBookmarks()
{
    if (FormBookmarks == this)
        FormBookmarks = nullptr;
}
