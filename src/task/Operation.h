#pragma once

#include "sdformat/SdfContainer.h"

#include <memory>
#include <string>
#include <vector>

namespace vtl::process {
struct PathGenParams;
struct EntryAndExitParams;
struct ApproachRetractParams;
} // namespace vtl::process

namespace vtl::task {

class EdgeMfgShape;
class Path;
class ProcessParams;
class Task;

// A node of the machining operation tree, over one "operation" element. The
// element lies in the station element (a station-level operation, task id 0)
// or in a "task" element; the tree is kept by ids: the object parent is the
// parent operation (0 at the top level) and the object children, each with a
// "child" element, are the child operations in order.
class Operation : public sdf::SdfContainer
{
public:
    // Builds the object of the element's "type" ("Generic", "ProcessSub",
    // "FeatureOperation", "Process", "Compound"), registers it and adds a
    // task-level one to its task. On failure (an unknown type included)
    // nothing stays registered or listed.
    static Operation* Create(std::shared_ptr<sdf::Element> element);

    // A copy is the same view, unregistered; it owns nothing.
    Operation(const Operation&) = default;
    Operation& operator=(const Operation&) = default;
    ~Operation() override;

    // Sets the task id here and down the subtree; the elements stay. 0 and
    // the current id change nothing.
    void setTaskId(unsigned taskId);
    unsigned taskId() const { return taskId_; }
    Task* task() const;

    bool hasParent() const { return objParentId != 0; }
    bool isTopLevel() const { return objParentId == 0; }
    unsigned parentId() const { return objParentId; }
    // Position among the parent's children. std::logic_error on a top-level
    // operation and "parent is not compound operation" under any parent that
    // is neither a compound nor a process operation.
    unsigned getIndex() const;

    // The "comment" child; empty when there is none. An empty text removes
    // the child.
    std::string getComment() const;
    void setComment(const std::string& comment);

    // Appends the paths of this subtree.
    virtual void collectPaths(std::vector<Path*>& paths) = 0;

protected:
    explicit Operation(std::shared_ptr<sdf::Element> element);

    // The "child" elements, in order, as object children.
    void loadChildren();
    Operation* childOperation(unsigned index) const;

    unsigned taskId_ = 0;
};

// Groups other operations.
class CompoundOperation : public Operation
{
public:
    // Makes a compound operation of the element whatever its "type" says.
    static Operation* Create(std::shared_ptr<sdf::Element> element);

    explicit CompoundOperation(std::shared_ptr<sdf::Element> element);

    // std::out_of_range for an index at or beyond the number of children.
    Operation* getChildOperation(unsigned index);
    // Appends the id with a new "child" element; the child's "parent" is the
    // caller's.
    void addChildOperation(Operation* operation);
    void collectPaths(std::vector<Path*>& paths) override;
};

// An operation that may own one generated path (a "path" element of its task
// whose "parent" is the operation).
class PathOperation : public Operation
{
public:
    bool hasPath() const { return pathId != 0; }
    // std::logic_error without a path.
    Path* getPath() const;
    unsigned getPathId() const;
    void addPath(unsigned pathId);
    // Detaches the path's element and removes the path with the targets of
    // its moves. Nothing without a path.
    void removePath();
    // Creates the path of an existing element and makes it this operation's.
    Path* createPath(std::shared_ptr<sdf::Element> element);
    void collectPaths(std::vector<Path*>& paths) override;

protected:
    explicit PathOperation(std::shared_ptr<sdf::Element> element);

    unsigned pathId = 0;
};

class GenericOperation : public PathOperation
{
public:
    explicit GenericOperation(std::shared_ptr<sdf::Element> element);
};

// One path of a process operation that has several.
class ProcessSubOperation : public PathOperation
{
public:
    // Writes a new "operation" element named "SubOperation_<id>" (id 0 takes
    // a fresh one) and makes it the last child of the registered parent.
    static ProcessSubOperation* Build(unsigned id, unsigned taskId, unsigned parentId);

    explicit ProcessSubOperation(std::shared_ptr<sdf::Element> element);
};

// The parameters of one machining process with either its own path or a list
// of sub-operations, each with its path.
class ProcessOperation : public PathOperation
{
public:
    // Writes a new "operation" element of type "Process" with the parameter
    // elements, under the station or the task, and, with a parent, makes it
    // the index-th child (std::logic_error "index out of bound" past the
    // last). The caller supplies the id. On failure nothing is registered,
    // listed or left in the document.
    static ProcessOperation* Build(unsigned id, unsigned taskId, const std::string& name, unsigned parentId,
                                   unsigned index, ProcessParams* params,
                                   const vtl::process::PathGenParams& pathGen,
                                   const vtl::process::EntryAndExitParams& entryExit,
                                   const vtl::process::ApproachRetractParams& approachRetract);
    // Makes the operation of an existing element and, when its "parent" is
    // not 0, appends it to that parent's children.
    static ProcessOperation* Build(std::shared_ptr<sdf::Element> element);

    // The "path_gen" element read back; the record's defaults for an empty
    // pointer. Children missing from the element read (and get) the schema's
    // defaults.
    static vtl::process::PathGenParams loadPathGenParams(std::shared_ptr<sdf::Element> pathGen);

    explicit ProcessOperation(std::shared_ptr<sdf::Element> element);

    // std::out_of_range for an index at or beyond the number of children.
    Operation* getChildOperation(unsigned index);
    PathOperation* getPathOperation(unsigned index);
    void addChildOperation(Operation* operation);
    // Its own path only, when it has one; else its sub-operations' paths.
    void collectPaths(std::vector<Path*>& paths) override;

private:
    friend struct ProcessOperationWriters;

    static void savePathGenParams(std::shared_ptr<sdf::Element> element, const vtl::process::PathGenParams& params);
    static void saveEntryAndExitParams(std::shared_ptr<sdf::Element> element,
                                       const vtl::process::EntryAndExitParams& params);
    static void saveApproachRetractParams(std::shared_ptr<sdf::Element> element,
                                          const vtl::process::ApproachRetractParams& params);
    static void saveProcessParams(std::shared_ptr<sdf::Element> element, const ProcessParams* params);
    // Appends one "mfg" per path and writes each edge to a new edge file.
    // All or nothing: on failure the appended elements and written files are
    // removed again. std::logic_error for an empty pointer in the list.
    static void saveMfgList(std::shared_ptr<sdf::Element> parent,
                            const std::vector<std::shared_ptr<EdgeMfgShape>>& paths);
};

// Removes the operation with its subtree, depth first: paths, elements,
// "child" references of the parents, task list entries and registrations.
void RemoveOperation(unsigned id);
// Re-parents the operation (0: top level). Refused with std::logic_error,
// changing nothing, for the current parent, the operation itself, one of its
// descendants, or a parent that is neither a compound nor a process
// operation.
void MoveOperation(unsigned id, unsigned newParentId);

} // namespace vtl::task
