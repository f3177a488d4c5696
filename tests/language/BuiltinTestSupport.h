#pragma once

// Runs small scripts and templates that call built-ins and reads back what they returned, for the tables of the
// Builtin* suites.

#include "RCharSetList.h"
#include "RCodecs.h"
#include "RVariant.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>
#include <string>

// A source (run as a script unless isScript is 0) and what it returns, or the error it ends with.
struct BuiltinCase
{
    const char* what;
    std::string source;
    std::string expected; // the returned value as ResultText gives it; for an error, the message
    bool error = false;
};

class BuiltinFixture : public ::testing::Test
{
protected:
    // Character-set numbers resolve through the set list, as in the program.
    static void SetUpTestSuite()
    {
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
    }

    TemplateRun Run(const std::string& source, int isScript = 1, TemplateRunOptions options = TemplateRunOptions())
    {
        options.isScript = isScript;
        return driver.Run(QByteArray::fromStdString(source), options);
    }

    // Strings as their bytes up to the first zero (wide strings as UTF-8), integers in decimal, floating values with
    // 15 significant digits.
    std::string ResultText() const
    {
        const RVariant* value = driver.compile.returnValue.get();
        if (!value)
            return "<none>";
        if (value->IsString()) {
            const int n = value->Strlen();
            return n > 0 ? std::string(static_cast<const char*>(value->data.p), size_t(n)) : std::string();
        }
        if (value->IsWString())
            return value->ToQString(0, 0, 0).toStdString();
        if (value->type == 8 || value->type == 9 || value->type == 13) {
            RVariant real;
            real.Cast(value, 9);
            char text[64];
            std::snprintf(text, sizeof text, "%.15g", real.data.d);
            return text;
        }
        RVariant number;
        if (number.Cast(value, value->type == 7 ? 7 : 6) < 0)
            return "<no number>";
        return value->type == 7 ? std::to_string(number.data.uq) : std::to_string(number.data.q);
    }

    void ExpectError(const TemplateRun& run, const std::string& message)
    {
        EXPECT_EQ(run.startResult, -2);
        EXPECT_TRUE(run.output.contains(QString::fromStdString(message))) << run.output.toStdString();
    }

    void ExpectCase(const BuiltinCase& c, int isScript = 1, const TemplateRunOptions& options = TemplateRunOptions())
    {
        SCOPED_TRACE(std::string(c.what) + ": " + c.source);
        const TemplateRun run = Run(c.source, isScript, options);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        if (c.error) {
            ExpectError(run, c.expected);
            return;
        }
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), c.expected);
    }

    template <size_t N> void ExpectCases(const BuiltinCase (&cases)[N], int isScript = 1)
    {
        for (const BuiltinCase& c : cases)
            ExpectCase(c, isScript);
    }

    TemplateTestDriver driver;
};
