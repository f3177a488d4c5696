#pragma once

#include <QPixmap>
#include <QString>

class QPainter;

// One of the look's images ("TearLeftTop.png") as a pixmap for the painter's device: its "@2x" twin on a screen of
// ratio above 1, so that a 2x screen shows it crisp at the same logical size.
QPixmap R_LookPixmap(const QString& name, const QPainter& painter);
