#include "layout/PointCloud.h"


#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "pointcloud/NormalEstimator.h"
#include "pointcloud/PCDReader.h"
#include "pointcloud/PCDWriter.h"
#include "pointcloud/ReaderBase.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/ValueCheck.h"
#include "station/DocumentCheck.h"
#include "station/StationData.h"
#include "station/Uri.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace vtl::layout {

namespace {

using Points = std::vector<vtl::rob::PosTemplate<float>>;
using Normals = std::vector<vtl::rob::Vec3Template<float>>;

constexpr int neighbourCount = 20;
constexpr const char* readError = "read point cloud file error";

bool isFinite(const vtl::rob::PosTemplate<float>& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// Drops the points with a NaN or infinite coordinate (and their normals, when
// there is one per point): an infinite point wrecks the bounds, the normals and
// every fit. Gives how many were dropped.
std::size_t dropNonFinitePoints(Points& points, Normals& normals)
{
    const bool pairedNormals = normals.size() == points.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!isFinite(points[i]))
            continue;
        points[kept] = points[i];
        if (pairedNormals)
            normals[kept] = normals[i];
        ++kept;
    }
    const std::size_t dropped = points.size() - kept;
    points.resize(kept);
    if (pairedNormals)
        normals.resize(kept);
    return dropped;
}

} // namespace

PointCloud::PointCloud(std::shared_ptr<sdf::Element> element_, const Points& givenPoints)
    : AttachableNode(std::move(element_), sdf::ObjectType::PointCloud)
{
    setVisAndObjParent(element->asUInt("parent"));
    pose = element->asPose("pose");
    const auto geometry = element->touch("geometry");
    uri = geometry->asString("uri");
    fileType = geometry->asString("file_type");

    cloudPoints = givenPoints;
    // Only points handed to Build are reported; a stored file is cleaned
    // silently on every load.
    if (const std::size_t dropped = dropNonFinitePoints(cloudPoints, cloudNormals)) {
        AppLogger::inst().warn(common::format("point cloud {}: {} of {} points have a coordinate that is not a "
                                              "finite number and were dropped",
                                              id, dropped, givenPoints.size()));
        // The count goes with the event, so the message can say how many.
        broker::SignalBroker::reportEvent("70002", std::to_string(dropped), "", "");
    }
    if (!cloudPoints.empty()) {
        writeFile(UriToFilePath(uri));
        return;
    }

    // No usable point: the cloud is what the uri's file holds. The uri comes
    // from the document: one that names no usable file leaves the cloud
    // empty, as an unreadable file does.
    std::filesystem::path file;
    try {
        file = station::requireReadableFile(UriToFilePath(uri), uri);
    } catch (const std::runtime_error& error) {
        // A uri that names a device or a FIFO is said once in the window.
        const std::string text = common::format("station.sdf: {}: {}; the point cloud was loaded without points",
                                                sdf::DescribeElement(*element), error.what());
        AppLogger::inst().error(text);
        station::NoteNotLoaded(text);
        return;
    } catch (const std::exception& error) {
        AppLogger::inst().warn(common::format("point cloud {}: {}", id, error.what()));
        return;
    }
    loadFile(file);
}

PointCloud::~PointCloud() = default;

void PointCloud::loadFile(const std::filesystem::path& file)
{
    try {
        if (!pcd::PCDReader().read(file, cloudPoints, cloudNormals)) {
            cloudPoints.clear();
            cloudNormals.clear();
        }
    } catch (const std::exception& error) {
        AppLogger::inst().warn(common::format("point cloud {}: {}", id, error.what()));
        cloudPoints.clear();
        cloudNormals.clear();
    }
    dropNonFinitePoints(cloudPoints, cloudNormals);
    if (cloudPoints.empty() || cloudNormals.size() == cloudPoints.size())
        return;

    cloudNormals.clear();
    if (!pcd::NormalEstimator().estimate(cloudPoints, cloudNormals, neighbourCount))
        return;
    // The normals stay in memory even when the file cannot take them.
    try {
        station::requireInStationFolder(file);
        if (!pcd::PCDWriter().write(file, cloudPoints, cloudNormals, true))
            AppLogger::inst().warn(common::format("point cloud {}: the normals could not be written to {}", id, file));
    } catch (const std::exception& error) {
        AppLogger::inst().warn(common::format("point cloud {}: the normals were not stored: {}", id, error.what()));
    }
}

void PointCloud::writeFile(const std::filesystem::path& file)
{
    pcd::NormalEstimator().estimate(cloudPoints, cloudNormals, neighbourCount);
    station::requireInStationFolder(file);
    if (!pcd::PCDWriter().write(file, cloudPoints, cloudNormals, true))
        throw std::runtime_error(common::format("write point cloud file error: {}", file));
}

void PointCloud::setPoints(const Points& points)
{
    Points kept = points;
    Normals normals;
    dropNonFinitePoints(kept, normals);
    if (kept.empty())
        throw std::runtime_error(readError);
    pcd::NormalEstimator().estimate(kept, normals, neighbourCount);
    const std::filesystem::path file = UriToFilePath(uri);
    station::requireInStationFolder(file);
    std::filesystem::path written = file;
    written += ".new";
    if (!pcd::PCDWriter().write(written, kept, normals, true)) {
        std::error_code ignored;
        std::filesystem::remove(written, ignored);
        throw std::runtime_error(common::format("write point cloud file error: {}", file));
    }
    std::filesystem::rename(written, file);
    cloudPoints = std::move(kept);
    cloudNormals = std::move(normals);
}

PointCloud* PointCloud::Create(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::invalid_argument("no point cloud element");
    std::unique_ptr<PointCloud> cloud(new PointCloud(std::move(element), {}));
    sdf::SdfManager::Add(cloud.get());
    return cloud.release();
}

PointCloud* PointCloud::Build(unsigned id, const std::filesystem::path& file)
{
    const std::string name = file.filename().empty() ? std::string() : file.stem().string();
    if (name.empty())
        throw std::invalid_argument(common::format("the point-cloud file {} has no name", file));
    Points points;
    bool read = false;
    try {
        read = pcd::createReader(file)->read(file, points);
    } catch (const std::exception& error) {
        AppLogger::inst().warn(common::format("importing the point cloud {}: {}", file, error.what()));
        throw std::runtime_error(readError);
    }
    if (!read || points.empty())
        throw std::runtime_error(readError);
    // A file with points but none finite is refused, naming where its first
    // point stands, rather than giving an empty cloud.
    if (const std::string reason = noFinitePoint(file, points); !reason.empty())
        throw std::runtime_error(common::format("{}: {}", file, reason));
    return Build(id, name, vtl::rob::PoseTemplate<double>(), points);
}

std::string PointCloud::noFinitePoint(const std::filesystem::path& file, const Points& points)
{
    if (points.empty() || std::any_of(points.begin(), points.end(), isFinite))
        return {};
    // Every point is bad, so the first bad one is the first point.
    if (const std::size_t line = pcd::lineOfPoint(file, 0))
        return common::format("no finite point: line {} holds a point that is not finite", line);
    return "no finite point: the point at index 0 is not finite";
}

PointCloud* PointCloud::Build(unsigned id, const std::string& name, const vtl::rob::PoseTemplate<double>& pose,
                              const Points& points)
{
    // Checked first, so that a taken id writes no file.
    if (sdf::SdfManager::ExistsAs(id))
        throw std::logic_error("object exists");

    const auto element = GetStationElem()->appendObject("pointcloud", id, name);
    try {
        element->Set("parent", 0u);
        element->Set("pose", pose);
        const unsigned number = sdf::SdfManager::GenerateNextId();
        const auto geometry = element->touch("geometry");
        geometry->Set("file_type", std::string("pcd"));
        geometry->Set("uri", common::format("station://data/PointCloud_{}.pcd", number));
        std::unique_ptr<PointCloud> cloud(new PointCloud(element, points));
        try {
            sdf::SdfManager::Add(cloud.get());
        } catch (...) {
            std::error_code ignored;
            std::filesystem::remove(UriToFilePath(cloud->uri), ignored);
            throw;
        }
        return cloud.release();
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

} // namespace vtl::layout
