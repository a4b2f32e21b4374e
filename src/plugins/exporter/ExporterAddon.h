#pragma once

#include "esys/IPlugin.h"

#include <QPointer>
#include <QString>
#include <QVariant>

namespace plugin::exporter {

class ExporterModel;

// Writes a robot task as a program for a real controller. Publishes itself
// to QML as "exporter" and creates one program writer for the language the
// user picked (RAPID, KRL, Ulvar, GSK or FANUC).
class ExporterAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "exporter.json")
    Q_INTERFACES(vtl::IPlugin)
    Q_PROPERTY(QString language READ getLanguage WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QVariant exporterModel READ getExporterModel NOTIFY languageChanged)

public:
    explicit ExporterAddon(QObject* parent = nullptr);
    ~ExporterAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;

    // Replaces the writer by a new one for `lang` ("RAPID", "KRL", "Ulvar";
    // exact case); any other value leaves none.
    Q_INVOKABLE void setLanguage(const QString& lang);
    // The writer as an ExporterModel*; invalid when there is none.
    Q_INVOKABLE QVariant getExporterModel();

    QString getLanguage() const { return language; }
    ExporterModel* writer() const { return model; }

signals:
    void languageChanged();

private:
    void reportFailure(const QString& message);

    QPointer<QObject> core;
    ExporterModel* model = nullptr;
    QString language;
};

} // namespace plugin::exporter
