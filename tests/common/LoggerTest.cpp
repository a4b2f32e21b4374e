/*
 * Covers the logging path from text formatting to the lines in the file. FileLogger is tested on
 * files of its own, and most tests close the logger in an inner block before they read the file
 * back. AppLogger is one instance shared by the process, so its test reads the file while the
 * logger is still open and restores the level it changed. The format and level parsing tests need
 * no files.
 */
#include "common/AppLogger.h"
#include "common/FileLogger.h"
#include "common/Format.h"
#include "common/Paths.h"
#include "common/Timer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace vtl;
using namespace vtl::common::test;

namespace {

// An empty file gives no lines, and a final newline adds no empty last line.
std::vector<std::string> lines(const fs::path& file)
{
    std::vector<std::string> result;
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Has no conversion to text except its operator<<, so it shows that format falls back on stream
// output.
struct Streamed {
    double x;
};

// Found through argument-dependent lookup from inside the format template; the attribute silences
// a warning where the compiler sees no direct use.
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Streamed& value)
{
    return os << '<' << value.x << '>';
}

void logAllLevels(FileLogger& logger)
{
    logger.trace("t");
    logger.debug("d");
    logger.info("i");
    logger.warn("w");
    logger.error("e");
}

} // namespace

TEST(FileLoggerTest, WritesLinesAtOrAboveItsLevel)
{
    TempDir dir;
    struct Case {
        LogLevel level;
        std::vector<std::string> expected;
    };
    // The expected fragments start inside the level's bracket, since the timestamp before it
    // changes from run to run.
    const std::vector<Case> cases{
        {LogLevel::trace, {"trace] [station] t", "debug] [station] d", "info] [station] i", "warn] [station] w",
                           "error] [station] e"}},
        {LogLevel::info, {"info] [station] i", "warn] [station] w", "error] [station] e"}},
        {LogLevel::error, {"error] [station] e"}},
        {LogLevel::off, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        // Each level gets its own file, because a logger appends and would otherwise add to the
        // lines of the previous case. The logs folder does not exist yet, so the logger has to
        // create it.
        fs::path file = dir / "logs" / (std::to_string(static_cast<int>(c.level)) + ".log");
        {
            FileLogger logger("station", file, c.level, false);
            logAllLevels(logger);
        }
        auto written = lines(file);
        ASSERT_EQ(written.size(), c.expected.size());
        const std::regex layout(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(trace|debug|info|warn|error)\] .*)");
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_TRUE(std::regex_match(written[i], layout)) << written[i];
            EXPECT_NE(written[i].find(c.expected[i]), std::string::npos) << written[i];
        }
    }
}

TEST(FileLoggerTest, TakesTheLevelAsANumberAndAppends)
{
    TempDir dir;
    fs::path file = dir / "station.log";
    {
        FileLogger logger("station", file, 0, false);
        EXPECT_EQ(logger.level(), LogLevel::trace);
        logger.trace("first");
    }
    {
        // Opens the same file again; had it been truncated, the line "first" would be lost. The
        // number 3 stands for warn, so the info line is dropped until setLevel lowers the
        // threshold.
        FileLogger logger("station", file, 3, false);
        EXPECT_EQ(logger.level(), LogLevel::warn);
        logger.info("dropped");
        logger.setLevel(LogLevel::info);
        // The message brings its own newline, which must not lead to an empty third line.
        logger.info("second\n");
    }
    auto written = lines(file);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_TRUE(written[0].ends_with("first"));
    EXPECT_TRUE(written[1].ends_with("second"));
}

TEST(FileLoggerTest, LinesFromManyThreadsStayWhole)
{
    TempDir dir;
    fs::path file = dir / "threads.log";
    {
        FileLogger logger("threads", file, LogLevel::trace, false);
        std::vector<std::thread> threads;
        // The loop variable t is captured by value, because it changes while the threads run; the
        // logger is shared by reference.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&logger, t] {
                for (int i = 0; i < 200; ++i)
                    logger.info(common::format("thread {} line {} {}", t, i, std::string(100, 'x')));
            });
        // All threads must be joined before the block ends and destroys the logger they use.
        for (auto& thread : threads)
            thread.join();
    }
    auto written = lines(file);
    // 4 threads with 200 lines each give 800. A lost line changes the count, and two mixed lines
    // fail the pattern below, which wants exactly 100 x at the end.
    ASSERT_EQ(written.size(), 800u);
    const std::regex whole(R"(.* \[info\] \[threads\] thread \d line \d+ x{100})");
    for (const auto& line : written)
        ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

TEST(FileLoggerTest, UnopenableFileIsAnError)
{
    TempDir dir;
    fs::create_directories(dir / "folder");
    // The path names an existing folder, which cannot be opened as a log file.
    EXPECT_THROW(FileLogger("x", dir / "folder", LogLevel::info, false), std::runtime_error);
}

TEST(FormatTest, FillsPlaceholdersInOrder)
{
    EXPECT_EQ(common::format("{} to {}", 1, "two"), "1 to two");
    EXPECT_EQ(common::format("{}{}", std::string("a"), std::string_view("b")), "ab");
    // A placeholder without an argument stays in the text as it is, while the next case shows that
    // surplus arguments are ignored.
    EXPECT_EQ(common::format("{} and {}", 0.1), "0.1 and {}");
    EXPECT_EQ(common::format("only {}", 1, 2), "only 1");
    EXPECT_EQ(common::format("{} {} {} {}", true, 'c', -2.5e-7, 4294967295u), "true c -2.5e-07 4294967295");
    // The path appears without the quotes that its stream operator would add.
    EXPECT_EQ(common::format("path {}", fs::path("/a/b")), "path /a/b");
    // An enum class has no text form here and prints as its number, 3 for warn.
    EXPECT_EQ(common::format("{} {}", LogLevel::warn, 1e300), "3 1e+300");
    EXPECT_EQ(common::format("no placeholders"), "no placeholders");
    const char* missing = nullptr;
    char buffer[] = "buffer";
    // A null C string becomes a fixed text instead of being read, and a writable char array is
    // treated as a string.
    EXPECT_EQ(common::format("{} {}", missing, buffer), "(null) buffer");
    EXPECT_EQ(common::format("value {}", Streamed{1.5}), "value <1.5>");
}

TEST(LogLevelTest, ParsesNamesAndNumbers)
{
    // Names match regardless of case, "warning" is an alias of warn, and digits give the level by
    // number. Unknown text gives nullopt, so the caller picks the fallback.
    EXPECT_EQ(parseLogLevel("TRACE"), LogLevel::trace);
    EXPECT_EQ(parseLogLevel("warning"), LogLevel::warn);
    EXPECT_EQ(parseLogLevel("4"), LogLevel::error);
    EXPECT_EQ(parseLogLevel("off"), LogLevel::off);
    EXPECT_EQ(parseLogLevel("loud"), std::nullopt);
    EXPECT_EQ(toString(LogLevel::debug), "debug");
}

TEST(AppLoggerTest, WritesToAPrivateFileInTheLogFolder)
{
    auto& logger = AppLogger::inst();
    EXPECT_EQ(&logger, &AppLogger::inst());
    fs::path file = logger.file();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.parent_path(), common::GetLogDir());
    EXPECT_EQ(file.filename().string().rfind("korvelle-", 0), 0u);
    struct stat info{};
    ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Later tests share this logger, so its level is remembered and restored below.
    LogLevel old = logger.level();
    logger.setLevel(LogLevel::trace);
    {
        // The timer writes its line when it is destroyed, at trace level, so the block must end
        // before the level is raised again.
        common::Timer timer("loading the cell");
    }
    logger.setLevel(LogLevel::info);
    logger.debug("hidden debug line");
    logger.info("visible info line");
    logger.setLevel(old);

    std::string text = readFile(file);
    // The character class also admits exponents, because a very short time may print as something
    // like 5e-05.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\[trace\] \[app\] loading the cell: [0-9.e+-]+ ms)")));
    EXPECT_EQ(text.find("hidden debug line"), std::string::npos);
    EXPECT_NE(text.find("visible info line"), std::string::npos);
}
