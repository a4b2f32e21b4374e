#pragma once

#include "plugins/simulation/model/SignalSetupModel.h"

#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/LineChartModel.h"
#include "qmlgui/model/TTableModel.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QVector2D>

#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <set>

namespace plugin::simulation {

class SignalHistoryModel;

// A setup entry as the analyzer records it, with its points
// (x = simulation seconds, y = value).
struct RecordedSignal {
    unsigned sourceId = 0;
    QString name;
    QString fullName;
    SignalType kind = JointSignal;
    QString unit;
    double min = 0;
    double max = 0;
    bool visible = true;
    QColor color;
    QList<QVector2D> points;
};

// Recorded signals by setup leaf id.
using RecordedSignals = std::map<unsigned, RecordedSignal>;

// One recorded run.
struct HistoryRecord {
    double max = 0;
    double min = 0;
    double duration = 0;
    RecordedSignals recorded;
};

// Records the setup's signals at every simulation time step of a run and
// feeds the line chart and its info table, live or once the run stops.
// One per process, published as "signalAnalyzerModel"; GUI thread.
class SignalAnalyzerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(vtl::gui::LineChartModel* chartModel READ chartModel WRITE setChartModel NOTIFY chartModelChanged)
    Q_PROPERTY(vtl::gui::TTableModel* infoTableModel READ infoTableModel WRITE setInfoTableModel NOTIFY
                   inforTableModelChanged)
    Q_PROPERTY(QList<QColor> colors READ colors NOTIFY colorsChanged)
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> historyList READ historyList NOTIFY historyListChanged)
    Q_PROPERTY(uint currHistoryListIdx READ currHistoryListIdx NOTIFY currHistoryListIdxChanged)
public:
    // The value of a recorded signal now; none when its source is gone.
    using Reader = std::function<std::optional<double>(const RecordedSignal&)>;

    SignalAnalyzerModel(SignalSetupModel* setup, SignalHistoryModel* history, QObject* parent = nullptr);
    ~SignalAnalyzerModel() override;

    vtl::gui::LineChartModel* chartModel() const { return chart; }
    void setChartModel(vtl::gui::LineChartModel* model);
    vtl::gui::TTableModel* infoTableModel() const { return infoTable; }
    void setInfoTableModel(vtl::gui::TTableModel* model);
    QList<QColor> colors() const { return palette; }
    QQmlListProperty<vtl::gui::IdNameModel> historyList();
    uint currHistoryListIdx() const { return uint(historyIndex); }
    const QList<vtl::gui::IdNameModel*>& historyEntries() const { return runs; }

    Q_INVOKABLE void connectSimulationSignal();
    Q_INVOKABLE void disconnectSimulationSignal();
    Q_INVOKABLE void setLineSeriesVisible(uint id, bool visible);
    Q_INVOKABLE void setLineSeriesColor(uint id, QColor color);
    Q_INVOKABLE void updateChartTimeLinePos();

    // Replaces how values are read (tests, benchmarks); null restores the
    // station's joints and robot targets.
    void setReader(Reader reader);

    // One simulation time step, in seconds.
    void onSimulationTimeChanged(double t);
    // The run paused or ended: its record is stored.
    void onMotionStatusChanged();

    // Shows a stored run.
    void load(const HistoryRecord& record);
    // Back to no run at all.
    void resetAnalyzer();
    // A deleted run leaves the run list.
    void dropHistoryEntry(unsigned id);
    void selectHistoryEntry(unsigned id);
    // Nothing of a closed station stays listed.
    Q_SLOT void onStationClosed();

    const RecordedSignals& recorded() const { return signalMap; }
    double runMaximum() const { return runMax; }
    double runMinimum() const { return runMin; }
    double runTime() const { return runDuration; }

signals:
    void chartModelChanged();
    void inforTableModelChanged();
    void colorsChanged();
    void historyListChanged();
    void currHistoryListIdxChanged();

private:
    void startRun(double t);
    void record(unsigned id, RecordedSignal& signal, double t, double v);
    void redraw(bool fullReload);
    void resetChart();
    void addInfoRow(unsigned id, const RecordedSignal& signal);
    std::optional<double> read(const RecordedSignal& signal);
    void clearRuns();

    SignalSetupModel* setup;
    SignalHistoryModel* history;
    RecordedSignals signalMap;
    QList<QColor> palette;
    vtl::gui::LineChartModel* chart;
    vtl::gui::TTableModel* infoTable;
    double runMax = 0;
    double runMin = 0;
    double runDuration = 0;
    QList<vtl::gui::IdNameModel*> runs;
    int historyIndex = -1;
    int nextColor = 0;
    // Between the first tick of a run and its end.
    bool runOpen = false;
    double lastTick = 0;
    Reader reader;
    // Setup entries whose source is gone, each logged once.
    std::set<unsigned> goneLogged;
    // Per tick: each robot's target read once for all its signals.
    struct TargetCache;
    std::unique_ptr<TargetCache> targets;
    QMetaObject::Connection tickConnection;
    QMetaObject::Connection stopConnection;
};

} // namespace plugin::simulation
