/*
 * Connects the program writers to the rest of the application. Construction publishes the object
 * to QML and looks up the Core plug-in, and initialize() then asks Core to add the tool group
 * whose menu bar is loaded from the resources. setLanguage() swaps the current writer, and one
 * languageChanged signal makes QML read both the language and the writer again. A failed export
 * travels from the writer's exportFailed signal through reportFailure() to a message shown by
 * Core.
 */
#include "plugins/exporter/ExporterAddon.h"

#include "plugins/exporter/model/FanucExporterModel.h"
#include "plugins/exporter/model/GskExporterModel.h"
#include "plugins/exporter/model/KukaExporterModel.h"
#include "plugins/exporter/model/RapidExporterModel.h"
#include "plugins/exporter/model/UlvarExporterModel.h"

#include "esys/UiLanguage.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

#include <memory>

namespace plugin::exporter {

ExporterAddon::ExporterAddon(QObject* parent) : vtl::IPlugin(parent)
{
    installPluginTranslator(QStringLiteral("exporteraddon"));
    if (QCoreApplication::instance()) {
        if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine"))))
            engine->rootContext()->setContextProperty(QStringLiteral("exporter"), this);
    }
    // The QPointer turns null if the Core plug-in is destroyed first, so each later use tests it
    // again.
    if (vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("Core")))
        core = spec->plugin();
}

ExporterAddon::~ExporterAddon()
{
    // The writer is also a QObject child of this object. Deleting it here takes it off the child
    // list, so the base destructor does not delete it twice.
    delete model;
}

bool ExporterAddon::initialize()
{
    if (core)
        vtl::UiLanguage::inst()->follow(this, [this] {
            // The first argument stays untranslated, while tr() runs again each time the lambda is
            // called.
            QMetaObject::invokeMethod(core, "addToolGroup", Q_ARG(QString, QStringLiteral("Exporter")),
                                      Q_ARG(QString, tr("Exporter")),
                                      Q_ARG(QString, QStringLiteral("qrc:/exporter/ExporterMenuBar.qml")));
        });
    return true;
}

void ExporterAddon::extensionsInitialized() {}

void ExporterAddon::setLanguage(const QString& lang)
{
    // The old writer goes after the views have let go of it.
    std::unique_ptr<ExporterModel> old(model);
    model = nullptr;
    language = lang;
    // The parent passed here matters: exportCode() does nothing in a writer whose parent is not an
    // ExporterAddon.
    if (lang == QLatin1String("RAPID"))
        model = new RapidExporterModel(this);
    else if (lang == QLatin1String("KRL"))
        model = new KukaExporterModel(this);
    else if (lang == QLatin1String("Ulvar"))
        model = new UlvarExporterModel(this);
    else if (lang == QLatin1String("GSK"))
        model = new GskExporterModel(this);
    else if (lang == QLatin1String("Fanuc"))
        model = new FanucExporterModel(this);
    if (model)
        connect(model, &ExporterModel::exportFailed, this, &ExporterAddon::reportFailure);
    emit languageChanged();
}

QVariant ExporterAddon::getExporterModel()
{
    // QML sees an invalid QVariant as undefined.
    if (!model)
        return {};
    return QVariant::fromValue(model);
}

void ExporterAddon::reportFailure(const QString& message)
{
    // Only the prefix is translated; the reason is the text of the exception as thrown.
    if (core)
        QMetaObject::invokeMethod(core, "showMessage", Q_ARG(QString, tr("Export failed: %1").arg(message)));
}

} // namespace plugin::exporter
