/*
 * Passes QML's calls on to the action manager, the command manager and the object registry, and
 * does the small conversions itself. Change signals from the managers come back as this object's
 * own, so bindings know when to read again. Exceptions from undo, redo and the quaternion
 * conversion are caught here; text for the user leaves through messageRequested or a message box.
 */
#include "plugins/core/ActionProxy.h"

#include "plugins/core/LibraryActions.h"
#include "plugins/core/MessageBox.h"
#include "plugins/core/ReadableMessage.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "qmlgui/FrameUtil.h"
#include "sdformat/SdfManager.h"
#include "rob/Rotation.h"

#include <QFileInfo>
#include <QUndoStack>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace plugin::core {

namespace {
constexpr double kDegree = std::numbers::pi / 180.0;
} // namespace

ActionProxy::ActionProxy(QObject* parent) : QObject(parent)
{
    auto bump = [this] {
        ++m_revision;
        emit revisionChanged();
    };
    auto* actions = vtl::ActionManager::inst();
    connect(actions, &vtl::ActionManager::actionsChanged, this, bump);
    connect(actions, &vtl::ActionManager::enabledChanged, this, bump);
    QUndoStack* stack = vtl::CommandManager::inst()->undoStack();
    // One signal serves both properties, so a change of either makes QML read canUndo and canRedo
    // again.
    connect(stack, &QUndoStack::canUndoChanged, this, &ActionProxy::undoStateChanged);
    connect(stack, &QUndoStack::canRedoChanged, this, &ActionProxy::undoStateChanged);
}

// A failing command is logged and shown, never thrown into QML.
void ActionProxy::step(bool forward)
{
    try {
        if (forward)
            vtl::CommandManager::inst()->redo();
        else
            vtl::CommandManager::inst()->undo();
    } catch (const std::exception& error) {
        const QString what = forward ? tr("Redo") : tr("Undo");
        vtl::AppLogger::inst().error(what.toStdString() + " failed: " + error.what());
        emit messageRequested(tr("%1 failed: %2").arg(what, QString::fromUtf8(error.what())));
    }
}

void ActionProxy::undo()
{
    step(false);
}

void ActionProxy::redo()
{
    step(true);
}

bool ActionProxy::canUndo() const
{
    return vtl::CommandManager::inst()->canUndo();
}

bool ActionProxy::canRedo() const
{
    return vtl::CommandManager::inst()->canRedo();
}

bool ActionProxy::deleteObject(unsigned id)
{
    // The check comes first because the lookup below is dereferenced at once for the object's
    // type, which goes with the id to the delete command.
    if (id == 0 || !sdf::SdfManager::Exists(id)) {
        vtl::AppLogger::inst().warn("Delete: the object " + std::to_string(id) + " is not registered");
        return false;
    }
    return vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(sdf::SdfManager::Get(id)->getType()), id);
}

void ActionProxy::removeAllPositionVisuals()
{
    vtl::gui::FrameUtil().removeAllVisual();
}

QVariant ActionProxy::invoke(const QString& name, const QVariantList& args)
{
    return vtl::ActionManager::inst()->invokeAction(name, args);
}

QVariant ActionProxy::invokeAction(const QString& name, const QVariantList& args)
{
    return invoke(name, args);
}

bool ActionProxy::isEnabled(const QString& name) const
{
    return vtl::ActionManager::inst()->isEnabled(name);
}

bool ActionProxy::hasAction(const QString& name) const
{
    return vtl::ActionManager::inst()->hasAction(name);
}

QString ActionProxy::disabledReason(const QString& name) const
{
    // The callback gets the full name: "save" becomes "vtl.save", while "vtl.save" stays as it is.
    // Calling an empty std::function would throw, so without a callback the reason is empty.
    const QString full = name.startsWith(QStringLiteral("vtl.")) ? name : QStringLiteral("vtl.") + name;
    return m_reasons ? m_reasons(full) : QString();
}

QObject* ActionProxy::messageBox(const QString& text)
{
    return new MessageBox(ReadableMessage(text), m_engine, m_mainWindow, this);
}

// findChildren hands back a list of its own, so a deleted box leaving this object's children does
// not upset the loop.
void ActionProxy::deleteMessageBoxes()
{
    // A shown box is a window this object owns (see MessageBox::show).
    for (QWindow* box : findChildren<QWindow*>(QStringLiteral("messageBox"), Qt::FindDirectChildrenOnly))
        delete box;
}

void ActionProxy::showMessage(const QString& text)
{
    emit messageRequested(text);
}

bool ActionProxy::fuzzyEqual(double a, double b) const
{
    // The floor of 1.0 keeps the tolerance at 1e-9 near zero, while at 1000 it grows to 1e-6. NaN
    // equals nothing, itself included.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

bool ActionProxy::fuzzyEqual(double a, double b, int decimals) const
{
    // With 2 decimals the bound is 0.001: 1.2340 and 1.2345 are equal, 1.23 and 1.24 are not.
    // Negative decimals count as 0, a bound of 0.1.
    return std::abs(a - b) < std::pow(0.1, std::max(decimals, 0) + 1);
}

QQuaternion ActionProxy::euler2Quaternion(const QVector3D& rollPitchYaw) const
{
    // The angles go in as radians: a roll of 90 degrees gives about (0.7071, 0.7071, 0, 0), scalar
    // first.
    const vtl::rob::Rotation rotation(rollPitchYaw.x() * kDegree, rollPitchYaw.y() * kDegree,
                                      rollPitchYaw.z() * kDegree);
    return QQuaternion(float(rotation.w), float(rotation.x), float(rotation.y), float(rotation.z));
}

QVector3D ActionProxy::quaternion2Euler(const QQuaternion& orientation) const
{
    try {
        const vtl::rob::Rotation rotation(orientation.scalar(), orientation.x(), orientation.y(), orientation.z());
        const auto angles = rotation.toEulerDegree();
        return QVector3D(float(angles.x), float(angles.y), float(angles.z));
    } catch (const std::exception& error) {
        // A zero quaternion has no orientation: the pane shows zeros.
        vtl::AppLogger::inst().warn(error.what());
        // The identity rotation gives zeros too, so only the log tells the two cases apart.
        return {};
    }
}

QVariantList ActionProxy::pose(double x, double y, double z, double w, double qx, double qy, double qz) const
{
    // The scalar w stands at index 3, before the vector part.
    return {x, y, z, w, qx, qy, qz};
}

void ActionProxy::setEulerFormat(const QString& text)
{
    // The default goes in before the comparison, so an empty text while ZYX is set emits nothing.
    const QString format = text.isEmpty() ? QStringLiteral("ZYX") : text;
    if (format == m_eulerFormat)
        return;
    m_eulerFormat = format;
    emit eulerFormatChanged();
}

QString ActionProxy::toolAction(const QString& tool) const
{
    return ToolActionName(tool);
}

bool ActionProxy::modelExists(const QString& path) const
{
    if (path.isEmpty())
        return false;
    // A folder fails isFile, and a symbolic link is judged by its target.
    const QFileInfo file(path);
    return file.isFile() && file.isReadable();
}

}  // namespace plugin::core

#include "moc_ActionProxy.cpp"
