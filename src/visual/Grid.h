#pragma once

#include "rob/Pos.h"

#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class ManualObject;
}

namespace vtl::visual {

class Scene;
class Visual;

// The floor: a square of lines centred on the origin, normal to the up axis.
class Grid
{
public:
    Grid(Scene* scene, int cellCount, int cellLength);
    ~Grid();

    void setNormalDir(int upAxis);
    Visual* getVisual() const { return visual.get(); }

    // The line-list vertices of a grid in its own plane (z = height).
    static std::vector<rob::PosTemplate<float>> LineVertices(int cellCount, int cellLength, float height);

private:
    void buildLines();

    std::string name = "Grid";
    Scene* scene;
    int cellCount;
    int cellLength;
    float height = 0;
    std::unique_ptr<Visual> visual;
    Ogre::ManualObject* lines = nullptr;
};

} // namespace vtl::visual
