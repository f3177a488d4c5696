#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// Answers the modal message boxes a call raises: records each box's text and clicks the button whose text is
// next in the list (or the first button once the list is used up).
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QStringList answers = {}) : fAnswers(std::move(answers))
    {
        fTimer.setInterval(10);
        QObject::connect(&fTimer, &QTimer::timeout, [this] { Poll(); });
        fTimer.start();
    }

    // The buttons to click next, by text.
    void SetAnswers(QStringList answers) { fAnswers = std::move(answers); }

    QStringList texts;

private:
    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible() || box == fLast)
                continue;
            fLast = box;
            texts << box->text();
            const QString wanted = fAnswers.isEmpty() ? QString() : fAnswers.takeFirst();
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons())
                if (wanted.isEmpty() ? !chosen : button->text() == wanted)
                    chosen = button;
            if (chosen)
                chosen->click();
            return;
        }
    }

    QStringList fAnswers;
    QTimer fTimer;
    QPointer<QMessageBox> fLast;
};
