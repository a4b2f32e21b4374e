#include "simulation/State.h"

#include "simulation/Manager.h"
#include "simulation/OpenStation.h"
#include "simulation/Simulation.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "controller/ControllerInterface.h"
#include "layout/Assembly.h"
#include "layout/AttachableNode.h"
#include "layout/Attachment.h"
#include "layout/AttachmentManager.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "layout/Mechanism.h"
#include "layout/Part.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/SmartComponent.h"
#include "station/StationData.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace vtl::simulation {

namespace {

constexpr const char* DefaultDescription = "The simulation state";

// The registered objects of a class in id order, so that a state lists them
// the same way every time.
template <typename T>
std::vector<T*> registered()
{
    std::vector<std::pair<unsigned, T*>> found;
    sdf::SdfManager::ForEach<T>([&found](unsigned id, T* object) { found.emplace_back(id, object); });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> objects;
    objects.reserve(found.size());
    for (const auto& entry : found)
        objects.push_back(entry.second);
    return objects;
}

std::vector<std::pair<unsigned, vtl::ControllerInterface*>> registeredControllers()
{
    std::vector<std::pair<unsigned, vtl::ControllerInterface*>> found;
    sdf::SdfManager::ForEach(sdf::ObjectType::Controller, [&found](unsigned id, sdf::SdfObject* object) {
        if (auto* controller = dynamic_cast<vtl::ControllerInterface*>(object))
            found.emplace_back(id, controller);
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return found;
}

// The entries of a map in key order.
template <typename Map>
std::vector<typename Map::const_pointer> byKey(const Map& map)
{
    std::vector<typename Map::const_pointer> entries;
    for (const auto& entry : map)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto a, auto b) { return a->first < b->first; });
    return entries;
}

void appendSignal(const std::shared_ptr<sdf::Element>& entry, unsigned id, const vtl::SignalInterface& signal)
{
    auto child = entry->append("signal");
    child->Set("id", id);
    child->Set("name", signal.getName());
    child->Set("value", signal.getValueString());
}

void appendObject(const std::shared_ptr<sdf::Element>& state, const sdf::SdfNode& node)
{
    auto entry = state->append("object");
    entry->Set("id", node.getId());
    entry->Set("name", node.getName());
    entry->Set("pose", node.getPose());
}

bool carriedByLink(const sdf::SdfObject& object)
{
    return object.anyOfAncestor([](const sdf::SdfObject* ancestor) { return ancestor->isType(sdf::ObjectType::Link); },
                                false);
}

template <typename Records>
void readChildren(const std::shared_ptr<sdf::Element>& element, const char* tag, Records& records)
{
    for (const auto& child : element->children(tag))
        records.emplace_back(child);
}

void writePose(std::ostream& out, const vtl::rob::PoseTemplate<double>& pose)
{
    out << pose.pos.x << ' ' << pose.pos.y << ' ' << pose.pos.z << ' ' << pose.orient.q1 << ' ' << pose.orient.q2
        << ' ' << pose.orient.q3 << ' ' << pose.orient.q4;
}

void warnRestore(const std::string& text)
{
    vtl::AppLogger::inst().warn(text);
}

} // namespace

// --- entry records ---

State::Property::Property(const std::shared_ptr<sdf::Element>& element)
    : id(element->asUInt("id"))
    , name(element->asString("name"))
    , value(element->asString("value"))
{
}

State::Signal::Signal(const std::shared_ptr<sdf::Element>& element)
    : id(element->asUInt("id"))
    , name(element->asString("name"))
    , value(element->asString("value"))
{
}

State::SmartComponent::SmartComponent(const std::shared_ptr<sdf::Element>& element)
    : id(element->asUInt("id"))
    , name(element->asString("name"))
{
    readChildren(element, "property", properties);
    readChildren(element, "signal", savedSignals);
}

State::Object::Object(const std::shared_ptr<sdf::Element>& element)
    : id(element->asUInt("id"))
    , name(element->asString("name"))
    , pose(element->asPose("pose"))
{
}

State::Attachment::Attachment(const std::shared_ptr<sdf::Element>& element)
    : id(element->asUInt("id"))
    , sourceId(element->asUInt("source_id"))
    , targetId(element->asUInt("target_id"))
    , pose(element->asPose("pose"))
{
}

State::Mechanism::Mechanism(const std::shared_ptr<sdf::Element>& element)
    : id(element->asUInt("id"))
{
    for (const auto& joint : element->children("joint"))
        joints.emplace_back(joint->asUInt("index"), joint->asDouble("value"));
}

State::Controller::Controller(const std::shared_ptr<sdf::Element>& element)
    : id(element->asUInt("id"))
{
    readChildren(element, "signal", savedSignals);
}

// --- State ---

State::State(std::shared_ptr<sdf::Element> element_)
    : SdfObject(std::move(element_), sdf::ObjectType::None)
{
    loadSdf(element);
}

State::~State() = default;

std::shared_ptr<sdf::Element> State::appendStateElement()
{
    return OpenStationElem()->touch("simulation")->append("state");
}

State* State::Build(unsigned id, const std::string& name, const std::string& description, StateOption option)
{
    auto element = appendStateElement();
    try {
        generateStaticSdf(element, id, name, description, false);
        generateDynamicSdf(element, option);
        return Create(element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

State* State::Create(std::shared_ptr<sdf::Element> element)
{
    std::unique_ptr<State> state(new State(std::move(element)));
    AddState(state.get());
    State* added = state.release();
    vtl::broker::SignalBroker::savedStatesChanged();
    return added;
}

std::unique_ptr<State> State::CreateTransient()
{
    const unsigned id = sdf::SdfManager::GenerateTransientId();
    auto element = appendStateElement();
    try {
        generateStaticSdf(element, id, std::to_string(id), "", false);
        generateDynamicSdf(element, StateOption());
    } catch (...) {
        element->removeFromParent();
        throw;
    }
    // Kept out of the station file.
    element->removeFromParent();
    return std::unique_ptr<State>(new State(element));
}

State* State::CreateAutoSaved()
{
    const unsigned id = sdf::SdfManager::GenerateNextId();
    auto element = appendStateElement();
    State* state = nullptr;
    try {
        generateStaticSdf(element, id, "Auto saved state", "The state automatically saved before starting the simulation",
                          true);
        generateDynamicSdf(element, StateOption());
        state = Create(element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
    SetAutoSavedState(state);
    return state;
}

void State::UpdateAutoSaved()
{
    State* state = GetAutoSavedState();
    if (!state)
        throw std::logic_error("there is no auto-saved state to update");
    const auto& element = state->getElement();
    for (const char* tag : {"smart_component", "controller", "object", "attachment", "mechanism"})
        element->remove(tag);
    generateDynamicSdf(element, StateOption());
    state->update(element);
    vtl::broker::SignalBroker::savedStatesChanged();
}

void State::generateStaticSdf(const std::shared_ptr<sdf::Element>& element, unsigned id, const std::string& name,
                              const std::string& description, bool autoSaved)
{
    element->setId(id);
    element->Set("name", name);
    element->Set("description", description.empty() ? std::string(DefaultDescription) : description);
    if (autoSaved)
        element->Set("auto_saved", true);
}

void State::generateDynamicSdf(const std::shared_ptr<sdf::Element>& element, StateOption option)
{
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    element->Set("timestamp", static_cast<std::uint64_t>(now.count()));

    if (option.propertyValues || option.signalValues) {
        generateScSdf(element, option);
        for (const auto& [controllerId, controller] : registeredControllers()) {
            auto entry = element->append("controller");
            entry->Set("id", controllerId);
            for (const auto* signal : byKey(controller->getSignals())) {
                if (signal->second)
                    appendSignal(entry, signal->first, *signal->second);
            }
        }
    }

    if (option.poseAndAttachment) {
        for (auto* part : registered<vtl::layout::Part>()) {
            if (!carriedByLink(*part))
                appendObject(element, *part);
        }
        for (auto* assembly : registered<vtl::layout::Assembly>()) {
            if (!carriedByLink(*assembly))
                appendObject(element, *assembly);
        }
        for (auto* component : registered<vtl::smartcomp::SmartComponent>()) {
            if (component->hasVisual() && !component->isStationLogic())
                appendObject(element, *component);
        }
        for (const auto* source : byKey(vtl::layout::AttachmentManager::inst()->getSourceAttachments())) {
            const vtl::layout::Attachment* attachment = source->second;
            if (sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(attachment->getSourceId()))
                continue;
            auto entry = element->append("attachment");
            entry->Set("id", attachment->getId());
            entry->Set("source_id", attachment->getSourceId());
            entry->Set("target_id", attachment->getTargetId());
            entry->Set("pose", attachment->getPose());
        }
    }

    if (option.jointValues) {
        for (auto* mechanism : registered<vtl::layout::Mechanism>()) {
            auto entry = element->append("mechanism");
            entry->Set("id", mechanism->getId());
            for (const auto* joint : mechanism->joints) {
                auto child = entry->append("joint");
                child->Set("index", joint->getIndex());
                child->Set("value", joint->value);
            }
        }
    }
}

void State::generateScSdf(const std::shared_ptr<sdf::Element>& element, StateOption option)
{
    for (auto* component : registered<vtl::smartcomp::SmartComponent>()) {
        auto entry = element->append("smart_component");
        entry->Set("id", component->getId());
        entry->Set("name", component->getName());
        if (option.propertyValues) {
            for (const auto* property : byKey(component->getProperties())) {
                auto child = entry->append("property");
                child->Set("id", property->first);
                child->Set("name", property->second->getName());
                child->Set("value", property->second->value());
            }
        }
        if (option.signalValues) {
            for (const auto* signal : byKey(component->getSignals()))
                appendSignal(entry, signal->first, *signal->second);
        }
    }
}

void State::loadSdf(const std::shared_ptr<sdf::Element>& stateElement)
{
    description = stateElement->asString("description");
    timestamp = stateElement->asUInt64("timestamp");
    for (const auto& child : stateElement->elements()) {
        const std::string& tag = child->label();
        if (tag == "smart_component")
            smartComponents.emplace_back(child);
        else if (tag == "object")
            objects.emplace_back(child);
        else if (tag == "attachment")
            attachments.emplace_back(child);
        else if (tag == "mechanism")
            mechanisms.emplace_back(child);
        else if (tag == "controller")
            controllers.emplace_back(child);
    }
}

void State::update(const std::shared_ptr<sdf::Element>& stateElement)
{
    smartComponents.clear();
    objects.clear();
    attachments.clear();
    mechanisms.clear();
    controllers.clear();
    loadSdf(stateElement);
}

bool State::isAutoSaved() const
{
    return element->Get<bool>("auto_saved", false);
}

std::string State::getDescription() const
{
    return element->Get<std::string>("description", std::string());
}

// --- restore ---

bool State::canAttach(Attachment attachment) const
{
    if (!sdf::SdfManager::Exists(attachment.sourceId) || !sdf::SdfManager::Exists(attachment.targetId))
        return false;
    return vtl::layout::AttachmentManager::inst()->canSourceBeAttached(attachment.sourceId)
        && vtl::layout::AttachableNode::CheckAttachable(attachment.sourceId, attachment.targetId);
}

void State::load()
{
    using vtl::broker::SignalBroker;
    auto* attachmentManager = vtl::layout::AttachmentManager::inst();

    // Everything but what robots carry comes off first: the state says what
    // is attached.
    std::vector<unsigned> detached;
    for (const auto* source : byKey(attachmentManager->getSourceAttachments())) {
        if (!sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(source->first))
            detached.push_back(source->first);
    }
    for (const unsigned sourceId : detached)
        attachmentManager->detachSource(sourceId, Pose());

    for (const SmartComponent& saved : smartComponents) {
        if (!sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(saved.id))
            continue;
        auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(saved.id);
        for (const Property& property : saved.properties) {
            // The component changed since: what follows may no longer fit.
            if (!component->hasProperty(property.id))
                break;
            try {
                component->getProperty(property.id)->setValue(property.value);
            } catch (const std::exception& error) {
                warnRestore(vtl::common::format("restoring state {}: property {} of {} refused \"{}\": {}", getId(),
                                                property.id, saved.id, property.value, error.what()));
                continue;
            }
            component->notifyPropertyValueChanged(property.id);
        }
        component->readPropertyValues();
        for (const Signal& signal : saved.savedSignals) {
            if (!component->hasSignal(signal.id))
                continue;
            try {
                component->getSignal(signal.id)->setValue(signal.value);
            } catch (const std::exception& error) {
                warnRestore(vtl::common::format("restoring state {}: signal {} of {} refused \"{}\": {}", getId(),
                                                signal.id, saved.id, signal.value, error.what()));
                continue;
            }
            component->notifySignalValueChanged(signal.id);
        }
    }

    for (const Controller& saved : controllers) {
        if (!sdf::SdfManager::IsA(saved.id, sdf::ObjectType::Controller))
            continue;
        auto* controller = sdf::SdfManager::Get<vtl::ControllerInterface>(saved.id);
        if (!controller)
            continue;
        const auto& current = controller->getSignals();
        for (const Signal& signal : saved.savedSignals) {
            const auto found = current.find(signal.id);
            if (found == current.end() || !found->second)
                continue;
            try {
                found->second->setValue(signal.value);
            } catch (const std::exception& error) {
                warnRestore(vtl::common::format("restoring state {}: signal {} of controller {} refused \"{}\": {}",
                                                getId(), signal.id, saved.id, signal.value, error.what()));
                continue;
            }
            controller->notifyValueChanged(found->second);
            SignalBroker::signalValueChanged(saved.id, signal.id);
        }
    }

    for (const Object& saved : objects) {
        if (!sdf::SdfManager::Exists(saved.id))
            continue;
        // Through the node, so that its world pose and collisions follow.
        if (auto* node = sdf::SdfManager::Get<sdf::SdfNode>(saved.id))
            node->setPose(saved.pose);
        else if (const auto& objectElement = sdf::SdfManager::Get(saved.id)->getElement())
            objectElement->Set("pose", saved.pose);
        SignalBroker::setVisualPose(saved.id, saved.pose);
    }

    for (const Attachment& saved : attachments) {
        if (!canAttach(saved))
            continue;
        const Pose pose = vtl::physics::CalculateAttachPose(saved.sourceId, saved.targetId, false, saved.pose);
        attachmentManager->attach(saved.sourceId, saved.targetId, pose);
    }

    for (const Object& saved : objects) {
        if (sdf::SdfManager::Exists(saved.id))
            SignalBroker::worldPoseChanged(saved.id);
    }

    // A mechanism the kinematic world holds no model of has no joints to
    // set there (its saved values stay in the layout).
    for (const Mechanism& saved : mechanisms) {
        if (sdf::SdfManager::ExistsAs<vtl::layout::Mechanism>(saved.id) && vtl::physics::World::HasMechanism(saved.id))
            Simulation::inst()->setJointValues(saved.id, saved.joints);
    }
}

std::string State::toString() const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (const SmartComponent& component : smartComponents) {
        out << "SmartComponent ID : " << component.id << '\n' << "Properties:\n";
        for (const Property& property : component.properties)
            out << property.id << " : " << property.value << '\n';
        out << "Signals:\n";
        for (const Signal& signal : component.savedSignals)
            out << signal.id << " : " << signal.value << '\n';
    }
    for (const Object& object : objects) {
        out << "Object ID: " << object.id << '\n' << "World Pose: ";
        writePose(out, object.pose);
        out << '\n';
    }
    for (const Attachment& attachment : attachments) {
        out << "Attachment ID: " << attachment.id << '\n'
            << "Source ID: " << attachment.sourceId << '\n'
            << "Target ID: " << attachment.targetId << '\n'
            << "World Pose: ";
        writePose(out, attachment.pose);
        out << '\n';
    }
    for (const Mechanism& mechanism : mechanisms) {
        out << "Manipulator ID: " << mechanism.id << '\n';
        for (const auto& [index, value] : mechanism.joints)
            out << "Joint index: " << index << '\n' << "Joint jointValue: " << value << '\n';
    }
    for (const Controller& controller : controllers) {
        out << "Controller ID: " << controller.id << '\n' << "Signals:\n";
        for (const Signal& signal : controller.savedSignals)
            out << signal.id << " : " << signal.value << '\n';
    }
    return out.str();
}

} // namespace vtl::simulation
