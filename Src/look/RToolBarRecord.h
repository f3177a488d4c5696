#pragma once

#include <QAction>
#include <QPointer>
#include <QString>
#include <QWidget>

// One entry of a toolbar layout: its name and what the name was last found to be. The cache follows the objects,
// so a button deleted with its toolbar's contents reads as none.
struct RToolBarRecord
{
    QString name;
    QPointer<QAction> action;
    QPointer<QWidget> widget;
};
