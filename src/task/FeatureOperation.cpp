/*
 * Keeps a feature shape in two places, as an object in memory and as a child of the operation's
 * element, and answers geometric queries from the object. Build writes the element first and lets
 * the constructor load the shape back from it; setFeatureShape later replaces both together.
 * Position queries take the shape's world geometry and convert it with getWobjWorldPose, which
 * follows the parent operation to its work object and asks the task's controller. Size queries
 * need no frame and depend only on the kind of shape.
 */
#include "task/FeatureOperation.h"

#include "controller/ControllerInterface.h"
#include "task/FeatureShapeBuilder.h"
#include "task/StationElement.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace vtl::task {

// The argument has been moved into the base class, so the body reads the inherited element
// instead.
FeatureOperation::FeatureOperation(std::shared_ptr<sdf::Element> element_)
    : ProcessSubOperation(std::move(element_))
{
    shape = FeatureShapeBuilder::Load(element);
    type = sdf::ObjectType::FeatureOperation;
}

FeatureOperation* FeatureOperation::Build(unsigned id, unsigned taskId, unsigned parentId,
                                          std::shared_ptr<FeatureShape> shape, std::string_view name)
{
    // Parent and task are resolved before anything is written, so a bad id throws with no element
    // to undo.
    sdf::SdfContainer* parent = nullptr;
    if (parentId != 0) {
        parent = sdf::SdfManager::Get<sdf::SdfContainer>(parentId);
        if (!parent)
            throw std::logic_error("object " + std::to_string(parentId) + " holds no children");
    }
    Task* task = nullptr;
    if (taskId != 0) {
        task = sdf::SdfManager::Get<Task>(taskId);
        if (!task)
            throw std::logic_error("object " + std::to_string(taskId) + " is no task");
    }
    if (id == 0)
        id = sdf::SdfManager::GenerateNextId();

    auto element = StationElement()->appendObject("operation", id, name);
    try {
        element->set("type", "FeatureOperation");
        element->set("parent", parentId);
        element->set("pathid", 0u);
        // Must come before Operation::Create, because the constructor loads the shape from the
        // element.
        if (shape)
            shape->Save(element);
        if (task) {
            // The element was created under the station, so it is detached there before the task's
            // element takes it.
            element->removeFromParent();
            task->getElement()->append(element);
        }
        auto* made = dynamic_cast<FeatureOperation*>(Operation::Create(element));
        if (parent) {
            try {
                parent->addObjChildWithSdf(id);
            } catch (...) {
                // Unregisters the id only if it still refers to this object. The registry and the
                // task let go of the pointer before it is deleted, so neither keeps a dangling
                // one; the rethrow then reaches the outer handler, which detaches the element.
                if (sdf::Contains(id) && sdf::Get(id) == made)
                    sdf::SdfManager::Remove(id);
                if (task)
                    task->removeOperation(made);
                delete made;
                throw;
            }
        }
        return made;
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

void FeatureOperation::setFeatureShape(const std::shared_ptr<FeatureShape>& newShape)
{
    // The old child goes first, so that repeated calls do not pile up shapes in the element. The
    // object itself is shared with the caller, not copied.
    if (element->exists("feature_shape"))
        element->remove("feature_shape");
    shape = newShape;
    if (shape)
        shape->Save(element);
}

FeatureShapeType FeatureOperation::getType()
{
    return shape ? shape->type() : FeatureShapeType::None;
}

bool FeatureOperation::isCCW() const
{
    return shape ? shape->isCCW() : true;
}

// Recomputed on every call, so changes to the parent's work object take effect at once.
rob::PoseTemplate<double> FeatureOperation::getWobjWorldPose()
{
    const unsigned parentOperationId = getObjParentId();
    if (parentOperationId == 0)
        return {};
    auto* parent = sdf::SdfManager::Get<Operation>(parentOperationId);
    if (!parent)
        return {};
    const auto pathGen = parent->getElement()->get("path_gen");
    if (!pathGen)
        return {};
    // 0 is the default and means no work object: the world.
    const unsigned wobjId = pathGen->asUInt("workobject");
    if (wobjId == 0)
        return {};
    auto* wobj = sdf::SdfManager::Get<WObjDataItem>(wobjId);
    if (!wobj || taskId_ == 0)
        return {};
    // A controller is demanded only once a real work object is found. Shapes given in world
    // coordinates therefore work without one, while a missing controller here throws instead of
    // passing for identity. The external axes are default-constructed.
    vtl::ControllerInterface* controller = requireTaskController();
    return controller->getWobjWorldPose(taskId_, wobj->getWobjData(), vtl::rob::ExtJoint());
}

// A missing task and a task without a controller end in the same exception, so callers need no
// null check.
vtl::ControllerInterface* FeatureOperation::requireTaskController() const
{
    Task* owner = task();
    vtl::ControllerInterface* controller = owner ? owner->getController() : nullptr;
    if (!controller)
        throw std::logic_error("task " + std::to_string(taskId_) + " has no controller");
    return controller;
}

rob::PoseTemplate<double> FeatureOperation::getCenter()
{
    if (!shape)
        return {};
    return shape->center().relativeTo(getWobjWorldPose());
}

// A position takes both the shift and the rotation of the frame. With an unrotated work object at
// (100, 0, 0), a world start of (150, 20, 0) becomes (50, 20, 0).
rob::PosTemplate<double> FeatureOperation::getStart()
{
    if (!shape)
        return {};
    return getWobjWorldPose().inverseTransform(shape->start());
}

// A direction is only rotated; shifting it by the frame's origin would change where it points.
rob::DirTemplate<double> FeatureOperation::getFirstEdgeDir()
{
    if (!shape)
        return {};
    return getWobjWorldPose().inverseRotate(shape->firstEdgeDir());
}

namespace {

// A cast from a null pointer yields null, so a missing shape takes the same path as one of the
// wrong kind and ends in the getter's exception.
template <typename Kind>
const Kind* kindOf(const std::shared_ptr<FeatureShape>& shape)
{
    return dynamic_cast<const Kind*>(shape.get());
}

} // namespace

double FeatureOperation::getDiameter() const
{
    if (const auto* circle = kindOf<Circle>(shape))
        return circle->diameter();
    if (const auto* slot = kindOf<Slot>(shape))
        return slot->diameter();
    throw std::runtime_error("Feature shape is not a Circle or Slot, no Diameter available.");
}

// Throws for the same shapes as getDiameter, with that method's message.
double FeatureOperation::getRadius() const
{
    return getDiameter() / 2.0;
}

double FeatureOperation::getLongEdge() const
{
    if (const auto* rectangle = kindOf<Rectangle>(shape))
        return rectangle->longEdge();
    throw std::runtime_error("Feature shape is not a Rectangle, no LongEdge available.");
}

double FeatureOperation::getShortEdge() const
{
    if (const auto* rectangle = kindOf<Rectangle>(shape))
        return rectangle->shortEdge();
    throw std::runtime_error("Feature shape is not a Rectangle, no ShortEdge available.");
}

double FeatureOperation::getCornerRadius() const
{
    if (const auto* rectangle = kindOf<Rectangle>(shape))
        return rectangle->cornerRadius();
    throw std::runtime_error("Feature shape is not a Rectangle, no CornerRadius available.");
}

double FeatureOperation::getSideLength() const
{
    if (const auto* polygon = kindOf<RegularPolygon>(shape))
        return polygon->sideLength();
    throw std::runtime_error("Feature shape is not a RegularPolygon, no SideLength available.");
}

// The count is returned as a double, like the other measures; a hexagon gives 6.0.
double FeatureOperation::getSideNum() const
{
    if (const auto* polygon = kindOf<RegularPolygon>(shape))
        return static_cast<double>(polygon->sideNum());
    throw std::runtime_error("Feature shape is not a RegularPolygon, no SideNum available.");
}

double FeatureOperation::getLineLength() const
{
    if (const auto* slot = kindOf<Slot>(shape))
        return slot->lineLength();
    throw std::runtime_error("Feature shape is not a Slot, no LineLength available.");
}

} // namespace vtl::task
