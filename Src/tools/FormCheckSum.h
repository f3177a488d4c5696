#pragma once

#include "RToolDialog.h"
#include "ui_FormCheckSum.h"

#include <QString>
#include <cstdio>

class QListWidgetItem;
class TFormCheckSum;

// The Check Sum dialog, created by the Tools command on first use; null until then.
extern TFormCheckSum* FormCheckSum;

// "Check Sum": the algorithms, range, byte ranges to ignore and custom CRC parameters of a checksum pass over the
// active document, which it runs on OK. Its choices are statics, kept across showings and in the configuration.
// Main thread only.
class TFormCheckSum : public RToolDialog, public Ui_FormCheckSum
{
    Q_OBJECT

public:
    TFormCheckSum(QWidget* parent, Qt::WindowFlags flags);
    ~TFormCheckSum() override;

    static int fRange;
    static int fFlags;
    static int fIgnoreBytes;
    static QString fIgnoreRanges;
    static int fFormWidth;
    static int fFormHeight;
    static int fExpanded;
    static int fCustomCRC16;
    static int fCustomCRC16CCITT;
    static int fCustomCRC32;
    static QString fInitCRC16;
    static QString fInitCRC16CCITT;
    static QString fInitCRC32;
    static QString fPolyCRC16;
    static QString fPolyCRC16CCITT;
    static QString fPolyCRC32;

    void Setup();
    void SetEnabledStates();
    // 0, or -1 after the message of the first checked text that is no number (the focus goes to its edit).
    int ValidateInput();
    void PerformChecksum();

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    // The default text of a CRC value: "0x" and the value in the user's hex letter case.
    static QString DefaultText(quint32 value);

    void on_CheckAlgorithms_clicked(bool checked);
    void on_ListAlgorithms_itemClicked(QListWidgetItem* item);
    void on_GroupIgnore_clicked(bool checked);
    void on_ButtonCRC16Reset_clicked();
    void on_ButtonCRC16CCITTReset_clicked();
    void on_ButtonCRC32Reset_clicked();

signals:
    void ShowOutput(int index);

protected:
    void PerformAccept() override { PerformChecksum(); }
    void showEvent(QShowEvent* event) override;

private:
    void UpdateAlgorithmsBox();
};
