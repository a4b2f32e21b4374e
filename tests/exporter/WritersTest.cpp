// The three program writers over one task: the whole text of each case in
// each language, the numbers, the KRL motion rules and the refusals.
#include "ExportFixture.h"

#include "qmlgui/model/TreeItem.h"
#include "support/Files.h"
#include "ulvar/lib/frontend/Compiler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace exportertest {
namespace {

using vtl::gui::TreeItem;

// Ends with a slash, so file names are appended directly.
const std::string kData = KORVELLE_TEST_DATA_DIR "/exporter/";

// Binary mode keeps carriage returns as they are stored. A file that cannot be opened gives an
// empty text, so a missing expected file shows as a difference in the comparison.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The row of a name anywhere below `item`.
TreeItem* row(TreeItem* item, const QString& name)
{
    // Depth first: a child is compared before its own subtree, and that subtree is searched before
    // the next sibling. With equal names the topmost row in tree order wins. `item` itself is not
    // compared.
    for (int i = 0; i < item->childCount(); ++i) {
        TreeItem* child = item->child(i);
        if (child->getText() == name)
            return child;
        if (TreeItem* found = row(child, name))
            return found;
    }
    return nullptr;
}

// One task to export. The name is also the stem of the expected file and part of the test's name,
// so it may hold only letters, digits and underscores.
struct Case {
    const char* name;
    // Builds the task's operations; then changes the tree's marks.
    std::function<void(ExportTask&)> build;
    // Does nothing by default, so a case that keeps the writer's own marks can leave it out.
    std::function<void(plugin::exporter::ExporterModel&)> mark = [](plugin::exporter::ExporterModel&) {};
};

// Searches below the operations group only, so a tool or work object of the same name is not
// touched. The assertion ends this helper, not the test that called it.
void uncheck(plugin::exporter::ExporterModel& model, const QString& name)
{
    TreeItem* item = row(model.operationsGroup(), name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    model.setCheckStateRecursively(model.indexFromItem(item), Qt::Unchecked);
}

// Built on first use and shared by the tests. The table's size is repeated in the Range of
// INSTANTIATE_TEST_SUITE_P below, which has to grow with it, and a new case needs an expected file
// for each language there.
const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"plain", [](ExportTask& t) { t.generic("Path_1", t.example()); }},
        {"all_target_var", [](ExportTask& t) { t.generic("Path_1", t.example()); },
         [](plugin::exporter::ExporterModel& model) {
             // Ticks column 2, Target Var, for each move of the path, also for those that are not
             // user-taught and start unticked.
             TreeItem* path = row(model.operationsGroup(), "Path_1");
             for (int i = 0; i < path->childCount(); ++i)
                 model.setData(model.indexFromItem(path->child(i)).siblingAtColumn(2), Qt::Checked, Qt::CheckStateRole);
         }},
        {"builtin_tool_first",
         [](ExportTask& t) {
             auto moves = t.example();
             // Only the first move changes to tool0; the others keep the tool the example gave
             // them.
             moves[0].tool = t.tool0;
             t.generic("Path_1", moves);
         }},
        {"unchecked_operation",
         [](ExportTask& t) {
             t.generic("Path_1", t.example());
             t.generic("Path_2", {{"movel", "p4", at(500, 0, 300), true}});
         },
         [](plugin::exporter::ExporterModel& model) { uncheck(model, "Path_1"); }},
        {"compound",
         [](ExportTask& t) {
             // Both sides are created below the compound operation, named by its id, and only
             // Side_b is unticked. The case thus covers a parent whose children are partly
             // exported.
             const unsigned id = t.compound("Cell")->getId();
             t.generic("Side_a", {{"movel", "pa", at(500, 0, 300), true}}, id);
             t.generic("Side_b", {{"movel", "pb", at(500, 50, 300), true}}, id);
         },
         [](plugin::exporter::ExporterModel& model) { uncheck(model, "Side_b"); }},
        {"process_without_path",
         [](ExportTask& t) {
             // A process operation whose moves come in two lists of one move each.
             t.process("Pocket", {{{"movel", "q1", at(600, 0, 200), true}}, {{"movel", "q2", at(600, 20, 200)}}});
         }},
    };
    return table;
}

// The parameter is a language and an index into cases(). The 4 languages and 6 cases instantiated
// below make 24 tests.
class WriterCases : public ::testing::TestWithParam<std::tuple<const char*, std::size_t>> {};

TEST_P(WriterCases, TextEqualsTheExpectedFile)
{
    const auto [language, index] = GetParam();
    const Case& c = cases()[index];
    ExportTask task;
    c.build(task);
    Writer writer(language);
    writer.model->setTaskId(task.task->getId());
    // The marks come after setTaskId(), because that call builds the tree they are set in.
    c.mark(*writer.model);
    const std::string text = writer.model->generateCode();
    const std::string file = kData + c.name + writer.model->getExtension().toStdString();
    // With KORVELLE_BLESS set, the present output is first stored as the expected file, so the
    // comparison below passes whatever was written. Such a run records the texts and does not
    // check them; the changed files have to be read by someone.
    if (qEnvironmentVariableIsSet("KORVELLE_BLESS"))
        std::ofstream(file, std::ios::binary) << text;
    EXPECT_EQ(text, readFile(file)) << file;
    // The same writer writes the same program again.
    EXPECT_EQ(writer.model->generateCode(), text);
}

// Gives names such as RAPID_plain. GoogleTest needs each name of a suite to be unique.
std::string caseName(const ::testing::TestParamInfo<WriterCases::ParamType>& info)
{
    return std::string(std::get<0>(info.param)) + "_" + cases()[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterCases,
                         ::testing::Combine(::testing::Values("RAPID", "KRL", "Ulvar", "GSK"),
                                            ::testing::Range<std::size_t>(0, 6)),
                         caseName);

// The user-taught p2 gets a declaration and is used by name, while the other targets are written
// out inside their calls. The whole text stands here instead of in a data file, so a run with
// KORVELLE_BLESS cannot change what is expected.
TEST(UlvarWriter, WorkedExampleGivesItsElevenLines)
{
    ExportTask task;
    task.generic("Path_1", task.example(rob::OrientTemplate<double>(0, 0, 1, 0)));
    Writer writer("Ulvar");
    writer.model->setTaskId(task.task->getId());
    // The part that follows the position in each robtarget, up to its closing brace; it is the
    // same for all of them because the example is built with one orientation.
    const std::string q = "{0, 0, 1, 0}, {quadrant::p0, quadrant::n1, quadrant::p0, quadrant::p1}, "
                          "{9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09}}";
    EXPECT_EQ(writer.model->generateCode(),
              "CONST tooldata tool1 := {true, {{0, 0, 150}, {1, 0, 0, 0}}, {1.5, {0, 0, 60}, {1, 0, 0, 0}, 0, 0, 0}};\n"
              "CONST speeddata speed1 := {300, 500, 5000, 1000};\n"
              "CONST wobjdata wobj1 := {false, true, \"\", {{800, -200, 0}, {1, 0, 0, 0}}, {{0, 0, 0}, {1, 0, 0, 0}}};\n"
              "CONST robtarget p2 := {{300, 100, 400}, " + q + ";\n"
              "\n"
              "VOID Path_1()\n"
              "    movej({{300, 0, 400}, " + q + ", speed1, z10, tool1, wobj:=wobj1);\n"
              "    movel(p2, speed1, fine, tool1, wobj:=wobj1);\n"
              "    movec({{350, 150, 400}, " + q + ", {{400, 100, 400}, " + q + ", speed1, z10, tool1, wobj:=wobj1);\n"
              "    moveabsj({{0, 0, 0, 0, 90, 0}, {9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09}}, speed1, fine, tool1, "
              "wobj:=wobj1);\n"
              "END\n");
}

// The controller compiles what the writer writes: the worked example and
// every case of the table, each as a task's module.
// The compiler's result for a module, compiled as the controller compiles
// a task: no library folders of its own, so the builtin and vendor
// libraries come from beside the program.
int compileUlvar(const std::string& text)
{
    // The compiler is given the folder main and not the file in it. The return value is that of
    // execute(), and the callers take 0 as success. Source and output disappear with the temporary
    // directory when the function returns.
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("main");
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed to disk
    // before the compiler reads it.
    std::ofstream(dir.filePath("main/program.u").toStdString()) << text;
    ulvar::Compiler compiler(std::vector<std::string>{});
    compiler.setOutput(dir.filePath("task.ubin").toStdString());
    compiler.addInput(dir.filePath("main").toStdString(), false, false, false);
    return compiler.execute();
}

// Only the worked example is generated here. The programs of the table are read from their
// expected files, which WriterCases compares with what the writer gives, so the two tests together
// cover the writer's output.
TEST(UlvarWriter, ProgramsCompileAsTheControllerCompilesThem)
{
    ExportTask task;
    task.generic("Path_1", task.example(rob::OrientTemplate<double>(0, 0, 1, 0)));
    Writer writer("Ulvar");
    writer.model->setTaskId(task.task->getId());
    std::vector<std::pair<std::string, std::string>> programs{{"worked example", writer.model->generateCode()}};
    for (const Case& c : cases())
        programs.emplace_back(c.name, readFile(kData + c.name + ".u"));
    for (const auto& [name, text] : programs) {
        SCOPED_TRACE(name);
        EXPECT_EQ(compileUlvar(text), 0);
    }
}

// Numbers as each language writes them: RAPID and the non-position Ulvar
// values with six significant digits, Ulvar positions in the shortest
// round-trip text, KRL with three decimals.
TEST(Writers, NumbersInEachLanguage)
{
    struct Row { double value; const char* rapid; const char* ulvarPosition; const char* krl; };
    // The rows pick the values where the notations part: 1e6 and 9e8 switch to an exponent except
    // in KRL, 1e-5 vanishes in KRL's three decimals, and minus zero keeps its sign in all three.
    const Row rows[] = {
        {0.1, "0.1", "0.1", "0.100"},     {1e6, "1e+06", "1e+06", "1000000.000"},
        {9e8, "9e+08", "9e+08", "900000000.000"}, {-0.0, "-0", "-0", "-0.000"},
        {1e-5, "1e-05", "1e-05", "0.000"}, {100, "100", "100", "100.000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        ExportTask task;
        // Both moves are user-taught and carry the same target name, so RAPID and Ulvar declare p
        // and the number can be looked for in that declaration.
        task.generic("Path_1", {{"movel", "p", at(r.value, 0, 0), true}, {"movel", "p", at(r.value, 0, 0), true}});
        Writer rapid("RAPID"), ulvar("Ulvar"), krl("KRL");
        for (Writer* w : {&rapid, &ulvar, &krl})
            w->model->setTaskId(task.task->getId());
        EXPECT_NE(rapid.model->generateCode().find(std::string("PERS robtarget p := [[") + r.rapid + ", 0, 0]"),
                  std::string::npos);
        EXPECT_NE(ulvar.model->generateCode().find(std::string("CONST robtarget p := {{") + r.ulvarPosition + ", 0, 0}"),
                  std::string::npos);
        // The second move is a LIN: the first became the axis PTP.
        EXPECT_NE(krl.model->generateCode().find(std::string("LIN {X ") + r.krl + ", Y 0.000"), std::string::npos);
    }
    // A speed of 100 mm/s is 0.100 m/s.
    ExportTask task;
    const unsigned v100 = task.speed;
    task.generic("Path_1", {{"movej", "p", at(1, 0, 0)}});
    vtl::task::SpeedDataItem* speed = sdf::SdfManager::Get<vtl::task::SpeedDataItem>(task.speed1);
    // The value is changed after the move has been made and before the writer gets the task, and
    // the program must show the new one.
    speed->setValue(sdf::SdfManager::Get<vtl::task::DataItem>(v100)->getValue<rob::SpeedData>());
    Writer krl("KRL");
    krl.model->setTaskId(task.task->getId());
    EXPECT_NE(krl.model->generateCode().find("$VEL.CP = 0.100\n"), std::string::npos);
}

// Fixed notation keeps the minus sign of a value that rounds to zero: four
// decimals in a GSK job, three in a FANUC listing.
TEST(Writers, GskAndFanucKeepTheSignOfAValueThatRoundsToZero)
{
    struct Row { double z; const char* gsk; const char* fanuc; };
    // The values lie on both sides of each rounding: -4e-4 keeps a digit with four decimals but
    // becomes zero with three, while -6e-4 still rounds to -0.001.
    const Row rows[] = {
        {-1e-5, "-0.0000", "-0.000"}, {-4e-4, "-0.0004", "-0.000"}, {1e-5, "0.0000", "0.000"}, {-6e-4, "-0.0006", "-0.001"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.z);
        // Between reachable first and last moves, so that the FANUC approach
        // and depart have their joints.
        ExportTask task;
        task.generic("Path_1", {{"movel", "a", at(300, 0, 400)},
                                {"movel", "p", at(300, 50, r.z)},
                                {"movel", "b", at(300, 100, 400)}});
        Writer gsk("GSK"), fanuc("Fanuc");
        for (Writer* w : {&gsk, &fanuc})
            w->model->setTaskId(task.task->getId());
        const std::string gskText = gsk.model->generateCode();
        // The search text starts at the frame numbers and includes X and Y, so only the Z of the
        // middle move can match; its neighbours have another Y.
        EXPECT_NE(gskText.find(std::string(", 1, 1, 300.0000, 50.0000, ") + r.gsk + ", "), std::string::npos) << gskText;
        // The listing sets the number to the right in ten columns: "-0.000" has six characters and
        // gets four blanks in front.
        const std::string fanucZ = std::string(10 - std::strlen(r.fanuc), ' ') + r.fanuc;
        const std::string fanucText = fanuc.model->generateCode();
        EXPECT_NE(fanucText.find("\tZ = " + fanucZ + "  mm,"), std::string::npos) << fanucText;
    }
}

// The search goes on one character after each hit, so overlapping occurrences count as well: "aa"
// is found twice in "aaa".
std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The lines of a text that start (after the indent) with `prefix`.
std::vector<std::string> lines(const std::string& text, const std::string& prefix)
{
    // Takes only lines indented by exactly four blanks before the prefix, and cuts that indent
    // off. A line indented deeper does not match, because its fifth character is a blank.
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("    " + prefix, 0) == 0)
            found.push_back(line.substr(4));
    return found;
}

// The targets differ in X, from 300 to 370, so a line can be traced back to its move. The fake
// solver's answers are keyed by the same X.
TEST(KrlWriter, MotionRules)
{
    ExportTask task;
    // The first value, false, says that the robot does not hold the tool. Only move d uses it, so
    // the writer has to switch to it and back again for e.
    const unsigned stationaryTool =
        vtl::task::ToolDataItem::Build(task.task, task.next(), rob::ToolData(false, rob::PoseTemplate<double>({0, 0, 9}), {}),
                                       "fixed")->getId();
    task.generic("Path_1", {{"movej", "a", at(300, 0, 400)},
                            {"movel", "b", at(310, 0, 400)},
                            {"movel", "c", at(320, 0, 400)},
                            {"movel", "d", at(330, 0, 400), false, 0, stationaryTool},
                            {"movel", "e", at(340, 0, 400)}});
    task.generic("Path_2", {{"movel", "f", at(350, 0, 400)}, {"movel", "g", at(360, 0, 400)},
                            {"movel", "h", at(370, 0, 400)}});
    Writer writer("KRL");
    // X 310 is b, the first linear move, whose line must show exactly these six axis values. The
    // answer for X 300 below has only A1 under zero, so only the last digit of T is set:
    // 'B000001'.
    writer.fake->answers[310] = joints(1, 2, 3, 4, 5, 6);
    // Turn bits of the MoveJ's target: A6 is written first, A1 last.
    writer.fake->answers[300] = joints(-10, 0, 0, 0, 0, 5);
    writer.model->setTaskId(task.task->getId());
    const std::string text = writer.model->generateCode();

    // The first Cartesian move starts from the solved axis values; no modal lines for it.
    EXPECT_EQ(lines(text, "PTP"),
              (std::vector<std::string>{"PTP {X 300.000, Y 0.000, Z 400.000, A 90.000, B -0.000, C 90.000, S 'B011', "
                                        "T 'B000001'} C_DIS",
                                        "PTP {A1 1.000, A2 2.000, A3 3.000, A4 4.000, A5 5.000, A6 6.000}"}));
    // Speed, zone, tool and base once; the tool changes twice.
    EXPECT_EQ(count(text, "$VEL.CP = "), 1u);
    EXPECT_EQ(count(text, "$APO.CDIS = "), 1u);
    // The first of the two lines belongs to d, which goes over to the stationary tool, and the
    // second to e, which returns to the held one.
    EXPECT_EQ(lines(text, "$IPO_MODE"), (std::vector<std::string>{"$IPO_MODE = #TCP", "$IPO_MODE = #BASE"}));
    EXPECT_EQ(count(text, "$BASE={"), 2u); // the work object, and the stationary tool
    // Path_1: 5 instructions, the axis PTP not counted: MoveJ, c, d, e get
    // 1..4 of 5. Path_2: f, g, h are 1..3 of 3.
    EXPECT_EQ(count(text, " C_DIS"), 4u + 2u);
    // h is number 3 of 3 in its path, so its line ends without C_DIS and the robot stops exactly
    // there. In Path_1 the last move e is only number 4 of 5 and keeps its C_DIS.
    EXPECT_EQ(lines(text, "LIN").back(), "LIN {X 370.000, Y 0.000, Z 400.000, A 90.000, B -0.000, C 90.000}");

    // A new export starts from the same state.
    EXPECT_EQ(writer.model->generateCode(), text);
}

// The places vim's KRL syntax marks as errors in a file: typos and
// impossible names.
QByteArray krlErrors(const QString& file)
{
    // The list goes beside the checked program, under its name with .errors added. The script
    // learns that place from KRL_ERRORS, and an empty result means that nothing was marked.
    const QString errors = file + ".errors";
    QProcess vim;
    // setProcessEnvironment() replaces the whole environment, so the new variable is added to a
    // copy of the present one; vim would otherwise run without PATH and HOME.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KRL_ERRORS", errors);
    vim.setProcessEnvironment(environment);
    // -u NONE keeps the user's own vimrc out, -N turns Vi compatibility off, and -Es runs vim
    // silently without a screen.
    vim.start("vim", {"-Nu", "NONE", "-Es", "-S", KRL_ERRORS_SCRIPT, file});
    // The result is also false when vim could not be started, not only when the 60 seconds run
    // out.
    EXPECT_TRUE(vim.waitForFinished(60000));
    QFile found(errors);
    EXPECT_TRUE(found.open(QIODevice::ReadOnly)) << "vim wrote no list";
    return found.readAll();
}

TEST(KrlWriter, VimsKrlSyntaxFindsNoError)
{
    if (QStandardPaths::findExecutable("vim").isEmpty())
        GTEST_SKIP() << "vim is not installed (scripts/install-deps.sh installs it)";
    ExportTask task;
    task.generic("Path_1", task.example());
    const unsigned id = task.compound("Cell")->getId();
    // The end point comes with the constructor values; the point on the arc is set separately in
    // the two lines below.
    auto circle = ExportTask::Move{"movec", "pb", at(520, 0, 300)};
    circle.circle = "pc";
    circle.circleValue = at(510, 10, 300);
    task.generic("Side_a", {{"movel", "pa", at(500, 0, 300), true}, circle}, id);
    Writer writer("KRL");
    writer.model->setTaskId(task.task->getId());
    // The longest program name the writer accepts, so vim judges the limiting case too.
    writer.model->setBaseFileName(QString(24, 'P'));
    QTemporaryDir dir;
    const QString program = writer.model->writeAndOpen(writer.model->generateCode(), dir.path());
    EXPECT_EQ(krlErrors(program), QByteArray());

    // The check sees what it looks for: a name of 25 characters.
    QFile bad(dir.filePath("bad.src"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("DEF P()\r\n    INT " + QByteArray(25, 'a') + "\r\nEND\r\n");
    bad.close();
    EXPECT_NE(krlErrors(bad.fileName()), QByteArray());
}

// The program's first linear move has no axis position to start from when
// the robot cannot reach it: nothing stands for it, and the next move is
// written as any other.
TEST(KrlWriter, FirstCartesianMoveWithoutJointSolutionWritesNothingForIt)
{
    ExportTask task;
    task.generic("Path_1", {{"movej", "a", at(300, 0, 400)},
                            {"movel", "b", at(310, 0, 400)},
                            {"movel", "c", at(320, 0, 400)}});
    Writer writer("KRL");
    // An empty answer stands for a target out of reach. 310 is the X of b, the program's first
    // linear move.
    writer.fake->answers[310] = std::nullopt;
    writer.model->setTaskId(task.task->getId());
    const std::string text = writer.model->generateCode();
    // The one line left is that of the MoveJ; no axis PTP is added for b.
    EXPECT_EQ(lines(text, "PTP").size(), 1u) << text;
    EXPECT_EQ(lines(text, "PTP {X 310").size(), 0u) << text;
    EXPECT_EQ(lines(text, "PTP {A1").size(), 0u) << text;
    EXPECT_EQ(lines(text, "LIN {X 310").size(), 0u) << text;
    // An assertion, because the next line reads the first element.
    ASSERT_EQ(lines(text, "LIN").size(), 1u) << text;
    EXPECT_EQ(lines(text, "LIN")[0].rfind("LIN {X 320.000", 0), 0u) << text;
}

// The two calls report the same refusal in different ways: generateCode() throws, while
// exportCode() catches the error and emits exportFailed once.
TEST(Writers, ActionInstructionStopsTheExportAndWritesNoFile)
{
    for (const char* language : {"RAPID", "KRL", "Ulvar"}) {
        SCOPED_TRACE(language);
        ExportTask task;
        task.generic("Path_1", {{"movej", "a", at(300, 0, 400)}, {"actioninst", ""}});
        Writer writer(language);
        writer.model->setTaskId(task.task->getId());
        EXPECT_THROW(
            {
                try {
                    // The inner handler compares the message and throws the error on, so that
                    // EXPECT_THROW outside can still judge its type.
                    writer.model->generateCode();
                } catch (const std::logic_error& error) {
                    EXPECT_STREQ(error.what(), "cannot generate code for inst: actioninst");
                    throw;
                }
            },
            std::logic_error);
        QTemporaryDir dir;
        QSignalSpy failed(writer.model, &plugin::exporter::ExporterModel::exportFailed);
        writer.model->exportCode(true, dir.path());
        EXPECT_EQ(failed.count(), 1);
        // The program is refused as a whole: the move before the action instruction does not reach
        // the disk either.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

// Names reach the program only when the language reads them as one name.
TEST(Writers, NamesThatAreNoIdentifiersStopTheExport)
{
    struct Row { const char* language; std::string operation; std::string target; bool accepted; };
    const std::string long25(25, 'a'), long33(33, 'a');
    // The RAPID rows stand on both sides of its limit: long33.substr(1) has 32 characters and
    // passes, 33 do not. A line feed in a name would add a line of its own to the program, so each
    // language refuses it, while KRL accepts an operation name with blanks.
    const Row rows[] = {
        {"Ulvar", "Path_1", "p2", true},
        {"Ulvar", "Path_1\n    movej(x)", "p2", false},
        {"Ulvar", "END", "p2", false},
        {"Ulvar", "Path_1", "2p", false},
        {"Ulvar", "Path_1", "p 2", false},
        {"RAPID", "Path_1", long33.substr(1), true},
        {"RAPID", "Path_1", long33, false},
        {"RAPID", "Path_1\r\nERR", "p2", false},
        {"RAPID", "_path", "p2", false},
        {"KRL", "Path with blanks", "p2", true},
        {"KRL", "Path_1\nHALT", "p2", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.language) + " " + r.operation + " " + r.target);
        ExportTask task;
        // The first target is user-taught, so that its name is written as a declaration; the name
        // of a target written inline would not appear and could not stop the export.
        task.generic(r.operation, {{"movel", r.target, at(300, 0, 400), true}, {"movel", "p3", at(1, 0, 0)}});
        Writer writer(r.language);
        writer.model->setTaskId(task.task->getId());
        if (r.accepted)
            EXPECT_NO_THROW(writer.model->generateCode());
        else
            EXPECT_THROW(writer.model->generateCode(), std::runtime_error);
    }
    // The KRL program name is a name of 24 characters at most.
    ExportTask task;
    task.generic("Path_1", {{"movej", "p", at(1, 0, 0)}});
    Writer krl("KRL");
    krl.model->setTaskId(task.task->getId());
    krl.model->setBaseFileName(QString::fromStdString(std::string(24, 'P')));
    EXPECT_NO_THROW(krl.model->generateCode());
    krl.model->setBaseFileName(QString::fromStdString(std::string(25, 'P')));
    EXPECT_THROW(krl.model->generateCode(), std::runtime_error);
}

TEST(Writers, SavedFileEndsLinesWithCrLfAndReplacesAtomically)
{
    ExportTask task;
    task.generic("Path_1", task.example());
    Writer writer("RAPID");
    writer.model->setTaskId(task.task->getId());
    QTemporaryDir dir;
    // Neither new nor sub exists yet, so exportCode() has to make both levels.
    const QString folder = dir.filePath("new/sub");
    writer.model->exportCode(true, folder);
    const std::string saved = readFile((folder + "/rapid.mod").toStdString());
    std::string expected;
    // generateCode() ends lines with a bare line feed here, and the carriage returns are added on
    // saving. The expected bytes are therefore built by putting one before each line feed.
    for (const char c : writer.model->generateCode()) {
        if (c == '\n')
            expected += '\r';
        expected += c;
    }
    EXPECT_EQ(saved, expected);
    writer.model->exportCode(true, folder);
    // Exporting over the existing file leaves exactly one file, with no temporary or backup copy
    // beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"rapid.mod"});

    // A file that cannot be written (a folder stands in its place), and a
    // folder that cannot be made (a file stands in its place): each failure
    // is reported, and nothing is left behind.
    QSignalSpy failed(writer.model, &plugin::exporter::ExporterModel::exportFailed);
    // A folder named like the target file is what makes the first of the two exports fail.
    ASSERT_TRUE(QDir(folder).mkdir("other.mod"));
    writer.model->setBaseFileName("other");
    writer.model->exportCode(true, folder);
    writer.model->exportCode(true, folder + "/rapid.mod");
    ASSERT_EQ(failed.count(), 2);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"other.mod", "rapid.mod"}));
    // The second failed export was given this program's path as its folder, and the file must come
    // out of it unchanged.
    EXPECT_EQ(readFile((folder + "/rapid.mod").toStdString()), expected);
}


// The lines of a text, without their line feeds.
std::vector<std::string> lines(const std::string& text)
{
    // Accepts both line endings, since a carriage return at the end of a line is dropped. A text
    // that ends with a line feed gives no extra empty line at the end.
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The lines after "MAIN;" up to "END".
std::vector<std::string> mainLines(const std::string& text)
{
    // The text must hold a line "MAIN;", because one past a failed search is not a valid iterator.
    // The last line is left out without being looked at, as it is taken to be END.
    auto all = lines(text);
    const auto main = std::find(all.begin(), all.end(), "MAIN;");
    return {main + 1, all.end() - 1};
}

// The size is compared first: with a text shorter than the tail the unsigned subtraction would
// wrap round and compare() would throw.
bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(GskWriter, SpeedZoneAndFrameNumbersOfEachMove)
{
    ExportTask t;
    // Makes a new speed item with the given linear speed and returns its id, which is what a move
    // refers to. The zone helper below looks up an item the task already has.
    auto speed = [&t](double tcp, const char* name) {
        return vtl::task::SpeedDataItem::Build(t.task, t.next(), rob::SpeedData(tcp, 500, 5000, 1000), name)->getId();
    };
    auto zone = [&t](const char* name) { return tasktest::itemNamed<vtl::task::DataItem>(*t.task, name)->getId(); };
    ExportTask::Move slow{"movel", "a", at(100, 0, 0)}, fast{"movel", "b", at(110, 0, 0)},
        odd{"movel", "c", at(120, 0, 0)}, joint{"movej", "d", at(130, 0, 0)}, plain{"movel", "e", at(140, 0, 0)};
    slow.speed = speed(0.4, "s04");
    slow.zone = zone("fine");
    fast.speed = speed(20000, "s20000");
    fast.zone = zone("z0");
    odd.speed = speed(350.9, "s3509");
    odd.zone = zone("z1");
    joint.speed = odd.speed;
    // tool0 and wobj0 are written as frame numbers 0, 0, where the other moves have 1, 1 for tool1
    // and wobj1.
    plain.tool = t.tool0;
    plain.wobj = t.wobj0;
    t.generic("Path_1", {slow, fast, odd, joint, plain});
    Writer writer("GSK");
    writer.model->setTaskId(t.task->getId());
    const auto main = mainLines(writer.model->generateCode());
    struct Row { const char* start; const char* frames; const char* end; };
    // The speed becomes a whole number from 1 to 9999: 0.4 is raised to V1, 20000 is lowered to
    // V9999, and 350.9 is cut to V350, not rounded. The joint move has that same 350.9 but gets
    // V50. Both fine and z0 give Z0.
    const Row rows[] = {
        {"MOVL P*(", "0.0000, 0.0000, 1, 1, 100.0000", "), V1, Z0;"},
        {"MOVL P*(", "0.0000, 0.0000, 1, 1, 110.0000", "), V9999, Z0;"},
        {"MOVL P*(", "0.0000, 0.0000, 1, 1, 120.0000", "), V350, Z1;"},
        {"MOVJD P*(", "0.0000, 0.0000, 1, 1, 130.0000", "), V50, Z1;"},
        {"MOVL P*(", "0.0000, 0.0000, 0, 0, 140.0000", "), V300, Z1;"},
    };
    ASSERT_EQ(main.size(), std::size(rows));
    for (std::size_t i = 0; i < main.size(); ++i) {
        SCOPED_TRACE(main[i]);
        EXPECT_EQ(main[i].rfind(rows[i].start, 0), 0u);
        // A line lists the six joints the fake solver answers with, two external axes, the two
        // frame numbers and then the position, whose X tells which move it is.
        EXPECT_NE(main[i].find("10.0000, -20.0000, 30.0000, -40.0000, 50.0000, -60.0000, " + std::string(rows[i].frames)),
                  std::string::npos);
        EXPECT_TRUE(endsWith(main[i], rows[i].end));
    }
}

// Path_1 opens with a circle and so has no point to start from: it is written as two straight
// moves, through the arc point 450 to the target 400. In Path_2 the circle takes three MOVC lines,
// 500, 550 and 600, of which the first repeats the target of the move before it.
TEST(GskWriter, CircularMoveStartsFromThePreviousTargetOfItsPath)
{
    ExportTask t;
    ExportTask::Move first{"movec", "t1", at(400, 0, 0)}, before{"movel", "s2", at(500, 0, 0)},
        later{"movec", "t2", at(600, 0, 0)};
    first.circle = "c1";
    first.circleValue = at(450, 0, 0);
    later.circle = "c2";
    later.circleValue = at(550, 0, 0);
    t.generic("Path_1", {first});
    t.generic("Path_2", {before, later});
    Writer writer("GSK");
    writer.model->setTaskId(t.task->getId());
    const auto main = mainLines(writer.model->generateCode());
    const char* expected[][2] = {{"MOVL", "450.0000"}, {"MOVL", "400.0000"}, {"MOVL", "500.0000"},
                                 {"MOVC", "500.0000"}, {"MOVC", "550.0000"}, {"MOVC", "600.0000"}};
    ASSERT_EQ(main.size(), std::size(expected));
    for (std::size_t i = 0; i < main.size(); ++i) {
        SCOPED_TRACE(main[i]);
        EXPECT_EQ(main[i].rfind(std::string(expected[i][0]) + " P*(", 0), 0u);
        EXPECT_NE(main[i].find(std::string(", 1, 1, ") + expected[i][1] + ", "), std::string::npos);
    }
    // The repeated start is the earlier line itself but for its command.
    EXPECT_EQ(main[3].substr(4), main[2].substr(4));
}

TEST(GskWriter, WorkObjectOnATrackWritesAxesAndBasePoses)
{
    ExportTask t;
    rob::WObjData onTrack;
    // With ufprog false the user frame is not fixed but belongs to the mechanical unit named in
    // ufmec.
    onTrack.ufprog = false;
    onTrack.ufmec = "track";
    onTrack.uframe.pos = {50, 60, 70};
    ExportTask::Move move{"movel", "p", at(100, 0, 0)};
    move.wobj = vtl::task::WObjDataItem::Build(t.task, t.next(), onTrack, "wtrack", 0)->getId();
    // Only entries 1 and 3 are set. They must appear as the two external axis values, 250 and 30,
    // right after the sixth joint.
    move.value.extJoint[1] = 250;
    move.value.extJoint[3] = 30;
    t.generic("Path_1", {move});
    Writer writer("GSK");
    writer.model->setTaskId(t.task->getId());
    const std::string text = writer.model->generateCode();
    // U1 is written with zeros, although the work object's user frame lies at 50, 60, 70.
    EXPECT_NE(text.find("\nU1=0.0000, 0.0000, 0.0000, 0.0000, -0.0000, 0.0000 ,0.0000 ,0.0000;\r\n"), std::string::npos);
    const auto main = mainLines(text);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_NE(main[0].find("-60.0000, 250.0000, 30.0000, 1, 1, 1350.0000, 0.0000, 0.0000, "), std::string::npos);
    // The closing E1, E2, EV0 marks the move with external axes; the moves without a track end
    // after their zone.
    EXPECT_TRUE(endsWith(main[0], "), V300, Z1, E1, E2, EV0;"));
}

// A move whose frame has no line would command another frame: the export
// stops naming it.
TEST(GskWriter, UnnamedFrameStopsTheExport)
{
    // `group` picks where a row is unticked, 1 for the work objects and 2 for the tools, and 0
    // would leave the marks alone. `named` is the text the error has to mention.
    struct Row { int group; const char* row; bool reach; const char* named; };
    const Row rows[] = {{1, "wobj1", true, "wobj1"}, {2, "tool1", true, "tool1"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.named);
        ExportTask t;
        t.generic("Path_1", {{"movel", "p", at(100, 0, 0)}});
        Writer writer("GSK");
        writer.fake->reachAll = r.reach;
        writer.model->setTaskId(t.task->getId());
        if (r.group) {
            TreeItem* group = r.group == 1 ? writer.model->workObjectGroup() : writer.model->toolDataGroup();
            TreeItem* item = row(group, r.row);
            ASSERT_NE(item, nullptr);
            // Unticking takes the frame out of the export while the move still refers to it.
            writer.model->setCheckStateRecursively(writer.model->indexFromItem(item), Qt::Unchecked);
        }
        try {
            writer.model->generateCode();
            // Reached only when generateCode() returns normally. The try block stands in for
            // EXPECT_THROW because the message has to be searched for the frame's name.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(r.named), std::string::npos) << error.what();
        }
    }
}

TEST(GskWriter, HeaderCarriesTheClocksDate)
{
    ExportTask t;
    t.generic("Path_1", {{"movel", "p", at(100, 0, 0)}});
    Writer writer("GSK");
    writer.model->setTaskId(t.task->getId());
    // A fixed clock in place of the current time, so that the first line can be compared as a
    // whole.
    writer.model->setClock([] { return QDateTime(QDate(2027, 1, 2), QTime(0, 0)); });
    const auto all = lines(writer.model->generateCode());
    EXPECT_EQ(all[0], "#Modification Date:2027-01-02");
    EXPECT_EQ(all[6], "#Axis Num:6");
}

TEST(GskWriter, PrintedJobEndsEveryLineWithCrLf)
{
    ExportTask t;
    // An action instruction that carries a text does not stop a GSK job, and its line must end
    // like the others.
    t.generic("Path_1", {{"movel", "p", at(100, 0, 0)}, {"actioninst", "SETOUT OT1, ON"}});
    Writer writer("GSK");
    writer.model->setTaskId(t.task->getId());
    ::testing::internal::CaptureStdout();
    // With false the program is printed to the standard output and no file is written, so no
    // folder is needed.
    writer.model->exportCode(false, QString());
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(endsWith(printed, "END\r\n")) << printed;
    std::size_t feeds = 0;
    for (std::size_t i = 0; i < printed.size(); ++i)
        if (printed[i] == '\n') {
            ++feeds;
            EXPECT_TRUE(i > 0 && printed[i - 1] == '\r') << "line " << feeds;
        }
    // As many line feeds as lines, so the last line is ended too; an open last line would make the
    // right side larger by one.
    EXPECT_EQ(feeds, lines(printed).size());
}

// Like Case, without a step that changes the marks.
struct FanucCase {
    const char* name;
    std::function<void(ExportTask&)> build;
};

// The worked example; two operations with a second tool and a lone absolute
// joint move; a path that starts and ends with linear moves.
const std::vector<FanucCase>& fanucCases()
{
    // Entry 0 is also taken by index in the worked example's test below, so it has to stay first.
    // The Range of the Fanuc suite repeats the number of entries.
    static const std::vector<FanucCase> table = {
        {"fanuc_example",
         [](ExportTask& t) {
             ExportTask::Move a{"moveabsj", "jt3"};
             a.joints.robJointA = joints(0, 0, 0, 0, 90, 0);
             t.generic("Path_1", {{"movej", "p1", at(300, 0, 400)}, {"movel", "p2", at(300, 100, 400)}, a});
         }},
        {"fanuc_two_operations",
         [](ExportTask& t) {
             const unsigned tool2 = vtl::task::ToolDataItem::Build(
                 t.task, t.next(), rob::ToolData(true, rob::PoseTemplate<double>({10, 20, 200}), rob::LoadData()),
                 "tool2")->getId();
             // Only the middle move uses tool2, so the program has to change the tool and then
             // change it back.
             ExportTask::Move second{"movel", "b", at(320, 0, 400)};
             second.tool = tool2;
             ExportTask::Move a{"moveabsj", "jt"};
             a.joints.robJointA = joints(1, 2, 3, 4, 5, 6);
             t.generic("Path_1", {{"movel", "a", at(310, 0, 400)}, second, {"movel", "c", at(330, 0, 400)}});
             t.generic("Path_2", {a});
         }},
    };
    return table;
}

class FanucCases : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FanucCases, TextEqualsTheExpectedFile)
{
    const FanucCase& c = fanucCases()[GetParam()];
    ExportTask task;
    c.build(task);
    Writer writer("Fanuc");
    writer.model->setTaskId(task.task->getId());
    const std::string text = writer.model->generateCode();
    const std::string file = kData + c.name + ".LS";
    // The same switch as in WriterCases: the present listing is stored as the expected one before
    // the comparison.
    if (qEnvironmentVariableIsSet("KORVELLE_BLESS"))
        std::ofstream(file, std::ios::binary) << text;
    EXPECT_EQ(text, readFile(file)) << file;
    // The second listing must be equal, so line and point numbers have to start again with each
    // call.
    EXPECT_EQ(writer.model->generateCode(), text);
}

INSTANTIATE_TEST_SUITE_P(Fanuc, FanucCases, ::testing::Range<std::size_t>(0, 2),
                         [](const auto& info) { return std::string(fanucCases()[info.param].name); });

// Positions are sums in the task frame: p1 has X 300 in a user frame at 800, which gives 1100, and
// Y 0 at -200 gives -200.
TEST(FanucWriter, WorkedExampleCountsItsLinesAndWritesTaskFramePositions)
{
    ExportTask task;
    fanucCases()[0].build(task);
    Writer writer("Fanuc");
    writer.model->setTaskId(task.task->getId());
    const auto all = lines(writer.model->generateCode());
    EXPECT_EQ(all[0], "/PROG PROG01");
    EXPECT_EQ(all[5], "CREATE          = DATE 26-03-07  TIME 14:05:09;");
    EXPECT_EQ(all[9], "LINE_COUNT      = 21;");
    EXPECT_EQ(all[21], "/MN");
    EXPECT_EQ(all[22 + 16], "  17: ! Path_1");
    EXPECT_EQ(all[22 + 20], "  21: J P[ 4] 10% FINE;");
    EXPECT_EQ(all[22 + 21], "/POS");
    // p1 in wobj1, whose user frame lies at 800, -200, 0.
    EXPECT_NE(std::find(all.begin(), all.end(), "\tX =   1100.000  mm,\tY =   -200.000  mm,\tZ =    400.000  mm,"),
              all.end());
    // The listing ends with its last record.
    EXPECT_EQ(all.back(), "};");
}

TEST(FanucWriter, CircularMoveStopsTheExportAndProgramNameStays)
{
    // The circle is tried as the last and as the first move, the two places where the listing adds
    // a depart or an approach of its own.
    for (bool first : {false, true}) {
        ExportTask t;
        ExportTask::Move c{"movec", "t", at(400, 0, 0)};
        c.circle = "c";
        c.circleValue = at(450, 0, 0);
        if (first)
            t.generic("Path_1", {c, {"movel", "p", at(100, 0, 0)}});
        else
            t.generic("Path_1", {{"movel", "p", at(100, 0, 0)}, c});
        Writer writer("Fanuc");
        writer.model->setTaskId(t.task->getId());
        try {
            writer.model->generateCode();
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "cannot generate code for inst: movec");
        }
    }
    ExportTask t;
    t.generic("Path_1", {{"movel", "p", at(100, 0, 0)}});
    Writer writer("Fanuc");
    writer.model->setTaskId(t.task->getId());
    // The base name changes the file's name only; the /PROG line inside keeps PROG01.
    writer.model->setBaseFileName("WELD7");
    QTemporaryDir dir;
    const QString file = writer.model->writeAndOpen(writer.model->generateCode(), dir.path());
    EXPECT_TRUE(file.endsWith("/WELD7.LS"));
    EXPECT_EQ(readFile(file.toStdString()).rfind("/PROG PROG01\r\n/ATTR\r\n", 0), 0u);
}


// The speeds, move kinds and points each language writes for a joint move
// and two linear moves, the last at a speed of its own: every language but
// FANUC takes the move's speed data; FANUC writes its fixed speeds, an
// approach to the first and a depart from the last point (the doubled
// points), and its points in the task frame.
TEST(Writers, SpeedsMoveKindsAndPointsOfASmallTask)
{
    struct Row {
        const char* language;
        // Per motion line in order: texts it holds, the first at its start.
        std::vector<std::vector<std::string>> motions;
        std::vector<std::string> elsewhere = {};
    };
    // In the KRL row 300 mm/s is written as 0.300 and 150 mm/s as 0.150. The FANUC row has five
    // lines for three moves, because p1 and p3 each take two points. Its p2 lies at 300 + 800 =
    // 1100 in X and 100 - 200 = -100 in Y.
    const Row rows[] = {
        {"RAPID",
         {{"        movej [[300, 0, 400], ", ", speed1, z10, tool1, "},
          {"        movel [[300, 100, 400], ", ", speed1, fine, tool1, "},
          {"        movel [[400, 100, 400], ", ", speed2, z10, tool1, "}}},
        {"Ulvar",
         {{"    movej({{300, 0, 400}, ", ", speed1, z10, tool1, "},
          {"    movel({{300, 100, 400}, ", ", speed1, fine, tool1, "},
          {"    movel({{400, 100, 400}, ", ", speed2, z10, tool1, "}}},
        // The first linear move of the program starts from the solved axes.
        {"KRL",
         {{"    $VEL.CP = 0.300"},
          {"    PTP {X 300.000, Y 0.000, Z 400.000, "},
          {"    PTP {A1 10.000, A2 -20.000, A3 30.000, "},
          {"    $VEL.CP = 0.150"},
          {"    LIN {X 400.000, Y 100.000, Z 400.000, "}}},
        {"GSK",
         {{"MOVJD P*(10.0000, ", ", 1, 1, 300.0000, 0.0000, 400.0000, ", "), V50, Z1;"},
          {"MOVL P*(10.0000, ", ", 1, 1, 300.0000, 100.0000, 400.0000, ", "), V300, Z0;"},
          {"MOVL P*(10.0000, ", ", 1, 1, 400.0000, 100.0000, 400.0000, ", "), V150, Z1;"}}},
        {"Fanuc",
         {{"  18: J P[ 1] 10% FINE;"},
          {"  19: J P[2] 100 mm/sec FINE ACC20;"},
          {"  20: L P[3] 15 mm/sec FINE ACC20;"},
          {"  21: L P[4] 15 mm/sec FINE ACC20;"},
          {"  22: J P[ 5] 10% FINE;"}},
         {"\tX =   1100.000  mm,\tY =   -100.000  mm,\tZ =    400.000  mm,\n",
          "\tJ1 =   10.000 deg,\tJ2 =  -20.000 deg,\tJ3 =   30.000 deg,\n"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.language);
        ExportTask task;
        const unsigned speed2 =
            vtl::task::SpeedDataItem::Build(task.task, task.next(), rob::SpeedData(150, 500, 5000, 1000), "speed2")
                ->getId();
        ExportTask::Move last{"movel", "p3", at(400, 100, 400)};
        // Only the last move takes speed2, so a language that follows the speed data must change
        // the speed before it and nowhere else.
        last.speed = speed2;
        task.generic("Path_1", {{"movej", "p1", at(300, 0, 400)}, {"movel", "p2", at(300, 100, 400), false, task.fine},
                                last});
        Writer writer(r.language);
        writer.model->setTaskId(task.task->getId());
        const std::string text = writer.model->generateCode();
        std::vector<std::string> motions;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // One filter for the five languages: "move" finds RAPID and Ulvar calls, MOV at the
            // start of a line finds GSK, " P[" finds FANUC, and the rest finds KRL, where the
            // speed lines are counted as well.
            const bool motion = line.find("move") != std::string::npos || line.find("MOV") == 0
                || line.find(" P[") != std::string::npos || line.find("PTP ") != std::string::npos
                || line.find("LIN ") != std::string::npos || line.find("$VEL.CP") != std::string::npos;
            const bool comment = line.rfind("    ;", 0) == 0;
            // Comment lines and the PROC and VOID headers are left out even when one of the words
            // above occurs in them.
            if (motion && !comment && line.find("PROC ") == std::string::npos && line.find("VOID ") == std::string::npos)
                motions.push_back(line);
        }
        // An assertion, because the loop uses the same index in both lists.
        ASSERT_EQ(motions.size(), r.motions.size()) << text;
        for (std::size_t i = 0; i < motions.size(); ++i) {
            // The first text has to open the line; the others may stand anywhere in it, and their
            // order is not checked.
            EXPECT_EQ(motions[i].rfind(r.motions[i].front(), 0), 0u) << motions[i];
            for (const std::string& part : r.motions[i])
                EXPECT_NE(motions[i].find(part), std::string::npos) << motions[i] << " lacks " << part;
        }
        for (const std::string& part : r.elsewhere)
            EXPECT_NE(text.find(part), std::string::npos) << part;
        // What reads these programs finds no fault.
        if (r.language == std::string("Ulvar"))
            EXPECT_EQ(compileUlvar(text), 0);
        // Comparing with a std::string compares the characters; two plain literals would be
        // compared by address. Without vim only this check falls away, and the rest of the test
        // still counts.
        if (r.language == std::string("KRL") && !QStandardPaths::findExecutable("vim").isEmpty()) {
            QTemporaryDir dir;
            EXPECT_EQ(krlErrors(writer.model->writeAndOpen(text, dir.path())), QByteArray());
        }
    }
}

// A target the robot cannot reach is written as each language writes any
// target: the file is saved, and a GSK line carries the unset joints.
TEST(Writers, EveryLanguageWritesAProgramWithAnUnreachableTarget)
{
    for (const char* language : {"RAPID", "KRL", "Ulvar", "GSK", "Fanuc"}) {
        SCOPED_TRACE(language);
        ExportTask task;
        task.generic("Path_1", {{"movej", "p1", at(300, 0, 400)},
                                {"movel", "p2", at(310, 0, 400)},
                                {"movel", "p3", at(320, 0, 400)}});
        Writer writer(language);
        // The middle target is the one out of reach, so the first and last moves keep the joints
        // that a FANUC listing needs for its approach and depart.
        writer.fake->answers[310] = std::nullopt;
        writer.model->setTaskId(task.task->getId());
        QTemporaryDir dir;
        QSignalSpy failed(writer.model, &plugin::exporter::ExporterModel::exportFailed);
        QSignalSpy saved(writer.model, &plugin::exporter::ExporterModel::exported);
        writer.model->exportCode(true, dir.filePath("new/folder"));
        // The signal's first argument is the error message, which is printed when the export fails
        // against expectation.
        EXPECT_EQ(failed.count(), 0) << (failed.isEmpty() ? QString() : failed.at(0).at(0).toString()).toStdString();
        ASSERT_EQ(saved.count(), 1);
        // `exported` carries the absolute path of the saved file, made of the folder, the base
        // name and the language's extension.
        const QString file = saved.at(0).at(0).toString();
        EXPECT_EQ(file, QDir(dir.filePath("new/folder")).absoluteFilePath(writer.model->getBaseFileName()
                                                                         + writer.model->getExtension()));
        EXPECT_TRUE(QFile::exists(file));
        // Only the GSK job writes joints beside the position of a linear move, so only there can
        // the unset values be seen: the number 1000000000.0000 six times, in the second of the
        // three lines.
        if (language == std::string("GSK")) {
            const auto main = mainLines(writer.model->generateCode());
            ASSERT_EQ(main.size(), 3u);
            EXPECT_EQ(main[1].rfind("MOVL P*(1000000000.0000, 1000000000.0000, 1000000000.0000, 1000000000.0000, "
                                    "1000000000.0000, 1000000000.0000, ",
                                    0),
                      0u)
                << main[1];
        }
    }
}

} // namespace
} // namespace exportertest
