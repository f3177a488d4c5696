#pragma once

#include "ui_FormFindStrings.h"

#include <QDialog>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>

class QAbstractButton;
class QPushButton;
class RConfig;
class TFormFindStrings;

// The Find Strings dialog, null until first needed; it forgets itself when deleted.
extern TFormFindStrings* FormFindStrings;

// Asks which runs of characters count as strings and builds the table of accepted UTF-16 units for the scanner.
// Its settings are class-wide and kept in the configuration file. Main thread only.
class TFormFindStrings : public QDialog, public Ui_FormFindStrings
{
    Q_OBJECT

public:
    // Tables of accepted characters hold one entry per UTF-16 code unit.
    static constexpr int kTableSize = 65536;

    // Class flags of fMatchingChars, one per check box.
    enum : int
    {
        kLetters = 1,
        kLettersAll = 2,
        kNumbers = 4,
        kNumbersAll = 8,
        kSymbols = 16,
        kUnderscore = 32,
        kSpaces = 64,
        kLinefeeds = 128,
        kCustom = 256
    };

    static const QString kErrorMissingStart;
    static const QString kErrorMissingEndQuote;
    static const QString kErrorInvalidNumber;
    static const QString kErrorRangeLess;
    static const QString kErrorMissingEnd;

    explicit TFormFindStrings(QWidget* parent = nullptr);
    ~TFormFindStrings() override;

    // Loads the controls from the settings; the range choice is offered only with a selection.
    void Setup(bool hasSelection);
    // Checks and stores the settings and accepts; an invalid custom text keeps the dialog open.
    void PerFormFindStrings();
    // The table for the stored settings.
    std::unique_ptr<unsigned char[]> GetMatchingCharArray() const;

    // A new table of kTableSize entries, nonzero for the units the class flags and the custom text accept.
    static std::unique_ptr<unsigned char[]> GetMatchingCharArray(int flags, const QString& custom);
    // Marks the units the custom text names in table (none: only checks). 0, or -1 for a text with an error,
    // shown with R_ShowError when showErrors is set. Codes above 65,535 are ignored.
    static int ParseCustomString(const QString& text, int showErrors, unsigned char* table);

    // The settings record; files before 30 have none. 0, or -1 when the stream failed.
    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    static void RegisterOptions(RConfig& config);

    // Runs modally, or lets a test's answer act as the user on the shown dialog.
    int exec() override;
    static std::function<void(TFormFindStrings*)> fAnswer;

    QPushButton* FindButton() const { return fFindButton; }
    QPushButton* CancelButton() const { return fCancelButton; }
    QPushButton* HelpButton() const { return fHelpButton; }

    static int fFormWidth;
    static int fFormHeight;
    static int fExpanded;
    static int fMinLength;
    static int fRange; // 0 entire file, 1 selection
    static int fType;  // 0 ASCII, 1 Unicode, 2 both
    static int fRequireNull;
    static int fMatchingChars;
    static QString fCustom;

public slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered(bool checked);
    void on_CheckCustom_clicked(bool checked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* fFindButton = nullptr;
    QPushButton* fCancelButton = nullptr;
    QPushButton* fHelpButton = nullptr;
};
