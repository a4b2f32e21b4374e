#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vtl::controller {

// Keeps one module's source file in step with the station's data: each
// syncCode replaces the named data declaration with the given text, or
// inserts the text before the first function (at the module's end when it
// has none); syncRoutine does the same for a routine, for the task's
// procedures. The edits are applied together when the
// synchronizer goes, and the file is then written back and announced, also
// when no edit was taken. The file is written only when it was read whole,
// through a temporary file renamed over it; failures are logged and leave
// the file as it was. Only the declarations and routines of this file count:
// a module folder may hold other program files, whose text positions mean
// nothing here.
class Synchronizer {
public:
    explicit Synchronizer(std::filesystem::path sourceFile);
    ~Synchronizer();
    Synchronizer(const Synchronizer&) = default;
    Synchronizer& operator=(const Synchronizer&) = default;

    // A second edit of one name replaces the first. A file that does not
    // parse, or is missing, gets no edit: false. The file is parsed once, on
    // the first call: every edit refers to the file as it was then.
    bool syncCode(const std::string& name, std::string text);
    // The same for the routine `name`.
    bool syncRoutine(const std::string& name, std::string text);

    // Writes the file with the pending edits now and announces it, for
    // callers that must know whether the file took them: std::runtime_error
    // when it could not be read or written (the file is left as it was).
    // Nothing is left for the destructor to write afterwards.
    void write();

    // Applies the pending edits to the text (sorted by offset, insertions
    // before replacements at one offset, the last applied first).
    std::string apply(std::string text) const;

private:
    struct Edit {
        bool insert = false;
        bool routine = false;
        std::size_t first = 0;
        std::size_t last = 0;
        std::string text;
        std::string name;
    };

    using Places = std::unordered_map<std::string, std::pair<std::size_t, std::size_t>>;
    // Where the module's data declarations and its routines stand, by name
    // (the first of a name), and where its first routine begins.
    struct Layout {
        bool ok = false;
        Places data;
        Places routines;
        std::size_t firstFunction = std::string::npos;
    };
    // Null when the file does not parse.
    const Layout* layout();
    bool sync(const std::string& name, std::string text, bool routine);

    std::filesystem::path file;
    std::vector<Edit> edits;
    bool written = false;
    std::shared_ptr<Layout> parsed;
};

} // namespace vtl::controller
