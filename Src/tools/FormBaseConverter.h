#pragma once

#include "RTypes.h"
#include "ui_FormBaseConverter.h"

#include <QDialog>
#include <QRect>
#include <cstdio>

class QPushButton;

// The modeless base converter: one value in nine forms (decimal, hex, octal, binary, float, double, ASCII, EBCDIC
// and UNICODE). Typing into a field converts at once and rewrites the others, as one integer or as a sequence of
// bytes. One instance, created on first use and kept in FormBaseConverter; closing only hides it. Main thread only.
class TFormBaseConverter : public QDialog, public Ui_FormBaseConverter
{
    Q_OBJECT

public:
    TFormBaseConverter(QWidget* parent, Qt::WindowFlags flags);
    ~TFormBaseConverter() override;

    // The window flags the window is made with.
    static Qt::WindowFlags WindowFlags();
    // At start-up: shows the window again when it was open when the program last ended.
    static void CheckForShow(QWidget* parent);
    void ApplyGeometry();

    // format: 1 to 4 the integer bases, 8 Float, 9 Double, 0 text; field: the row, 0 Decimal to 8 UNICODE.
    void ConvertValue(const QString& text, int format, int field);
    void RedoLastConversion();

    static QString ConvertFloat(const unsigned char* bytes, int bigEndian);
    static QString ConvertDouble(const unsigned char* bytes, int bigEndian);
    static QString ConvertAsciiChar(Rint64 value);
    static QString ConvertEbcdicChar(Rint64 value);
    static QString ConvertAsciiString(const unsigned char* bytes, int length);
    static QString ConvertEbcdicString(const unsigned char* bytes, int length);

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);

    static QRect fGeometry;
    static int fVisible;
    static int fEndian;

    void on_RadioLittleEndian_clicked(bool checked);
    void on_RadioBigEndian_clicked(bool checked);
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();

signals:
    // The window was hidden: the Tools menu unchecks its command.
    void Hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLineEdit* Field(int index) const;
    void SetOthers(int field, int index, const QString& text);
    void ClearOthers(int field);
    void FillFromBytes(const unsigned char* bytes, int count, int field);

    QString fLastText;
    int fLastFormat = -1;
    int fLastField = -1;
    int fByteMode = 0;
    QPushButton* fButtonClose = nullptr;
    QPushButton* fButtonHelp = nullptr;
};

extern TFormBaseConverter* FormBaseConverter;
