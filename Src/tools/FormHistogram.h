#pragma once

#include "RToolDialog.h"
#include "RTypes.h"
#include "ui_FormHistogram.h"

#include <QString>
#include <cstdio>

class TFormHistogram;

// The Histogram/Entropy dialog, created by the Tools command on first use; null until then.
extern TFormHistogram* FormHistogram;

// "Histogram/Entropy": what the histogram engine computes over the active document (histogram, entropy or both),
// the data type and byte order, the range, the buckets and the entropy blocks. It computes nothing itself. Its
// choices are statics, kept across showings and in the configuration; each type keeps its own bucket count,
// minimum and maximum, and an empty text stands for the type's default. Main thread only.
class TFormHistogram : public RToolDialog, public Ui_FormHistogram
{
    Q_OBJECT

public:
    static constexpr int kTypes = 10;

    TFormHistogram(QWidget* parent, Qt::WindowFlags flags);
    ~TFormHistogram() override;

    static int fRange;
    static int fType;
    static QString fNumBuckets[kTypes];
    static QString fMinValue[kTypes];
    static QString fMaxValue[kTypes];
    static int fFormWidth;
    static int fFormHeight;
    static int fExpanded;
    static int fCalculateHistogram;
    static int fCalculateEntropy;
    static Rint64 fBlockSize;
    static Rint64 fMaxBlocks;

    // The current type's texts, or its defaults when empty.
    static QString GetNumBuckets();
    static QString GetMinValue();
    static QString GetMaxValue();
    static QString GetDefaultNumBuckets();
    static QString GetDefaultMinValue();
    static QString GetDefaultMaxValue();
    // A text equal to the current type's default is stored as empty, so the type follows the default again.
    static void SetNumBuckets(const QString& text);
    static void SetMinValue(const QString& text);
    static void SetMaxValue(const QString& text);

    void ChangeType(int type);
    void Setup();
    // Validates the choices and accepts; a failure shows its message and keeps the dialog open.
    void PerformHistogram();

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);

    void on_ComboType_currentIndexChanged(int index);
    void on_EditNumBuckets_textEdited(const QString& text) { SetNumBuckets(text); }
    void on_EditMinValue_textEdited(const QString& text) { SetMinValue(text); }
    void on_EditMaxValue_textEdited(const QString& text) { SetMaxValue(text); }

protected:
    void PerformAccept() override { PerformHistogram(); }
    void showEvent(QShowEvent* event) override;

private:
    // Shows the message, expands the options and puts the focus on the field.
    void Refuse(const char* message, QWidget* field);
};
