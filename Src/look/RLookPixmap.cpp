#include "RLookPixmap.h"

#include <QPaintDevice>
#include <QPainter>

QPixmap R_LookPixmap(const QString& name, const QPainter& painter)
{
    const QString path = QStringLiteral(":/Icons/resources/") + name;
    const QPaintDevice* device = painter.device();
    if (device && device->devicePixelRatioF() > 1) {
        QPixmap doubled(path.left(path.size() - 4) + QStringLiteral("@2x.png"));
        if (!doubled.isNull()) {
            doubled.setDevicePixelRatio(2);
            return doubled;
        }
    }
    return QPixmap(path);
}
