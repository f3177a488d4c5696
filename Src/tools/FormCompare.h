#pragma once

#include "RTypes.h"

#include <QDialog>
#include <QString>
#include <functional>

class TFormCompare;

// The compare dialog, null until first needed (made with the frame window as parent); it forgets itself when
// deleted.
extern TFormCompare* FormCompare;

// The compare dialog as the main window drives it. The compare subsystem makes the real dialog through the
// factory. Main thread only.
class TFormCompare : public QDialog
{
    Q_OBJECT

public:
    enum
    {
        kText = 0,
        kBinary = 1,
        kByteByByte = 2
    };

    explicit TFormCompare(QWidget* parent) : QDialog(parent, Qt::Dialog) {}
    ~TFormCompare() override;

    // Locates or opens the two files, compares [startA, startA + sizeA) with [startB, startB + sizeB) (size -1:
    // to the end of the file), arranges the two editors and shows the differences in the compare panel. It
    // reports its own errors.
    virtual void PerformComparison(int type, const QString& fileA, const QString& fileB, Rint64 startA, Rint64 sizeA,
                                   Rint64 startB, Rint64 sizeB, int lookahead, int matchLength, int quickMatch,
                                   int matchCase, int synchronizeScrolling, int synchronizeTemplateScrolling,
                                   Rint64 maxOutputRows) = 0;

    // The tuning values the dialog remembers, read from their texts; 0 when a text is not a number (or, for the
    // 32-bit ones, does not fit).
    static int GetDefaultLookahead();
    static int GetDefaultMatchLength();
    static int GetDefaultQuickMatch();
    static Rint64 GetDefaultMaxOutputRows();

    // What the user entered last, shared by every use of the dialog and kept in the configuration.
    static QString fFileA;
    static QString fFileB;
    static QString fStartA;
    static QString fSizeA;
    static QString fStartB;
    static QString fSizeB;
    static QString fMaxOutputRows;
    static QString fLookahead;
    static QString fMatchLength;
    static QString fQuickMatch;
    static int fCompareType;
    static int fIgnoreWhitespace;
    static int fMatchCase;

    // Makes the dialog as a child of parent; empty until the compare subsystem registers.
    static std::function<TFormCompare*(QWidget* parent)> fFactory;
};
