#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string_view>

namespace sdf {
class Element;
}

namespace vtl::visual {
class Visual;
}

namespace vtl::smartcomp {

class SmartComponent;
struct ManagerPrivate;

// The process-wide registry of component types (filled by the smart-component
// plug-in at its start, before any station is loaded) and of the components
// of the open station.
class Manager
{
public:
    // Take the component's element; the create function reads a stored
    // component, the build function first adds the type's default
    // properties and signals.
    using CreateFunction = std::function<SmartComponent*(std::shared_ptr<sdf::Element>)>;
    using BuildFunction = CreateFunction;
    using VisualBuilder = std::function<void(vtl::visual::Visual*, SmartComponent*)>;
    using DescriptionFunction = std::function<QString()>;

    static Manager* inst();

    // A name registered before keeps its first functions.
    void registerType(std::string_view type, CreateFunction create, BuildFunction build,
                      DescriptionFunction describe);
    void registerVisualType(std::string_view type, VisualBuilder builder);

    // std::out_of_range for an unregistered type.
    const DescriptionFunction& getDescFunc(std::string_view type) const;
    const CreateFunction& getCreateFunc(std::string_view type) const;
    const BuildFunction& getBuildFunc(std::string_view type) const;
    const VisualBuilder& getVisualBuilder(std::string_view type) const;

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

private:
    friend struct ManagerAccess;

    Manager();
    ~Manager();

    std::unique_ptr<ManagerPrivate> d;
};

} // namespace vtl::smartcomp
