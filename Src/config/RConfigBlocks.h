#pragma once

#include "RConfigSections.h"

// The block of a form whose options are its class's: Form::ReadOptions and Form::WriteOptions.
template <class Form> RConfigBlockHandler R_FormBlock()
{
    return {[](FILE* file, int version) { return Form::ReadOptions(file, version); },
            [](FILE* file, int version) { return Form::WriteOptions(file, version); }};
}

// The block of a panel whose options live in the panel: the readers take the pointer's value when the block is read
// or written (null before the panel is made).
template <class Form> RConfigBlockHandler R_PanelBlock(Form* const& panel)
{
    return {[&panel](FILE* file, int version) { return Form::ReadOptions(file, version, panel); },
            [&panel](FILE* file, int version) { return Form::WriteOptions(file, version, panel); }};
}

// The block of an options object that outlives the configuration (a form's static options): its ReadOptions and
// WriteOptions.
template <class Options> RConfigBlockHandler R_OptionsBlock(Options& options)
{
    return {[&options](FILE* file, int version) { return options.ReadOptions(file, version); },
            [&options](FILE* file, int version) { return options.WriteOptions(file, version); }};
}
