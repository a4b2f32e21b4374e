/*
 * Runs the Gnuplot wrapper against a shell script named gnuplot that stands first in PATH and
 * appends whatever it is sent to a record file. A test drives the wrapper, lets it go out of scope
 * and then compares the recorded lines with the expected commands. That order matters: the record
 * is complete once the wrapper has closed its end, while the temporary data files must be read
 * before that, since the destructor removes them. TearDown puts PATH back and deletes the folder.
 */
#include "CamTestSupport.h"

#include "OpenMeshUtils/Gnuplot.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder with a fake gnuplot that appends its input to a record file,
// put in front of PATH for the test.
class GnuplotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("korvelle-gnuplot-test-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        record = folder / "record.txt";
        const fs::path script = folder / "gnuplot";
        // The unnamed stream closes at the end of this statement, so the script is fully written
        // before anything runs it. Appending keeps the lines of several wrappers started in one
        // test.
        std::ofstream(script) << "#!/bin/sh\nexec /bin/cat >> '" << record.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        // The text is copied into oldPath before setenv runs, because setenv may invalidate the
        // pointer. The pointer is null when PATH is not set.
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        ::setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(folder);
    }

    std::vector<std::string> RecordedLines() const
    {
        std::vector<std::string> lines;
        std::istringstream text(ReadFile(record));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path folder, record;
    std::string oldPath;
};

TEST_F(GnuplotTest, SendsPlotThenReplotAndRemovesItsFiles)
{
    std::vector<std::string> files;
    std::string firstData, secondData;
    {
        Gnuplot plot("lines");
        EXPECT_EQ(plot.GetStyle(), "lines");
        plot.SetXLabel("time");
        plot.SetYLabel("a \"quoted\" `id` label");
        // A command is the developer's own gnuplot text: two lines are two commands.
        plot.Command("set grid\nset key");
        plot.PlotX({1.5, 2, 1e7}, "");
        plot.PlotXY({1, 2}, {3.25, 4}, "pairs");
        // The vectors differ in length, so this call sends no command and makes no file; the count
        // below stays at 2.
        plot.PlotXY({1, 2}, {3}, "ignored");
        plot.PlotSlope(2, -0.5, "");
        plot.SetStyle("Points");
        plot.PlotEquation("sin(x)", "wave");
        files = plot.GetTemporaryFiles();
        ASSERT_EQ(files.size(), 2u);
        // The data has to be read inside this block, while the wrapper is alive and its files
        // exist.
        firstData = ReadFile(files[0]);
        secondData = ReadFile(files[1]);
        EXPECT_EQ(plot.GetStyle(), "points");
    }
    EXPECT_EQ(firstData, "1.5\n2\n1e+07\n");
    EXPECT_EQ(secondData, "1 3.25\n2 4\n");
    for (const auto& file : files) {
        EXPECT_FALSE(fs::exists(file)) << file;
        EXPECT_EQ(fs::path(file).filename().string().rfind("gnuploti", 0), 0u);
    }
    // The first drawing is sent as plot and later ones as replot, which adds to the picture.
    // Backquotes become \140, because gnuplot would run text between them as a shell command even
    // within double quotes. An empty title is left out for data but becomes "no title" for a
    // slope.
    const std::vector<std::string> expected = {
        "set xlabel \"time\"",
        "set ylabel \"a \\\"quoted\\\" \\140id\\140 label\"",
        "set grid",
        "set key",
        "plot \"" + files[0] + "\" with lines",
        "replot \"" + files[1] + "\" title \"pairs\" with lines",
        "replot 2 * x + -0.5 title \"no title\" with lines",
        "replot sin(x) title \"wave\" with points",
    };
    EXPECT_EQ(RecordedLines(), expected);
}

TEST_F(GnuplotTest, RefusesLineEndsInLabelsAndTitlesAndTooManyFiles)
{
    Gnuplot plot;
    EXPECT_EQ(plot.GetStyle(), "points");
    // A label becomes part of one command line, so a line end in it would start a second command,
    // here a system call.
    EXPECT_THROW(plot.SetXLabel("x\"\nsystem \"touch owned\""), GnuplotException);
    EXPECT_THROW(plot.PlotSlope(1, 2, "a\rb"), GnuplotException);
    for (int i = 0; i < 26; ++i)
        plot.PlotXY({1}, {2}, "");
    EXPECT_EQ(plot.GetTemporaryFiles().size(), 26u);
    // The 27th file is refused with 26 open. PlotXY throws, whereas PlotX below prints the same
    // text to standard error and returns.
    EXPECT_EQ(MessageOf([&] { plot.PlotXY({1}, {2}, ""); }),
              "Maximum number of temporary files reached (27): cannot open more files\n");
    ::testing::internal::CaptureStderr();
    plot.PlotX({1}, "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Maximum number of temporary files reached (27): cannot open more files\n");
    EXPECT_EQ(plot.GetTemporaryFiles().size(), 26u);
}

TEST_F(GnuplotTest, StylesAndConstructorErrors)
{
    for (const char* style : {"lines", "points", "linespoints", "impulses", "dots", "steps", "errorbars", "boxes",
                              "boxerrorbars"}) {
        Gnuplot plot(style);
        EXPECT_EQ(plot.GetStyle(), style);
    }
    for (const char* style : {"", "LINES", "surface"}) {
        Gnuplot plot(style);
        EXPECT_EQ(plot.GetStyle(), "points");
    }
    EXPECT_EQ(MessageOf([] { Gnuplot("t", "", "", "", std::vector<double>{}); }), "vector too small");
    EXPECT_EQ(MessageOf([] { Gnuplot("t", "", "", "", {1.0}, std::vector<double>{}); }), "vectors too small");
    ::setenv("PATH", (folder / "empty").c_str(), 1);
    // PATH now names a folder that was not created, so the lookup fails. TearDown restores PATH
    // from oldPath.
    EXPECT_EQ(MessageOf([] { Gnuplot(); }), "Can't find gnuplot in your PATH");
}

TEST_F(GnuplotTest, PlottingConstructorPlotsWithDefaultsAndWaitsForALine)
{
    // Standard input at its end stands for the user pressing enter.
    const int savedInput = ::dup(STDIN_FILENO);
    const int empty = ::open("/dev/null", O_RDONLY);
    ::dup2(empty, STDIN_FILENO);
    ::close(empty);
    ::testing::internal::CaptureStdout();
    {
        // Empty strings select the defaults: style "lines" here, unlike the "points" of the plain
        // constructor, and labels X and Y.
        Gnuplot plot("values", "", "", "", {1.0, 2.0}, {3.0, 4.0});
        EXPECT_EQ(plot.GetStyle(), "lines");
    }
    const std::string shown = ::testing::internal::GetCapturedStdout();
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    // Reading at the end of input leaves std::cin in a failed state that outlasts the restored
    // descriptor and would make later reads in this process fail.
    std::cin.clear();
    EXPECT_EQ(shown, "Press enter to continue\n");
    const auto lines = RecordedLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "set xlabel \"X\"");
    EXPECT_EQ(lines[1], "set ylabel \"Y\"");
    EXPECT_EQ(lines[2].rfind("plot \"", 0), 0u);
    EXPECT_NE(lines[2].find("\" title \"values\" with lines"), std::string::npos);
}

} // namespace
