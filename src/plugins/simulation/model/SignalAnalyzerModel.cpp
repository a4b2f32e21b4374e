/*
 * Samples the setup's signals on each simulation tick and turns them into chart series, info table
 * rows and stored runs. The first tick seen in motion opens a run through startRun, which copies
 * the setup into signalMap; later ticks read a value for each entry and append a point. A pause or
 * an end redraws the chart and hands signalMap to the history, and load brings such a record back
 * through the same redraw. The limits runMin and runMax span all signals of the run and scale the
 * y axis. Chart series and table rows are both built from signalMap, whose id order fixes the
 * table's row order.
 */
#include "plugins/simulation/model/SignalAnalyzerModel.h"

#include "plugins/simulation/model/Guarded.h"
#include "plugins/simulation/model/SignalHistoryModel.h"
#include "plugins/simulation/model/SimulationControlModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/LineChartModel.h"
#include "qmlgui/model/LineSeries.h"
#include "qmlgui/model/TTableModel.h"
#include "rob/RobTarget.h"
#include "sdformat/SdfManager.h"
#include "task/Task.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardItem>

#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <unordered_map>

namespace plugin::simulation {

namespace {

using AnalyzerTableModel = vtl::gui::TTableModel;

// Must equal the number of colors the constructor puts in palette, since startRun wraps its index
// by this value and indexes palette unchecked.
constexpr int kPaletteSize = 8;

void publish(QObject* object, const char* name)
{
    // Without an application (benchmarks) there is no engine to publish on.
    auto* app = QCoreApplication::instance();
    if (auto* engine = app ? qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(app->property("qmlengine"))) : nullptr)
        engine->rootContext()->setContextProperty(QString::fromLatin1(name), object);
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// True when the signal's source still names what it was made from.
bool sourceExists(SignalType kind, unsigned sourceId)
{
    if (kind == JointSignal)
        return sdf::SdfManager::ExistsAs<vtl::layout::Joint>(sourceId);
    // The type check has to precede Get, whose result is dereferenced at once. A robot also needs
    // both a controller and a task, because read uses the two without checking them again.
    if (!sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(sourceId))
        return false;
    const auto* robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(sourceId);
    return robot->getController() && robot->getTask();
}

} // namespace

// The robot targets read in the current tick.
struct SignalAnalyzerModel::TargetCache {
    std::unordered_map<unsigned, std::optional<vtl::rob::RobTarget>> byRobot;
};

SignalAnalyzerModel::SignalAnalyzerModel(SignalSetupModel* setup_, SignalHistoryModel* history_, QObject* parent)
    : QObject(parent)
    , setup(setup_)
    , history(history_)
    , palette{QColor(Qt::black), QColor(Qt::red),  QColor(Qt::green), QColor(Qt::blue),
              QColor(Qt::yellow), QColor(Qt::cyan), QColor(Qt::white), QColor(Qt::magenta)}
    , chart(new vtl::gui::LineChartModel(this))
    , infoTable(new AnalyzerTableModel(this))
    , targets(std::make_unique<TargetCache>())
{
    // The history learns of the analyzer here; both sides work without the other, so each use of
    // history in this class is guarded by a null check.
    if (history)
        history->setAnalyzer(this);
    publish(this, "signalAnalyzerModel");
    resetAnalyzer();
}

SignalAnalyzerModel::~SignalAnalyzerModel() = default;

void SignalAnalyzerModel::setChartModel(vtl::gui::LineChartModel* model)
{
    // Ignoring null keeps chart non-null for the whole life of the object, which is why the other
    // methods use it unchecked. The same holds for infoTable below.
    if (!model || model == chart)
        return;
    chart = model;
    emit chartModelChanged();
}

void SignalAnalyzerModel::setInfoTableModel(AnalyzerTableModel* model)
{
    if (!model || model == infoTable)
        return;
    infoTable = model;
    emit inforTableModelChanged();
}

QQmlListProperty<vtl::gui::IdNameModel> SignalAnalyzerModel::historyList()
{
    return QQmlListProperty<vtl::gui::IdNameModel>(this, &runs);
}

void SignalAnalyzerModel::connectSimulationSignal()
{
    using B = vtl::broker::SignalBrokerPrivate;
    // A live connection handle reads as true, so calling this repeatedly does not connect twice
    // and record each tick double. The stop connection needs a current control model; when there
    // is none yet, a later call makes up for it.
    if (!tickConnection)
        tickConnection = connect(B::inst(), &B::simulationTimeChanged, this, &SignalAnalyzerModel::onSimulationTimeChanged);
    if (!stopConnection)
        if (auto* control = SimulationControlModel::Current())
            stopConnection = connect(control, &SimulationControlModel::motionStatusChanged, this,
                                     &SignalAnalyzerModel::onMotionStatusChanged);
}

void SignalAnalyzerModel::disconnectSimulationSignal()
{
    disconnect(tickConnection);
    disconnect(stopConnection);
    tickConnection = {};
    stopConnection = {};
}

void SignalAnalyzerModel::setLineSeriesVisible(uint id, bool visible)
{
    // The choice goes to the chart for now and to signalMap for later: resetChart builds new
    // series from signalMap, and the stored run takes its visibility and color from there too. An
    // id that is not recorded reaches only the chart.
    chart->setLineSeriesVisible(id, visible);
    const auto found = signalMap.find(id);
    if (found != signalMap.end())
        found->second.visible = visible;
}

void SignalAnalyzerModel::setLineSeriesColor(uint id, QColor color)
{
    chart->setLineSeriesColor(id, color);
    const auto found = signalMap.find(id);
    if (found != signalMap.end())
        found->second.color = color;
}

void SignalAnalyzerModel::updateChartTimeLinePos()
{
    emit chart->timeLinePosChanged(runDuration);
}

void SignalAnalyzerModel::setReader(Reader replacement)
{
    reader = std::move(replacement);
}

// Yields nothing when the source is gone, the kind is unknown or the lookup throws; the caller
// then skips the signal for this tick. A replacement reader bypasses the station and the cache
// altogether.
std::optional<double> SignalAnalyzerModel::read(const RecordedSignal& signal)
{
    if (reader)
        return reader(signal);
    try {
        if (signal.kind == JointSignal) {
            if (!sdf::SdfManager::ExistsAs<vtl::layout::Joint>(signal.sourceId))
                return std::nullopt;
            return sdf::SdfManager::Get<vtl::layout::Joint>(signal.sourceId)->getNominalValue();
        }
        // The first signal of a robot in a tick fetches the target and the others reuse it, so a
        // robot recorded with all eleven position, orientation and configuration kinds is asked
        // once. It also means that they all describe the same pose.
        auto cached = targets->byRobot.find(signal.sourceId);
        if (cached == targets->byRobot.end()) {
            std::optional<vtl::rob::RobTarget> target;
            if (sourceExists(signal.kind, signal.sourceId)) {
                const auto* robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(signal.sourceId);
                // The program's tool centre point in its work object; the
                // flange in the world only until the program's first move.
                const unsigned taskId = robot->getTask()->getId();
                target = robot->getController()->getTcpInActiveWobj(taskId);
                if (!target)
                    target = robot->getController()->getRobTarget(taskId);
            }
            // A missing target is cached as well, so the remaining signals of that robot return
            // early instead of repeating the lookup.
            cached = targets->byRobot.emplace(signal.sourceId, target).first;
        }
        if (!cached->second)
            return std::nullopt;
        const vtl::rob::RobTarget& target = *cached->second;
        switch (signal.kind) {
        case OrientQ1: return target.orient.q1;
        case OrientQ2: return target.orient.q2;
        case OrientQ3: return target.orient.q3;
        case OrientQ4: return target.orient.q4;
        case PositionX: return target.pos.x;
        case PositionY: return target.pos.y;
        case PositionZ: return target.pos.z;
        case ConfCf1: return double(target.confData.cf1);
        case ConfCf4: return double(target.confData.cf4);
        case ConfCf6: return double(target.confData.cf6);
        case ConfCfx: return double(target.confData.cfx);
        default: return std::nullopt;
        }
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error("reading a recorded signal: " + std::string(error.what()));
        return std::nullopt;
    }
}

// Handles one tick: opens a run if needed, samples each signal, then moves the live chart. Ticks
// outside motion are dropped. For example, ticks at 0 and 0.5 belong to one run, and a following
// tick at 0 opens the next because it is less than lastTick.
void SignalAnalyzerModel::onSimulationTimeChanged(double t)
{
    Guarded("recording signals", [&] {
        auto* control = SimulationControlModel::Current();
        if (!control || control->motionStatus() != SimulationControlModel::InMotion)
            return;
        // The run's first ticks can come before its status reached this
        // thread: the first tick seen in motion opens the run, and a time
        // that goes back means a new run. Several early ticks of one run
        // (0 and the first step, say) open it once.
        if (!runOpen || t < lastTick)
            startRun(t);
        lastTick = t;
        // Targets are valid for one tick only; without this, each later tick would record the
        // first pose again.
        targets->byRobot.clear();
        for (auto& [id, signal] : signalMap) {
            const std::optional<double> value = read(signal);
            if (!value) {
                // goneLogged is shared with startRun, so an entry warned about in either place
                // stays quiet in later ticks and runs until the station closes.
                if (goneLogged.insert(id).second)
                    vtl::AppLogger::inst().warn("the source of the recorded signal \"" + signal.fullName.toStdString()
                                                + "\" is gone; it is not sampled");
                continue;
            }
            record(id, signal, t, *value);
        }
        // A redraw that leaves the axes as they were repaints only the new
        // points, so the live chart can follow every tick.
        if (chart->showLiveData) {
            emit chart->timeLinePosChanged(t);
            chart->updateAxisX(t);
            // While nothing has been sampled runMin is still above runMax, and the y axis is left
            // as it is.
            const bool grown = runMin <= runMax && chart->updateAxisY(runMin, runMax);
            emit chart->lineSeriesListChanged(grown);
        }
    });
}

// Begins an empty run: resets the limits, adds an entry to the run list, selects it and rebuilds
// signalMap from the setup. Since the entries are copies, changes to the setup during a run take
// effect at the next one.
void SignalAnalyzerModel::startRun(double)
{
    // The limits start the wrong way round so that the first sample replaces both: a first value
    // of 5 makes the minimum and the maximum 5. Until then runMin > runMax marks a run without
    // samples.
    runMax = std::numeric_limits<double>::lowest();
    runMin = std::numeric_limits<double>::max();
    runDuration = 0;
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The history assigns the id that later ties this list entry to its stored record in
    // dropHistoryEntry and selectHistoryEntry. Without a history each run gets 0.
    const unsigned id = history ? history->newRow(name) : 0;
    runs.append(new vtl::gui::IdNameModel(id, name.toStdString()));
    runs.last()->setParent(this);
    historyIndex = int(runs.size()) - 1;
    emit historyListChanged();
    emit currHistoryListIdxChanged();
    signalMap.clear();
    nextColor = 0;
    if (setup)
        for (const auto& [leafId, entry] : setup->setup()) {
            // Entries of a removed controller or another station name nothing now.
            if (!sourceExists(entry.kind, entry.sourceId)) {
                if (goneLogged.insert(leafId).second)
                    vtl::AppLogger::inst().warn("the source of the recorded signal \"" + entry.fullName.toStdString()
                                            + "\" is gone; it is not recorded");
                continue;
            }
            RecordedSignal signal;
            signal.sourceId = entry.sourceId;
            signal.name = entry.name;
            signal.fullName = entry.fullName;
            signal.kind = entry.kind;
            signal.unit = entry.unit;
            // Each signal starts from the same inverted limits, so the run's limits must have been
            // reset before this loop.
            signal.min = runMin;
            signal.max = runMax;
            signal.color = palette[nextColor];
            // Colors repeat after the palette's end: the ninth recorded signal gets index 0 again.
            // Skipped entries use up no color.
            nextColor = (nextColor + 1) % kPaletteSize;
            signalMap.emplace(leafId, signal);
        }
    runOpen = true;
    // Has to follow the filling of signalMap, from which the series and rows are made. Without
    // live data the chart keeps showing what it had until the run pauses or ends.
    if (chart->showLiveData)
        resetChart();
}

// Widens the signal's limits and, only when those grew, the run's. The two tests are separate
// because the first sample has to set both the maximum and the minimum.
void SignalAnalyzerModel::record(unsigned id, RecordedSignal& signal, double t, double v)
{
    if (v > signal.max) {
        signal.max = v;
        if (signal.max > runMax)
            runMax = signal.max;
    }
    if (signal.min > v) {
        signal.min = v;
        if (runMin > signal.min)
            runMin = signal.min;
    }
    // Points are stored in single precision, whereas the limits keep the full double value.
    const QVector2D point{float(t), float(v)};
    signal.points.append(point);
    // The live series grows along with signal.points. Without live data the points only collect
    // here, and redraw passes them to the chart in one go.
    if (chart->showLiveData)
        if (vtl::gui::LineSeries* series = chart->lineSeries.value(id))
            series->addPoint(point);
}

// Stores the run on a pause as well as at its end. A paused run stays open, so ticks after it
// resumes append to the same points, and the next pause or end passes the longer record to the
// history.
void SignalAnalyzerModel::onMotionStatusChanged()
{
    Guarded("storing a recorded run", [&] {
        auto* control = SimulationControlModel::Current();
        if (!control || !runOpen)
            return;
        const auto status = control->motionStatus();
        // A run that fails ends as surely as one that finishes.
        const bool ended = status == SimulationControlModel::Finished || status == SimulationControlModel::Error;
        if (!ended && status != SimulationControlModel::Paused)
            return;
        // Must be set before redraw, which places the time line and the x axis by it.
        runDuration = control->simulationTime();
        // With live data the series already hold their points, so only the table's limits and the
        // axes need updating; otherwise the chart is rebuilt from signalMap.
        redraw(!chart->showLiveData);
        if (history)
            history->closeRun(runMax, runMin, runDuration, signalMap);
        if (ended)
            runOpen = false;
    });
}

// Brings the chart and table up to date with signalMap. A full reload recreates series and rows
// first; without one, the rows must already stand in signalMap order, because cells are found by
// counting.
void SignalAnalyzerModel::redraw(bool fullReload)
{
    if (fullReload)
        resetChart();
    int row = 0;
    for (const auto& [id, signal] : signalMap) {
        if (fullReload)
            chart->setLineSeriesPoints(id, signal.points);
        // A signal without samples still has its row, so the counter moves on; its cells keep "0"
        // instead of showing the inverted starting limits.
        if (signal.points.isEmpty()) {
            ++row;
            continue;
        }
        // Columns 5 and 4 are the maximum and minimum cells, by the order in which addInfoRow
        // creates them.
        if (QStandardItem* cell = infoTable->item(row, 5))
            cell->setText(twoDecimals(signal.max));
        if (QStandardItem* cell = infoTable->item(row, 4))
            cell->setText(twoDecimals(signal.min));
        ++row;
    }
    emit chart->timeLinePosChanged(runDuration);
    chart->updateAxisX(runDuration);
    if (runMin <= runMax)
        chart->updateAxisY(runMin, runMax);
    emit chart->lineSeriesListChanged(true);
}

// Rebuilds series and info rows without any points: callers either add them afterwards, as redraw
// does, or let record append them tick by tick.
void SignalAnalyzerModel::resetChart()
{
    chart->clearLineSeries();
    chart->setAxisX(0, 10, 1);
    chart->setAxisY(0, 0.001, 0.0002);
    infoTable->clearData();
    for (const auto& [id, signal] : signalMap) {
        if (!chart->containsSeries(id))
            chart->addLineSeries(id, {}, signal.color);
        // A new series knows nothing of earlier choices, so the visibility kept in signalMap is
        // applied again.
        if (vtl::gui::LineSeries* series = chart->lineSeries.value(id))
            series->visible = signal.visible;
        addInfoRow(id, signal);
    }
    emit chart->timeLinePosChanged(0);
}

// The order of the createItem calls is the column order: name, full name, type, unit, minimum,
// maximum, check box, color. Moving one breaks the fixed column numbers in redraw. The name, check
// box and color cells carry the signal's id, so an edit there can be traced to its signal.
void SignalAnalyzerModel::addInfoRow(unsigned id, const RecordedSignal& signal)
{
    QList<QStandardItem*> row;
    QStandardItem* name = AnalyzerTableModel::createItem(row, signal.name, AnalyzerTableModel::ItemType::Display);
    name->setData(id, AnalyzerTableModel::IDRole);
    AnalyzerTableModel::createItem(row, signal.fullName, AnalyzerTableModel::ItemType::Display);
    AnalyzerTableModel::createItem(row, QStringLiteral("Numeric"), AnalyzerTableModel::ItemType::Display);
    AnalyzerTableModel::createItem(row, signal.unit, AnalyzerTableModel::ItemType::Display);
    AnalyzerTableModel::createItem(row, QStringLiteral("0"), AnalyzerTableModel::ItemType::Display);
    AnalyzerTableModel::createItem(row, QStringLiteral("0"), AnalyzerTableModel::ItemType::Display);
    QStandardItem* visible = AnalyzerTableModel::createItem(row, QString(), AnalyzerTableModel::ItemType::CheckBox);
    visible->setData(id, AnalyzerTableModel::IDRole);
    visible->setData(signal.visible ? 1 : 0, AnalyzerTableModel::CheckedRole);
    QStandardItem* color = AnalyzerTableModel::createItem(row, signal.color.name(QColor::HexRgb), AnalyzerTableModel::ItemType::ColorPicker);
    color->setData(id, AnalyzerTableModel::IDRole);
    infoTable->addRow(row);
    infoTable->addFirstColumnItem(id, name);
}

// Takes a copy of the record, so visibility or color changes made while it is shown do not alter
// the stored one. The limits and duration must be in place before redraw uses them for the axes.
void SignalAnalyzerModel::load(const HistoryRecord& stored)
{
    signalMap = stored.recorded;
    runMax = stored.max;
    runMin = stored.min;
    runDuration = stored.duration;
    redraw(true);
}

void SignalAnalyzerModel::clearRuns()
{
    // Deletion is deferred to the event loop, since QML may still be using an entry through
    // historyList. No signal is sent here; the caller announces the change.
    for (vtl::gui::IdNameModel* entry : runs)
        entry->deleteLater();
    runs.clear();
}

// Also runs at the end of the constructor, when chart and infoTable exist. The tick and stop
// connections stay as they are, so recording can start again with the next tick in motion.
void SignalAnalyzerModel::resetAnalyzer()
{
    runMax = runMin = runDuration = 0;
    runOpen = false;
    signalMap.clear();
    clearRuns();
    // -1 stands for no selected run.
    historyIndex = -1;
    emit historyListChanged();
    emit currHistoryListIdxChanged();
    chart->clearLineSeries();
    chart->setAxisX(0, 10, 1);
    chart->setAxisY(0, 0.001, 0.0002);
    infoTable->clearData();
}

void SignalAnalyzerModel::dropHistoryEntry(unsigned id)
{
    for (int index = 0; index < runs.size(); ++index) {
        if (runs[index]->property("id").toUInt() != id)
            continue;
        runs.takeAt(index)->deleteLater();
        // Keeps the selection on the same run after the removal: with index 3 selected, dropping
        // index 1 makes it 2, while dropping index 3 itself leaves nothing selected.
        if (historyIndex == index)
            historyIndex = -1;
        else if (historyIndex > index)
            --historyIndex;
        emit historyListChanged();
        emit currHistoryListIdxChanged();
        return;
    }
}

void SignalAnalyzerModel::selectHistoryEntry(unsigned id)
{
    for (int index = 0; index < runs.size(); ++index)
        if (runs[index]->property("id").toUInt() == id) {
            historyIndex = index;
            break;
        }
    // Sent even when the id is not found, in which case the selection is unchanged.
    emit currHistoryListIdxChanged();
}

// Emptying goneLogged lets the same setup leaf ids be warned about again with the next station.
void SignalAnalyzerModel::onStationClosed()
{
    // The recorded runs hold copies of their points, not the station's
    // objects: they stay for the life of the program.
    goneLogged.clear();
}

} // namespace plugin::simulation

#include "moc_SignalAnalyzerModel.cpp"
