#include "FormFindStrings.h"

TFormFindStrings* FormFindStrings = nullptr;
std::function<TFormFindStrings*(QWidget* parent, Qt::WindowFlags flags)> TFormFindStrings::fFactory;
int TFormFindStrings::fRange = 0;
int TFormFindStrings::fType = 0;
int TFormFindStrings::fMinLength = 4;
int TFormFindStrings::fRequireNull = 0;

TFormFindStrings::~TFormFindStrings()
{
    if (FormFindStrings == this)
        FormFindStrings = nullptr;
}
