#include "RVariable.h"

#include "RQuickList.h"

RVariable::~RVariable()
{
    if (IsReference())
        return;
    if (children) {
        for (int i = 0; i < children->GetCount(); i++)
            delete static_cast<RVariable*>(children->Get(i));
        delete children;
    }
    delete value;
}
