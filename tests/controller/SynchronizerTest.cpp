/*
 * Checks how pieces of source text are merged into a program file. A synchronizer is made for one
 * path, takes named pieces as data declarations or routines, and writes the result back when it is
 * destroyed or when write is called. A piece replaces the declaration of its name in that file or
 * is inserted ahead of the first function. Most tests therefore close a block around the
 * synchronizer before they read the file again.
 */
#include "ControllerTestSupport.h"

#include "controller/Synchronizer.h"

#include <gtest/gtest.h>

namespace controllertest {
namespace {

using vtl::controller::Synchronizer;

class Synchronizing : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        std::filesystem::create_directories(dir / "module1");
        file = dir / "module1" / "program.u";
    }

    std::string sync(const std::string& source, const std::vector<std::pair<std::string, std::string>>& items)
    {
        // Binary mode keeps the line breaks exactly as given, since the results are compared
        // character by character.
        std::ofstream(file, std::ios::binary) << source;
        {
            // The destructor at the end of this block writes the file, so the read has to stay
            // outside it.
            Synchronizer synchronizer(file);
            for (const auto& [name, text] : items)
                synchronizer.syncCode(name, text);
        }
        return readFile(file);
    }

    std::filesystem::path file;
};

TEST_F(Synchronizing, DeclarationsAreReplacedOrInsertedInPlace)
{
    const std::string data = "NUM tool1 := 1;\nNUM other := 2;\n";
    const std::string function = "VOID main()\n    other := 3;\nEND\n";
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::pair<std::string, std::string>> items;
        std::string expected;
    };
    // A replacement covers the declaration itself and leaves the rest of the line: "NUM tool1 :=
    // 42;" without a line break still has "NUM other" on the next line. Text that brings its own
    // break, as in the last case, adds no blank line. Inserted text is taken as it is, so it needs
    // its own line end to stay apart from the function.
    const std::vector<Case> cases{
        {"replaced", data + function, {{"tool1", "NUM tool1 := 42;"}},
         "NUM tool1 := 42;\nNUM other := 2;\n" + function},
        {"the second edit of a name wins", data + function, {{"tool1", "NUM tool1 := 5;"}, {"tool1", "NUM tool1 := 6;"}},
         "NUM tool1 := 6;\nNUM other := 2;\n" + function},
        {"inserted before the first function", data + function, {{"fresh", "NUM fresh := 7;\n"}},
         data + "NUM fresh := 7;\n" + function},
        {"a file that does not parse stays", "NUM := ;\n", {{"tool1", "NUM tool1 := 1;"}}, "NUM := ;\n"},
        // Only data declarations are looked up: a routine of that name stays,
        // and the text goes before the first function.
        {"a routine is no data declaration", data + function, {{"main", "NUM main := 4;\n"}},
         data + "NUM main := 4;\n" + function},
        {"a declaration replaced with its line end", data + function, {{"tool1", "NUM tool1 := 8;\n"}},
         "NUM tool1 := 8;\nNUM other := 2;\n" + function},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sync(c.source, c.items), c.expected) << c.what;
}

// A routine goes in by its own call, which replaces the routine of that name
// with its line breaks kept, so a rerun never duplicates it nor adds blank
// lines; a data declaration of that name is no routine.
TEST_F(Synchronizing, RoutinesAreReplacedOrInsertedByTheirOwnCall)
{
    const std::string data = "NUM tool1 := 1;\n";
    const std::string function = "VOID main()\n    tool1 := 3;\nEND\n";
    struct Case {
        const char* what;
        std::string name;
        std::string text;
        std::string expected;
    };
    // All texts start with a line break. In the first case main is replaced and that break does
    // not add a blank line; in the other two the text is inserted whole, so its leading break
    // shows as an empty line after the data.
    const std::vector<Case> cases{
        {"replaced", "main", "\nVOID main()\n    tool1 := 4;\nEND\n", data + "VOID main()\n    tool1 := 4;\nEND\n"},
        {"a new routine before the first", "other", "\nVOID other()\nEND\n", data + "\nVOID other()\nEND\n" + function},
        {"a declaration of the name stays", "tool1", "\nVOID tool1()\nEND\n", data + "\nVOID tool1()\nEND\n" + function},
    };
    for (const Case& c : cases) {
        // Each case starts from the same fresh file, so no edit carries over to the next.
        std::ofstream(file, std::ios::binary) << data + function;
        {
            Synchronizer synchronizer(file);
            EXPECT_TRUE(synchronizer.syncRoutine(c.name, c.text)) << c.what;
        }
        EXPECT_EQ(readFile(file), c.expected) << c.what;
    }
}

// The pass ends by writing the file back and announcing it, also when it
// took no edit: a file that does not parse, or nothing handed over.
TEST_F(Synchronizing, ThePassWritesTheFileBackAndReportsItWithoutEdits)
{
    using B = vtl::broker::SignalBrokerPrivate;
    // Declared before the receiver and so destroyed after it: the connection ends with the
    // receiver, while the vector that the lambda refers to still exists.
    std::vector<std::filesystem::path> reported;
    QObject receiver;
    QObject::connect(B::inst(), &B::ulvarSourceFileChanged, &receiver,
                     [&](const std::filesystem::path& changed) { reported.push_back(changed); });
    struct Case {
        const char* what;
        std::string source;
        bool handOver;
    };
    for (const Case& c : {Case{"does not parse", "NUM := ;\n", true}, Case{"nothing handed over", "NUM a := 1;\n", false}}) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so the comparison below proves exactly one report per pass.
        reported.clear();
        std::ofstream(file, std::ios::binary) << c.source;
        // an old time, so that the rewrite shows
        const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(1);
        std::filesystem::last_write_time(file, old);
        {
            Synchronizer synchronizer(file);
            if (c.handOver)
                EXPECT_FALSE(synchronizer.syncCode("tool1", "NUM tool1 := 1;"));
        }
        // The content is the same before and after, which is why the rewrite can only be seen in
        // the file time.
        EXPECT_EQ(readFile(file), c.source);
        EXPECT_NE(std::filesystem::last_write_time(file), old) << "the file was written back";
        EXPECT_EQ(reported, std::vector<std::filesystem::path>{file});
    }
}

TEST_F(Synchronizing, SyncCodeSaysWhetherThePieceWasTaken)
{
    std::ofstream(file, std::ios::binary) << "NUM := ;\n";
    // This one refuses its piece before the file is given valid text for the second one. Both live
    // until the test ends, so only the return values are checked and not the file.
    Synchronizer broken(file);
    EXPECT_FALSE(broken.syncCode("tool1", "NUM tool1 := 1;"));
    std::ofstream(file, std::ios::binary) << "NUM tool1 := 1;\n";
    Synchronizer parsed(file);
    EXPECT_TRUE(parsed.syncCode("tool1", "NUM tool1 := 2;"));
}

TEST_F(Synchronizing, AFolderThatCannotBeListedTakesNoPieceAndLeavesTheFile)
{
    const std::string source = "NUM tool1 := 1;\n";
    // The link points to itself, so resolving it fails with a filesystem error. The program file
    // itself is valid, yet its piece is not taken, because the whole folder is read for the parse.
    std::filesystem::create_symlink("loop.u", dir / "module1" / "loop.u");
    std::string result;
    EXPECT_NO_THROW(result = sync(source, {{"tool1", "NUM tool1 := 2;"}}));
    EXPECT_EQ(result, source);
    std::filesystem::remove(dir / "module1" / "loop.u");
}

TEST_F(Synchronizing, WithoutFunctionsTheTextGoesToTheModuleEnd)
{
    // Only the order of the two declarations is checked; the spacing between them is left open.
    const std::string result = sync("NUM a := 1;\n", {{"b", "NUM b := 2;\n"}});
    EXPECT_EQ(result.find("NUM a := 1;"), 0u) << result;
    EXPECT_NE(result.find("NUM b := 2;"), std::string::npos) << result;
    EXPECT_GT(result.find("NUM b := 2;"), result.find("NUM a := 1;")) << result;
}

TEST_F(Synchronizing, AMissingFileIsNotCreated)
{
    {
        Synchronizer synchronizer(file);
        EXPECT_FALSE(synchronizer.syncCode("tool1", "NUM tool1 := 1;"));
        // An explicit write reports the missing file by throwing. The destructor at the end of the
        // block has the same missing file and must neither throw nor create it.
        EXPECT_THROW(synchronizer.write(), std::runtime_error);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The module's other program files are parsed with it, but only this file's
// places count: a name declared elsewhere is inserted here, and nothing of
// the other file moves.
TEST_F(Synchronizing, OnlyTheFilesOwnDeclarationsAreReplaced)
{
    // The other file declares shared at its very start, while this file starts with a header line,
    // so a position taken from the wrong file would hit different text.
    const std::string other = "NUM shared := 1;\n\nVOID aaa()\n    shared := 2;\nEND\n";
    std::ofstream(dir / "module1" / "aaa.u", std::ios::binary) << other;
    const std::string result =
        sync("// header line\nNUM mine := 1;\n\nVOID main()\nEND\n", {{"shared", "NUM shared := 5;\n"},
                                                                     {"mine", "NUM mine := 6;"},
                                                                     {"aaa", "VOID aaa()\nEND\n"}});
    // Only mine is replaced in place. The other two are inserted before main in the order they
    // were handed over, shared first and then aaa.
    EXPECT_EQ(result, "// header line\nNUM mine := 6;\n\nNUM shared := 5;\nVOID aaa()\nEND\nVOID main()\nEND\n");
    EXPECT_EQ(readFile(dir / "module1" / "aaa.u"), other);
}

TEST_F(Synchronizing, WriteSaysWhenTheFileIsGone)
{
    std::ofstream(file, std::ios::binary) << "NUM a := 1;\n";
    Synchronizer synchronizer(file);
    // The piece is taken while the file still exists, so the exception below comes from the
    // writing alone.
    ASSERT_TRUE(synchronizer.syncCode("a", "NUM a := 2;"));
    std::filesystem::remove(file);
    EXPECT_THROW(synchronizer.write(), std::runtime_error);
    // Checked while the synchronizer is still alive, so it speaks for write and not for the
    // destructor.
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace controllertest
