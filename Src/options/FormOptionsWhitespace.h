#pragma once

#include "ui_FormOptionsWhitespace.h"

#include <QDialog>
#include <QFont>
#include <array>

class QAbstractButton;
class QPushButton;
class QShowEvent;
class RList;
class RToolButton;

// "Change Whitespace Symbols": the ten symbols drawn for spaces, tabs, the linefeed kinds, the separators and the
// word-wrap mark, one button each. A button opens the shared symbol chooser; its Reset puts that kind's default
// back. Setup before every run; OK leaves the edited symbols for GetCharacters. One instance for the process
// (FormOptionsWhitespace), made by the options dialog. Main thread only.
class TFormOptionsWhitespace : public QDialog, private Ui_FormOptionsWhitespace
{
    Q_OBJECT

public:
    static constexpr int kNumSymbols = 10;

    TFormOptionsWhitespace(QWidget* parent, Qt::WindowFlags flags);
    ~TFormOptionsWhitespace() override;

    // The font draws the chooser's chart; the list (RCharSet*) stays the caller's and must outlive the run.
    // Returns 0.
    int Setup(const int* characters, const QFont& font, RList* charSets);
    void GetCharacters(int* characters) const;
    void RefreshButtons();
    RToolButton* GetSymbolButton(int index) const { return fSymbolButtons[size_t(index)]; }
    QTreeWidget* GetTree() const { return TreeWhitespace; }

    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

public slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered(bool checked = false);
    void On_ButtonSymbol_clicked(bool checked = false);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::array<int, kNumSymbols> fCharacters{};
    QFont fFont;
    RList* fCharSets = nullptr;
    std::array<RToolButton*, kNumSymbols> fSymbolButtons{};
};

extern TFormOptionsWhitespace* FormOptionsWhitespace;
