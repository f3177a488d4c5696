#pragma once

// The main window with documents over real files for the View commands: the shared input dialog answered by the
// test, error boxes closed and recorded.

#include "FormInput.h"
#include "MenuWindowFixture.h"
#include "RConfig.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

class ViewCommandsFixture : public MenuWindowFixture
{
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        CloseBoxes();
    }

    // Answers each showing of the input dialog with the next text: OK after typing it, Escape for "<cancel>".
    // A text the dialog refuses leaves it open for the next answer. What the dialog offered is kept.
    void AnswerInput(QStringList answers)
    {
        fAnswers = std::move(answers);
        Poll();
    }

    QStringList fAnswers;
    QStringList fOffered;
    QStringList fTitles;

    TFormEdit* OpenBytes(const QString& name, const QString& profile, int size = 4096)
    {
        return OpenAs(name, Counting(size), profile);
    }

private:
    void Poll()
    {
        QTimer::singleShot(1, &fContext, [this] {
            auto* input = qobject_cast<TFormInput*>(QApplication::activeModalWidget());
            if (!input || fAnswers.isEmpty()) {
                if (!fAnswers.isEmpty())
                    Poll();
                return;
            }
            const QString answer = fAnswers.takeFirst();
            fOffered << input->EditValue->text();
            fTitles << input->windowTitle();
            if (answer == QLatin1String("<cancel>")) {
                input->GetCancelButton()->click();
            } else {
                input->EditValue->setText(answer);
                input->GetOkButton()->click();
            }
            Poll();
        });
    }

    QObject fContext;
};
