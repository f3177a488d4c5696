#include "RAbstractNativeEventFilter.h"

bool RAbstractNativeEventFilter::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}
