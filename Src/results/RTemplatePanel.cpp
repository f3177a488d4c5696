#include "RTemplatePanel.h"

#include "RConfig.h"
#include "RSettingsStream.h"
#include "RTemplateView.h"

#include <algorithm>

RTemplatePanel::RTemplatePanel(QWidget* parent, Qt::WindowFlags flags, const int* defaultWidths,
                               const int* defaultFormats, QFont RConfig::*font)
    : RResultPanel(parent), fFont(font)
{
    setWindowFlags(windowFlags() | flags);
    std::copy(defaultWidths, defaultWidths + kColumns, fColWidths);
    std::copy(defaultFormats, defaultFormats + kColumns, fDisplayFormats);
}

void RTemplatePanel::AttachGrid(RTemplateView* grid, int* showLocals)
{
    fGrid = grid;
    grid->AttachOptions(kColumns, fColWidths, fDisplayFormats, &fStartAddressesType, &fSelectByCells,
                        &fMouseWheelSelects, showLocals);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
}

void RTemplatePanel::Initialize()
{
    ApplyFonts();
    fGrid->SetColWidths(kColumns);
}

void RTemplatePanel::ApplyFonts()
{
    if (gConfig && font() != gConfig->*fFont) {
        setFont(gConfig->*fFont);
        fGrid->UpdateRowHeight();
    }
}

void RTemplatePanel::showEvent(QShowEvent* event)
{
    RResultPanel::showEvent(event);
    Refresh();
}

void RTemplatePanel::ExportNamesCSV(const QString& baseName)
{
    const int format = fDisplayFormats[0];
    fDisplayFormats[0] = RTemplateView::kFormatNameOnly;
    ExportCSV(baseName, fGrid);
    fDisplayFormats[0] = format;
    fGrid->Refresh();
}

int RTemplatePanel::WriteRecord(FILE* file, RTemplatePanel* panel, const int* defaultWidths, const int* defaultFormats)
{
    const int* widths = panel ? panel->fColWidths : defaultWidths;
    const int* formats = panel ? panel->fDisplayFormats : defaultFormats;
    const bool ok = WriteGridOptions(file, panel, kColumns, widths, formats, panel ? panel->fStartAddressesType : 0,
                                     panel ? panel->fSelectByCells : 0, panel ? panel->fMouseWheelSelects : 0);
    return ok ? 0 : -1;
}

int RTemplatePanel::ReadRecord(FILE* file, int version, RTemplatePanel* panel, const RecordVersions& versions,
                               const int* defaultWidths, const int* defaultFormats)
{
    if (version <= versions.noRecordUpTo)
        return 0;
    int scratchWidths[kColumns];
    int scratchFormats[kColumns];
    std::copy(defaultWidths, defaultWidths + kColumns, scratchWidths);
    std::copy(defaultFormats, defaultFormats + kColumns, scratchFormats);
    int scratch[3] = {};
    int* widths = panel ? panel->fColWidths : scratchWidths;
    int* formats = panel ? panel->fDisplayFormats : scratchFormats;
    int* startAddresses = panel ? &panel->fStartAddressesType : &scratch[0];
    int* selectByCells = panel ? &panel->fSelectByCells : &scratch[1];
    int* wheel = panel ? &panel->fMouseWheelSelects : &scratch[2];
    if (!ReadGridColumns(file, panel, kColumns, widths, formats))
        return -1;
    bool ok = true;
    if (version <= versions.nameFormatResetUpTo) {
        formats[0] = RTemplateView::kFormatNameOnly;
        widths[versions.resetColumn] = versions.resetWidth;
        ok = R_ReadInt(startAddresses, file);
    } else if (version <= versions.widthResetUpTo) {
        widths[versions.resetColumn] = versions.resetWidth;
        ok = R_ReadInt(startAddresses, file);
        if (ok && version >= versions.selectByFrom)
            ok = R_ReadInt(selectByCells, file);
    } else {
        ok = R_ReadInt(startAddresses, file) && R_ReadInt(selectByCells, file);
        if (ok && version >= versions.wheelFrom)
            ok = R_ReadInt(wheel, file);
    }
    if (version <= versions.wheelResetUpTo)
        *wheel = 0;
    if (panel) {
        if (versions.applyWidths)
            panel->fGrid->SetColWidths(kColumns);
        if (panel->isVisible())
            panel->Refresh();
    }
    return ok ? 0 : -1;
}

RTemplatePanel::RecordValues RTemplatePanel::LoadValues(const RTemplatePanel* panel, const int* defaultWidths,
                                                        const int* defaultFormats)
{
    RecordValues values;
    const int* widths = panel ? panel->fColWidths : defaultWidths;
    const int* formats = panel ? panel->fDisplayFormats : defaultFormats;
    std::copy(widths, widths + kColumns, values.widths);
    std::copy(formats, formats + kColumns, values.formats);
    if (panel) {
        values.startAddresses = panel->fStartAddressesType;
        values.selectByCells = panel->fSelectByCells;
        values.wheel = panel->fMouseWheelSelects;
    }
    return values;
}

void RTemplatePanel::StoreValues(RTemplatePanel* panel, const RecordValues& values, bool ok)
{
    if (!panel)
        return;
    std::copy(values.widths, values.widths + kColumns, panel->fColWidths);
    std::copy(values.formats, values.formats + kColumns, panel->fDisplayFormats);
    if (ok) {
        panel->fStartAddressesType = values.startAddresses;
        panel->fSelectByCells = values.selectByCells;
        panel->fMouseWheelSelects = values.wheel;
    }
    panel->fGrid->SetColWidths(kColumns);
    if (panel->isVisible())
        panel->Refresh();
}
