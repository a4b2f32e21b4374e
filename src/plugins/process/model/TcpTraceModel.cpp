/*
 * Turns joint changes of one robot into coloured points drawn in the 3D scene. The running
 * instruction supplies the tool, which is remembered between changes; each accepted joint change
 * pairs it with the current colour and hands the point to the sink or to the scene's render tasks.
 * Any change of the plan clears the line.
 */
#include "plugins/process/model/TcpTraceModel.h"

#include "plugins/process/model/PathEditorModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "physics/World.h"
#include "rob/Color.h"
#include "sdformat/SdfManager.h"
#include "task/MoveInst.h"
#include "visual/ProgramVisuals.h"
#include "visual/Scene.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

#include <exception>

namespace plugin::process {

TcpTraceModel::TcpTraceModel(PathEditorModel* editor_, QObject* parent) : QObject(parent), editor(editor_)
{
    // Without an application or an engine in its "qmlengine" property the casts give null, and the
    // model works without being visible to QML.
    if (QCoreApplication::instance()) {
        if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine"))))
            engine->rootContext()->setContextProperty(QStringLiteral("tcpTraceModel"), this);
    }
    if (editor) {
        connect(editor, &PathEditorModel::plannedChanged, this, &TcpTraceModel::clearTcpTrace);
        connect(editor, &PathEditorModel::runningInstructionChanged, this, &TcpTraceModel::updateToolId);
    }
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::jointValueChanged, this,
            &TcpTraceModel::onJointValueChanged);
}

void TcpTraceModel::setRobotId(uint id)
{
    if (robot == id)
        return;
    robot = id;
    emit robotIdChanged();
}

void TcpTraceModel::setEnabled(bool on)
{
    if (enabled == on)
        return;
    enabled = on;
    emit enabledChanged();
}

void TcpTraceModel::setBaseColor(const QColor& value)
{
    if (color == value)
        return;
    color = value;
    emit baseColorChanged();
}

void TcpTraceModel::clearTcpTrace()
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->clearTcpTrace();
}

// When nothing runs, or the instruction is not a move, the last tool is kept, so the trace goes on
// with it.
void TcpTraceModel::updateToolId()
{
    const unsigned id = editor ? editor->runningInstruction() : 0;
    if (id == 0 || !sdf::SdfManager::ExistsAs<vtl::task::MoveInst>(id))
        return;
    tool = sdf::SdfManager::Get<vtl::task::MoveInst>(id)->getToolItemId();
}

void TcpTraceModel::onJointValueChanged(unsigned mechanismId)
{
    if (!enabled || mechanismId != robot)
        return;
    // Catches up when no instruction change has supplied a tool so far, for example because the
    // instruction was already running when this model was connected.
    if (tool == 0)
        updateToolId();
    // No running instruction yet: there is no tool to take the point from.
    if (tool == 0)
        return;
    const Point point{tool, vtl::rob::ColorTemplate<float>(float(color.redF()), float(color.greenF()),
                                                          float(color.blueF()))};
    if (pointSink)
        pointSink(point);
    else
        QueuePoint(point);
}

void TcpTraceModel::QueuePoint(const Point& point)
{
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    // The task runs later on the render thread: it holds copies, never this
    // model or the tool id the GUI thread goes on writing.
    scene->addRenderTask([scene, point] {
        try {
            // Tested inside the task, not when queueing: several points can be queued before the
            // first task runs, and just the first of them may create the visual.
            if (!scene->tcpTraceVisual)
                scene->tcpTraceVisual = new vtl::visual::TcpTraceVisual(scene->GetWorldVisual());
            // The pose is read when the task runs, while the tool id and colour date from the
            // joint change.
            scene->tcpTraceVisual->addColorPoint(vtl::physics::GetWorldPose(point.toolId).pos, point.color);
        } catch (const std::exception& error) {
            vtl::AppLogger::inst().error(std::string("TCP trace: ") + error.what());
        }
    });
}

}  // namespace plugin::process

#include "moc_TcpTraceModel.cpp"
