// Reading a binary PCD of one million points and estimating its normals
// (k = 10): the library's reader and estimator against PCL called directly.
#include "AnswerCheck.h"
#include "pointcloud/NormalEstimator.h"
#include "pointcloud/PCDReader.h"
#include "pointcloud/PCDWriter.h"

#include <benchmark/benchmark.h>

#include <pcl/features/normal_3d_omp.h>
#include <pcl/io/pcd_io.h>
#include <pcl/point_types.h>
#include <pcl/search/kdtree.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

constexpr int pointCount = 1000000;
constexpr int neighbours = 10;

// A wavy 1000 x 1000 grid, written once per run into a private folder.
class CloudFile
{
public:
    CloudFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vtlpcdl-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        folder_ = pattern;
        path_ = folder_ / "cloud.pcd";
        std::vector<vtl::rob::PosTemplate<float>> points;
        points.reserve(pointCount);
        for (int i = 0; i < 1000; ++i) {
            for (int j = 0; j < 1000; ++j) {
                const float x = 0.01f * i;
                const float y = 0.01f * j;
                points.emplace_back(x, y, 0.2f * std::sin(x) * std::cos(y) + 5.0f);
            }
        }
        if (!vtl::pcd::PCDWriter().write(path_, points, true))
            throw std::runtime_error("cannot write the benchmark cloud");
    }
    ~CloudFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

const CloudFile &cloudFile()
{
    static const CloudFile file;
    return file;
}

// The library's normals of the last run, for the peer's check.
std::vector<vtl::rob::Vec3Template<float>> &ourNormals()
{
    static std::vector<vtl::rob::Vec3Template<float>> normals;
    return normals;
}

void BM_Library_ReadAndEstimate(benchmark::State &state)
{
    const auto &path = cloudFile().path();
    for (auto _ : state) {
        std::vector<vtl::rob::PosTemplate<float>> points;
        std::vector<vtl::rob::Vec3Template<float>> &normals = ourNormals();
        if (!vtl::pcd::PCDReader().read(path, points, normals) ||
            !vtl::pcd::NormalEstimator().estimate(points, normals, neighbours))
            state.SkipWithError("read or estimation failed");
        benchmark::DoNotOptimize(normals.data());
    }
}

void BM_Pcl_ReadAndEstimate(benchmark::State &state)
{
    const std::string path = cloudFile().path().string();
    pcl::PointCloud<pcl::Normal> normals;
    for (auto _ : state) {
        auto cloud = std::make_shared<pcl::PointCloud<pcl::PointXYZ>>();
        if (pcl::io::loadPCDFile(path, *cloud) < 0)
            state.SkipWithError("read failed");
        pcl::NormalEstimationOMP<pcl::PointXYZ, pcl::Normal> estimation(0);
        estimation.setInputCloud(cloud);
        estimation.setSearchMethod(std::make_shared<pcl::search::KdTree<pcl::PointXYZ>>(true));
        estimation.setKSearch(neighbours);
        estimation.compute(normals);
        benchmark::DoNotOptimize(normals.data());
    }
    // Both fit a plane to each point's ten nearest points of the same file,
    // in the same order; the normals' sign is a convention of each, and where
    // neighbours are equally near the two may take other ones, which tilts a
    // normal of this gentle wave by far less than a hundredth of a radian.
    const auto &ours = ourNormals();
    if (ours.empty())
        return;
    double worst = ours.size() == normals.size() ? 0 : 1e300;
    for (std::size_t i = 0; i < ours.size() && i < normals.size(); ++i) {
        const auto &n = normals[i];
        const double dot = std::abs(double(ours[i].x) * n.normal_x + double(ours[i].y) * n.normal_y +
                                    double(ours[i].z) * n.normal_z);
        worst = std::max(worst, std::acos(std::min(1.0, dot)));
    }
    benchcheck::WithinTolerance(state, "max_angle_vs_ours", worst, 1e-2, "the normals (rad)");
}

// 300,000 copies of one point (a scanner's stuck frame): the k-d tree cannot
// split them, so a search among them visits them all.
void BM_Library_EstimateCopiesOfAPoint(benchmark::State &state)
{
    const std::vector<vtl::rob::PosTemplate<float>> points(300000, vtl::rob::PosTemplate<float>(1, 2, 3));
    std::vector<vtl::rob::Vec3Template<float>> normals;
    for (auto _ : state) {
        if (!vtl::pcd::NormalEstimator().estimate(points, normals, 20))
            state.SkipWithError("the estimate failed");
        benchmark::DoNotOptimize(normals.data());
    }
    benchcheck::WithinTolerance(state, "missing_normals", double(points.size()) - double(normals.size()), 0.5,
                                "the normal count");
}

} // namespace

BENCHMARK(BM_Library_EstimateCopiesOfAPoint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Library_ReadAndEstimate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Pcl_ReadAndEstimate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
