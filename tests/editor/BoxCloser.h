#pragma once

// Answers the message boxes a dialog raises while the test drives it: every box that comes up is noted and closed
// with Escape, as a user reading the message would.

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class BoxCloser
{
public:
    BoxCloser()
    {
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box && box->isVisible()) {
                    texts << box->text();
                    box->reject();
                }
            }
        });
        fTimer.start(10);
    }

    QStringList texts;

private:
    QTimer fTimer;
};
