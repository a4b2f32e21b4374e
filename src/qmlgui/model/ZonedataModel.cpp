/*
 * Rebuilds the zone rows for a task, then announces the id.
 */
#include "qmlgui/model/ZonedataModel.h"

namespace vtl::gui {

void ZonedataModel::setTaskId(unsigned int id)
{
    taskId = id;
    resetTo<task::ZoneDataItem>("ZonedataModel");
    emit taskIdChanged();
}

} // namespace vtl::gui

#include "moc_ZonedataModel.cpp"
