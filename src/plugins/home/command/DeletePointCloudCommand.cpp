/*
 * Removes a point cloud from the station and restores it on undo. The constructor keeps the
 * element, its parent and, for a cloud stored in the station, the file's bytes; redo and undo work
 * from these. Both send their broker signal once the layout and the scene have been changed.
 */
#include "plugins/home/command/DeletePointCloudCommand.h"

#include "plugins/home/command/GeometryFiles.h"

#include "broker/SignalBroker.h"
#include "layout/LayoutApi.h"
#include "layout/PointCloud.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Uri.h"
#include "visual/Scene.h"

#include <QCoreApplication>

#include <stdexcept>

namespace plugin::home {

DeletePointCloudCommand::DeletePointCloudCommand(unsigned cloudId) : m_id(cloudId)
{
    // The cast yields null for another type as well as for a null pointer, so both end in the
    // refusal.
    auto* cloud = dynamic_cast<vtl::layout::PointCloud*>(sdf::SdfManager::Get(cloudId));
    if (!cloud)
        throw std::logic_error("object " + std::to_string(cloudId) + " is no point cloud");
    m_element = cloud->getElement();
    m_parentElement = m_element->parent();
    m_parentId = cloud->getObjParentId();
    const std::string uri = cloud->getUri();
    // Searching backwards from position 0 tests the prefix only. Other URIs leave m_file empty,
    // and redo and undo then touch no file.
    if (uri.rfind("station://", 0) == 0) {
        m_file = vtl::UriToFilePath(uri);
        m_contents = ReadWholeFile(m_file);
    }
    setText(QCoreApplication::translate("DeletePointCloud", "Delete Point Cloud"));
}

DeletePointCloudCommand::~DeletePointCloudCommand() = default;

void DeletePointCloudCommand::redo()
{
    m_element = sdf::SdfManager::Get(m_id)->getElement();
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(m_id);
    vtl::layout::Remove(m_id);
    vtl::broker::SignalBroker::layoutObjectRemoved(m_id, m_parentId);
    if (!m_file.empty())
        RemoveStationFile(m_file);
}

void DeletePointCloudCommand::undo()
{
    // Written before the cloud is created, so its data are in place when the cloud needs them.
    if (!m_file.empty())
        WriteStationFile(m_file, m_contents);
    m_parentElement->append(m_element);
    auto* cloud = vtl::layout::PointCloud::Create(m_element);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addPointCloud(cloud);
    vtl::broker::SignalBroker::layoutObjectAdded(m_id, m_parentId);
}

} // namespace plugin::home
