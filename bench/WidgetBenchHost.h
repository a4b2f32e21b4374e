#pragma once

// What a benchmark of the widget module's QML needs of its host: the Flat
// style, the module's import path, the GUI library started on the engine, and
// the theme and helpers the panes bind to as "ui" and "vtl".
#include "plugins/core/ActionProxy.h"
#include "plugins/core/Theme.h"
#include "qmlgui/Init.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>

#include <benchmark/benchmark.h>

#include <memory>

namespace widgetbench {

inline void StartHost(QQmlApplicationEngine& engine, plugin::core::Theme& theme, plugin::core::ActionProxy& helpers)
{
    QQuickStyle::setStyle(QStringLiteral("Flat"));
    engine.addImportPath(QStringLiteral(KORVELLE_QML_DIR));
    qApp->setProperty("qmlengine", QVariant::fromValue(static_cast<QQmlEngine*>(&engine)));
    vtl::gui::Init();
    engine.rootContext()->setContextProperty(QStringLiteral("ui"), &theme);
    engine.rootContext()->setContextProperty(QStringLiteral("vtl"), &helpers);
}

// The host is made after the application and gone before it.
template <typename Host>
int Run(int argc, char** argv, Host*& host)
{
    QGuiApplication app(argc, argv);
    auto made = std::make_unique<Host>();
    host = made.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace widgetbench
