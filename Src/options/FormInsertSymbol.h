#pragma once

#include "ui_FormInsertSymbol.h"

#include <QDialog>

class QAbstractButton;
class QFont;
class QPushButton;
class RList;

// The symbol chooser: the chart of a character set, in which the user clicks a character or types its code point.
// Mode 100 inserts ("Insert Symbol"), any other mode changes a caller's symbol ("Change Symbol"); "&Reset" hands
// back the caller's default instead. One instance for the process (FormInsertSymbol), made by its first caller.
// Main thread only.
class TFormInsertSymbol : public QDialog, public Ui_FormInsertSymbol
{
    Q_OBJECT

public:
    static constexpr int kModeInsert = 100;
    static constexpr int kModeChange = 101;

    TFormInsertSymbol(QWidget* parent, Qt::WindowFlags flags);
    ~TFormInsertSymbol() override;

    // The list (RCharSet*) stays the caller's and must outlive the run.
    void Setup(int mode, const QFont& font, RList* charSets);
    void SetSelected(int index) { CharSetViewer->SetSelected(index); }
    void Select(int position) { CharSetViewer->Select(position); }
    void SetSelectedUCS4(int codePoint) { CharSetViewer->SetSelectedUCS4(codePoint); }
    int GetSelectedUCS4() const { return CharSetViewer->GetSelectedUCS4(); }
    // Set when the run ended with "&Reset".
    int fReset = 0;

    QPushButton* ButtonSelect = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonReset = nullptr;
    QPushButton* ButtonHelp = nullptr;

public slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_EditCode_textEdited(const QString& text);
    void on_ComboCharSet_currentIndexChanged(int index);
    void on_CharSetViewer_CharClicked(int position);
    void on_ActionHelp_triggered();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateEditCodeEnabled();

    RList* fCharSets = nullptr;
};

extern TFormInsertSymbol* FormInsertSymbol;
