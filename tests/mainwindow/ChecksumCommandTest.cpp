#include "ExecuteFixture.h"
#include "FormCheckSum.h"
#include "FormOutputChecksum.h"
#include "RChecksum.h"
#include "RImportExportCommands.h"
#include "RImportExportFiles.h"
#include "RResultRelays.h"
#include "RSettings.h"
#include "RSettingsStream.h"

#include <QCryptographicHash>
#include <QDockWidget>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

// The Tools menu's Check Sum command, its dialog and the Checksum panel over documents of the main window.

namespace {

class ChecksumFixture : public ExecuteFixture
{
protected:
    void SetUp() override
    {
        ExecuteFixture::SetUp();
        Reset();
    }
    void TearDown() override
    {
        delete FormCheckSum;
        Reset();
        ExecuteFixture::TearDown();
    }
    static void Reset()
    {
        TFormCheckSum::fRange = 1;
        TFormCheckSum::fFlags = int(RChecksumAlgorithm::AllMask());
        TFormCheckSum::fIgnoreBytes = 0;
        TFormCheckSum::fIgnoreRanges.clear();
        TFormCheckSum::fCustomCRC16 = TFormCheckSum::fCustomCRC16CCITT = TFormCheckSum::fCustomCRC32 = 0;
        for (QString* text : {&TFormCheckSum::fInitCRC16, &TFormCheckSum::fInitCRC16CCITT, &TFormCheckSum::fInitCRC32,
                              &TFormCheckSum::fPolyCRC16, &TFormCheckSum::fPolyCRC16CCITT, &TFormCheckSum::fPolyCRC32})
            text->clear();
    }

    TFormCheckSum* Dialog()
    {
        if (!FormCheckSum)
            FormCheckSum = new TFormCheckSum(fWindow, Qt::Dialog);
        FormCheckSum->Setup();
        return FormCheckSum;
    }
    // Checks exactly the algorithms of mask in the dialog's list.
    static void Choose(TFormCheckSum* dialog, int mask)
    {
        for (int i = 0; i < dialog->ListAlgorithms->count(); ++i)
            dialog->ListAlgorithms->item(i)->setCheckState((mask >> RChecksum::GetOrder(i)) & 1 ? Qt::Checked
                                                                                                : Qt::Unchecked);
    }
    QString Cell(int column, int row) const { return FormOutputChecksum->GetChecksumCell(column, row); }
};

} // namespace

using ChecksumCommand = ChecksumFixture;
using ChecksumDialog = ChecksumFixture;
using ChecksumPanel = ChecksumFixture;

TEST_F(ChecksumCommand, OkComputesEveryAlgorithmAndShowsThePanel)
{
    const QByteArray bytes = Counting(4096);
    Open("data.bin", bytes);
    QTimer::singleShot(0, [] {
        ASSERT_NE(FormCheckSum, nullptr);
        EXPECT_EQ(FormCheckSum->windowTitle(), QStringLiteral("Check Sum"));
        FormCheckSum->ButtonOK->click();
    });
    fWindow->ActionToolsCheckSum->trigger();
    ASSERT_NE(FormOutputChecksum, nullptr);
    EXPECT_FALSE(fWindow->DockOutputChecksum->isHidden());
    EXPECT_EQ(FormOutputChecksum->GetRowCount(), 20);
    EXPECT_EQ(Status(), QStringLiteral("Checksum: 4096 [1000h] bytes"));
    int md5Row = -1;
    for (int row = 0; row < 20; ++row)
        if (Cell(0, row) == QStringLiteral("MD5"))
            md5Row = row;
    ASSERT_GE(md5Row, 0);
    EXPECT_EQ(Cell(1, md5Row).toLower().toLatin1(), QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

TEST_F(ChecksumCommand, WithoutDocumentOpensNothingAndIsDisabled)
{
    // The menus are pushed at start-up and on every change of the active document.
    fWindow->UpdateMenus(0);
    EXPECT_FALSE(fWindow->ActionToolsCheckSum->isEnabled());
    fWindow->on_ActionToolsCheckSum_triggered();
    EXPECT_EQ(FormCheckSum, nullptr);
    Open("data.bin", Counting(16));
    EXPECT_TRUE(fWindow->ActionToolsCheckSum->isEnabled());
}

TEST_F(ChecksumDialog, DefaultsAndResetRestoreTheRowTexts)
{
    Open("data.bin", Counting(16));
    TFormCheckSum* dialog = Dialog();
    EXPECT_EQ(dialog->EditCRC16Init->text(), QStringLiteral("0x0"));
    EXPECT_EQ(dialog->EditCRC16CCITTInit->text(), QStringLiteral("0xFFFF"));
    EXPECT_EQ(dialog->EditCRC32Init->text(), QStringLiteral("0xFFFFFFFF"));
    EXPECT_EQ(dialog->EditCRC16Poly->text(), QStringLiteral("0xA001"));
    EXPECT_EQ(dialog->EditCRC16CCITTPoly->text(), QStringLiteral("0x1021"));
    EXPECT_EQ(dialog->EditCRC32Poly->text(), QStringLiteral("0xEDB88320"));
    dialog->CheckCRC32->setChecked(true);
    dialog->EditCRC32Poly->setText(QStringLiteral("0x1"));
    dialog->on_ButtonCRC32Reset_clicked();
    EXPECT_EQ(dialog->EditCRC32Poly->text(), QStringLiteral("0xEDB88320"));
    EXPECT_FALSE(dialog->CheckCRC32->isChecked());
    EXPECT_FALSE(dialog->EditCRC32Poly->isEnabled());
}

TEST_F(ChecksumDialog, LowerCaseHexSettingGivesLowerCaseDefaults)
{
    Open("data.bin", Counting(16));
    const int saved = gSettings->lowercaseHex;
    gSettings->lowercaseHex = 1;
    TFormCheckSum* dialog = Dialog();
    gSettings->lowercaseHex = saved;
    EXPECT_EQ(dialog->EditCRC32Poly->text(), QStringLiteral("0xedb88320"));
}

TEST_F(ChecksumDialog, AlgorithmsBoxFollowsTheList)
{
    Open("data.bin", Counting(16));
    TFormCheckSum* dialog = Dialog();
    ASSERT_EQ(dialog->CheckAlgorithms->checkState(), Qt::Checked);
    dialog->CheckAlgorithms->click();
    EXPECT_EQ(dialog->CheckAlgorithms->checkState(), Qt::Unchecked);
    for (int i = 0; i < 20; ++i) {
        dialog->ListAlgorithms->item(i)->setCheckState(Qt::Checked);
        dialog->on_ListAlgorithms_itemClicked(dialog->ListAlgorithms->item(i));
        EXPECT_EQ(dialog->CheckAlgorithms->checkState(), i < 19 ? Qt::PartiallyChecked : Qt::Checked) << i;
    }
    // A click on a partly checked box checks everything.
    dialog->ListAlgorithms->item(3)->setCheckState(Qt::Unchecked);
    dialog->on_ListAlgorithms_itemClicked(nullptr);
    dialog->CheckAlgorithms->click();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(dialog->ListAlgorithms->item(i)->checkState(), Qt::Checked);
    dialog->CheckAlgorithms->click();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(dialog->ListAlgorithms->item(i)->checkState(), Qt::Unchecked);
}

struct RefusalCase
{
    const char* name;
    int row;        // 0 CRC-16, 1 CRC-16/CCITT, 2 CRC-32; -1 no algorithm checked
    int polynomial; // the polynomial edit, else the initial value
    const char* text;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c)
{
    return out << c.name;
}

class ChecksumDialogRefusals : public ChecksumFixture, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(ChecksumDialogRefusals, KeepTheDialogOpenWithTheMessage)
{
    const RefusalCase& c = GetParam();
    TFormEdit* document = Open("data.bin", Counting(64));
    TFormCheckSum* dialog = Dialog();
    dialog->show();
    if (c.row < 0) {
        Choose(dialog, 0);
    } else {
        QCheckBox* checks[] = {dialog->CheckCRC16, dialog->CheckCRC16CCITT, dialog->CheckCRC32};
        QLineEdit* edits[3][2] = {{dialog->EditCRC16Init, dialog->EditCRC16Poly},
                                  {dialog->EditCRC16CCITTInit, dialog->EditCRC16CCITTPoly},
                                  {dialog->EditCRC32Init, dialog->EditCRC32Poly}};
        checks[c.row]->setChecked(true);
        dialog->SetEnabledStates();
        edits[c.row][c.polynomial]->setText(QString::fromLatin1(c.text));
    }
    CloseBoxes();
    dialog->ButtonOK->click();
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: ") + QString::fromLatin1(c.message)});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(document->GetChecksum(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    ChecksumDialog, ChecksumDialogRefusals,
    ::testing::Values(RefusalCase{"NoAlgorithm", -1, 0, "", "No algorithms were selected."},
                      RefusalCase{"Crc16InitialValue", 0, 0, "zz", "Invalid CRC-16 initial value."},
                      RefusalCase{"Crc16PolynomialWithoutPrefix", 0, 1, "A001", "Invalid CRC-16 polynomial."},
                      RefusalCase{"CcittInitialValue", 1, 0, "0x", "Invalid CRC-16/CCITT initial value."},
                      RefusalCase{"CcittPolynomial", 1, 1, "0xZZ", "Invalid CRC-16/CCITT polynomial."},
                      RefusalCase{"Crc32InitialValue", 2, 0, "-", "Invalid CRC-32 initial value."},
                      RefusalCase{"Crc32Polynomial", 2, 1, "1 2", "Invalid CRC-32 polynomial."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(ChecksumDialog, UncheckedRowTextIsIgnoredAndCustomPolynomialIsCut)
{
    TFormEdit* document = Open("data.bin", QByteArray("123456789"));
    TFormCheckSum* dialog = Dialog();
    Choose(dialog, RChecksumAlgorithm::Mask(kAlgorithmCRC16));
    dialog->EditCRC32Poly->setText(QStringLiteral("A001"));
    dialog->CheckCRC16->setChecked(true);
    dialog->EditCRC16Poly->setText(QStringLiteral("0x1A001"));
    dialog->PerformChecksum();
    ASSERT_NE(document->GetChecksum(), nullptr);
    ASSERT_EQ(document->GetChecksum()->GetNumResults(), 1);
    EXPECT_EQ(document->GetChecksum()->GetResultHex(0, 0), QByteArray("BB3D"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("CRC-16 (custom)"));
}

TEST_F(ChecksumDialog, BadIgnoreRangesKeepTheDialogOpenWithNoResults)
{
    TFormEdit* document = Open("data.bin", Counting(64));
    TFormCheckSum* dialog = Dialog();
    dialog->GroupIgnore->setChecked(true);
    dialog->EditIgnore->setText(QStringLiteral("20-10"));
    CloseBoxes();
    dialog->PerformChecksum();
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: Invalid bytes ranges to ignore.")});
    EXPECT_EQ(dialog->result(), 0);
    ASSERT_NE(document->GetChecksum(), nullptr);
    EXPECT_EQ(document->GetChecksum()->GetNumResults(), 0);
    EXPECT_EQ(FormOutputChecksum->GetRowCount(), 0);
    EXPECT_FALSE(Status().startsWith(QStringLiteral("Calculating"))) << Status().toStdString();
}

TEST_F(ChecksumDialog, WithoutSelectionTheWholeFileIsUsedAndTheRangeChoiceSurvives)
{
    TFormEdit* document = Open("data.bin", Counting(64));
    TFormCheckSum::fRange = 1;
    TFormCheckSum* dialog = Dialog();
    EXPECT_FALSE(dialog->RadioSelection->isEnabled());
    EXPECT_TRUE(dialog->RadioFile->isChecked());
    Choose(dialog, RChecksumAlgorithm::Mask(kAlgorithmSumUByte));
    dialog->PerformChecksum();
    EXPECT_EQ(TFormCheckSum::fRange, 1);
    EXPECT_EQ(Status(), QStringLiteral("Checksum: 64 [40h] bytes"));
    document->SetSelection(4, 8, 0, 0, 0);
    dialog->Setup();
    EXPECT_TRUE(dialog->RadioSelection->isEnabled());
    EXPECT_TRUE(dialog->RadioSelection->isChecked());
}

TEST_F(ChecksumDialog, OptionBlockVersionsAndRoundTrip)
{
    const QString path = fDir.Path("block.bin");
    const auto write = [&path] {
        FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
        EXPECT_EQ(TFormCheckSum::WriteOptions(out, 17013), 0);
        std::fclose(out);
    };
    const auto read = [&path](int version) {
        FILE* in = std::fopen(path.toLocal8Bit().constData(), "rb");
        const int result = TFormCheckSum::ReadOptions(in, version);
        std::fclose(in);
        return result;
    };
    // Stored flags as files hold them: the byte sum and SHA-512; SHA-384 is 0x80000.
    TFormCheckSum::fFlags = 0x20001;
    TFormCheckSum::fIgnoreRanges = QStringLiteral("1-2");
    TFormCheckSum::fPolyCRC32 = QStringLiteral("0x1");
    write();
    TFormCheckSum::fIgnoreRanges.clear();
    TFormCheckSum::fPolyCRC32.clear();
    ASSERT_EQ(read(17013), 0);
    EXPECT_EQ(TFormCheckSum::fFlags, 0x20001);
    EXPECT_EQ(TFormCheckSum::fIgnoreRanges, QStringLiteral("1-2"));
    EXPECT_EQ(TFormCheckSum::fPolyCRC32, QStringLiteral("0x1"));
    ASSERT_EQ(read(11999), 0);
    EXPECT_EQ(TFormCheckSum::fFlags, 0x20001 | 0x80000);
    ASSERT_EQ(read(53), 0);
    EXPECT_EQ(TFormCheckSum::fFlags, 0xFFFFF);
    // Files up to 28 end after seven fields: reading them stops there.
    ASSERT_EQ(read(28), 0);
    // Cut at any byte: no crash, a failure for every cut inside the block.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    for (int cut = 0; cut < whole.size(); ++cut) {
        fDir.Write("block.bin", whole.left(cut));
        EXPECT_EQ(read(17013), -1) << cut;
    }
}

TEST_F(ChecksumPanel, RowsFollowTheDocumentsResults)
{
    TFormEdit* first = Open("a.bin", QByteArray("abc"));
    EXPECT_EQ(FormOutputChecksum->GetRowCount(), 20);
    EXPECT_TRUE(Cell(0, 0).isEmpty());
    TFormCheckSum* dialog = Dialog();
    Choose(dialog, RChecksumAlgorithm::Mask(kAlgorithmCRC32) | RChecksumAlgorithm::Mask(kAlgorithmSHA1) |
                       RChecksumAlgorithm::Mask(kAlgorithmSHA512) | RChecksumAlgorithm::Mask(kAlgorithmSHA384));
    dialog->PerformChecksum();
    ASSERT_EQ(FormOutputChecksum->GetRowCount(), 4);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("CRC-32"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("SHA-384"));
    EXPECT_EQ(Cell(0, 3), QStringLiteral("SHA-512"));
    FormOutputChecksum->on_ActionDisplayFormatDecimal_triggered();
    EXPECT_EQ(Cell(1, 0), QStringLiteral("891568578"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("968236873715988614170569073515315707566766479517"));
    const QAbstractItemModel* model = FormOutputChecksum->GridChecksum->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Algorithm"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Checksum/Digest"));

    // Another document shows its own (no) results.
    Open("b.bin", QByteArray("xyz"));
    EXPECT_EQ(FormOutputChecksum->GetRowCount(), 20);
    fWindow->SelectFile(first, 0);
    EXPECT_EQ(FormOutputChecksum->GetRowCount(), 4);
    FormOutputChecksum->on_ActionClear_triggered();
    EXPECT_EQ(FormOutputChecksum->GetRowCount(), 20);
    EXPECT_EQ(Status(), QStringLiteral("Cleared checksum."));
}

TEST_F(ChecksumPanel, PrecisionActsOnTheSumsOnly)
{
    // Eighteen 0xFF bytes and 0x46 add up to 0x1234.
    Open("sum.bin", QByteArray(18, char(0xFF)) + QByteArray(1, char(0x46)));
    TFormCheckSum* dialog = Dialog();
    Choose(dialog, RChecksumAlgorithm::Mask(kAlgorithmSumUByte) | RChecksumAlgorithm::Mask(kAlgorithmMD5));
    dialog->PerformChecksum();
    ASSERT_EQ(FormOutputChecksum->GetRowCount(), 2);
    const QString md5 = Cell(1, 1);
    FormOutputChecksum->on_ActionChecksumPrecision8_triggered();
    EXPECT_EQ(Cell(1, 0), QStringLiteral("34"));
    EXPECT_EQ(Cell(1, 1), md5);
    FormOutputChecksum->on_ActionDisplayFormatDecimal_triggered();
    EXPECT_EQ(Cell(1, 0), QStringLiteral("52"));
}

TEST_F(ChecksumPanel, OptionBlockSurvivesOddColumnCounts)
{
    const QString path = fDir.Path("panel.bin");
    for (int count : {1000, -1, 2}) {
        FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
        for (int value : {1, 3, count})
            R_WriteInt(value, out);
        for (int i = 0; i < qMax(0, count) * 2; ++i)
            R_WriteInt(100 + i, out);
        R_WriteInt(1, out);
        R_WriteInt(1, out);
        std::fclose(out);
        FILE* in = std::fopen(path.toLocal8Bit().constData(), "rb");
        EXPECT_EQ(TFormOutputChecksum::ReadOptions(in, 17013, FormOutputChecksum), 0) << count;
        std::fclose(in);
        EXPECT_EQ(FormOutputChecksum->precision, 3);
        EXPECT_EQ(FormOutputChecksum->selectBy, 1);
    }
    EXPECT_EQ(FormOutputChecksum->columnWidths[0], 100);
    EXPECT_EQ(FormOutputChecksum->columnWidths[1], 101);
}

TEST_F(ChecksumPanel, EscInTheGridHidesTheDock)
{
    Open("data.bin", Counting(16));
    // Only a dock on screen is hidden; the main window is on screen through its frame.
    fFrame->show();
    fWindow->ResultRelays()->On_ShowOutput(5);
    QCoreApplication::processEvents();
    ASSERT_TRUE(fWindow->DockOutputChecksum->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(FormOutputChecksum->GridChecksum, &esc);
    EXPECT_TRUE(fWindow->DockOutputChecksum->isHidden());
}

using TableExportCommand = ChecksumFixture;

TEST_F(TableExportCommand, DialogsHaveTheirTitlesAndFilters)
{
    const struct
    {
        QString (*ask)(TFormZyqEd*, const QString&);
        RFileDialog::Kind kind;
        const char* title;
        const char* filter;
    } cases[] = {
        {[](TFormZyqEd* w, const QString& name) {
             return w->ImportExportCommands()->Files()->Ask(RImportExportFiles::kCSVExport, name);
         },
         RFileDialog::kSaveFile, "Export CSV File", "CSV Files (*.csv);;Text Files (*.txt);;All Files (*)"},
        {[](TFormZyqEd* w, const QString& name) {
             return w->ImportExportCommands()->Files()->Ask(RImportExportFiles::kCSVImport, name);
         },
         RFileDialog::kOpenFile, "Import CSV File", "CSV Files (*.csv);;Text Files (*.txt);;All Files (*)"},
        {[](TFormZyqEd* w, const QString& name) {
             return w->ImportExportCommands()->Files()->Ask(RImportExportFiles::kXMLExport, name);
         },
         RFileDialog::kSaveFile, "Export XML File", "XML Files (*.xml);;All Files (*)"},
        {[](TFormZyqEd* w, const QString& name) {
             return w->ImportExportCommands()->Files()->Ask(RImportExportFiles::kTextExport, name);
         },
         RFileDialog::kSaveFile, "Export Text File", "Text Files (*.txt);;All Files (*)"},
    };
    for (const auto& c : cases) {
        fChosen = QStringList{fDir.Path("sub/x.txt")};
        EXPECT_EQ(c.ask(fWindow, QStringLiteral("x.txt")), fChosen.first());
        ASSERT_FALSE(fDialogs.empty());
        EXPECT_EQ(fDialogs.back().kind, c.kind) << c.title;
        EXPECT_EQ(fDialogs.back().caption, QString::fromLatin1(c.title));
        EXPECT_EQ(fDialogs.back().filter, QString::fromLatin1(c.filter));
        EXPECT_TRUE(fDialogs.back().dir.endsWith(QStringLiteral("x.txt")));
    }
}

TEST_F(TableExportCommand, CancelledCsvExportAnswersMinus90)
{
    Open("data.bin", Counting(16));
    // A cancelled file dialog writes nothing and answers -90.
    fChosen.clear();
    EXPECT_EQ(fWindow->ImportExportCommands()->Files()->ExportCSVFromTable(QStringLiteral("Checksum"),
                                                                           FormOutputChecksum->GridChecksum),
              -90);
    ASSERT_FALSE(fDialogs.empty());
    EXPECT_EQ(fDialogs.back().caption, QStringLiteral("Export CSV File"));
    EXPECT_TRUE(fDialogs.back().dir.endsWith(QStringLiteral("Checksum.csv"))) << fDialogs.back().dir.toStdString();
    EXPECT_EQ(fDialogs.back().filter, QStringLiteral("CSV Files (*.csv);;Text Files (*.txt);;All Files (*)"));
}

TEST_F(TableExportCommand, CsvExportWritesTheChosenFile)
{
    Open("data.bin", QByteArray("abc"));
    TFormCheckSum* dialog = Dialog();
    Choose(dialog, RChecksumAlgorithm::Mask(kAlgorithmMD5));
    dialog->PerformChecksum();
    fChosen = QStringList{fDir.Path("md5.csv")};
    EXPECT_GE(fWindow->ImportExportCommands()->Files()->ExportCSVFromTable(QStringLiteral("Checksum"),
                                                                           FormOutputChecksum->GridChecksum),
              0);
    QFile file(fChosen.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll().toLower();
    EXPECT_TRUE(text.contains("md5")) << text.constData();
    EXPECT_TRUE(text.contains(QCryptographicHash::hash("abc", QCryptographicHash::Md5).toHex())) << text.constData();
}
