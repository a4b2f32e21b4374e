// The one translation unit that includes PCL's feature headers. Part of the
// module the library opens on first use.
#include "pointcloud/PclBackend.h"

#include <pcl/features/normal_3d_omp.h>
#include <pcl/point_cloud.h>
#include <pcl/point_types.h>
#include <pcl/search/kdtree.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

namespace vtl::pcd::backend {

namespace {

// The normals of distinct points, fitted as the library does.
bool estimateDistinct(const std::shared_ptr<pcl::PointCloud<pcl::PointXYZ>> &cloud, Normals &normals, int k)
{
    normals.clear();
    const int count = static_cast<int>(std::min<std::size_t>(cloud->size(), std::numeric_limits<int>::max()));
    const int maxK = std::max(1, std::min(k, count - 1));

    // Thread count 0: one thread per processor.
    pcl::NormalEstimationOMP<pcl::PointXYZ, pcl::Normal> estimation(0);
    estimation.setInputCloud(cloud);
    estimation.setSearchMethod(std::make_shared<pcl::search::KdTree<pcl::PointXYZ>>(true));
    estimation.setKSearch(maxK);
    pcl::PointCloud<pcl::Normal> output;
    estimation.compute(output);
    if (output.size() != cloud->size())
        return false;

    normals.resize(output.size());
    for (std::size_t i = 0; i < output.size(); ++i) {
        const float nx = output[i].normal_x;
        const float ny = output[i].normal_y;
        const float nz = output[i].normal_z;
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (!std::isfinite(length) || length < 1e-6f)
            normals[i] = vtl::rob::Vec3Template<float>(0.0f, 0.0f, 1.0f);
        else
            normals[i] = vtl::rob::Vec3Template<float>(nx / length, ny / length, nz / length);
    }
    return true;
}

bool samePoint(const pcl::PointXYZ &a, const pcl::PointXYZ &b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool lessPoint(const pcl::PointXYZ &a, const pcl::PointXYZ &b)
{
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
}

} // namespace

bool estimateNormals(const Points &points, Normals &normals, int k)
{
    normals.clear();
    if (points.size() < 3)
        return false;
    try {
        auto cloud = std::make_shared<pcl::PointCloud<pcl::PointXYZ>>();
        cloud->reserve(points.size());
        for (const auto &p : points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return false;
            cloud->push_back(pcl::PointXYZ(p.x, p.y, p.z));
        }
        cloud->width = static_cast<std::uint32_t>(cloud->size());
        cloud->height = 1;
        cloud->is_dense = true;

        // Points that coincide cannot be told apart by the k-d tree: a
        // search among thousands of copies of one point visits them all, for
        // every point, and the estimate takes time quadratic in the cloud.
        // Copies of a point share one normal, fitted among distinct points.
        std::vector<std::size_t> order(cloud->size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return lessPoint((*cloud)[a], (*cloud)[b]); });
        std::vector<std::size_t> distinctOf(cloud->size());
        auto distinct = std::make_shared<pcl::PointCloud<pcl::PointXYZ>>();
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i == 0 || !samePoint((*cloud)[order[i]], (*cloud)[order[i - 1]]))
                distinct->push_back((*cloud)[order[i]]);
            distinctOf[order[i]] = distinct->size() - 1;
        }
        if (distinct->size() == cloud->size())
            return estimateDistinct(cloud, normals, k);

        Normals distinctNormals;
        if (distinct->size() < 3) {
            // No plane can be fitted: the normal of a degenerate neighbourhood.
            distinctNormals.assign(distinct->size(), vtl::rob::Vec3Template<float>(0.0f, 0.0f, 1.0f));
        } else {
            distinct->width = static_cast<std::uint32_t>(distinct->size());
            distinct->height = 1;
            distinct->is_dense = true;
            if (!estimateDistinct(distinct, distinctNormals, k))
                return false;
        }
        normals.resize(cloud->size());
        for (std::size_t i = 0; i < normals.size(); ++i)
            normals[i] = distinctNormals[distinctOf[i]];
        return true;
    } catch (const std::exception &) {
        normals.clear();
        return false;
    }
}

} // namespace vtl::pcd::backend
