#pragma once

#include "RResultPanel.h"

#include <QFont>
#include <cstdio>

class RConfig;
class RTemplateView;

// A dock panel over one results grid of template variables (Bookmarks, Variables, Watches, Disassembler): the grid's
// column options, its font from the configuration, a refresh on show, the CSV export and the options record. A
// panel passes its defaults and font to the constructor and calls AttachGrid after building its form. Main thread
// only.
class RTemplatePanel : public RResultPanel
{
    Q_OBJECT

public:
    static constexpr int kColumns = 7;

    void Initialize();
    void ApplyFonts();

    int fColWidths[kColumns] = {};
    int fDisplayFormats[kColumns] = {};
    int fStartAddressesType = 0;
    int fSelectByCells = 0;
    int fMouseWheelSelects = 0;

protected:
    RTemplatePanel(QWidget* parent, Qt::WindowFlags flags, const int* defaultWidths, const int* defaultFormats,
                   QFont RConfig::*font);

    // Hands the grid the panel's options (and, where the panel has one, its show-locals flag).
    void AttachGrid(RTemplateView* grid, int* showLocals = nullptr);
    void showEvent(QShowEvent* event) override;
    // Plain names go to the file whatever the name column shows.
    void ExportNamesCSV(const QString& baseName);

    // The versions at which a Bookmarks or Disassembler record changed: none up to noRecordUpTo; up to
    // nameFormatResetUpTo the name format and one column's width start again from the defaults and only the start
    // address type follows; up to widthResetUpTo only the width; select-by and wheel flags from their versions on;
    // the wheel flag off again up to wheelResetUpTo. After a read a shown panel refreshes, with applyWidths once
    // its grid has taken the widths.
    struct RecordVersions
    {
        int noRecordUpTo;
        int nameFormatResetUpTo;
        int widthResetUpTo;
        int selectByFrom;
        int wheelFrom;
        int wheelResetUpTo;
        int resetColumn;
        int resetWidth;
        bool applyWidths;
    };
    // Null panel: the record is written with the defaults, or read and dropped. -1 on a short or damaged record.
    static int WriteRecord(FILE* file, RTemplatePanel* panel, const int* defaultWidths, const int* defaultFormats);
    static int ReadRecord(FILE* file, int version, RTemplatePanel* panel, const RecordVersions& versions,
                          const int* defaultWidths, const int* defaultFormats);

    // A record being read as copies: the panel's values, or the defaults without a panel. StoreValues puts them
    // back, the widths and formats always and the three options only after a whole read; then the grid takes the
    // widths and a shown panel refreshes.
    struct RecordValues
    {
        int widths[kColumns];
        int formats[kColumns];
        int startAddresses = 0;
        int selectByCells = 0;
        int wheel = 0;
    };
    static RecordValues LoadValues(const RTemplatePanel* panel, const int* defaultWidths, const int* defaultFormats);
    static void StoreValues(RTemplatePanel* panel, const RecordValues& values, bool ok);

private:
    RTemplateView* fGrid = nullptr;
    QFont RConfig::*fFont = nullptr;
};
