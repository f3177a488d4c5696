#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

// Answers the modal dialogs of one class as they come up: each answer runs once on the next showing, which it
// must close (or leave to the next answer). Main thread only.
template <class Dialog> class DialogAnswerer
{
public:
    DialogAnswerer()
    {
        fTimer.setInterval(10);
        QObject::connect(&fTimer, &QTimer::timeout, [this] { Poll(); });
        fTimer.start();
    }

    void Add(std::function<void(Dialog*)> answer) { fAnswers.push_back(std::move(answer)); }

    int answered = 0;

private:
    void Poll()
    {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || fAnswers.empty() || dialog == fAnswering)
            return;
        fAnswering = dialog;
        const std::function<void(Dialog*)> answer = std::move(fAnswers.front());
        fAnswers.pop_front();
        ++answered;
        answer(dialog);
        fAnswering = nullptr;
    }

    std::deque<std::function<void(Dialog*)>> fAnswers;
    QPointer<Dialog> fAnswering;
    QTimer fTimer;
};
