#pragma once

#include "visual/Visuals.h"

#include "rob/Dir.h"
#include "rob/Pos.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vtl::visual {

// An empty visual at the robot's wrist, so objects whose visual parent is the
// wrist hang below it.
class WristVisual : public Visual
{
public:
    WristVisual(sdf::SdfNode* wrist, Visual* parent);
};

void CreateWristVisual(Visual* parent, sdf::SdfNode* wrist);

// The reach profile in the plane of the arm, as one line strip.
class WorkEnvelope2DVisual : public LineVisual
{
public:
    WorkEnvelope2DVisual(const std::string& name, Visual* parent);
    // Refuses a coordinate that is not a number.
    void addPoint(float x, float y, float z);
    std::size_t pointCount() const { return line->getNumPoints(); }

private:
    DynamicLines* line = nullptr;
};

// The reach profile swept about the Z axis of its parent.
class WorkEnvelope3DVisual : public Visual
{
public:
    // The swept surface: 51 rings of the profile from the start to the end
    // angle, two triangles per profile segment between rings.
    struct Sweep
    {
        std::vector<rob::PosTemplate<double>> vertices;
        std::vector<rob::DirTemplate<double>> normals;
        std::vector<std::uint32_t> indices;
    };
    static constexpr int Steps = 50;

    WorkEnvelope3DVisual(const std::string& name, Visual* parent);
    ~WorkEnvelope3DVisual() override;

    static Sweep SweepProfile(const std::vector<rob::PosTemplate<double>>& points,
                              const std::vector<rob::DirTemplate<double>>& normals, float startAngle, float endAngle);
    void buildSweep(const std::vector<rob::PosTemplate<double>>& points,
                    const std::vector<rob::DirTemplate<double>>& normals, float startAngle, float endAngle);
    std::size_t vertexCount() const { return vertices; }
    std::size_t triangleCount() const { return triangles; }

private:
    Ogre::ManualObject* manualObject = nullptr;
    std::size_t vertices = 0;
    std::size_t triangles = 0;
};

// Line segments outlining a triangle mesh.
class TriangleMeshVisual : public LineVisual
{
public:
    explicit TriangleMeshVisual(Visual* parent) : LineVisual("previewed mesh", parent) {}
};

WorkEnvelope3DVisual* CreateWorkEnvelope3DVisual(Visual* parent, std::string name,
                                                 const std::vector<rob::PosTemplate<double>>& points,
                                                 const std::vector<rob::DirTemplate<double>>& directions, float a,
                                                 float b);
WorkEnvelope2DVisual* CreateWorkEnvelope2DVisual(Visual* parent, std::string name,
                                                 const std::vector<rob::PosTemplate<double>>& points);
Visual* CreateTriangleMeshVisual(
    const std::vector<std::pair<rob::PosTemplate<float>, rob::PosTemplate<float>>>& segments, Visual* parent);

} // namespace vtl::visual
