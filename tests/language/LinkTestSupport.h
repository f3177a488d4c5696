#pragma once

// Runs templates and scripts that call the small test library (liblinktest.so, built with the tests) through a
// #link block, with a copy of the library beside the template. The library's constructor appends a line to a
// marker file, so a test can tell whether and when it was loaded.

#include "BuildPaths.h"
#include "RAppGlobals.h"
#include "TemplateTestDriver.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <gtest/gtest.h>

// The prototypes of the library's functions, and one the library lacks.
inline constexpr char kLinkPrototypes[] = "#link \"liblinktest\"\n"
                                          "int add(int a, int b);\n"
                                          "double scale(double value, float factor);\n"
                                          "char[] greet();\n"
                                          "void fill(int &out);\n"
                                          "int sum(int v[], int n);\n"
                                          "int64 big(int64 v);\n"
                                          "int nosuch();\n"
                                          "#endlink\n";

class LinkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile library(QString::fromUtf8(buildpaths::LinkTestLibrary()));
        ASSERT_TRUE(library.open(QIODevice::ReadOnly)) << buildpaths::LinkTestLibrary();
        libraryPath = driver.AddFile(QStringLiteral("liblinktest.so"), library.readAll());
        markerPath = QFileInfo(libraryPath).absolutePath() + QStringLiteral("/loaded.txt");
        qputenv("ZYQ_LINKTEST_MARKER", QFile::encodeName(markerPath));
        driver.SetData(QByteArray(16, '\0'));
    }
    void TearDown() override
    {
        qunsetenv("ZYQ_LINKTEST_MARKER");
        gSuppressErrors = true; // as the driver keeps it
        RTestCompile::probe = nullptr;
    }

    // The prototypes, then the body.
    TemplateRun Run(const QByteArray& body, int isScript, int permissions = 0)
    {
        TemplateRunOptions options;
        options.isScript = isScript;
        options.permissions = permissions;
        return driver.Run(QByteArray(kLinkPrototypes) + body, options);
    }

    bool Loaded() const { return QFile::exists(markerPath); }
    // Whether the process holds the library now (asking does not load it).
    bool InProcess() const
    {
        void* handle = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    }

    TemplateTestDriver driver;
    QString libraryPath;
    QString markerPath;
};
