/*
 * Reads a point cloud once and then adds it to the station or removes it. The constructor refuses
 * a missing file, a failed or empty read and a cloud the layout rejects, and only then draws a
 * name and an id. redo builds the layout object from the points in memory and notes its data file,
 * which undo deletes together with the object, so undo must follow a redo.
 */
#include "plugins/home/command/ImportPointCloudCommand.h"

#include "plugins/home/command/GeometryFiles.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "esys/PathText.h"
#include "layout/LayoutApi.h"
#include "layout/PointCloud.h"
#include "pointcloud/ReaderBase.h"
#include "qmlgui/model/NameManager.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "station/Uri.h"
#include "visual/Scene.h"

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

namespace plugin::home {


namespace {

std::runtime_error unreadable(const std::filesystem::path& file, const QString& why)
{
    // Both values go into one arg call, which replaces the markers in a single pass, so a file
    // name that contains "%2" stays as it is.
    const QString text = QCoreApplication::translate("ImportPointCloud", "The point cloud \"%1\" was not imported: %2")
                             .arg(vtl::ToQString(file), why);
    return std::runtime_error(text.toStdString());
}

// Takes a literal marked with QT_TRANSLATE_NOOP and looks up its translation at run time; the
// QString overload expects finished text.
std::runtime_error unreadable(const std::filesystem::path& file, const char* why)
{
    return unreadable(file, QCoreApplication::translate("ImportPointCloud", why));
}

} // namespace

ImportPointCloudCommand::ImportPointCloudCommand(const std::filesystem::path& file)
{
    std::error_code error;
    // The error_code form gives false instead of throwing, so a path that cannot be examined, or a
    // directory, ends in the same message.
    if (!std::filesystem::is_regular_file(file, error))
        throw unreadable(file, QT_TRANSLATE_NOOP("ImportPointCloud", "the file does not exist"));
    bool read = false;
    try {
        read = vtl::pcd::createReader(file)->read(file, m_points);
    } catch (const std::exception& failure) {
        // The technical reason goes only to the log. `read` stays false, and the check below turns
        // the failure into the user's message.
        vtl::AppLogger::inst().warn(vtl::common::format("reading the point cloud {}: {}", file, failure.what()));
    }
    if (!read || m_points.empty())
        throw unreadable(file, QT_TRANSLATE_NOOP("ImportPointCloud", "the file holds no point it could read"));
    // A non-empty reason means refusal, and it is already worded for the user.
    if (const std::string reason = vtl::layout::PointCloud::noFinitePoint(file, m_points); !reason.empty())
        throw unreadable(file, QString::fromStdString(reason));
    const QString base = vtl::ToQString(file.stem());
    auto* names = vtl::gui::NameManager::Get();
    // "scan.pcd" has the base "scan" and becomes "scan_1" when there is no name manager.
    m_name = (base + QLatin1Char('_') + QString::number(names ? names->getNextLayoutObjIndex(base) : 1)).toStdString();
    // Drawn once, after all checks, so each redo brings the cloud back under the same id.
    m_id = sdf::SdfManager::GenerateNextId();
    setText(QCoreApplication::translate("ImportPointCloud", "Import Point Cloud"));
}

ImportPointCloudCommand::~ImportPointCloudCommand() = default;

void ImportPointCloudCommand::redo()
{
    auto* cloud = vtl::layout::PointCloud::Build(m_id, m_name, vtl::rob::PoseTemplate<double>(), m_points);
    // Taken anew on each redo, since undo deletes the file that belongs to this build.
    m_dataFile = vtl::UriToFilePath(cloud->getUri());
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addPointCloud(cloud);
    vtl::broker::SignalBroker::layoutObjectAdded(m_id, 0);
}

void ImportPointCloudCommand::undo()
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(m_id);
    vtl::layout::Remove(m_id);
    RemoveStationFile(m_dataFile);
    vtl::broker::SignalBroker::layoutObjectRemoved(m_id, 0);
}

} // namespace plugin::home
