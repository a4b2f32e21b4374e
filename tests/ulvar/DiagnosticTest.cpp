/*
 * Checks how a diagnostic goes from a message id to its final text: the level and text tables, the
 * filling of placeholders, the console output with a source excerpt, and the error counts. The
 * low-level tests give an engine its client directly, while the later ones report through the
 * current session, as a Location or ReportDiagnostic does. A message is delivered when its builder
 * is destroyed, and a location keeps a pointer to its file name, so that string must outlive the
 * reports.
 */
#include "TestSupport.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/common/Diagnostic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// A private folder for source files that the excerpts read.
class SourceFolder {
public:
    SourceFolder()
    {
        // mkdtemp overwrites the X characters in place, so it needs this writable string, which
        // then holds the real folder name. It returns null on failure.
        std::string pattern = (std::filesystem::temp_directory_path() / "ulvar-diag-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~SourceFolder()
    {
        // The overload with an error code does not throw for a file system error, which would end
        // the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    std::string write(const std::string& name, const std::string& text)
    {
        const auto path = m_path / name;
        // Binary mode keeps "\r\n" and "\n" exactly as given, which the excerpt tests compare. The
        // unnamed stream is closed at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

private:
    std::filesystem::path m_path;
};

// Takes the text of a known message id. With no client set, the builder has nobody to print to
// when it goes out of scope.
std::string format(unsigned id, std::vector<std::string_view> args)
{
    DiagnosticEngine engine;
    engine.setClient(nullptr, false);
    DiagnosticBuilder builder(engine, Location(), id);
    for (std::string_view arg : args)
        builder << arg;
    return builder.text();
}

// Same as format, but with a free text instead of an id, for patterns that the message table does
// not hold.
std::string formatText(std::string_view text, std::vector<std::string_view> args)
{
    DiagnosticFormatter formatter(text);
    for (std::string_view arg : args)
        formatter.append(arg);
    return formatter.text();
}

} // namespace

TEST(Diagnostic, MessageTable_HasTheFixedTextsAndLevels)
{
    EXPECT_EQ(DiagnosticMessageCount, 128u);
    const std::set<unsigned> infos = {0, 9, 84, 108};
    const std::set<unsigned> warnings = {23};
    const std::set<unsigned> fatals = {1, 2, 3, 6};
    // An id that is in none of the three sets must be an Error, which makes 128 - 9 = 119 of them.
    // Changing a level in the table means changing a set here.
    for (unsigned id = 0; id < DiagnosticMessageCount; ++id) {
        SCOPED_TRACE(id);
        DiagnosticLevel expected = DiagnosticLevel::Error;
        if (infos.count(id))
            expected = DiagnosticLevel::Info;
        else if (warnings.count(id))
            expected = DiagnosticLevel::Warning;
        else if (fatals.count(id))
            expected = DiagnosticLevel::Fatal;
        EXPECT_EQ(DiagnosticLevelOf(id), expected);
        EXPECT_FALSE(DiagnosticText(id).empty());
    }
    // the system's own texts, misspellings included
    EXPECT_EQ(DiagnosticText(2), "repeatly add path %0");
    EXPECT_EQ(DiagnosticText(14), "unxepected func decl, only one function is allowed in subprogram");
    EXPECT_EQ(DiagnosticText(115), "expecte an integer");
    EXPECT_EQ(DiagnosticText(126), "'%0' must be opaque, the premise of the interruptible is opaque");
    EXPECT_EQ(DiagnosticText(127), "statements or expressions are nested deeper than %0 levels");
    // Valid ids are 0 to 127, so 128 is the first one refused.
    EXPECT_THROW(DiagnosticText(128), BaseError);
    EXPECT_THROW(DiagnosticLevelOf(1000), BaseError);
    // Looks into the exception itself. The try block would pass silently if nothing were thrown;
    // the EXPECT_THROW above covers that.
    try {
        DiagnosticText(128);
    } catch (const BaseError& error) {
        EXPECT_STREQ(error.what(), "unexpected");
        EXPECT_EQ(error.file(), "src/ulvar/lib/common/private/Diagnostic");
        EXPECT_GT(error.line(), 0);
    }
}

TEST(Diagnostic, Formatting_FillsPlaceholdersInOrder)
{
    // The cases hold string views into this string, so it has to live as long as they do.
    const std::string longArgument(400, 'x');
    struct Case {
        unsigned id;
        std::vector<std::string_view> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {46, {":=", "num", "string"}, "illegal operator ':=' for 'num' and 'string'"},
        {110, {"DATA", "count", "FUNCTION"}, "expected DATA 'count' conflicts with FUNCTION"},
        {121, {"f", "2", "3"}, "extension function f  expects 2 args, but received 3"},
        {35, {"2"}, "argument is incompatible with parameter, expecting an 2D array"},
        {5, {"';'"}, "unexpected ';', expected "},        // fewer arguments: stops at the gap
        {46, {}, "illegal operator '"},                   // no arguments at all
        {9, {"extra"}, "previous symbol is hereextra"},   // more arguments: appended
        {0, {"100%"}, "100%"},                            // arguments are not formatted
        {0, {longArgument}, std::string(255, 'x')},       // cut at 255 characters
        {46, {longArgument, "num", "num"}, "illegal operator '" + std::string(255 - 18, 'x')},
    };
    // The limit of 255 characters is for the whole message and not for one argument: "illegal
    // operator '" takes 18, so 237 characters of the long argument are left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(format(c.id, c.args), c.expected);
    }
    EXPECT_THROW(format(128, {}), BaseError);
}

TEST(Diagnostic, Formatting_PercentSigns)
{
    struct Case {
        std::string_view text;
        std::vector<std::string_view> args;
        std::string expected;
    };
    // A doubled sign gives one, a sign before a digit takes the next argument, and others stay as
    // they are. "%%%0%%" is read as "%%", "%0", "%%" and gives "%a%".
    const std::vector<Case> cases = {
        {"100%% done", {}, "100% done"},
        {"%%%0%%", {"a"}, "%a%"},
        {"lone % sign", {}, "lone % sign"},
        {"trailing %", {}, "trailing %"},
        {"%9 before %0", {"first", "second"}, "first before second"}, // digits do not reorder
        {"%x%0", {"y"}, "%xy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatText(c.text, c.args), c.expected);
    }
}

TEST(Diagnostic, StdoutClient_PrintsHeadExcerptAndCaret)
{
    SourceFolder folder;
    const std::string path = folder.write("main.u", "MODULE main\n    x := 1;\r\n  y;\n");
    // A name next to an existing file, but with no file of its own, so opening it fails.
    const std::string missing = folder.write("other.u", "") + ".gone";
    // an inline target literal puts the column far to the right
    const std::string wide = "    MoveL [[" + std::string(150, '1') + "]], v100;";
    const std::string widePath = folder.write("wide.u", "MODULE wide\n" + wide + "\n");
    // a generated module on one line: only a window around the column
    const std::string oneLine = folder.write("flat.u", "x := " + std::string(100000, 'a') + ";\n");
    struct Case {
        const char* name;
        const std::string* file;
        int line;
        int column;
        unsigned id;
        std::string expected;
    };
    // The caret is indented by 2 + column - 1 spaces, so column 7 gives 8. In the cut line it
    // stands 63 characters after the indent: the 3 dots and 60 characters of the window before the
    // column. Without an excerpt, head and message share one line.
    const std::vector<Case> cases = {
        {"first line, first column", &path, 1, 1, 113,
         path + ":1:1: error: \n  MODULE main\n  ^~~~ expect an expression\n"},
        // the line is read up to its "\n": a "\r" before it is the line's own
        {"column under the caret", &path, 2, 7, 113,
         path + ":2:7: error: \n      x := 1;\r\n        ^~~~ expect an expression\n"},
        {"last line", &path, 3, 3, 27, path + ":3:3: error: \n    y;\n    ^~~~ return value is ignored\n"},
        {"past the end: no excerpt", &path, 9, 1, 113, path + ":9:1: error: expect an expression\n"},
        {"a column far right shows the whole line", &widePath, 2, 160, 113,
         widePath + ":2:160: error: \n  " + wide + "\n  " + std::string(159, ' ') + "^~~~ expect an expression\n"},
        {"a column past the line's end", &path, 3, 9, 113,
         path + ":3:9: error: \n    y;\n  " + std::string(8, ' ') + "^~~~ expect an expression\n"},
        {"a window of a long line", &oneLine, 1, 50001, 113,
         oneLine + ":1:50001: error: \n  ..." + std::string(160, 'a') + "...\n  " + std::string(63, ' ') +
             "^~~~ expect an expression\n"},
        {"unreadable file: no excerpt", &missing, 1, 1, 23,
         missing + ":1:1: warning: integer number that is bigger than \n"},
        {"no file", nullptr, 0, 0, 9, "info: previous symbol is here\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        StdoutDiagnosticClient client(out);
        DiagnosticEngine engine;
        engine.setClient(&client, false);
        // The unnamed builder is destroyed at the end of this statement and delivers its message
        // then, so the output can be compared on the next line.
        DiagnosticBuilder(engine, Location(c.file, 0, c.line, c.column, c.line, c.column), c.id);
        EXPECT_EQ(out.str(), c.expected);
    }
}

TEST(Diagnostic, StdoutClient_StopsAfterTheTenthError)
{
    std::ostringstream out;
    // Allocated with new and passed with true, unlike the local clients passed with false: the
    // engine takes it over. The raw pointer stays usable as long as the engine lives.
    auto* client = new StdoutDiagnosticClient(out);
    DiagnosticEngine engine;
    engine.setClient(client, true);
    const std::string file = "x.u";
    for (int i = 1; i <= 12; ++i) {
        DiagnosticBuilder(engine, Location(), 0) << "message " + std::to_string(i);
        DiagnosticBuilder(engine, Location(), 4) << "error " + std::to_string(i);
    }
    // Comes after the stop, so it must leave no trace in the output, just like messages 11 and 12.
    DiagnosticBuilder(engine, Location(&file, 0, 1, 1, 1, 1), 23) << "late warning";

    std::string expected;
    for (int i = 1; i <= 9; ++i)
        expected += "info: message " + std::to_string(i) + "\nerror: unexpected error " + std::to_string(i) + "\n";
    // The tenth error is replaced by the fatal line and its own text is not shown. The info before
    // it still appears.
    expected += "info: message 10\nfatal error: too many errors emitted, stopping now\n";
    EXPECT_EQ(out.str(), expected);
    // the client counts one more than reported; the engine counts what was reported
    EXPECT_EQ(client->errorCount(), 13u);
    EXPECT_EQ(engine.errorCount(), 12u);
}

TEST(Diagnostic, Engine_CountsPerCompilationWithOrWithoutClient)
{
    {
        RecordingClient client;
        Location().report(4, "x");
        // A warning is delivered to the client but leaves the error count at 1.
        Location().report(23, "1e9");
        EXPECT_TRUE(HasErrors());
        EXPECT_EQ(ErrorCount(), 1u);
        EXPECT_EQ(client.errorCount(), 1u);
    }
    {
        DiagnosticSession session;
        SetDiagnosticClient(nullptr);
        EXPECT_FALSE(HasErrors());
        // Id 1 is Fatal and counts as an error, the info after it does not; the engine keeps this
        // count itself when there is no client.
        ReportDiagnostic(Location(), 1, "/nowhere");
        ReportDiagnostic(Location(), 0, "note");
        EXPECT_TRUE(HasErrors());
        EXPECT_EQ(ErrorCount(), 1u);
    }
    {
        // with a client, the count is the client's: the console client adds
        // one for the tenth error it stops at
        DiagnosticSession session;
        std::ostringstream out;
        StdoutDiagnosticClient console(out);
        SetDiagnosticClient(&console);
        for (int i = 0; i < 10; ++i)
            ReportDiagnostic(Location(), 4, "x");
        EXPECT_EQ(ErrorCount(), 11u);
        // console is destroyed at the end of this block, before the session declared above it, so
        // it must be unset first.
        SetDiagnosticClient(nullptr);
    }
    // A new session starts from 0, whatever the one before it counted.
    DiagnosticSession next;
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST(Diagnostic, LocationReport_DropsNoteWithoutFile_ReportDiagnosticDoesNot)
{
    RecordingClient client;
    // The note points to an earlier place, and a location without a file has none to show, so
    // report drops it. ReportDiagnostic passes the same id through.
    Location().report(9);
    EXPECT_TRUE(client.reported.empty());
    ReportDiagnostic(Location(), 9);
    ASSERT_EQ(client.reported.size(), 1u);
    EXPECT_EQ(client.reported[0].level, DiagnosticLevel::Info);
    EXPECT_EQ(client.reported[0].message, "previous symbol is here");

    const std::string file = "a.u";
    // The arguments after the file are position, line, column, end line and end column; 0 and -3
    // are both raised to 1.
    const Location at(&file, 10, 2, 0, 2, -3);
    EXPECT_EQ(at.column, 1); // raised to at least 1
    EXPECT_EQ(at.endColumn, 1);
    at.report(9);
    at.report(111, "count");
    ASSERT_EQ(client.reported.size(), 3u);
    EXPECT_EQ(client.reported[2].message, "'count' is redefined");
    // Compared by address: the location refers to the caller's string and not to a copy.
    EXPECT_EQ(client.reported[2].location.file, &file);

    const Location end(&file, 40, 5, 3, 6, 8);
    const Location spanned = Location::span(at, end);
    EXPECT_EQ(spanned.position, 10);
    EXPECT_EQ(spanned.line, 2);
    EXPECT_EQ(spanned.endLine, 6);
    EXPECT_EQ(spanned.endColumn, 8);
}
