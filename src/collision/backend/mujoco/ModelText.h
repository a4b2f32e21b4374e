#pragma once

#include "rob/Pose.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vtl::collision {

class MeshShape;

// One body of a registered object: the object's own body, or a part,
// sub-assembly or shape below it at its pose relative to its parent.
struct BodyDescription {
    // The visual's name, for messages only: MuJoCo sees generated names.
    std::string visualName;
    // Millimetres, relative to the parent body; the identity for the root.
    rob::PoseTemplate<double> pose;
    // Shape bodies: the name of their mesh; empty otherwise.
    std::string mesh;
    std::vector<BodyDescription> children;
};

// A mesh asset as the model holds it: the triangles in millimetres after
// simplification, and how the checks treat it.
struct MeshAsset {
    std::vector<float> vertices;
    std::vector<std::uint32_t> faces;
    // False for a mesh MuJoCo cannot take (flat, or refused by its compiler):
    // geoms over it are left out.
    bool usable = true;
    // MuJoCo collides the convex hull; contacts on a non-convex mesh are
    // confirmed on its own triangles.
    bool convex = true;
    std::shared_ptr<const MeshShape> shape;
    // The asset's vertex and face attribute values, written once.
    std::string vertexText;
    std::string faceText;
};

// Fills the asset's vertex and face texts from its lists.
void WriteMeshText(MeshAsset& mesh);

// Contact type and affinity of the geoms of one registered object.
struct ContactFilter {
    std::uint32_t contype = 0;
    std::uint32_t conaffinity = 0;
    bool operator==(const ContactFilter&) const = default;
};

// The MJCF text of the registered objects (by visual id), each a free body
// with the joint "jnt_<visual id>". Bodies and meshes get generated names, so
// no outside text reaches the model. `meshOrder` receives the mesh names in
// the order of the model's mesh assets.
std::string WriteModel(const std::map<std::uint32_t, BodyDescription>& objects,
                       const std::unordered_map<std::string, MeshAsset>& meshes,
                       const std::unordered_map<std::uint32_t, ContactFilter>& filters,
                       std::vector<std::string>& meshOrder);

// The contact list's size for a model of that many geoms.
int ContactCapacity(std::size_t geoms);

} // namespace vtl::collision
