#pragma once

#include "RToolDialog.h"
#include "RTypes.h"
#include "ui_FormCompare.h"

#include <QString>
#include <cstdio>

class QComboBox;
class QLineEdit;
class TFormCompare;
class TFormEdit;

// The compare dialog, null until first needed (made with the frame window as parent); it forgets itself when
// deleted.
extern TFormCompare* FormCompare;

// "Compare": file A and file B (open documents, a second window of one, recent files or files on disk), the
// comparison type, options and limits. Compa&re validates and stores the fields; the caller then runs
// PerformComparison, which locates or opens both documents, compares them, tiles them and shows the compare
// panel. The choices are statics, kept across showings and in the configuration. Main thread only.
class TFormCompare : public RToolDialog, public Ui_FormCompare
{
    Q_OBJECT

public:
    enum
    {
        kText = 0,
        kBinary = 1,
        kByteByByte = 2
    };
    enum
    {
        kTileHorizontally = 0,
        kTileVertically = 1,
        kNoTile = 2
    };
    // The output number of the compare panel in the main window's ShowOutput and RefreshOutput.
    static constexpr int kOutputCompare = 3;

    TFormCompare(QWidget* parent, Qt::WindowFlags flags = Qt::Dialog);
    ~TFormCompare() override;

    // Fills the dialog; empty names let it propose the files, an index of -1 names no repository version.
    void Setup(const QString& fileA, const QString& fileB, int repositoryA, int repositoryB);
    // Runs the comparison with the stored options.
    void PerformComparison();
    // Locates or opens the two files, compares [startA, startA + sizeA) with [startB, startB + sizeB) (size -1:
    // to the end of the file), arranges the two editors and shows the differences in the compare panel. It
    // reports its own errors.
    void PerformComparison(int type, const QString& fileA, const QString& fileB, Rint64 startA, Rint64 sizeA,
                           Rint64 startB, Rint64 sizeB, Rint64 lookahead, Rint64 matchLength, Rint64 quickMatch,
                           int matchCase, int synchronizeScrolling, int synchronizeTemplateScrolling,
                           Rint64 maxOutputRows);
    // The document of a combo entry ("name", "name:2" for a file's second window), opening it when open is set.
    // The name loses its window suffix. Null when there is none.
    TFormEdit* LocateFile(QString& name, bool open, bool tile);
    static QString GetRepositoryFilename(int index);
    void FillCombo(QComboBox* combo, int repositoryIndex);
    void BrowseForFile(int which);
    void GrabSelection(const QString& fileName, const QString& letter, QLineEdit* startEdit, QLineEdit* sizeEdit);
    // 0, or -1 after the message of the first field at fault (which takes the focus).
    int ValidateInput();
    void SetEnabledStates();

    // The tuning values the dialog remembers, read from their texts; 0 when a text is not a number (or, for the
    // 32-bit ones, does not fit).
    static int GetDefaultLookahead();
    static int GetDefaultMatchLength();
    static int GetDefaultQuickMatch();
    static Rint64 GetDefaultMaxOutputRows();

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);

    // What the user entered last, shared by every use of the dialog and kept in the configuration.
    static QString fFileA;
    static QString fFileB;
    static int fMatchCase;
    static int fIgnoreWhitespace;
    static int fCompareType;
    static QString fMatchLength;
    static QString fLookahead;
    static QString fQuickMatch;
    static QString fMaxOutputRows;
    static int fTile;
    static int fSynchronize;
    static int fSynchronizeTemplate;
    static int fSynchronizeNotices;
    static int fLimitA;
    static int fLimitB;
    static QString fStartA;
    static QString fSizeA;
    static QString fStartB;
    static QString fSizeB;
    static int fFormWidth;
    static int fFormHeight;
    static int fExpanded;

signals:
    void ShowOutput(int index);
    void RefreshOutput(int index, int flag);

protected:
    void PerformAccept() override;
    void showEvent(QShowEvent* event) override;

private:
    // The start or size of a range in file positions; -1 when the limits lie beyond the end (reported).
    int ConvertLimits(TFormEdit* document, const char* letter, Rint64* start, Rint64* size);
};
