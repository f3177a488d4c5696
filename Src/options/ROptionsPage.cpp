#include "ROptionsPage.h"

#include "RUtilNumber.h"

#include <QLineEdit>

Rint64 R_ReadNumberField(const QLineEdit* edit, int* status)
{
    int parsed = 0;
    const Rint64 value = R_StringToInt(edit->text(), 1, &parsed);
    if (status)
        *status = parsed;
    return parsed == 0 ? value : 0;
}

ROptionsCheck R_NumberCheck(int order, int page, QLineEdit* edit, Rint64 low, Rint64 high, const QString& message)
{
    return {order,
            page,
            edit,
            [edit, low, high] {
                int status = 0;
                const Rint64 value = R_ReadNumberField(edit, &status);
                return status == 0 && value >= low && value <= high;
            },
            message,
            {},
            0,
            {}};
}
