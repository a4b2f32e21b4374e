#pragma once

#include "visual/VisualType.h"

#include "rob/Orient.h"
#include "rob/Pos.h"
#include "rob/Pose.h"
#include "rob/Rotation.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace Ogre {
class MovableObject;
class SceneNode;
} // namespace Ogre

namespace sdf {
class SdfNode;
}

namespace vtl::visual {

class Scene;

// Something drawn in the 3D view: one OGRE scene node bound to one object
// id. The visual tree is the node tree. Render thread only.
class Visual
{
public:
    explicit Visual(Scene* scene);
    explicit Visual(const std::string& name);
    Visual(const std::string& name, Visual* parent);
    Visual(unsigned id, const std::string& name, Visual* parent);
    Visual(unsigned id, Visual* parent);
    explicit Visual(Visual* parent);
    Visual(sdf::SdfNode* node, Visual* parent);
    Visual(const Visual&) = default;
    Visual& operator=(const Visual&) = default;
    virtual ~Visual();

    virtual void update() {}
    virtual std::optional<Visual*> copy(Visual* parent);
    virtual std::uint32_t getBodiesNum();
    virtual std::uint32_t getFacesNum();
    virtual std::uint64_t getTrianglesNum();
    virtual std::uint64_t getVerticesNum();
    virtual void setVisible(bool visible, bool recursive);
    virtual void setScale(double x, double y, double z);
    virtual void resetAppearance();
    virtual void setSelected();
    virtual void setHighlighted();
    virtual void clearHighlightOrSelect() { resetAppearance(); }

    unsigned getId() const { return id; }
    // For visuals in no registry only, such as temporary visuals that take
    // the id their owner knows them by.
    void setId(unsigned newId) { id = newId; }
    VisualType getType() const { return type; }
    void setType(VisualType t) { type = t; }
    bool isType(std::initializer_list<VisualType> types) const
    {
        for (VisualType t : types)
            if (t == type)
                return true;
        return false;
    }
    bool isType(VisualType t) const { return t == type; }
    Ogre::SceneNode* getSceneNode() const { return sceneNode; }
    bool isVisible() const { return visible; }
    bool isCopied() const { return copied; }
    bool isAttached() const { return attached; }
    bool isAnchored() const { return anchored; }
    // Shown and hidden with its parent (an attached or anchored visual and a
    // local frame keep their own visibility).
    bool followsParentVisibility() const;
    void setAttachState(bool state) { attached = state; }
    std::string getName() const;

    void attachVisual(Visual* child);
    void detachVisual(Visual* child);
    void attachTo(Visual* parent) { parent->attachVisual(this); }
    void detach();
    Visual* getParent() const;
    std::vector<Visual*> getChildren() const;
    bool isTopLevel() const;
    void clearChildren();
    void clearCopiedChildren();

    void setPosition(const rob::PosTemplate<float>& p);
    void setPosition(float x, float y, float z) { setPosition(rob::PosTemplate<float>(x, y, z)); }
    rob::PosTemplate<float> getPosition() const;
    void setWorldPosition(const rob::PosTemplate<float>& p);
    rob::PosTemplate<float> getWorldPosition() const;
    void setRotation(const rob::RotationTemplate<float>& r);
    rob::RotationTemplate<float> getWorldRotation() const;
    void setOrientation(const rob::OrientTemplate<double>& o);
    void setPose(const rob::PoseTemplate<float>& pose);
    rob::PoseTemplate<float> getPose() const;
    void setWorldPose(const rob::PoseTemplate<float>& pose);
    rob::PoseTemplate<float> getWorldPose() const;

    void attachObject(Ogre::MovableObject* object);
    void detachObject(Ogre::MovableObject* object);
    bool hasAttachedObject(const std::string& name) const;
    void setMaterial(const std::string& normal, const std::string& selected, const std::string& highlighted);
    void dump(unsigned depth) const;

    // The visual bound to a node; null for a node without one.
    static Visual* FromNode(const Ogre::SceneNode* node);

protected:
    friend class VisualStateManager;
    virtual void useMaterial(const std::string& name);
    void setCopied(bool c) { copied = c; }
    void setAnchored(bool a) { anchored = a; }

    unsigned id = 0;
    VisualType type = VisualType::None;
    Ogre::SceneNode* sceneNode = nullptr;
    bool visible = true;
    bool copied = false;
    bool attached = false;
    bool anchored = false;
    std::string normalMaterial;
    std::string selectedMaterial;
    std::string highlightedMaterial;

private:
    void bind();
    void makeChildNode(Visual* parent, const std::string* name);
    bool world = false;
};

// A breadth-first walk over a visual and its descendants, the start visual
// first and each visual's children in child order.
class VisualTreeWalker
{
public:
    explicit VisualTreeWalker(Visual* start) : pending{start} {}
    // Moves on to the next visual; false once every visual was visited.
    bool next();
    // The visual reached by the last next().
    Visual* current() const { return visual; }

private:
    std::deque<Visual*> pending;
    Visual* visual = nullptr;
};

} // namespace vtl::visual
