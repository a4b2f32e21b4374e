/*
 * Decides whether an object may be attached or detached and routes each request to the code that
 * carries it out. Requests arrive with plain object ids; attachTo and detach test the kinds
 * involved and then either push a command or invoke a named action, while the query methods just
 * ask the layout classes. Both changing methods run inside reporting, which turns a standard
 * exception into a log entry. The single instance is built by the first inst() call.
 */
#include "plugins/home/model/AttachmentModel.h"

#include "plugins/home/command/AttachCommands.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/AttachableNode.h"
#include "layout/AttachmentManager.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Aggregation.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

#include <exception>
#include <string>

namespace plugin::home {

namespace {

using ModelAttachmentManager = vtl::layout::AttachmentManager;

// A tool, or a user component whose role object is a tool, goes onto a
// wrist together with its tool data.
bool carriesTool(unsigned sourceId)
{
    if (sdf::SdfManager::IsA(sourceId, sdf::ObjectType::Tool))
        return true;
    if (!sdf::SdfManager::IsA(sourceId, sdf::ObjectType::Aggregation))
        return false;
    // Reached only for an id that IsA confirmed as an aggregation; a null result or a role object
    // of 0 counts as carrying no tool.
    const auto* aggregation = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(sourceId);
    return aggregation && aggregation->getRoleObject() != 0;
}

template <typename Function>
void reporting(const char* what, Function&& function)
{
    // A std::exception ends here as a log line such as "Attach failed: ...", so the caller gets no
    // return value or exception to tell it of the failure.
    try {
        function();
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(std::string(what) + " failed: " + failure.what());
    }
}

} // namespace

AttachmentModel::AttachmentModel()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Publishing is tried only in this constructor, so the application's "qmlengine" property must
    // be set before the first inst() call; without it the model still works from C++.
    if (auto* engine = app ? qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(app->property("qmlengine"))) : nullptr)
        engine->rootContext()->setContextProperty(QStringLiteral("attachmentModel"), this);
}

AttachmentModel* AttachmentModel::inst()
{
    static AttachmentModel* model = new AttachmentModel();
    return model;
}

void AttachmentModel::attachTo(uint sourceId, uint targetId, bool keepPos)
{
    reporting("Attach", [&] {
        // The order of the tests matters: a tool going onto a wrist takes this branch, while the
        // same tool going onto any other target falls through to the plain AttachCommand.
        if (sdf::SdfManager::IsA(targetId, sdf::ObjectType::Wrist) && carriesTool(sourceId)) {
            RequireAttachable(sourceId, targetId);
            vtl::CommandManager::inst()->pushInternal(new AttachWithTooldataCommand(sourceId, targetId, keepPos));
        } else if (sdf::SdfManager::IsA(sourceId, sdf::ObjectType::Manipulator)) {
            vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.attachManipulatorToExternalAxis"),
                                                     {sourceId, targetId, keepPos});
        } else {
            RequireAttachable(sourceId, targetId);
            vtl::CommandManager::inst()->pushInternal(new AttachCommand(sourceId, targetId, keepPos));
        }
    });
}

bool AttachmentModel::canSourceBeAttached(uint srcId, int) const
{
    // Exists is tested first, so the manager is not asked about an id that no longer names an
    // object.
    return sdf::SdfManager::Exists(srcId) && ModelAttachmentManager::inst()->canSourceBeAttached(srcId);
}

bool AttachmentModel::isTargetAttachable(uint srcId, uint targetId) const
{
    return vtl::layout::AttachableNode::CheckAttachable(srcId, targetId);
}

bool AttachmentModel::isTransInAttachment(uint id) const
{
    return sdf::SdfManager::Exists(id) && ModelAttachmentManager::inst()->isTransInAttachment(id);
}

bool AttachmentModel::canDetach(uint id) const
{
    return sdf::SdfManager::Exists(id) && ModelAttachmentManager::inst()->canDetach(id);
}

void AttachmentModel::detach(uint id, int type, bool keepPos)
{
    reporting("Detach", [&] {
        // A manipulator leaves through its action and returns here, so RequireDetachable and
        // DetachCommand apply to the other kinds only.
        if (type == static_cast<int>(vtl::gui::TreeItemType::Manipulator)) {
            vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.detachManipulator"), {id, keepPos});
            return;
        }
        RequireDetachable(id);
        vtl::CommandManager::inst()->pushInternal(new DetachCommand(id, keepPos));
    });
}

} // namespace plugin::home

#include "moc_AttachmentModel.cpp"
