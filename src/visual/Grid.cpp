/*
 * Draws the floor grid as one static line list, attached to a visual below the world visual. The
 * lines are laid out in the plane z = height, and setNormalDir turns the whole node to suit the up
 * axis, so changing the axis rebuilds nothing.
 */
#include "visual/Grid.h"

#include "visual/OgreConvert.h"
#include "visual/Scene.h"
#include "visual/Visual.h"

#include <Ogre.h>

#include <cassert>

namespace vtl::visual {

Grid::Grid(Scene* scene, int cellCount, int cellLength) : scene(scene), cellCount(cellCount), cellLength(cellLength)
{
    lines = scene->GetSceneManager()->createManualObject("Grid");
    lines->setDynamic(false);
    visual = std::make_unique<Visual>(std::string("Grid"), scene->GetWorldVisual());
    visual->attachObject(lines);
    buildLines();
    setNormalDir(scene->getSettings().gridNormalDir);
}

Grid::~Grid() = default;

std::vector<rob::PosTemplate<float>> Grid::LineVertices(int count, int length, float z)
{
    std::vector<rob::PosTemplate<float>> vertices;
    // With 2 cells of length 10, half is 10 and c takes the values 10, 0 and -10. Each c adds one
    // line along y and one along x, giving 12 vertices for 6 lines.
    const float half = float(count * length) / 2;
    for (int i = 0; i <= count; ++i) {
        const float c = half - float(i * length);
        vertices.emplace_back(c, -half, z);
        vertices.emplace_back(c, half, z);
        vertices.emplace_back(-half, c, z);
        vertices.emplace_back(half, c, z);
    }
    return vertices;
}

void Grid::buildLines()
{
    lines->clear();
    lines->setCastShadows(false);
    lines->estimateVertexCount((cellCount + 1) * (cellCount + 1));
    lines->begin("VertexColor", Ogre::RenderOperation::OT_LINE_LIST, Ogre::RGN_DEFAULT);
    for (const auto& v : LineVertices(cellCount, cellLength, height)) {
        lines->position(toOgre(v));
        lines->colour(0.16f, 0.16f, 0.16f, 1.0f);
    }
    lines->end();
}

void Grid::setNormalDir(int upAxis)
{
    assert(upAxis >= 0 && upAxis <= 2);
    // The first turn takes +Z onto +X, the second takes +Z onto +Y, and Z itself needs none.
    const Ogre::Quaternion q = upAxis == 0   ? Ogre::Quaternion(0.5f, 0.5f, 0.5f, 0.5f)
                               : upAxis == 1 ? Ogre::Quaternion(-0.5f, 0.5f, 0.5f, 0.5f)
                                             : Ogre::Quaternion::IDENTITY;
    visual->getSceneNode()->setOrientation(q);
}

} // namespace vtl::visual
