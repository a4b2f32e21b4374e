#pragma once

#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

// A test plug-in that appends "<tag>:<step>" to the application property
// "esys_test_events" at every call the plug-in manager makes, with what it
// saw of the core plug-in at that moment.
class RecordingPlugin : public vtl::IPlugin {
    Q_OBJECT
public:
    explicit RecordingPlugin(QString tag) : m_tag(std::move(tag))
    {
        vtl::PluginSpec* core = vtl::PluginManager::Spec(QStringLiteral("Core"));
        record(QStringLiteral("construct core=%1").arg(core && core->plugin() ? "yes" : "no"));
    }

    bool initialize() override
    {
        if (qApp->property("esys_test_fail_initialize").toString() == m_tag)
            throw std::runtime_error("initialize failed on purpose");
        // The core plug-in publishes its context properties in its initialize.
        auto* engine = qvariant_cast<QQmlApplicationEngine*>(qApp->property("qmlengine"));
        const bool coreReady =
            engine && engine->rootContext()->contextProperty(QStringLiteral("vtlcore")).isValid();
        record(QStringLiteral("initialize coreInitialized=%1").arg(coreReady ? "yes" : "no"));
        return true;
    }

    void extensionsInitialized() override
    {
        // The core plug-in builds its window in its own extensionsInitialized.
        auto* engine = qvariant_cast<QQmlApplicationEngine*>(qApp->property("qmlengine"));
        const bool window = engine && !engine->rootObjects().isEmpty();
        record(QStringLiteral("extensionsInitialized window=%1").arg(window ? "yes" : "no"));
    }

    bool delayedInitialize() override
    {
        record(QStringLiteral("delayedInitialize"));
        return true;
    }

    ShutdownFlag aboutToShutdown() override
    {
        record(QStringLiteral("aboutToShutdown"));
        return SynchronousShutdown;
    }

private:
    void record(const QString& step)
    {
        QStringList events = qApp->property("esys_test_events").toStringList();
        events << m_tag + QLatin1Char(':') + step;
        qApp->setProperty("esys_test_events", events);
    }

    QString m_tag;
};
