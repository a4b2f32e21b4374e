#pragma once

#include "esys/ActionCommand.h"

#include <QUndoCommand>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sdf {
class Element;
}

namespace plugin::smart {

// Adds a smart component of a registered type to an aggregation; the
// action's arguments are the aggregation's id and the type name. Id and
// name are fixed at construction, so they survive undo and redo. A user
// component straight under the station logic opens its editor.
class CreateSmartComponentCommand : public vtl::ActionCommand
{
public:
    explicit CreateSmartComponentCommand(const QVariantList& args);
    ~CreateSmartComponentCommand() override;

    void redo() override;
    void undo() override;

    const std::string& componentName() const { return m_componentName; }

private:
    unsigned m_componentId = 0;
    std::string m_componentName;
    std::string m_typeName;
    unsigned m_parentId = 0;
    bool m_firstCreation = true;
};

// Removes a smart component with the wires of its parent that name it and,
// for a user component, everything it holds (nested user components'
// contents included) and those parts' geometry files in the station folder.
// Everything is read at construction: a file that cannot be read or a mesh
// uri without a scheme fails there, before anything changed.
class DeleteSmartComponentCommand : public QUndoCommand
{
public:
    explicit DeleteSmartComponentCommand(unsigned componentId);
    ~DeleteSmartComponentCommand() override;

    void redo() override;
    void undo() override;

private:
    using ElementPtr = std::shared_ptr<sdf::Element>;

    void collectContents(unsigned componentId);
    void collectAssembly(unsigned id);
    void collectPart(unsigned id);
    void keepFile(const std::string& uri);

    unsigned m_componentId = 0;
    unsigned m_parentId = 0;
    ElementPtr m_element;
    std::vector<ElementPtr> m_subComponents;
    std::vector<ElementPtr> m_assemblies;
    std::vector<ElementPtr> m_parts;
    std::vector<ElementPtr> m_tools;
    std::unordered_map<unsigned, ElementPtr> m_connections;
    std::unordered_map<unsigned, ElementPtr> m_bindings;
    std::vector<std::filesystem::path> m_files;
    std::vector<std::string> m_contents;
    std::optional<std::pair<int, int>> m_position;
};

} // namespace plugin::smart
