#pragma once

#include "rob/Pose.h"
#include "sdformat/SdfObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vtl::simulation {

// Which values a saved state captures; all of them by default.
struct StateOption
{
    StateOption() = default;
    StateOption(bool poseAndAttachment_, bool jointValues_, bool propertyValues_, bool signalValues_)
        : poseAndAttachment(poseAndAttachment_)
        , jointValues(jointValues_)
        , propertyValues(propertyValues_)
        , signalValues(signalValues_)
    {
    }

    // Poses of parts, assemblies and smart components with a visual, and the
    // attachments.
    bool poseAndAttachment = true;
    // Joint values of every mechanism.
    bool jointValues = true;
    // Smart-component property values.
    bool propertyValues = true;
    // Smart-component signal values. Controllers' signals are captured when
    // either this or propertyValues is set.
    bool signalValues = true;
};

// A snapshot of the station's dynamic condition, kept as a "state" element
// below the station's "simulation" element and in memory as the lists below,
// which restoring reads. Not registered: the simulation manager holds the
// saved states; a transient state belongs to whoever asked for it.
class State : public sdf::SdfObject
{
public:
    using Pose = vtl::rob::PoseTemplate<double>;

    struct Property
    {
        Property() = default;
        explicit Property(const std::shared_ptr<sdf::Element>& element);
        unsigned id = 0;
        std::string name;
        std::string value;
    };

    struct Signal
    {
        Signal() = default;
        explicit Signal(const std::shared_ptr<sdf::Element>& element);
        unsigned id = 0;
        std::string name;
        std::string value;
    };

    // "savedSignals" rather than "signals", which Qt's keywords take.
    struct SmartComponent
    {
        SmartComponent() = default;
        explicit SmartComponent(const std::shared_ptr<sdf::Element>& element);
        unsigned id = 0;
        std::string name;
        std::vector<Property> properties;
        std::vector<Signal> savedSignals;
    };

    struct Object
    {
        Object() = default;
        explicit Object(const std::shared_ptr<sdf::Element>& element);
        unsigned id = 0;
        std::string name;
        Pose pose;
    };

    struct Attachment
    {
        Attachment() = default;
        explicit Attachment(const std::shared_ptr<sdf::Element>& element);
        unsigned id = 0;
        unsigned sourceId = 0;
        unsigned targetId = 0;
        // The source relative to the target.
        Pose pose;
    };

    struct Mechanism
    {
        Mechanism() = default;
        explicit Mechanism(const std::shared_ptr<sdf::Element>& element);
        unsigned id = 0;
        // (joint index, value in degrees or millimetres), in the mechanism's
        // joint order.
        std::vector<std::pair<unsigned, double>> joints;
    };

    struct Controller
    {
        Controller() = default;
        explicit Controller(const std::shared_ptr<sdf::Element>& element);
        unsigned id = 0;
        std::vector<Signal> savedSignals;
    };

    State(const State&) = default;
    State(State&&) = default;
    State& operator=(const State&) = default;
    State& operator=(State&&) = default;
    ~State() override;

    // Saves the station now as a new named state, held by the manager.
    static State* Build(unsigned id, const std::string& name, const std::string& description, StateOption option);
    // The state of an existing "state" element, held by the manager.
    static State* Create(std::shared_ptr<sdf::Element> element);
    // Captures everything into an element outside the station document; the
    // state is not held by the manager.
    static std::unique_ptr<State> CreateTransient();
    // Captures everything into a new state that becomes the auto-saved one.
    static State* CreateAutoSaved();
    // Captures everything anew into the existing auto-saved state, keeping
    // its id, name and object; std::logic_error when there is none.
    static void UpdateAutoSaved();

    // Appends the element's entries to the lists.
    void loadSdf(const std::shared_ptr<sdf::Element>& stateElement);
    // Empties the lists, then loadSdf.
    void update(const std::shared_ptr<sdf::Element>& stateElement);

    // Read from the element at each call.
    bool isAutoSaved() const;
    std::string getDescription() const;

    // Puts the station back into this state; the state itself is unchanged,
    // so it can be restored any number of times.
    void load();
    // The entries as text, for diagnostics.
    std::string toString() const;

    std::string description;
    // Whole seconds since 1970-01-01 00:00 UTC.
    std::uint64_t timestamp = 0;
    std::vector<SmartComponent> smartComponents;
    std::vector<Object> objects;
    std::vector<Attachment> attachments;
    std::vector<Mechanism> mechanisms;
    std::vector<Controller> controllers;

private:
    explicit State(std::shared_ptr<sdf::Element> element);

    // A new "state" element below the station's "simulation" element.
    static std::shared_ptr<sdf::Element> appendStateElement();
    static void generateStaticSdf(const std::shared_ptr<sdf::Element>& element, unsigned id, const std::string& name,
                                  const std::string& description, bool autoSaved);
    static void generateDynamicSdf(const std::shared_ptr<sdf::Element>& element, StateOption option);
    static void generateScSdf(const std::shared_ptr<sdf::Element>& element, StateOption option);
    bool canAttach(Attachment attachment) const;
};

} // namespace vtl::simulation
