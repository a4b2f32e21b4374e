#pragma once

#include "esys/ActionCommand.h"
#include "rob/Pose.h"

#include <filesystem>
#include <list>
#include <memory>
#include <string>

class QObject;

namespace sdf {
class Element;
}

namespace plugin::home {

using ElementList = std::list<std::shared_ptr<sdf::Element>>;

// A tool or device of a library file put into the station as one undo step.
// Everything that can fail happens in the constructor (reading the library,
// drawing new ids); redo and undo add and take out the prepared elements, so
// the objects come back under the same ids.
class ImportMechanismCommand : public vtl::ActionCommand {
public:
    // Reads the running action's arguments: name, library file, then a pose
    // (three arguments) or a position and an orientation (four). `kind` is
    // "tool" or "device".
    ImportMechanismCommand(QObject* sender, const std::string& kind);
    ~ImportMechanismCommand() override;

    void redo() override;
    void undo() override;

    unsigned mechanismId() const;

    // The placement of an import action's arguments from index 2 on: a pose
    // when `args` has exactly three elements, else a position and a quaternion.
    static vtl::rob::Pose PlacementOf(const QVariantList& args);

    // The station elements of one import, still outside the station.
    struct Prepared {
        std::shared_ptr<sdf::Element> mechanism;
        ElementList parts;
        ElementList assemblies;
    };
    // Reads the template `entry` of `library` and renumbers it for the
    // station. std::runtime_error "Read sdf data failed" when the entry is
    // missing or unreadable.
    static Prepared Prepare(const std::string& name, const std::string& kind, const std::string& entry,
                            const std::filesystem::path& library, const vtl::rob::Pose& pose);

protected:
    // For subclasses that prepare the elements themselves.
    ImportMechanismCommand(QObject* sender, std::string kind, int);
    void setPrepared(Prepared prepared);

    std::shared_ptr<sdf::Element> m_mechanism;
    ElementList m_parts;
    ElementList m_assemblies;
    std::string m_kind;
};

} // namespace plugin::home
