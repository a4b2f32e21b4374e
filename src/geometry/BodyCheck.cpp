/*
 * Decides for each body of a station whether its shape file can be loaded, by loading it in a
 * child process with limits on processor time and memory, so that a fault ends the child and not
 * the caller. checkBodies first settles what it can from known problems, kept verdicts and a check
 * of the file's counts, then hands the rest to runChild as one list. The child, in
 * runBodyCheckChild, takes the list on standard input and reports line by line on descriptor 3.
 * When it ends early, its report tells which body it was on, and another child takes over from
 * there. Verdicts are kept on disk under a hash of the file's bytes and the limits.
 */
#include "geometry/BodyCheck.h"

#include "geometry/Mesh.h"
#include "geometry/OccGuard.h"
#include "geometry/SignalGuard.h"
#include "geometry/UntrustedRead.h"

#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "common/Format.h"
#include "common/MemoryReadBuffer.h"
#include "common/ZipManager.h"
#include "sdformat/Element.h"
#include "sdformat/ValueCheck.h"
#include "station/ShapeFileCheck.h"
#include "station/Uri.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Standard_OutOfMemory.hxx>
#include <Standard_Version.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the address sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__.
// Either one makes runChild leave out the address space limit.
#define KORVELLE_BODY_CHECK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVELLE_BODY_CHECK_SANITIZED 1
#endif

namespace vtl::geometry {

namespace {
namespace bodycheck {

// Looked for by programPath in the folder of the binary that holds this code.
constexpr const char* ProgramName = "korvelle-bodycheck";
// Descriptor on which the child reports; its input is standard input.
constexpr int ReportDescriptor = 3;
// The child's exit status after a fault or out of memory: what it built is in
// doubt, so it ends and a new child goes on with the bodies after.
constexpr int EndedInDoubt = 3;
// Bumped whenever what the check does changes: kept verdicts of an older
// check are not taken.
constexpr const char* CheckVersion = "korvelle body check 1";

// An empty reason means the body loaded. faulted is set only when a signal stopped the reading;
// the child then reports the refusal and ends instead of going on to the next body.
struct Outcome
{
    std::string reason;
    bool faulted = false;
};

std::string damaged(std::string_view why)
{
    return common::format("the shape file is damaged: {}", why);
}

// What the scene does with a body it draws: the face map, the edges with the
// faces around them, every edge met, the bounding box, the meshing of a body
// without triangles and the triangles of every face.
void walkAndMesh(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    // (The explorers meet every occurrence, each repetition again.)
    for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next()) {
    }
    bool triangulated = false;
    // One face with triangles is enough: a body with triangles on 1 face of 10 is not meshed, only
    // its box is computed.
    for (int i = 1; i <= faces.Extent() && !triangulated; ++i) {
        TopLoc_Location location;
        triangulated = !BRep_Tool::Triangulation(TopoDS::Face(faces(i)), location).IsNull();
    }
    if (!triangulated) {
        MeshForDisplay(shape);
    } else {
        Bnd_Box box;
        BRepBndLib::Add(shape, box);
    }
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        (void)BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location);
    }
}

Outcome loadWhole(std::istream& stream)
{
    const station::ShapeFileVerdict verdict = station::checkShapeFile(stream);
    if (!verdict.sound)
        return {damaged(verdict.reason)};
    TopoDS_Shape shape;
    std::string fault;
    try {
        fault = readUntrustedShape(shape, stream);
    } catch (const Standard_OutOfMemory&) {
        // Standard_OutOfMemory is itself a Standard_Failure, so it has to be caught first. As
        // std::bad_alloc it reaches the child's memory report; the handler below would call the
        // file damaged.
        throw std::bad_alloc();
    } catch (const Standard_Failure& failure) {
        return {damaged(common::format("OpenCASCADE failed while reading it ({})", detail::occMessage(failure)))};
    }
    if (!fault.empty())
        return {damaged(common::format("reading it was stopped by {}", fault)), true};
    // A file that reads without a fault but holds no shape counts as loadable, and there is
    // nothing to mesh.
    if (shape.IsNull())
        return {};
    try {
        walkAndMesh(shape);
    } catch (const Standard_OutOfMemory&) {
        throw std::bad_alloc();
    } catch (const Standard_Failure& failure) {
        return {damaged(common::format("OpenCASCADE failed while meshing it ({})", detail::occMessage(failure)))};
    }
    return {};
}

std::string readBytes(const BodySource& body)
{
    // A device or a FIFO named as a body's file would be read without end.
    station::requireReadableFile(body.file, body.file.string());
    if (!body.entry.empty())
        return common::ZipManager::Read(body.file, body.entry).str();
    std::ifstream in(body.file, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error(common::format("cannot open {}", body.file));
    // Opened at its end, the stream gives the file size through tellg. A failed tellg returns -1,
    // which becomes size 0. A file that shrinks before the read gives too few bytes and throws.
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error(common::format("cannot read {}", body.file));
    return bytes;
}

std::string sha256(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("cannot hash a body's shape file");
    // The digest becomes 64 lowercase hex digits, usable as a file name: byte 0x3f gives "3f".
    static constexpr char Hex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(Hex[digest[i] >> 4]);
        hex.push_back(Hex[digest[i] & 15]);
    }
    return hex;
}

// The verdict's name: the bytes, the limits and the check that judged them.
std::string verdictKey(const std::string& bytes, const BodyCheckLimits& limits)
{
    // A change of check version, OpenCASCADE version, limits or bytes gives another name, so older
    // verdicts are simply not found. The line breaks keep the fields apart: limits 1 and 23 would
    // otherwise read like 12 and 3.
    const std::string head = common::format("{}\n{}\n{}\n{}\n", CheckVersion, OCC_VERSION_COMPLETE, limits.seconds,
                                            limits.bytes);
    return sha256(head + bytes);
}

std::optional<BodyVerdict> keptVerdict(const std::string& key)
{
    // The first line is the state and all the rest is the reason. A file that cannot be read, has
    // an unknown state or refuses without a reason counts as no verdict, so the body is checked
    // again.
    std::ifstream in(bodyVerdictFolder() / key, std::ios::binary);
    std::string state;
    if (!in || !std::getline(in, state))
        return std::nullopt;
    if (state == "loadable")
        return BodyVerdict{true, {}};
    if (state != "refused")
        return std::nullopt;
    std::string reason((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (reason.empty())
        return std::nullopt;
    return BodyVerdict{false, reason};
}

void keepVerdict(const std::string& key, const BodyVerdict& verdict)
{
    // A failure here costs only a repeated check later, so it is logged and the verdict in hand
    // still stands.
    try {
        const std::filesystem::path folder = bodyVerdictFolder();
        common::ensurePrivateDir(folder);
        common::writeFileAtomically(folder / key, verdict.loadable ? std::string("loadable\n")
                                                                   : "refused\n" + verdict.reason);
    } catch (const std::exception& error) {
        // The next open checks the body again.
        AppLogger::inst().warn(common::format("cannot keep a body's verdict: {}", error.what()));
    }
}

std::filesystem::path programPath()
{
    // dladdr finds the binary that contains the address of checkBodies: the shared library, or the
    // executable when the code is linked into it.
    Dl_info self{};
    if (::dladdr(reinterpret_cast<const void*>(&checkBodies), &self) == 0 || !self.dli_fname)
        throw std::runtime_error("the folder of the geometry library is unknown");
    return std::filesystem::path(self.dli_fname).parent_path() / ProgramName;
}

std::string oneLine(std::string text)
{
    // The report is read line by line, so a line break inside a reason would cut it short and turn
    // its tail into a report line of its own.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

bool sendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a child that has already gone into an error return; a plain send
        // would raise SIGPIPE in the calling program. A partial send goes on with the remaining
        // bytes.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(std::size_t(sent));
    }
    return true;
}

// One child over a list of bodies: what it reported and how it ended.
struct ChildRun
{
    // Per body of the list: started, and the verdict once finished.
    std::vector<bool> started;
    // Indices here are positions in the list given to this child, not in the caller's bodies. A
    // body without a value was either not reached or is the one the child ended on.
    std::vector<std::optional<BodyVerdict>> finished;
    // The body it was on when it ended, and its processor time then (ms).
    std::optional<std::size_t> current;
    long cpuAtCurrent = 0;
    bool outOfMemory = false;
    bool timedOut = false;
    bool startFailed = false;
    int status = 0;
};

// One line of the child's report; what it changed.
enum class Line { Other, Started, Finished };
// Reads "start 3 120", "loadable 3", "refused 3 reason" or "memory 3". Unknown words, lines
// without a number and indices outside the list change nothing, since a child in trouble may write
// anything.
Line applyLine(ChildRun& run, std::string_view line)
{
    const auto space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    std::size_t index = 0;
    std::size_t used = 0;
    // Twelve digits at most, so the index cannot overflow a 64-bit size_t.
    while (used < rest.size() && used < 12 && rest[used] >= '0' && rest[used] <= '9')
        index = index * 10 + std::size_t(rest[used++] - '0');
    if (used == 0 || index >= run.started.size())
        return Line::Other;
    // Drops the number and the space after it: "3 120" leaves "120", the processor time in
    // milliseconds.
    rest.remove_prefix(std::min(rest.size(), used + 1));
    if (word == "start") {
        run.started[index] = true;
        run.current = index;
        run.cpuAtCurrent = std::atol(std::string(rest).c_str());
        return Line::Started;
    }
    // The first verdict stands; a second one for the same body would be counted twice in the
    // progress.
    if (run.finished[index])
        return Line::Other;
    if (word == "loadable") {
        run.finished[index] = BodyVerdict{true, {}};
        return Line::Finished;
    }
    if (word == "refused") {
        run.finished[index] = BodyVerdict{false, std::string(rest)};
        return Line::Finished;
    }
    if (word == "memory")
        run.outOfMemory = true;
    return Line::Other;
}

ChildRun runChild(const std::filesystem::path& program, const std::vector<const BodySource*>& list,
                  const BodyCheckLimits& limits, const std::function<void(std::size_t)>& decided,
                  const std::atomic<bool>* stop)
{
    ChildRun run;
    run.started.assign(list.size(), false);
    run.finished.assign(list.size(), std::nullopt);

    // One socket pair serves both ways: the list goes out on it and the report comes back.
    int channel[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        throw std::runtime_error(common::format("cannot start the body check: {}", std::strerror(errno)));
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Strings and limits are made before the fork, because another thread may hold the allocator's
    // lock at that moment and the child could then not allocate.
    const std::string path = program.string();
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    const rlim_t cpu = rlim_t(std::max(1, limits.seconds));
    // The limit counts the whole child, not one body. With 60 s the soft limit sends SIGXCPU at 60
    // s and the hard one SIGKILL at 61 s. Values below 1 are raised to 1.
    const rlimit cpuLimit{cpu, cpu + 1};
    const rlimit memoryLimit{rlim_t(limits.bytes), rlim_t(limits.bytes)};
    const rlimit noCore{0, 0};

    const pid_t child = ::fork();
    if (child == 0) {
        // Only what is safe between fork and exec in a threaded process.
        ::dup2(channel[1], 0);
        ::dup2(channel[1], ReportDescriptor);
        if (quiet >= 0)
            ::dup2(quiet, 1);
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_CPU, &cpuLimit);
#if !defined(KORVELLE_BODY_CHECK_SANITIZED)
        // (The sanitizers reserve terabytes of address space for their maps.)
        ::setrlimit(RLIMIT_AS, &memoryLimit);
#else
        (void)memoryLimit;
#endif
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    // Saved at once, as the calls to close may overwrite errno. The parent gives up its copy of
    // the child's end because otherwise the read below would not see the end of the report.
    const int startError = errno;
    ::close(channel[1]);
    if (quiet >= 0)
        ::close(quiet);
    if (child < 0) {
        ::close(channel[0]);
        throw std::runtime_error(common::format("cannot start the body check: {}", std::strerror(startError)));
    }

    // Each body is two strings, each ended by a NUL, which no path can contain. An empty entry
    // leaves two NULs in a row.
    std::string input;
    for (const BodySource* body : list) {
        input += body->file.string();
        input.push_back('\0');
        input += body->entry;
        input.push_back('\0');
    }
    // The result may be ignored: a child that ended early shows up below as a run that started
    // nothing. Closing the sending side gives the child its end of input, for which it waits
    // before it reports; the other direction stays open.
    sendAll(channel[0], input);
    ::shutdown(channel[0], SHUT_WR);

    // A child that waits for nothing uses processor time; this bounds one
    // that sleeps (a machine so loaded that it gets none is given its due).
    const auto wallLimit = std::chrono::seconds(4 * std::max(1, limits.seconds) + 30);
    // Set anew by each start line, so the wall limit holds per body and not for the list: with 60
    // s it is 4 * 60 + 30 = 270 s.
    auto lastStart = std::chrono::steady_clock::now();
    std::string pending;
    bool killed = false;
    while (true) {
        pollfd wait{channel[0], POLLIN, 0};
        // Waking at least every 200 ms lets a stop request or the wall limit take effect while the
        // child is silent.
        const int ready = ::poll(&wait, 1, 200);
        if (ready < 0 && errno == EINTR)
            continue;
        if ((stop && stop->load()) || std::chrono::steady_clock::now() - lastStart > wallLimit) {
            ::kill(child, SIGKILL);
            // Remembers that the SIGKILL came from here, so that the status below is not taken for
            // the hard processor limit. A stop request wins over a timeout.
            killed = true;
            run.timedOut = !(stop && stop->load());
            break;
        }
        if (ready <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        pending.append(buffer, std::size_t(got));
        // A read can end in the middle of a line; the tail waits in pending for the next read.
        // What is left without a line break when the child ends is dropped.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const Line kind = applyLine(run, std::string_view(pending).substr(0, end));
            pending.erase(0, end + 1);
            if (kind == Line::Started)
                lastStart = std::chrono::steady_clock::now();
            else if (kind == Line::Finished)
                decided(1);
        }
    }
    ::close(channel[0]);
    int status = 0;
    rusage usage{};
    // Waits for this child alone and collects its peak memory along with its status. Linux gives
    // ru_maxrss in kilobytes, hence the factor 1024 below.
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.status = status;
    // OpenCASCADE does not always survive the allocation that fails at the
    // limit (it may abort or fault on it): a child that ended so with half
    // its address space resident ran out of memory.
    if (WIFSIGNALED(status) && WTERMSIG(status) != SIGXCPU && !killed &&
        std::uint64_t(usage.ru_maxrss) * 1024 >= limits.bytes / 2)
        run.outOfMemory = true;
    // 127 is the status after a failed execv. It counts as a failed start only when no body was
    // started.
    run.startFailed = !killed && WIFEXITED(status) && WEXITSTATUS(status) == 127 &&
                      std::none_of(run.started.begin(), run.started.end(), [](bool s) { return s; });
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || (WTERMSIG(status) == SIGKILL && !killed)))
        run.timedOut = true;
    // The child ended between two bodies, for instance right after reporting a fault, so no body
    // is to be blamed for its end.
    if (run.current && run.finished[*run.current])
        run.current.reset();
    return run;
}

std::string signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "invalid memory access (SIGSEGV)";
    case SIGBUS:
        return "bus error (SIGBUS)";
    case SIGFPE:
        return "arithmetic fault (SIGFPE)";
    case SIGABRT:
        return "abort (SIGABRT)";
    case SIGILL:
        return "illegal instruction (SIGILL)";
    default:
        return common::format("signal {}", signal);
    }
}

} // namespace bodycheck
} // namespace

std::string loadWholeBody(std::istream& stream)
{
    // Only the reason is passed on, empty when the body loaded. Running out of memory leaves as
    // std::bad_alloc.
    return bodycheck::loadWhole(stream).reason;
}

std::filesystem::path bodyVerdictFolder()
{
    // Relative paths in the two cache variables are ignored, as they would depend on the working
    // directory. Without HOME the folder does end up under the current one.
    if (const char* own = std::getenv("KORVELLE_CACHE_DIR"); own && *own && std::filesystem::path(own).is_absolute())
        return std::filesystem::path(own) / "body-verdicts";
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache && std::filesystem::path(cache).is_absolute())
        return std::filesystem::path(cache) / "korvelle" / "body-verdicts";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".cache" / "korvelle" / "body-verdicts";
}

std::vector<BodySource> stationBodies(const std::shared_ptr<sdf::Element>& station)
{
    std::vector<BodySource> bodies;
    if (!station)
        return bodies;
    // Library objects by id. Bodies are resolved only after the whole walk, since a library object
    // may come after the body that names it. Id 0 is not entered, and of two elements with the
    // same id the first met stays.
    std::unordered_map<unsigned, std::shared_ptr<sdf::Element>> objects;
    std::vector<std::shared_ptr<sdf::Element>> found;
    std::vector<std::shared_ptr<sdf::Element>> stack{station};
    while (!stack.empty()) {
        const std::shared_ptr<sdf::Element> element = stack.back();
        stack.pop_back();
        if (const unsigned id = element->getId(); id != 0)
            objects.emplace(id, element);
        if (element->label() == "body")
            found.push_back(element);
        const auto& children = element->elements();
        // Pushed in reverse, so that the stack gives the children back in document order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    for (const auto& element : found) {
        const sdf::Element& body = *element;
        if (body.get("geometry/file_type", "") != "brep")
            continue;
        const std::string uri = body.get("geometry/uri", "");
        BodySource source{sdf::ShownName(body.get("name", "")), {}, {}, element, {}};
        try {
            if (uri.starts_with("station")) {
                source.file = UriToFilePath(uri);
            } else if (uri.starts_with("vtlib://")) {
                const std::string_view rest = std::string_view(uri).substr(8);
                const auto colon = rest.find(':');
                if (colon == std::string_view::npos)
                    continue;
                const auto library = objects.find(station::ParseLibraryObjectId(rest.substr(0, colon)));
                if (library == objects.end())
                    continue;
                source.file = UriToFilePath(library->second->get("uri", ""));
                source.entry = std::string(rest.substr(colon + 1));
            } else {
                continue;
            }
        } catch (const std::exception& error) {
            // A library URI that cannot be resolved drops the body; a station URI keeps it with
            // its problem, and checkBodies refuses it without reading.
            if (!uri.starts_with("station"))
                continue;
            // Not read, and said like every other body the opening leaves out.
            source.problem = error.what();
        }
        bodies.push_back(std::move(source));
    }
    return bodies;
}

// Gives one verdict per body, in the order of bodies. undecided holds the indices that need a
// child, and keys the names under which their verdicts are kept.
std::vector<BodyVerdict> checkBodies(const std::vector<BodySource>& bodies, const BodyCheckLimits& limits,
                                     const std::function<void(std::size_t, std::size_t)>& progress,
                                     const std::atomic<bool>* stop)
{
    using namespace bodycheck;
    std::vector<BodyVerdict> verdicts(bodies.size());
    std::vector<std::string> keys(bodies.size());
    std::vector<std::size_t> undecided;
    std::size_t done = 0;
    // Each body is counted once, when its verdict falls, so done ends at bodies.size(). A body put
    // off to another child is not counted until then.
    const auto report = [&](std::size_t more) {
        done += more;
        if (progress)
            progress(done, bodies.size());
    };
    report(0);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i].problem.empty()) {
            verdicts[i] = {false, bodies[i].problem};
            report(1);
            continue;
        }
        try {
            const std::string bytes = readBytes(bodies[i]);
            // A verdict is kept only for bytes that passed the gate below
            // (under the same check, which names the verdicts).
            keys[i] = verdictKey(bytes, limits);
            if (const auto kept = keptVerdict(keys[i])) {
                verdicts[i] = *kept;
                report(1);
                continue;
            }
            // The fast first gate: counts that ask for more than the file
            // holds or than any real part has need no child.
            common::MemoryReadBuffer buffer(bytes.data(), bytes.size());
            std::istream stream(&buffer);
            const station::ShapeFileVerdict counts = station::checkShapeFile(stream);
            if (!counts.sound) {
                AppLogger::inst().error(common::format("body {}: {} refused before reading, at byte {}: {}",
                                                       bodies[i].name, bodies[i].file, counts.offset, counts.reason));
                verdicts[i] = {false, damaged(counts.reason)};
                report(1);
                continue;
            }
        } catch (const std::exception& error) {
            // A file that cannot be read refuses this body alone. Nothing is kept for it, as the
            // next attempt may succeed.
            verdicts[i] = {false, common::format("its shape file cannot be read: {}", error.what())};
            report(1);
            continue;
        }
        undecided.push_back(i);
    }

    // Left empty when the folder is unknown; the loop below then refuses every undecided body.
    // With nothing undecided the program is not looked for.
    std::filesystem::path program;
    try {
        if (!undecided.empty())
            program = programPath();
    } catch (const std::exception& error) {
        AppLogger::inst().error(common::format("cannot check bodies: {}", error.what()));
    }
    // Position in undecided. Each round gives everything from here on to one child and moves on
    // past the bodies it settled.
    std::size_t next = 0;
    while (next < undecided.size()) {
        const auto refuseRest = [&](const std::string& reason) {
            // Reported before the loop, because the loop moves next and the difference would then
            // be 0.
            report(undecided.size() - next);
            for (; next < undecided.size(); ++next)
                verdicts[undecided[next]] = {false, reason};
        };
        if (stop && stop->load()) {
            refuseRest("it was not checked: the opening was stopped");
            break;
        }
        if (program.empty()) {
            refuseRest("it could not be checked: the body check program is missing");
            break;
        }
        std::vector<const BodySource*> list;
        for (std::size_t k = next; k < undecided.size(); ++k)
            list.push_back(&bodies[undecided[k]]);
        ChildRun run;
        try {
            run = runChild(program, list, limits, report, stop);
        } catch (const std::exception& error) {
            AppLogger::inst().error(error.what());
            refuseRest(common::format("it could not be checked: {}", error.what()));
            break;
        }
        if (run.startFailed || std::none_of(run.started.begin(), run.started.end(), [](bool s) { return s; })) {
            AppLogger::inst().error(common::format("{} ended before checking a body (status {})", program,
                                                   run.status));
            // No body can be blamed when none was started, and another child would most likely end
            // the same way, so the rest is refused and the loop ends.
            refuseRest(common::format("it could not be checked: {} could not be started", program.filename()));
            break;
        }
        // Holds when the child settled its whole list. Otherwise, if it ended on body 3 of 10
        // (counted from 0), verdicts 0 to 2 are taken, 3 is refused and the next child begins at
        // 4.
        std::size_t resume = next + list.size();
        for (std::size_t k = 0; k < list.size(); ++k) {
            const std::size_t body = undecided[next + k];
            if (run.finished[k]) {
                verdicts[body] = *run.finished[k];
                keepVerdict(keys[body], verdicts[body]);
                continue;
            }
            if (!run.current || *run.current != k) {
                // Not reached before the child ended: the next child's.
                resume = std::min(resume, next + k);
                break;
            }
            // The body the child ended on. One that the child reached after
            // spending time on others is tried again by a child of its own.
            const bool alone = k == 0 || run.cpuAtCurrent < 50;
            // With a limit of 60 s, a body started after 55 s had only 5 s for itself. It becomes
            // the first of the next child's list, where k is 0 and the result counts. Less than 50
            // ms spent before it is ignored. Faults are not tried again.
            if ((run.timedOut || run.outOfMemory) && !alone) {
                resume = next + k;
                break;
            }
            std::string reason;
            const bool stopped = stop && stop->load();
            if (stopped)
                reason = "it was not checked: the opening was stopped";
            else if (run.timedOut)
                reason = common::format("loading it took more than {} s of processor time", limits.seconds);
            else if (run.outOfMemory)
                reason = common::format("loading it needed more than {} MB of memory", limits.bytes >> 20);
            else if (WIFSIGNALED(run.status))
                reason = damaged(common::format("loading it faulted ({})", signalName(WTERMSIG(run.status))));
            else
                reason = damaged(common::format("loading it ended the check (exit status {})",
                                                WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1));
            // The entry is shown after a colon only for a body inside an archive.
            AppLogger::inst().error(common::format("body {} ({}{}{}) refused: {}", bodies[body].name,
                                                   bodies[body].file, bodies[body].entry.empty() ? "" : ":",
                                                   bodies[body].entry, reason));
            verdicts[body] = {false, reason};
            report(1);
            // Out of time depends on the machine's load: checked again next time.
            if (!run.timedOut && !stopped)
                keepVerdict(keys[body], verdicts[body]);
            resume = next + k + 1;
            break;
        }
        next = resume;
    }
    return verdicts;
}

std::string checkLibraryBody(const std::string& uri, const std::string& name, const BodyCheckLimits& limits)
{
    std::optional<LibraryEntry> library;
    try {
        library = LibraryEntryOfUri(uri);
    } catch (const std::exception& error) {
        return common::format("its shape file cannot be read: {}", error.what());
    }
    // A URI that names no library entry gives no objection.
    if (!library)
        return {};
    // One child for every body of the library object (an imported robot's
    // links): the verdicts are kept, so the others' first reads find theirs.
    std::vector<BodySource> bodies{BodySource{name, library->archive, library->entry, nullptr, {}}};
    // Only bodies from the same archive join; the asked one is left out here because it already
    // stands first.
    for (BodySource& other : stationBodies(library->owner))
        if (other.file == library->archive && !other.entry.empty() && other.entry != library->entry)
            bodies.push_back(std::move(other));
    const std::vector<BodyVerdict> verdicts = checkBodies(bodies, limits);
    // The asked body went in first, so its verdict is at the front. The others' verdicts serve
    // only to fill the cache.
    return verdicts.front().loadable ? std::string() : verdicts.front().reason;
}

int runBodyCheckChild()
{
    using namespace bodycheck;
    // Reads to the end of input, so nothing is reported before the parent has sent the whole list.
    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::vector<BodySource> list;
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t fileEnd = input.find('\0', at);
        // A record cut off before its second NUL is dropped, together with whatever follows.
        if (fileEnd == std::string::npos)
            break;
        const std::size_t entryEnd = input.find('\0', fileEnd + 1);
        if (entryEnd == std::string::npos)
            break;
        BodySource body;
        body.file = input.substr(at, fileEnd - at);
        body.entry = input.substr(fileEnd + 1, entryEnd - fileEnd - 1);
        list.push_back(std::move(body));
        at = entryEnd + 1;
    }
    // Written straight to the descriptor without a buffer, so a line is out before a fault in the
    // next step can end the process. A report that cannot be written ends the child with status 2.
    const auto say = [](const std::string& line) {
        std::string_view text = line;
        while (!text.empty()) {
            const ssize_t written = ::write(ReportDescriptor, text.data(), text.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                std::_Exit(2);
            text.remove_prefix(std::size_t(written));
        }
    };
    for (std::size_t k = 0; k < list.size(); ++k) {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        // User and system time together, in milliseconds: 1 s + 250000 us of user and 100000 us of
        // system time give 1350.
        const long cpu = long(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                         long(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
        // Sent before the file is touched: if loading ends the process, this line tells the parent
        // which body it was on.
        say(common::format("start {} {}\n", k, cpu));
        Outcome outcome;
        try {
            std::string bytes;
            try {
                bytes = readBytes(list[k]);
            } catch (const std::bad_alloc&) {
                // Passed on to the outer handler; the next one would report lack of memory as an
                // unreadable file.
                throw;
            } catch (const std::exception& error) {
                say(common::format("refused {} {}\n", k,
                                   oneLine(common::format("its shape file cannot be read: {}", error.what()))));
                continue;
            }
            common::MemoryReadBuffer buffer(bytes.data(), bytes.size());
            std::istream stream(&buffer);
            outcome = loadWhole(stream);
        } catch (const std::bad_alloc&) {
            say(common::format("memory {}\n", k));
            // The body gets no verdict from this child; the parent decides whether to refuse it or
            // give it a fresh one. _Exit runs no destructors or exit handlers.
            std::_Exit(EndedInDoubt);
        }
        if (outcome.reason.empty())
            say(common::format("loadable {}\n", k));
        else
            say(common::format("refused {} {}\n", k, oneLine(outcome.reason)));
        // The refusal is already sent, so the parent keeps it and starts the next child at the
        // following body.
        if (outcome.faulted)
            std::_Exit(EndedInDoubt);
    }
    return 0;
}

} // namespace vtl::geometry

// (This file may be batched with others into one unit.)
#undef KORVELLE_BODY_CHECK_SANITIZED
