#pragma once

#include <QIconEnginePlugin>

// Makes every QIcon built from a PNG file an RThemedIconEngine: the forms' icons, the code's and the tests' alike,
// so that the choice between an image and its dark-look variant stays in that one engine.
class RThemedIconPlugin : public QIconEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QIconEngineFactoryInterface_iid FILE "RThemedIconPlugin.json")

public:
    // Registers the plugin; call before the first icon is made. A second call does nothing.
    static void Install();

    QIconEngine* create(const QString& fileName) override;
};
