#pragma once

#include "esys/ActionCommand.h"

#include <memory>
#include <vector>

namespace sdf {
class Element;
}

namespace plugin::smart {

// Brings the smart component of a library archive into the station as a new
// top-level component, with the parts, assemblies, tools and inner
// components the archive holds; the action's arguments are the name, the
// archive's path, the position and the orientation. Every object gets a new
// id and every reference follows; the geometry stays in the archive. The
// archive is read and checked here, once: a fault leaves nothing pushed.
class ImportSmartComponentCommand : public vtl::ActionCommand
{
public:
    explicit ImportSmartComponentCommand(const QVariantList& args);
    ~ImportSmartComponentCommand() override;

    void redo() override;
    void undo() override;

private:
    using ElementPtr = std::shared_ptr<sdf::Element>;

    unsigned m_componentId = 0;
    ElementPtr m_componentElement;
    std::vector<ElementPtr> m_partElements;
    std::vector<ElementPtr> m_assemblyElements;
    std::vector<ElementPtr> m_toolElements;
    std::vector<ElementPtr> m_subComponentElements;
};

} // namespace plugin::smart
