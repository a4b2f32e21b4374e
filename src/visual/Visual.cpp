/*
 * Ties a tree of visuals to the OGRE scene nodes that draw it. A constructor makes a node and
 * stores the visual's pointer in it; parents and children are then read back from the nodes, so no
 * second tree has to be kept in step. Setters for position, rotation and pose refuse values that
 * cannot be drawn, change the node, then mark the visual dirty in the selection. Looks go by
 * material name: setMaterial stores three names down the tree, and the select, highlight and reset
 * calls put one of them on the objects attached to the node.
 */
#include "visual/Visual.h"

#include "visual/Drawable.h"
#include "visual/OgreConvert.h"
#include "visual/Scene.h"

#include "common/AppLogger.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "selection/VisualSelection.h"

#include <Ogre.h>

#include <charconv>
#include <stdexcept>
#include "common/Format.h"
#include <iostream>

namespace vtl::visual {

namespace {
Ogre::SceneManager* sceneManager() { return Scene::Get()->GetSceneManager(); }

// An object's visual is found by the object's id, and 0 names no object.
unsigned objectId(unsigned id, std::string_view what)
{
    // Called from the constructors' initialiser lists, so a zero id throws before a scene node has
    // been made and leaves nothing to undo.
    if (id == 0)
        throw std::invalid_argument(common::format("{} has the id 0, which names no object: it is not drawn", what));
    return id;
}

// to_chars writes the shortest text that reads back as the same float, so 0.1f gives 0.1, and 32
// characters hold any float. NaN and infinity come out as words.
std::string drawnText(float value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string drawnText(const rob::PosTemplate<float>& p)
{
    return "(" + drawnText(p.x) + ", " + drawnText(p.y) + ", " + drawnText(p.z) + ")";
}

std::string drawnText(float w, float x, float y, float z)
{
    return "(" + drawnText(w) + ", " + drawnText(x) + ", " + drawnText(y) + ", " + drawnText(z) + ")";
}
} // namespace

// Returns void so that a setter can log the refusal and leave in one return statement, with the
// node untouched.
void ReportUndrawable(std::string_view visual, std::string_view what)
{
    AppLogger::inst().error(common::format("visual {}: {} cannot be drawn and was not applied", visual, what));
}

// The world visual takes over the scene's root node instead of making one; the world flag keeps
// the destructor from destroying that node.
Visual::Visual(Scene* scene) : id(sdf::SdfManager::GenerateTransientId()), type(VisualType::World), world(true)
{
    sceneNode = scene->GetSceneManager()->getRootSceneNode();
    bind();
}

Visual::Visual(const std::string& name) : id(sdf::SdfManager::GenerateTransientId())
{
    sceneNode = sceneManager()->createSceneNode(name);
    bind();
}

// The id is appended because OGRE refuses two scene nodes of one name: gripper with id 12 becomes
// gripper12. The initialiser list sets the id before the body reads it.
Visual::Visual(const std::string& name, Visual* parent) : id(sdf::SdfManager::GenerateTransientId())
{
    const std::string nodeName = name + std::to_string(id);
    makeChildNode(parent, &nodeName);
}

Visual::Visual(unsigned id, const std::string& name, Visual* parent) : id(objectId(id, "the visual " + name))
{
    makeChildNode(parent, &name);
}

Visual::Visual(unsigned id, Visual* parent) : id(objectId(id, "a visual"))
{
    makeChildNode(parent, nullptr);
}

Visual::Visual(Visual* parent) : id(sdf::SdfManager::GenerateTransientId())
{
    const std::string nodeName = "Visual_" + std::to_string(id);
    makeChildNode(parent, &nodeName);
}

// A pose in the node's element is applied at once, relative to the parent; without an element or a
// pose entry the new node keeps OGRE's identity placement.
Visual::Visual(sdf::SdfNode* node, Visual* parent) : id(objectId(node->getId(), "object " + node->getName()))
{
    const std::string nodeName = common::format("{}_{}", node->getName(), id);
    makeChildNode(parent, &nodeName);
    if (const auto& element = node->getElement()) {
        if (auto pose = element->get("pose"))
            setPose(rob::PoseTemplate<float>(pose->asPose()));
    }
}

// The parent must not be null, as its node is read first. A null name lets OGRE choose one.
void Visual::makeChildNode(Visual* parent, const std::string* name)
{
    Ogre::SceneNode* parentNode = parent->sceneNode;
    sceneNode = name ? parentNode->createChildSceneNode(*name) : parentNode->createChildSceneNode();
    bind();
}

// Stored as a plain Visual pointer, also for derived classes, because FromNode casts back to
// exactly that type.
void Visual::bind() { sceneNode->getUserObjectBindings().setUserAny(Ogre::Any(this)); }

// The node is unhooked, unbound and then destroyed by the manager that made it. Child visuals are
// not deleted here; clearChildren and clearCopiedChildren do that.
Visual::~Visual()
{
    if (world || !sceneNode)
        return;
    if (Ogre::SceneNode* parent = sceneNode->getParentSceneNode())
        parent->removeChild(sceneNode);
    sceneNode->getUserObjectBindings().clear();
    sceneNode->getCreator()->destroySceneNode(sceneNode);
    sceneNode = nullptr;
}

Visual* Visual::FromNode(const Ogre::SceneNode* node)
{
    if (!node)
        return nullptr;
    const Ogre::Any& any = node->getUserObjectBindings().getUserAny();
    if (!any.has_value())
        return nullptr;
    return Ogre::any_cast<Visual*>(any);
}

std::string Visual::getName() const { return sceneNode->getName(); }

// Moves the child with everything below it. Its local position and orientation stay as they are,
// so its world pose follows the new parent.
void Visual::attachVisual(Visual* child)
{
    Ogre::SceneNode* node = child->sceneNode;
    if (node->getParentSceneNode() == sceneNode)
        return;
    // A node hung below itself would make OGRE's every update walk circle.
    for (const Ogre::Node* above = sceneNode; above; above = above->getParent())
        if (above == node)
            throw std::invalid_argument(common::format("visual {} cannot hang below {}: that hangs below it already",
                                                       child->getName(), getName()));
    // OGRE's addChild rejects a node that still has a parent. The circle check ran before this, so
    // a refused child stays where it was.
    if (Ogre::SceneNode* old = node->getParentSceneNode())
        old->removeChild(node);
    sceneNode->addChild(node);
    selection::VisualSelection::Get()->markDirty(child);
}

void Visual::detachVisual(Visual* child) { sceneNode->removeChild(child->sceneNode); }

void Visual::detach()
{
    if (Visual* parent = getParent())
        parent->detachVisual(this);
}

Visual* Visual::getParent() const { return FromNode(sceneNode->getParentSceneNode()); }

// Returns a new list, so callers may delete or move children while looping over it. Nodes that
// carry no visual are left out.
std::vector<Visual*> Visual::getChildren() const
{
    std::vector<Visual*> children;
    for (Ogre::Node* child : sceneNode->getChildren())
        if (Visual* v = FromNode(static_cast<Ogre::SceneNode*>(child)))
            children.push_back(v);
    return children;
}

// Children join the queue when their parent is reached: for a root with children 1 and 2, and 3
// below 1, the order is root, 1, 2, 3. Children added to a visual after that are not visited.
bool VisualTreeWalker::next()
{
    if (pending.empty())
        return false;
    visual = pending.front();
    pending.pop_front();
    for (Visual* child : visual->getChildren())
        pending.push_back(child);
    return true;
}

bool Visual::isTopLevel() const
{
    Ogre::SceneNode* parent = sceneNode->getParentSceneNode();
    return parent && parent == Scene::Get()->GetWorldVisual()->getSceneNode();
}

void Visual::clearChildren()
{
    for (Visual* child : getChildren())
        Scene::Get()->deleteVisual(child);
}

// Deletes depth first and directly, without Scene::deleteVisual: a copy made by Visual::copy
// carries its original's id, so that id does not name the copy alone.
void Visual::clearCopiedChildren()
{
    for (Visual* child : getChildren()) {
        child->clearCopiedChildren();
        delete child;
    }
}

void Visual::setPosition(const rob::PosTemplate<float>& p)
{
    if (!Drawable(p))
        return ReportUndrawable(getName(), "the position " + drawnText(p));
    sceneNode->setPosition(toOgre(p));
    selection::VisualSelection::Get()->markDirty(this);
}

rob::PosTemplate<float> Visual::getPosition() const { return fromOgre(sceneNode->getPosition()); }

// OGRE turns the world position into one relative to the parent, so the visual still moves along
// when its parent moves later.
void Visual::setWorldPosition(const rob::PosTemplate<float>& p)
{
    if (!Drawable(p))
        return ReportUndrawable(getName(), "the world position " + drawnText(p));
    sceneNode->_setDerivedPosition(toOgre(p));
    selection::VisualSelection::Get()->markDirty(this);
}

rob::PosTemplate<float> Visual::getWorldPosition() const { return fromOgre(sceneNode->_getDerivedPosition()); }

void Visual::setRotation(const rob::RotationTemplate<float>& r)
{
    if (!Drawable(r))
        return ReportUndrawable(getName(), "the rotation " + drawnText(r.w, r.x, r.y, r.z));
    sceneNode->setOrientation(toOgre(r));
    selection::VisualSelection::Get()->markDirty(this);
}

rob::RotationTemplate<float> Visual::getWorldRotation() const
{
    return rotationFromOgre(sceneNode->_getDerivedOrientation());
}

// The check looks at the floats the node will get, not at the doubles given: 1e300 is finite as a
// double but not as a float.
void Visual::setOrientation(const rob::OrientTemplate<double>& o)
{
    if (!DrawableRotation(float(o.q1), float(o.q2), float(o.q3), float(o.q4)))
        return ReportUndrawable(getName(), "the orientation " + drawnText(float(o.q1), float(o.q2), float(o.q3), float(o.q4)));
    sceneNode->setOrientation(float(o.q1), float(o.q2), float(o.q3), float(o.q4));
    selection::VisualSelection::Get()->markDirty(this);
}

// All or nothing: one bad number refuses position and orientation alike, so the node does not take
// half a pose.
void Visual::setPose(const rob::PoseTemplate<float>& pose)
{
    if (!Drawable(pose))
        return ReportUndrawable(getName(), "the pose " + drawnText(pose.pos) + " " +
                                               drawnText(pose.orient.q1, pose.orient.q2, pose.orient.q3, pose.orient.q4));
    sceneNode->setPosition(toOgre(pose.pos));
    sceneNode->setOrientation(toOgre(pose.orient));
    selection::VisualSelection::Get()->markDirty(this);
}

rob::PoseTemplate<float> Visual::getPose() const
{
    return {fromOgre(sceneNode->getPosition()), orientFromOgre(sceneNode->getOrientation())};
}

void Visual::setWorldPose(const rob::PoseTemplate<float>& pose)
{
    if (!Drawable(pose))
        return ReportUndrawable(getName(), "the world pose " + drawnText(pose.pos) + " " +
                                               drawnText(pose.orient.q1, pose.orient.q2, pose.orient.q3, pose.orient.q4));
    sceneNode->_setDerivedPosition(toOgre(pose.pos));
    sceneNode->_setDerivedOrientation(toOgre(pose.orient));
    selection::VisualSelection::Get()->markDirty(this);
}

rob::PoseTemplate<float> Visual::getWorldPose() const
{
    return {fromOgre(sceneNode->_getDerivedPosition()), orientFromOgre(sceneNode->_getDerivedOrientation())};
}

void Visual::attachObject(Ogre::MovableObject* object) { sceneNode->attachObject(object); }

void Visual::detachObject(Ogre::MovableObject* object) { sceneNode->detachObject(object); }

bool Visual::hasAttachedObject(const std::string& name) const
{
    for (auto* object : sceneNode->getAttachedObjects())
        if (object->getName() == name)
            return true;
    return false;
}

// The Local Frame test goes by node name, so renaming those frames would make them appear with
// their parent.
bool Visual::followsParentVisibility() const
{
    return !attached && !anchored && getName().find("Local Frame") == std::string::npos;
}

// OGRE's own cascade is switched off and the visuals walk down themselves, so that overrides run
// and children with their own visibility are skipped. The visible flag tells what was asked of
// this visual, not whether its parent shows.
void Visual::setVisible(bool show, bool recursive)
{
    sceneNode->setVisible(show, false);
    if (recursive) {
        for (Visual* child : getChildren()) {
            if (child->followsParentVisibility())
                child->setVisible(show, true);
        }
    }
    visible = show;
}

void Visual::setScale(double x, double y, double z)
{
    if (!Drawable(rob::PosTemplate<float>(float(x), float(y), float(z))))
        return ReportUndrawable(getName(), "the scale " + drawnText(rob::PosTemplate<float>(float(x), float(y), float(z))));
    sceneNode->setScale(float(x), float(y), float(z));
}

void Visual::resetAppearance()
{
    if (!normalMaterial.empty())
        useMaterial(normalMaterial);
}

void Visual::setSelected()
{
    if (!selectedMaterial.empty())
        useMaterial(selectedMaterial);
}

void Visual::setHighlighted()
{
    if (!highlightedMaterial.empty())
        useMaterial(highlightedMaterial);
}

// The names go down the tree first; the last call then puts the normal look on. An empty name
// makes its state leave the look unchanged.
void Visual::setMaterial(const std::string& normal, const std::string& selected, const std::string& highlighted)
{
    normalMaterial = normal;
    selectedMaterial = selected;
    highlightedMaterial = highlighted;
    for (Visual* child : getChildren())
        child->setMaterial(normal, selected, highlighted);
    resetAppearance();
}

// A name without a material changes nothing. Only entities and simple renderables on this visual's
// own node are touched; children are not.
void Visual::useMaterial(const std::string& name)
{
    auto material =
        Ogre::MaterialManager::getSingleton().getByName(name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (!material)
        return;
    const auto count = sceneNode->numAttachedObjects();
    for (unsigned short i = 0; i < count; ++i) {
        Ogre::MovableObject* object = sceneNode->getAttachedObject(i);
        if (auto* entity = dynamic_cast<Ogre::Entity*>(object))
            entity->setMaterial(material);
        else if (auto* renderable = dynamic_cast<Ogre::SimpleRenderable*>(object))
            renderable->setMaterial(material);
    }
}

// Types not listed give nullopt, so such children drop out with everything below them. The node
// name is made unique by the new visual's fresh id; only then does the original's id replace it,
// so the copy answers to the same object.
std::optional<Visual*> Visual::copy(Visual* parent)
{
    using enum VisualType;
    if (!isType({Manipulator, Tool, Link, Assembly, Part, Solid, Curve, Mesh, Frame}))
        return std::nullopt;
    auto* result = new Visual(getName() + "_Copied__", parent ? parent : Scene::Get()->GetWorldVisual());
    result->id = id;
    result->type = type;
    result->visible = true;
    result->copied = true;
    for (Visual* child : getChildren())
        child->copy(result);
    result->sceneNode->setPosition(sceneNode->getPosition());
    result->sceneNode->setOrientation(sceneNode->getOrientation());
    return result;
}

// Statistics count the visual's own children; attached ones belong to another object.
template <typename R>
R sumOverChildren(const Visual& visual, R (Visual::*count)())
{
    // The member pointer calls each child's override, so a class that counts its own triangles
    // ends the recursion; a plain visual without children counts 0.
    R sum = 0;
    for (Visual* child : visual.getChildren())
        if (!child->isAttached())
            sum += (child->*count)();
    return sum;
}

std::uint32_t Visual::getBodiesNum() { return sumOverChildren(*this, &Visual::getBodiesNum); }
std::uint32_t Visual::getFacesNum() { return sumOverChildren(*this, &Visual::getFacesNum); }
std::uint64_t Visual::getTrianglesNum() { return sumOverChildren(*this, &Visual::getTrianglesNum); }
std::uint64_t Visual::getVerticesNum() { return sumOverChildren(*this, &Visual::getVerticesNum); }

void Visual::dump(unsigned depth) const
{
    const std::string indent(4 * depth, ' ');
    std::cout << indent << "Visual : " << getName() << " id: " << id << " type: " << static_cast<std::uint64_t>(type)
              << '\n';
    const auto children = getChildren();
    if (!children.empty()) {
        std::cout << indent << "  children:\n";
        for (Visual* child : children)
            child->dump(depth + 1);
    }
}

} // namespace vtl::visual
