#pragma once

#include "plugins/home/model/WebLibrary.h"

#include <QSortFilterProxyModel>
#include <QString>
#include <QVariantMap>

namespace plugin::home {

class FilteredRobotsModel;

// The robots of one family that pass the catalogue's filter, for the robot
// import pane; fetches a model that is only on the web library.
class ImportManipulatorModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QString process READ process WRITE setProcess NOTIFY processChanged)
public:
    explicit ImportManipulatorModel(QObject* parent = nullptr);
    ImportManipulatorModel(FilteredRobotsModel* source, WebLibrary web, QObject* parent = nullptr);

    QString process() const { return m_process; }
    void setProcess(const QString& text);

    Q_INVOKABLE void setFamily(const QString& fn);
    // The row's roles by name, for the pane's list.
    Q_INVOKABLE QVariantMap get(int row) const;
    // Fetches the robot model at `url` into the model library's "robots"
    // folder. Only an address of the configured web library naming a plain
    // ".vtlib" file is fetched, one download per file at a time; anything
    // else ends as "Failed!".
    Q_INVOKABLE void downloadModel(const QString& url);
    // The largest model file a download may bring.
    static constexpr qint64 MaxDownloadBytes = 512LL * 1024 * 1024;

signals:
    void processChanged();

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    void report(unsigned percent, bool ok);

    QString m_family;
    QString m_process;
    WebLibrary m_web;
};

} // namespace plugin::home
