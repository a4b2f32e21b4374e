/*
 * Adds to a mechanism what makes it a robot: a wrist it owns, through which its task is reached,
 * six-axis joint conversion and the rule for what it can be mounted on. Objects come from an
 * element already at hand or, through the library helper, from a template file; both ways end in
 * Create.
 */
#include "layout/Manipulator.h"

#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Joint.h"
#include "layout/LibraryMechanism.h"
#include "layout/Ownership.h"
#include "layout/Wrist.h"

#include "rob/RobJointA.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace vtl::layout {

Manipulator::Manipulator(std::shared_ptr<sdf::Element> element_)
    : Mechanism(std::move(element_), sdf::ObjectType::Manipulator)
{
    setObjParentAsDefault();
    // A throw here runs the mechanism's destructor, which releases the links
    // and joints made so far.
    wrist = Wrist::Create(element->touch("wrist"), this);
}

// This body runs before the base destructor, so the wrist goes while the links and joints still
// stand.
Manipulator::~Manipulator()
{
    releaseOwned(wrist);
    wrist = nullptr;
}

Manipulator* Manipulator::Create(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::invalid_argument("no manipulator element");
    std::unique_ptr<Manipulator> manipulator(new Manipulator(std::move(element)));
    sdf::SdfManager::Add(manipulator.get());
    return manipulator.release();
}

Manipulator* Manipulator::Build(const std::string& name, const std::filesystem::path& library,
                                const vtl::rob::PoseTemplate<double>& pose)
{
    // The downcast relies on the callback, which makes nothing but a Manipulator.
    return static_cast<Manipulator*>(addMechanismFromLibrary(
        name, "manipulator", library, pose,
        [](std::shared_ptr<sdf::Element> element) -> sdf::SdfObject* { return Create(std::move(element)); }));
}

vtl::task::Task* Manipulator::getTask() const
{
    return wrist ? wrist->getTask() : nullptr;
}

void Manipulator::convertToNominalJoint(vtl::rob::RobJointA& values) const
{
    // Checked before the loop, so a refusal leaves values untouched. Joints past the sixth are
    // ignored.
    if (joints.size() < 6)
        throw std::logic_error("a six-axis joint position needs a robot with six joints");
    // Axes count from 1 and joints from 0: axis 1 is converted by joints[0], axis 6 by joints[5].
    for (unsigned i = 0; i < 6; ++i)
        values.setJointValue(i + 1, joints[i]->convertToNominalValue(values.getJointValue(i + 1)));
}

bool Manipulator::canAttachTo(const sdf::SdfNode* target) const
{
    // The cast also turns a null target into a plain false.
    const auto* device = dynamic_cast<const Device*>(target);
    if (!device)
        return false;
    for (const DeviceFrame* frame : device->getDeviceFrames()) {
        if (frame->isMountingFrame())
            return true;
    }
    return false;
}

} // namespace vtl::layout
