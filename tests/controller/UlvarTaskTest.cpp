#include "ControllerTestSupport.h"

#include "common/AppLogger.h"
#include "controller/Manager.h"
#include "controller/UlvarTask.h"

#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace controllertest {
namespace {

namespace fs = std::filesystem;
using vtl::controller::UlvarTask;

class Tasks : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        element = station->appendObject("controller", 7, "Controller_7");
        controller = std::make_unique<FakeController>(7, element);
        // the task model's task that the controller's task runs
        robotTask = sdf::SdfManager::Add(new sdf::SdfObject(station->appendObject("task", 3, "T_ROB1"),
                                                             sdf::ObjectType::None));
    }
    void TearDown() override
    {
        // Tasks go first, while their controller and the task model's task still exist. The object
        // is then taken out of the manager before it is deleted, so the manager holds no pointer
        // to freed memory.
        vtl::controller::Manager::inst().removeTasks(7);
        sdf::SdfManager::Remove(3);
        delete robotTask;
        controller.reset();
        StationTest::TearDown();
    }

    fs::path controllerDir() const { return vtl::GetSystemDir() / "7"; }
    // Reads the module addresses from the stored element, in document order, and not from the
    // task's own list.
    std::vector<std::string> uris(UlvarTask* task) const
    {
        std::vector<std::string> texts;
        for (const auto& uri : task->getElement()->children("uri"))
            texts.push_back(uri->getStringFromValue());
        return texts;
    }

    std::shared_ptr<sdf::Element> element;
    std::unique_ptr<FakeController> controller;
    sdf::SdfObject* robotTask = nullptr;
};

TEST_F(Tasks, ANewTaskGetsItsFoldersElementAndDefaultProgram)
{
    // Id 3 is the task model's task from SetUp, and the name T_ROB1 comes from there.
    UlvarTask* task = UlvarTask::Build(controller.get(), 3);
    EXPECT_EQ(task->getId(), 3u);
    EXPECT_EQ(task->getType(), sdf::ObjectType::UlvarTask);
    EXPECT_EQ(task->getName(), "T_ROB1");
    EXPECT_EQ(readFile(controllerDir() / "program" / "task_3" / "module1" / "program.u"),
              "// entry point\nVOID main()\n    Print(\"hello\");\n\n    // TO DO: add your code here\n\nEND\n\n");
    auto stored = task->getElement();
    EXPECT_EQ(stored->parent(), element);
    EXPECT_EQ(stored->Get<unsigned int>("task_id"), 3u);
    EXPECT_EQ(stored->Get<std::string>("entry"), "main");
    EXPECT_EQ(stored->Get<std::string>("binary"), "system://7/bin/task_3.ubin");
    EXPECT_EQ(uris(task), (std::vector<std::string>{"system://7/program/task_3/module1"}));
    ASSERT_EQ(task->getModules().size(), 1u);
    // The task holds the resolved path, so the expected one is resolved the same way before they
    // are compared.
    EXPECT_EQ(task->getModules().front(), fs::weakly_canonical(controllerDir() / "program/task_3/module1"));
    // the manager holds it under its id
    EXPECT_EQ(vtl::controller::GetUlvarTask(3), task);
    // An id held by a task of another kind gives null, while an id that is not registered throws.
    EXPECT_EQ(vtl::controller::GetMotionTask(3), nullptr);
    EXPECT_THROW(vtl::controller::GetUlvarTask(4), std::out_of_range);
}

TEST_F(Tasks, CompilingReportsSuccessOrFailure)
{
    UlvarTask* task = UlvarTask::Build(controller.get(), 3);
    BrokerEvents events;
    EXPECT_TRUE(task->compile());
    EXPECT_TRUE(task->isCompiled());
    EXPECT_TRUE(fs::exists(controllerDir() / "bin" / "task_3.ubin"));
    EXPECT_TRUE(task->getElement()->Get<bool>("compiled"));

    // The assignment has no value, so the source does not parse. The failure also has to reset the
    // compiled state that the successful run left in the task and its element.
    std::ofstream(controllerDir() / "program/task_3/module1/program.u") << "VOID main() x := ; END\n";
    EXPECT_FALSE(task->compile());
    EXPECT_FALSE(task->isCompiled());
    EXPECT_FALSE(task->getElement()->Get<bool>("compiled"));
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"event 40003 T_ROB1", "event 40004 T_ROB1"}));

    // a task whose task-model task is gone cannot name itself: nothing is compiled
    sdf::SdfManager::Remove(3);
    EXPECT_THROW(task->compile(), std::logic_error);
    EXPECT_FALSE(task->isCompiled());
    // Registers the same object again, since the rest of the test and TearDown expect it under id
    // 3.
    sdf::SdfManager::Add(robotTask);

    // without modules: false, and nothing is reported or stored
    task->removeModule(controllerDir() / "program/task_3/module1");
    EXPECT_TRUE(task->getModules().empty());
    // Set by hand to a value that a failed compile would overwrite. It is still true afterwards
    // and the event count is still 2, which shows that the call returned before it reported or
    // stored anything.
    task->getElement()->Set("compiled", true);
    EXPECT_FALSE(task->compile());
    EXPECT_EQ(events.lines().size(), 2u);
    EXPECT_TRUE(task->getElement()->Get<bool>("compiled"));
}

TEST_F(Tasks, ACompilerStoppedOutsideTheSourcesFailsTheCompileInWords)
{
    UlvarTask* task = UlvarTask::Build(controller.get(), 3);
    BrokerEvents events;
    // the folder cannot be listed: one of its names is a loop of links
    const fs::path loop = controllerDir() / "program/task_3/module1/loop.u";
    // The relative target is the link's own name, so following it leads back to itself.
    fs::create_symlink("loop.u", loop);
    // Starts as true, so the false below can only come from the compile call.
    bool compiledNow = true;
    EXPECT_NO_THROW(compiledNow = task->compile());
    EXPECT_FALSE(compiledNow);
    EXPECT_FALSE(task->isCompiled());
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"event 40004 T_ROB1"}));
    const std::string logFile = vtl::AppLogger::inst().file();
    // The text is checked only when the logger writes to a file.
    if (!logFile.empty()) {
        const std::string log = readFile(logFile);
        EXPECT_NE(log.find("task T_ROB1 is not compiled: the compiler stopped: filesystem error"),
                  std::string::npos);
    }
    fs::remove(loop);
}

TEST_F(Tasks, ModulesAreMadeAddedAndRemovedByFolder)
{
    UlvarTask* task = UlvarTask::Build(controller.get(), 3);
    // Creating makes the folder and its program file and returns the file's path. The name counts
    // as used from then on, although the task lists the module only after addModule.
    const fs::path file = task->createModule("main");
    EXPECT_EQ(file, fs::weakly_canonical(controllerDir() / "program/task_3/main/program.u"));
    EXPECT_EQ(readFile(file), "// TO DO: add your code here\n\n");
    EXPECT_TRUE(task->isModuleNameInUse("main"));
    EXPECT_FALSE(task->isModuleNameInUse("other"));
    EXPECT_EQ(task->getModules().size(), 1u); // not added yet

    // a Windows-style path names the same folder
    task->addModule(fs::path(task->getProgramDir().string() + "\\mod"));
    task->addModule(task->getProgramDir() / "main");
    EXPECT_EQ(uris(task), (std::vector<std::string>{"system://7/program/task_3/module1",
                                                    "system://7/program/task_3/mod",
                                                    "system://7/program/task_3/main"}));
    EXPECT_EQ(task->getModules().size(), 3u);

    // A folder that is not among the modules is ignored and leaves both lists at three.
    task->removeModule(task->getProgramDir() / "elsewhere");
    EXPECT_EQ(uris(task).size(), 3u);
    EXPECT_EQ(task->getModules().size(), 3u);
    task->removeModule(task->getProgramDir() / "main");
    EXPECT_EQ(uris(task).size(), 2u);
    EXPECT_EQ(task->getModules().size(), 2u);
}

TEST_F(Tasks, FilesStayInsideTheControllersFolder)
{
    UlvarTask* task = UlvarTask::Build(controller.get(), 3);
    // A module name has to be one plain folder name. Empty and dot names are refused, and so are
    // both kinds of slash, whatever the platform's own separator is.
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b"}) {
        EXPECT_THROW(task->createModule(name), std::invalid_argument) << name;
        EXPECT_THROW(task->isModuleNameInUse(name), std::invalid_argument) << name;
    }
    const fs::path outside = dir / "outside.txt";
    std::ofstream(outside) << "keep";
    const std::vector<char> bytes{'a', 'b', 'c'};
    EXPECT_THROW(task->addFile(outside, bytes, 3), std::runtime_error);
    // Starts inside the task's folder, but four steps up from 7/program/task_3 end one level above
    // the system folder. The path has to be resolved before it is compared with the controller's
    // folder.
    EXPECT_THROW(task->addFile(task->getProgramDir() / "../../../../outside.txt", bytes, 3), std::runtime_error);
    EXPECT_THROW(task->deleteFile(outside), std::runtime_error);
    EXPECT_THROW(task->addModule(dir), std::runtime_error);
    EXPECT_EQ(readFile(outside), "keep");

    const fs::path inside = task->getProgramDir() / "module1" / "data.txt";
    // The last argument is the number of bytes to write: 4 exceeds the three in the buffer and is
    // refused before a file appears, while 2 writes just "ab".
    EXPECT_THROW(task->addFile(inside, bytes, 4), std::invalid_argument); // beyond the buffer
    EXPECT_FALSE(fs::exists(inside));
    task->addFile(inside, bytes, 2);
    EXPECT_EQ(readFile(inside), "ab");
    task->deleteFile(inside);
    EXPECT_FALSE(fs::exists(inside));
    task->deleteFile(inside); // already gone: nothing

    // a file that cannot be written says so and leaves what stood there
    fs::create_directories(inside / "sub");
    try {
        task->addFile(inside, bytes, 2);
        // Unlike FAIL this does not leave the test, so the folder is still checked and removed
        // below.
        ADD_FAILURE() << "a folder was overwritten by a file";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "write file failed");
    }
    EXPECT_TRUE(fs::is_directory(inside / "sub"));
    fs::remove_all(inside);

    // an element naming files elsewhere is refused when read
    for (const char* uri : {"system://8/program/task_3/module1", "system://../outside"}) {
        auto stray = element->append("task");
        stray->Set("task_id", 4u);
        stray->Append("uri", std::string(uri));
        EXPECT_THROW(UlvarTask::Create(controller.get(), stray), std::runtime_error) << uri;
        stray->removeFromParent();
    }
    // Has no module address, so only the binary path can be the reason for the refusal.
    auto strayBinary = element->append("task");
    strayBinary->Set("task_id", 4u);
    strayBinary->Set("binary", std::string("system://../../escape.ubin"));
    EXPECT_THROW(UlvarTask::Create(controller.get(), strayBinary), std::runtime_error);
}

} // namespace
} // namespace controllertest
