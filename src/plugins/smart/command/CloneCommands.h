#pragma once

#include "esys/ActionCommand.h"

#include "rob/Pose.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sdf {
class Element;
}

namespace plugin::smart {

// The mesh and colour files a copy needs of its own: (source file, copy
// file). Copies are made through temporary files, all of them before any is
// renamed into place, so a failed copy leaves neither files nor objects.
using FilePairs = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;

// Names for copies, "<base>_<n>": the next free index among the station's
// objects and the names this namer issued already.
class CopyNamer
{
public:
    std::string next(const std::string& base);

private:
    std::map<std::string, unsigned> issued;
};

// Copies a part under a new id and name into a parent (0: the station),
// keeping its world pose; the action's arguments are the part's id and the
// parent's. STL bodies get mesh and colour files of their own, named after
// the new body ids; library geometry stays shared. Everything but the file
// copies is decided here, so ids survive undo and redo.
class ClonePartCommand : public vtl::ActionCommand
{
public:
    explicit ClonePartCommand(const QVariantList& args);
    ClonePartCommand(unsigned sourceId, unsigned parentId);
    ~ClonePartCommand() override;

    void redo() override;
    void undo() override;

    unsigned copyId() const { return m_copyId; }
    const FilePairs& filePairs() const { return m_filePairs; }

private:
    void build();

    unsigned m_sourceId = 0;
    unsigned m_parentId = 0;
    std::shared_ptr<sdf::Element> m_copyElement;
    FilePairs m_filePairs;
    unsigned m_copyId = 0;
};

// Copies an assembly with everything it holds into the source's parent;
// the action's argument is the assembly's id. The copy is named
// "Assembly_<n>", what it holds after its own sources.
class CloneAssemblyCommand : public vtl::ActionCommand
{
public:
    explicit CloneAssemblyCommand(const QVariantList& args);
    CloneAssemblyCommand(unsigned sourceId, unsigned parentId);
    ~CloneAssemblyCommand() override;

    void redo() override;
    void undo() override;

    unsigned copyId() const { return m_copyId; }
    const FilePairs& filePairs() const { return m_filePairs; }

private:
    using ElementPtr = std::shared_ptr<sdf::Element>;

    void build();
    void copyChildren(unsigned sourceId, const ElementPtr& holder);
    ElementPtr copyInner(unsigned childId, const ElementPtr& holder);

    unsigned m_sourceId = 0;
    unsigned m_parentId = 0;
    ElementPtr m_copyElement;
    std::vector<ElementPtr> m_assemblyElements;
    std::vector<ElementPtr> m_partElements;
    FilePairs m_filePairs;
    unsigned m_copyId = 0;
    CopyNamer m_names;
};

// The copies a Source component makes: the copy goes to the parent's world
// pose composed with the given relative pose, and the Source's "Copy" names
// it until undo gives back the previous value.
class ClonePartBySourceCommand : public ClonePartCommand
{
public:
    ClonePartBySourceCommand(unsigned sourceId, unsigned componentId, unsigned parentId,
                             const vtl::rob::PoseTemplate<double>& pose);

    void redo() override;
    void undo() override;

private:
    unsigned m_componentId = 0;
    unsigned m_previousCopy = 0;
    vtl::rob::PoseTemplate<double> m_worldPose;
};

class CloneAssemblyBySourceCommand : public CloneAssemblyCommand
{
public:
    CloneAssemblyBySourceCommand(unsigned sourceId, unsigned componentId, unsigned parentId,
                                 const vtl::rob::PoseTemplate<double>& pose);

    void redo() override;
    void undo() override;

private:
    unsigned m_componentId = 0;
    unsigned m_previousCopy = 0;
    vtl::rob::PoseTemplate<double> m_worldPose;
};

} // namespace plugin::smart
