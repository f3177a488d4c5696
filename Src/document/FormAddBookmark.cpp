#include "FormAddBookmark.h"

TFormAddBookmark* FormAddBookmark = nullptr;
std::function<TFormAddBookmark*(QWidget* parent, Qt::WindowFlags flags)> TFormAddBookmark::fFactory;

TFormAddBookmark::~TFormAddBookmark()
{
    if (FormAddBookmark == this)
        FormAddBookmark = nullptr;
}
