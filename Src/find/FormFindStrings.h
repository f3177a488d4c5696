#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class TFormFindStrings;

// The Find Strings dialog, null until first needed; it forgets itself when deleted.
extern TFormFindStrings* FormFindStrings;

// Asks which runs of characters count as strings. Its settings are remembered across runs in the statics below.
// The find subsystem makes the real dialog through the factory. Main thread only.
class TFormFindStrings : public QDialog
{
    Q_OBJECT

public:
    // Accepted-character tables hold one entry per UTF-16 code unit.
    static constexpr int kTableSize = 65536;

    explicit TFormFindStrings(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}
    ~TFormFindStrings() override;

    // Loads the remembered settings; the range choice is offered only when a selection exists.
    virtual void Setup(bool hasSelection) = 0;
    // A new table of kTableSize entries, nonzero for the accepted characters.
    virtual std::unique_ptr<unsigned char[]> GetMatchingCharArray() const = 0;

    // 1: search the selection; the character type; the shortest run that counts; whether a string must end in a
    // null character.
    static int fRange;
    static int fType;
    static int fMinLength;
    static int fRequireNull;

    static std::function<TFormFindStrings*(QWidget* parent, Qt::WindowFlags flags)> fFactory;
};
