#pragma once

// The beautify dialog over documents of the text-format fixture, with the real engines, the remembered settings
// put back after each test, and message boxes and the large-range question answered by the test.

#include "BoxAnswerer.h"
#include "BuildPaths.h"
#include "FormBeautify.h"
#include "RBeautify.h"
#include "TextFormatFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

class BeautifyFixture : public TextFormatFixture
{
protected:
    void SetUp() override
    {
        TextFormatFixture::SetUp();
        RBeautify::SetLibraryFolder(QString::fromUtf8(buildpaths::BeautifyEngines()), true);
        fSavedOptions = TFormBeautify::fOptions;
        fSavedSuppress = gSuppressErrors;
        gSuppressErrors = false;
        TFormBeautify::fAsk = [this](QMessageBox::Icon, const QString& text, const QString& checkText, int* check,
                                     const QString&, int, const QString&, int) {
            fQuestions << text;
            fCheckTexts << checkText;
            *check = fTickAlways;
            return fAnswerBeautify ? int(QMessageBox::AcceptRole) : int(QMessageBox::RejectRole);
        };
        fDialog = std::make_unique<TFormBeautify>(nullptr, Qt::Dialog);
    }

    void TearDown() override
    {
        fDialog.reset();
        TFormBeautify::fAsk = nullptr;
        TFormBeautify::fOptions = fSavedOptions;
        gSuppressErrors = fSavedSuppress;
        TextFormatFixture::TearDown();
    }

    static TBeautifyAdvancedOption* Option(int library, const char* name)
    {
        return RBeautify::FindAdvancedOption(library, QString::fromUtf8(name));
    }

    static bool Checked(int library, const char* name)
    {
        const TBeautifyAdvancedOption* option = Option(library, name);
        return option && option->fItem && option->fItem->checkState(0) == Qt::Checked;
    }

    // Ticks or unticks an option as a click would, which refreshes the preview.
    static void Tick(int library, const char* name, bool on)
    {
        Option(library, name)->fItem->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }

    // Chooses a brace style as the user does: the combo's activation refreshes the preview.
    void ChooseBrace(const char* text)
    {
        const int index = fDialog->ComboBrace->findText(QString::fromUtf8(text));
        ASSERT_GE(index, 0) << text;
        fDialog->ComboBrace->setCurrentIndex(index);
        emit fDialog->ComboBrace->activated(index);
    }

    std::unique_ptr<TFormBeautify> fDialog;
    TFormBeautifyOptions fSavedOptions;
    bool fSavedSuppress = false;
    QStringList fQuestions;
    QStringList fCheckTexts;
    int fTickAlways = 0;
    bool fAnswerBeautify = true;
};
