// Deleting a task's module or program file from the controller tree: one
// undo step that brings back every file of the folder, and nothing outside
// the task's own modules is touched.
#include "ControllerFixture.h"

#include "plugins/controller/model/OpenedDocsModel.h"

#include "esys/ActionManager.h"
#include "station/Manager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ulvar_files_test {
namespace {

namespace fs = std::filesystem;

// A missing file also reads as an empty string, so a test that expects an empty file must check
// separately that it exists.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds the task's id and its first module folder to the controller fixture. The tests drive
// everything through named actions and judge the result by the files on disk and the position in
// the undo stack.
class UlvarFilesTest : public RobotControllerTest {
protected:
    void SetUp() override
    {
        RobotControllerTest::SetUp();
        taskId = robotTaskOf(controller);
        module = vtl::controller::GetModules(taskId).front();
    }

    // The path is passed with forward slashes on every platform. The result tells whether the
    // action returned a value; the tests below look at the command index and the files instead.
    bool invoke(const char* action, const fs::path& path)
    {
        return vtl::ActionManager::inst()
            ->invokeAction(action, {ctrl, taskId, QString::fromStdString(path.generic_string())})
            .isValid();
    }

    unsigned taskId = 0;
    fs::path module;
};

TEST_F(UlvarFilesTest, DeletingAModuleIsOneStepAndUndoBringsBackTheWholeFolder)
{
    // Each entry covers a different way to lose something: two programs, an empty file, a file
    // that is no program and a file in a subfolder.
    const std::map<fs::path, std::string> contents{{"program.u", "VOID main()\nEND\n"},
                                                   {"tools.u", "VOID tool()\nEND\n"},
                                                   {"empty.u", ""},
                                                   {"notes.txt", "not a program"},
                                                   {"sub/data.txt", "kept too"}};
    // An output stream does not create folders, so "sub" must exist before its file is written.
    fs::create_directories(module / "sub");
    for (const auto& [name, text] : contents)
        std::ofstream(module / name, std::ios::binary) << text;

    auto* commands = vtl::CommandManager::inst();
    // Positions are compared with this one and not with 0, so commands from the set-up do not
    // matter.
    const int before = commands->index();
    invoke("vtl.deleteUlvarModule", module);
    EXPECT_EQ(commands->index(), before + 1);
    EXPECT_FALSE(fs::exists(module));
    EXPECT_TRUE(vtl::controller::GetModules(taskId).empty());

    commands->undo();
    ASSERT_TRUE(fs::is_directory(module));
    for (const auto& [name, text] : contents) {
        // Checked apart from the content because of empty.u: if it were missing, readFile would
        // still return the expected empty text.
        EXPECT_TRUE(fs::is_regular_file(module / name)) << name;
        EXPECT_EQ(readFile(module / name), text) << name;
    }
    EXPECT_EQ(fs::file_size(module / "empty.u"), 0u);
    // Undo must restore the task's list of modules too, not just the folder.
    ASSERT_EQ(vtl::controller::GetModules(taskId).size(), 1u);

    // A second round trip: the saved contents must outlast the first undo, or the next undo would
    // have nothing to bring back.
    commands->redo();
    EXPECT_FALSE(fs::exists(module));
    commands->undo();
    EXPECT_EQ(readFile(module / "sub/data.txt"), "kept too");
}

TEST_F(UlvarFilesTest, AFileDeleteIsUndoneAndPathsOutsideTheTasksModulesAreRefused)
{
    const fs::path program = module / "program.u";
    std::ofstream(program) << "VOID main()\nEND\n";
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->index();
    invoke("vtl.deleteUlvarFile", program);
    EXPECT_EQ(commands->index(), before + 1);
    EXPECT_FALSE(fs::exists(program));
    // Moves the stack back to the position in before, which the refusals below must leave
    // unchanged.
    commands->undo();
    EXPECT_EQ(readFile(program), "VOID main()\nEND\n");

    // Another task's module, a folder above the controller's, a file that
    // climbs out of the module, a stray file, a module file that is no
    // program: all refused with an error, nothing changes, nothing opens.
    auto* other = ControllerLifecycle::inst().create(robot());
    const fs::path foreign = vtl::controller::GetModules(robotTaskOf(other)).front();
    QTemporaryDir outside;
    const fs::path stray = fs::path(outside.path().toStdString()) / "stray.u";
    std::ofstream(stray) << "x";
    std::ofstream(module / "notes.txt") << "not a program";
    QStringList failures;
    QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed, &receiver,
                     [&](const QString& name, const QString& error) { failures << name + ": " + error; });
    // Each pair is an action and a path it must refuse. The module's own program.u appears under
    // the module action because a file is no module, and the path with two ".." steps begins
    // inside the module but leads out of it.
    for (const auto& [action, path] :
         std::vector<std::pair<const char*, fs::path>>{{"vtl.deleteUlvarModule", foreign},
                                                       {"vtl.deleteUlvarModule", vtl::GetControllerDir(ctrl)},
                                                       {"vtl.deleteUlvarModule", outside.path().toStdString()},
                                                       {"vtl.deleteUlvarModule", program},
                                                       {"vtl.deleteUlvarFile", module / ".." / ".." / "program.u"},
                                                       {"vtl.deleteUlvarFile", foreign / "program.u"},
                                                       {"vtl.deleteUlvarFile", stray},
                                                       {"vtl.deleteUlvarFile", module / "notes.txt"},
                                                       {"vtl.openDoc", foreign / "program.u"},
                                                       {"vtl.openDoc", stray},
                                                       {"vtl.openDoc", module / "notes.txt"}}) {
        // Emptied each round, so the count of one below belongs to the current action alone.
        failures.clear();
        const QString text = QString::fromStdString(path.generic_string());
        // Opening a document takes a title ahead of the path, four arguments in all; the delete
        // actions take three.
        const QVariantList args = std::string(action) == "vtl.openDoc"
                                      ? QVariantList{ctrl, taskId, QString::fromStdString(path.filename().string()), text}
                                      : QVariantList{ctrl, taskId, text};
        vtl::ActionManager::inst()->invokeAction(action, args);
        EXPECT_EQ(commands->index(), before) << action << " " << path;
        // Must hold before front() is used on the next line.
        ASSERT_EQ(failures.size(), 1) << action << " " << path;
        EXPECT_TRUE(failures.front().contains("not a")) << failures.front().toStdString();
    }
    EXPECT_EQ(docs->rowCount(), 0);
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(stray));
    EXPECT_TRUE(fs::exists(program));
    EXPECT_TRUE(fs::exists(module / "notes.txt"));

    // The task's own program file opens.
    vtl::ActionManager::inst()->invokeAction(
        "vtl.openDoc", {ctrl, taskId, QStringLiteral("program.u"), QString::fromStdString(program.generic_string())});
    // The counterpart to the refusals: the same action with a path inside the module opens a tab,
    // so the refusals were due to the paths.
    EXPECT_EQ(docs->rowCount(), 1);
}

} // namespace

namespace {

// Stands in for the core plug-in: records the editors opened and closed.
class EditorHost : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE lets both methods be called by name through Qt's meta-object system. Each call
    // is logged as one string, which the test compares as a whole.
    Q_INVOKABLE void addEditor(const QString& title, const QString& url) { log << "add " + title + " " + url; }
    Q_INVOKABLE void removeEditor(const QString& title) { log << "remove " + title; }
    QStringList log;
};

TEST(OpenedDocsModelTest, TabsKeepNamingTheSameDocumentAndTheLastCloseClosesTheEditor)
{
    using plugin::controller::OpenedDocsModel;
    // Declared before the model, and therefore destroyed after it, so the model's pointer to the
    // host stays valid.
    EditorHost host;
    OpenedDocsModel model(&host);
    OpenedDocsModel* docs = &model;
    docs->openDoc(1, 2, "a.u", "/m/a.u");
    docs->openDoc(1, 2, "b.u", "/m/b.u");
    // Two documents, one entry: the editor is added for the first document and then shared by all
    // tabs.
    EXPECT_EQ(host.log, QStringList{"add Controller qrc:/controller/UlvarDocsPane.qml"});
    EXPECT_EQ(docs->getCurrentIndex(), 1);
    // The same path again only switches to its tab.
    docs->openDoc(3, 4, "other", "/m/a.u");
    EXPECT_EQ(docs->rowCount(), 2);
    EXPECT_EQ(docs->getCurrentIndex(), 0);
    docs->setCurrentIndex(1);

    // Closing the first while the second is current: index 0, the second.
    docs->remove(0);
    // The current document moved from row 1 to row 0 when the row before it went, and the index
    // has to follow it.
    EXPECT_EQ(docs->getCurrentIndex(), 0);
    EXPECT_EQ(docs->data(docs->index(0, 0), OpenedDocsModel::NameRole).toString(), "b.u");
    // A row that does not exist is ignored.
    docs->remove(5);
    EXPECT_EQ(docs->rowCount(), 1);
    docs->remove(0);
    // With no tab left the current index is -1, and the shared editor is closed.
    EXPECT_EQ(docs->getCurrentIndex(), -1);
    EXPECT_EQ(host.log.back(), "remove Controller");
}

// Stands in for a tab's code editor.
class FakeEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isClean MEMBER clean)
public:
    // Counts each call, even one that fails, but the editor turns clean only when the write
    // succeeds.
    Q_INVOKABLE bool save()
    {
        ++saves;
        if (writes)
            clean = true;
        return writes;
    }
    // Read by others as the property isClean. A plain assignment sends no signal, so a change made
    // by a test is seen only when the property is read again.
    bool clean = true;
    bool writes = true;
    int saves = 0;
};

// "Save File" writes the module of the current tab and is off while no
// module is open; the rows with unsaved edits are the ones to ask about.
TEST_F(UlvarFilesTest, SaveFileWritesTheCurrentTabsModuleAndNeedsAnOpenOne)
{
    using plugin::controller::OpenedDocsModel;
    auto* actions = vtl::ActionManager::inst();
    EXPECT_FALSE(actions->isEnabled("vtl.saveFile"));
    // Both live on the stack while the model keeps pointers to them, which is one reason the tabs
    // are removed at the end of the test.
    FakeEditor first, second;
    docs->openDoc(ctrl, taskId, "a.u", "/m/a.u");
    docs->openDoc(ctrl, taskId, "b.u", "/m/b.u");
    // The explicit QObject* matters: a QVariant made from a FakeEditor pointer would hold a
    // different type.
    docs->setData(docs->index(0, 0), QVariant::fromValue<QObject*>(&first), OpenedDocsModel::ObjRole);
    docs->setData(docs->index(1, 0), QVariant::fromValue<QObject*>(&second), OpenedDocsModel::ObjRole);
    EXPECT_TRUE(actions->isEnabled("vtl.saveFile"));
    // The second tab was opened last and is the current one, so this is the editor that "Save
    // File" must reach.
    second.clean = false;
    EXPECT_EQ(docs->modifiedRows(), QVariantList{1});
    EXPECT_FALSE(docs->isModified(0));

    EXPECT_EQ(actions->invokeAction("vtl.saveFile"), QVariant(true));
    EXPECT_EQ(second.saves, 1);
    EXPECT_EQ(first.saves, 0) << "only the current tab's module";
    EXPECT_TRUE(docs->modifiedRows().isEmpty());
    second.writes = false;
    EXPECT_EQ(actions->invokeAction("vtl.saveFile"), QVariant(false)) << "a failed write is no success";
    // There is no row 7; saving it reports false.
    EXPECT_FALSE(docs->save(7));

    // The higher row goes first, so row 0 still means the first tab on the next line.
    docs->remove(1);
    docs->remove(0);
    EXPECT_FALSE(actions->isEnabled("vtl.saveFile"));
}

} // namespace
} // namespace ulvar_files_test

#include "UlvarFilesTest.moc"
