#include "RThemedIconPlugin.h"

#include "RThemedIconEngine.h"

#include <QtPlugin>

// moc's entry for the plugin, compiled as a static one (QT_STATICPLUGIN in the library's definitions).
extern const QStaticPlugin qt_static_plugin_RThemedIconPlugin();

void RThemedIconPlugin::Install()
{
    static const bool installed = [] {
        qRegisterStaticPluginFunction(qt_static_plugin_RThemedIconPlugin());
        return true;
    }();
    (void)installed;
}

QIconEngine* RThemedIconPlugin::create(const QString& fileName)
{
    auto* engine = new RThemedIconEngine;
    if (!fileName.isEmpty())
        engine->addFile(fileName, QSize(), QIcon::Normal, QIcon::Off);
    return engine;
}
