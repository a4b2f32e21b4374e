/*
 * Free functions that wrap the shared managers for the task data panes. Where the assistant or the
 * name manager is absent, they fall back to doing nothing, a fallback name or false, so panes can
 * call them without checks.
 */
#include "plugins/home/model/TaskDataPaneSupport.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/NameManager.h"
#include "sdformat/SdfManager.h"

#include <algorithm>
#include <exception>

namespace plugin::home {

unsigned FirstTaskId()
{
    unsigned first = 0;
    // The minimum is searched for explicitly, so the result does not depend on the container's
    // order. 0 marks that no id has been taken yet.
    for (const auto& entry : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Task))
        if (first == 0 || entry.first < first)
            first = entry.first;
    return first;
}

void SetDialogTitle(const QString& title)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(title);
}

void ReportFailure(const QString& what, const QString& message)
{
    vtl::AppLogger::inst().error((what + QStringLiteral(": ") + message).toStdString());
    emit vtl::ActionManager::inst()->actionFailed(what, message);
}

QString NextTaskDataName(const QString& base, unsigned taskId)
{
    const QString fallback = base + QLatin1Char('_');
    auto* names = vtl::gui::NameManager::Get();
    if (!names)
        return fallback;
    try {
        return names->nextTaskDataName(base, taskId);
    } catch (const std::exception&) {
        return fallback;
    }
}

bool TaskDataNameFree(const QString& name, unsigned taskId)
{
    auto* names = vtl::gui::NameManager::Get();
    try {
        // Without a manager, or when the check throws, the name counts as not free, so an
        // unchecked name is refused.
        return names && names->isTaskDataNameValidAndInUse(name, taskId) == vtl::gui::NameManager::ErrorType::None;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace plugin::home
