#pragma once

#include "broker/BrokerTypes.h"

#include <QObject>

namespace plugin::home {

class GeometryDataListModel;

// Behind the geometry import pane: imports the listed STEP, IGES and STL
// files, each at its own pose, as one undo step. STL files are done at once;
// STEP and IGES files are read on the worker thread, and the step closes when
// their loaders come back.
class ImportGeometryModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(plugin::home::GeometryDataListModel* geometryList READ geometryList WRITE setGeometryList NOTIFY
                   geometryListChanged)
    Q_PROPERTY(double linearDeflection READ linearDeflection WRITE setLinearDeflection NOTIFY linearDeflectionChanged)
    Q_PROPERTY(
        double angularDeflection READ angularDeflection WRITE setAngularDeflection NOTIFY angularDeflectionChanged)
    Q_PROPERTY(bool singleBody READ singleBody WRITE setSingleBody NOTIFY singleBodyChanged)

public:
    explicit ImportGeometryModel(QObject* parent = nullptr);
    ~ImportGeometryModel() override;

    GeometryDataListModel* geometryList() const { return m_geometryList; }
    void setGeometryList(GeometryDataListModel* list);
    double linearDeflection() const { return m_linearDeflection; }
    void setLinearDeflection(double value);
    double angularDeflection() const { return m_angularDeflection; }
    void setAngularDeflection(double value);
    bool singleBody() const { return m_singleBody; }
    void setSingleBody(bool value);

    // Whether a run waits for the worker's loaders.
    bool isRunning() const { return m_running; }

    Q_INVOKABLE void import();

signals:
    void geometryListChanged();
    void linearDeflectionChanged();
    void angularDeflectionChanged();
    void singleBodyChanged();
    void posChanged();
    void rotChanged();
    // The broker's per-file progress of a run, for the pane's rows.
    void loadStarted(int index);
    void loadSucceeded(int index);
    void loadFailed(int index);
    // The run is over and its undo step closed.
    void geometryImported();

private slots:
    void onLoadFireFinished(vtl::geometry::CadLoaderListPtr loaders);

private:
    void finish();

    GeometryDataListModel* m_geometryList = nullptr;
    double m_linearDeflection = 0;
    double m_angularDeflection = 0;
    bool m_singleBody = false;
    bool m_running = false;
};

} // namespace plugin::home
