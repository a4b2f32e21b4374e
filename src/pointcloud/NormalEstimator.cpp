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

namespace vtl::pcd::backend {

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

        const int count = static_cast<int>(std::min<std::size_t>(points.size(), std::numeric_limits<int>::max()));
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
    } catch (const std::exception &) {
        normals.clear();
        return false;
    }
}

} // namespace vtl::pcd::backend
