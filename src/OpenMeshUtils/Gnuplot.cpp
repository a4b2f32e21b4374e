/*
 * Starts gnuplot as a child process and sends it text commands over a socket connected to its
 * standard input. Open must succeed before anything is sent; Close ends the input, waits for the
 * child and then deletes the data files. Plots of values are first written to a temporary file
 * whose name goes into the command, while lines and formulas are sent directly. The style, the
 * plot count and the list of temporary files are kept between calls, so a later plot is added to
 * the picture of the earlier ones.
 */
#include "OpenMeshUtils/Gnuplot.h"

#include "common/AtomicFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const executableName = "gnuplot";
const std::size_t maxTemporaryFiles = 26;
const std::string tooManyFiles = "Maximum number of temporary files reached (27): cannot open more files";
const std::string cannotMakeName = "Cannot create temporary file: exiting plot";
const std::string cannotCreate = "Cannot create temorary file: exiting plot";

void RefuseLineEnds(const std::string& text)
{
    if (text.find_first_of("\r\n") != std::string::npos)
        throw GnuplotException("A gnuplot text must not hold a line end");
}

// A double-quoted gnuplot string that shows text as it is: backslashes and
// quotes are escaped, and a backquote is written as an octal escape, since
// gnuplot runs backquoted text as a system command even inside double
// quotes before it reads the string.
std::string Quoted(const std::string& text)
{
    RefuseLineEnds(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        if (c == '`')
            quoted += "\\140";
        else
            quoted += c;
    }
    return quoted + '"';
}

// Six significant digits whatever the C library's locale.
std::string Number(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

// The first directory of PATH holding an executable gnuplot; empty entries
// (the current folder) are not searched.
std::string FindExecutable()
{
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::stringstream entries(path);
    std::string directory;
    while (std::getline(entries, directory, ':')) {
        if (directory.empty())
            continue;
        const std::string candidate = directory + "/" + executableName;
        struct stat info{};
        // The regular-file test matters because a directory may also carry execute permission.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace

Gnuplot::Gnuplot()
{
    Open();
}

Gnuplot::Gnuplot(const std::string& style_)
{
    Open();
    SetStyle(style_);
}

Gnuplot::Gnuplot(const std::string& title, const std::string& style_, const std::string& xLabel,
                 const std::string& yLabel, const std::vector<double>& values)
{
    Open();
    // An exception from a constructor skips the destructor, so the running child, the socket and
    // the data files are released here.
    try {
        if (values.empty())
            throw GnuplotException("vector too small");
        // An empty style means lines here, whereas SetStyle turns an unknown name into points.
        SetStyle(style_.empty() ? "lines" : style_);
        SetXLabel(xLabel.empty() ? "X" : xLabel);
        SetYLabel(yLabel.empty() ? "Y" : yLabel);
        PlotX(values, title);
        Prompt();
    } catch (...) {
        Close();
        throw;
    }
}

Gnuplot::Gnuplot(const std::string& title, const std::string& style_, const std::string& xLabel,
                 const std::string& yLabel, const std::vector<double>& x, const std::vector<double>& y)
{
    Open();
    try {
        if (x.empty() || y.empty())
            throw GnuplotException("vectors too small");
        SetStyle(style_.empty() ? "lines" : style_);
        SetXLabel(xLabel.empty() ? "X" : xLabel);
        SetYLabel(yLabel.empty() ? "Y" : yLabel);
        PlotXY(x, y, title);
        Prompt();
    } catch (...) {
        Close();
        throw;
    }
}

Gnuplot::~Gnuplot()
{
    Close();
}

// Either sets pipe, child and valid together or throws with both socket ends closed, since no
// destructor runs for an object whose constructor throws.
void Gnuplot::Open()
{
    const std::string executable = FindExecutable();
    if (executable.empty()) {
        valid = false;
        throw GnuplotException("Can't find gnuplot in your PATH");
    }
    // A socket rather than a pipe: a write after gnuplot has gone then
    // fails with an error instead of a SIGPIPE that ends the program.
    int ends[2];
    // Close-on-exec keeps both descriptors out of the child, apart from the copy made as its
    // standard input. If gnuplot inherited the program's end, it would never see its input end and
    // Close would wait for ever.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        valid = false;
        throw GnuplotException("Couldn't open connection to gnuplot");
    }
    // Started directly, not through a shell, so nothing in PATH or the
    // name is read as shell syntax.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    std::array<char*, 2> argv{const_cast<char*>(executableName), nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    // The child's end is closed next, whatever the outcome; a copy kept open by the program would
    // stop sends from failing once gnuplot has gone.
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        valid = false;
        throw GnuplotException("Couldn't open connection to gnuplot");
    }
    ::shutdown(ends[0], SHUT_RD);
    pipe = ends[0];
    child = pid;
    plotCount = 0;
    valid = true;
}

// The order matters: closing the socket gives gnuplot its end of input, which makes it exit, and
// only then can the wait finish. Resetting pipe and child lets a second call pass without closing
// or waiting again.
void Gnuplot::Close() noexcept
{
    bool failed = false;
    if (pipe >= 0) {
        failed = ::close(pipe) != 0;
        pipe = -1;
    }
    if (child > 0) {
        int status = 0;
        pid_t waited;
        do
            waited = ::waitpid(child, &status, 0);
        while (waited < 0 && errno == EINTR);
        failed = failed || waited != child;
        child = -1;
    }
    if (failed)
        std::cerr << "Problem closing communication to gnuplot" << std::endl;
    // Removed once gnuplot has ended, so it never misses a file it was
    // still to read.
    for (const std::string& file : temporaryFiles) {
        // The error code overload keeps a failed removal from throwing out of a noexcept function.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    temporaryFiles.clear();
    valid = false;
}

void Gnuplot::Command(const std::string& command)
{
    const std::string line = command + "\n";
    std::size_t sent = 0;
    // The socket may take only part of the line, so the rest is sent in further rounds. Success
    // means the bytes were handed over, not that gnuplot accepted the command.
    while (sent < line.size()) {
        const ssize_t n = ::send(pipe, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw GnuplotException("Couldn't write to gnuplot");
        sent += std::size_t(n);
    }
}

void Gnuplot::SetStyle(const std::string& style_)
{
    static const char* const known[] = {"lines", "points",    "linespoints", "impulses",    "dots",
                                        "steps", "errorbars", "boxes",       "boxerrorbars"};
    // The style is put into plot commands unquoted, so only names from the list are stored.
    const bool listed = std::any_of(std::begin(known), std::end(known), [&](const char* s) { return style_ == s; });
    style = listed ? style_ : "points";
}

void Gnuplot::SetXLabel(const std::string& label)
{
    Command("set xlabel " + Quoted(label));
}

void Gnuplot::SetYLabel(const std::string& label)
{
    Command("set ylabel " + Quoted(label));
}

// replot adds to the picture that plot began. The count rises after Command returns, so a failed
// first plot leaves the verb at plot.
std::string Gnuplot::Verb() const
{
    return plotCount <= 0 ? "plot" : "replot";
}

template <typename Write>
std::string Gnuplot::WriteDataFile(Write&& write, std::string& failure)
{
    if (temporaryFiles.size() >= maxTemporaryFiles) {
        failure = tooManyFiles;
        return {};
    }
    std::filesystem::path file;
    try {
        file = vtl::common::createUniqueFile(vtl::common::GetPrivateTempDir(), "gnuploti");
    } catch (const std::exception&) {
        failure = cannotMakeName;
        return {};
    }
    std::ofstream stream(file, std::ios::trunc);
    if (!stream) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        failure = cannotCreate;
        return {};
    }
    // Registered before writing so that Close will remove it. The stream closes when the function
    // returns, which flushes the data before PlotFile names the file to gnuplot.
    temporaryFiles.push_back(file.string());
    stream.imbue(std::locale::classic());
    write(stream);
    return file.string();
}

void Gnuplot::PlotFile(const std::string& file, const std::string& title)
{
    std::string command = Verb() + " " + Quoted(file);
    if (title.empty())
        command += " with " + style;
    else
        command += " title " + Quoted(title) + " with " + style;
    Command(command);
    ++plotCount;
}

void Gnuplot::PlotX(const std::vector<double>& values, const std::string& title)
{
    // Quoted would refuse the title too, but only after a data file had been made and counted.
    RefuseLineEnds(title);
    std::string failure;
    const std::string file = WriteDataFile(
        [&](std::ostream& out) {
            // With a single column gnuplot takes the row number, from 0, as x.
            for (const double v : values)
                out << v << '\n';
        },
        failure);
    if (file.empty()) {
        // A failure is reported and the plot skipped, whereas PlotXY throws.
        std::cerr << failure << std::endl;
        return;
    }
    PlotFile(file, title);
}

void Gnuplot::PlotXY(const std::vector<double>& x, const std::vector<double>& y, const std::string& title)
{
    // Vectors of unequal length draw nothing and raise no error.
    if (x.size() != y.size())
        return;
    RefuseLineEnds(title);
    std::string failure;
    const std::string file = WriteDataFile(
        [&](std::ostream& out) {
            for (std::size_t i = 0; i < x.size(); ++i)
                out << x[i] << ' ' << y[i] << '\n';
        },
        failure);
    if (file.empty())
        throw GnuplotException(failure == tooManyFiles ? failure + "\n" : failure);
    PlotFile(file, title);
}

void Gnuplot::PlotSlope(double a, double b, const std::string& title)
{
    // With a = 2, b = -1, style lines and an empty title, the first plot is sent as: plot 2 * x +
    // -1 title "no title" with lines
    Command(Verb() + " " + Number(a) + " * x + " + Number(b) + " title " + Quoted(title.empty() ? "no title" : title)
            + " with " + style);
    ++plotCount;
}

void Gnuplot::PlotEquation(const std::string& formula, const std::string& title)
{
    Command(Verb() + " " + formula + " title " + Quoted(title.empty() ? "no title" : title) + " with " + style);
    ++plotCount;
}

void Gnuplot::Prompt()
{
    std::cout << "Press enter to continue" << std::endl;
    // Clears an earlier end-of-file or error so the read can wait again. End of input finishes the
    // wait just as a line end does.
    std::cin.clear();
    for (int c = std::cin.get(); c != '\n' && c != std::char_traits<char>::eof(); c = std::cin.get()) {
    }
}
