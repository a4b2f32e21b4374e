#pragma once

#include "layout/AttachableNode.h"

#include "rob/Pos.h"
#include "rob/Pose.h"
#include "rob/Vec3.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vtl::layout {

// A point cloud of the station. Its points and normals live in a PCD file of
// the station's data folder, named by the element's "geometry/uri"; normals
// are estimated once and stored in that file.
class PointCloud : public AttachableNode
{
public:
    PointCloud(const PointCloud&) = default;
    PointCloud& operator=(const PointCloud&) = default;
    ~PointCloud() override;

    // For a "pointcloud" element already in the document. A file that cannot
    // be read leaves the cloud empty; a file without normals gets them
    // written back when it lies in the station folder. std::logic_error
    // "object exists" for a taken id.
    static PointCloud* Create(std::shared_ptr<sdf::Element> element);
    // Imports a point-cloud file (reader chosen by its extension) as a new
    // cloud named after the file's stem. std::runtime_error "read point cloud
    // file error" when the file cannot be read or holds no point, and
    // "<file>: " with noFinitePoint's reason when none of its points is
    // finite; nothing is added then.
    static PointCloud* Build(unsigned id, const std::filesystem::path& file);
    // Why the points read from file are refused: empty when one of them is
    // finite (or there are none); otherwise "no finite point: " and the
    // first bad point's place, its line in a text file or body, else its index.
    static std::string noFinitePoint(const std::filesystem::path& file,
                                     const std::vector<vtl::rob::PosTemplate<float>>& points);
    // Appends a "pointcloud" element to the station element and writes the
    // points (NaN points dropped) with their normals to a new PCD file of the
    // station. A failed write takes the element out again and throws; so do
    // a list without a usable point ("read point cloud file error") and a
    // taken id ("object exists").
    static PointCloud* Build(unsigned id, const std::string& name, const vtl::rob::PoseTemplate<double>& pose,
                             const std::vector<vtl::rob::PosTemplate<float>>& points);

    // Puts these points (NaN points dropped) with new normals in place of
    // the cloud's, in its own file, which is replaced whole only once the
    // new one is written. std::runtime_error "read point cloud file error"
    // for a list without a usable point, or when the file cannot be
    // written; the cloud is unchanged then.
    void setPoints(const std::vector<vtl::rob::PosTemplate<float>>& points);

    const std::vector<vtl::rob::PosTemplate<float>>& points() const { return cloudPoints; }
    // One per point, or empty when none could be estimated.
    const std::vector<vtl::rob::Vec3Template<float>>& normals() const { return cloudNormals; }
    const std::string& getUri() const { return uri; }
    const std::string& getFileType() const { return fileType; }

private:
    PointCloud(std::shared_ptr<sdf::Element> element, const std::vector<vtl::rob::PosTemplate<float>>& points);

    void loadFile(const std::filesystem::path& file);
    void writeFile(const std::filesystem::path& file);

    std::vector<vtl::rob::PosTemplate<float>> cloudPoints;
    std::vector<vtl::rob::Vec3Template<float>> cloudNormals;
    std::string uri;
    std::string fileType;
};

} // namespace vtl::layout
