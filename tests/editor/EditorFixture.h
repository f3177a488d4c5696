#pragma once

// Shared by the editor widget tests: character sets started once, a widget with a known font, and helpers that
// compute what the font measures.

#include "RCharSet.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "REditZyq.h"
#include "RSettings.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <memory>

constexpr int kAnsi = 1;
constexpr int kAscii7 = 0;
constexpr int kUtf16 = 4;
constexpr int kUtf8 = 20;

inline QFont TestFont(const char* family = "DejaVu Sans Mono", int points = 10)
{
    QFont font(QString::fromLatin1(family), points);
    font.setStyleHint(QFont::Monospace);
    return font;
}

class EditorFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
    }

    void SetUp() override
    {
        fSaved = *gSettings;
        fEditor = std::make_unique<REditZyq>();
        fEditor->resize(800, 400);
        QFont font = TestFont();
        fEditor->SetEditorFont(&font);
        fEditor->ResizeColumns();
    }

    void TearDown() override
    {
        fEditor.reset();
        *gSettings = fSaved;
    }

    QFontMetricsF Metrics() const { return QFontMetricsF(fEditor->font()); }

    std::unique_ptr<REditZyq> fEditor;

private:
    RSettings fSaved;
};
