// Runs the real program from a private copy of its folder, so each test
// chooses exactly which plug-ins sit in "plugins" beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <elf.h>

#include <csignal>
#include <cstring>
#include <string>

namespace {

// The sanitizers make the program several times slower, and their leak check
// at its end takes seconds: the guards stretch with them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 5;
#else
constexpr int kSlowdown = 1;
#endif
constexpr int kWaitMs = 120000 * kSlowdown; // guards against a hang only

const QString kBinDir = QStringLiteral(KORVELLE_BIN_DIR);
const QString kProgram = kBinDir + "/korvelle";
const QString kCorePlugin = kBinDir + "/plugins/libcoreaddon.so";
const QString kTestPlugin = QStringLiteral(KORVELLE_TEST_PLUGIN);

struct Outcome
{
    int exitCode = -1000;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString out;
    QString err;
};

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFileInfo::exists(kProgram)) << "build the korvelle target first";
        ASSERT_TRUE(QFile::copy(kProgram, dir.filePath("korvelle")));
    }

    void withPluginFolder() { ASSERT_TRUE(QDir(dir.path()).mkpath("plugins")); }

    void withPlugin(const QString& file)
    {
        withPluginFolder();
        ASSERT_TRUE(QFile::copy(file, dir.filePath("plugins/" + QFileInfo(file).fileName())));
    }

    // The core plug-in and the test plug-in that drives the program.
    bool withDrivingPlugins()
    {
        if (!QFileInfo::exists(kCorePlugin))
            return false;
        withPlugin(kCorePlugin);
        withPlugin(kTestPlugin);
        return true;
    }

    void start(QProcess& process, const QStringList& arguments, const QMap<QString, QString>& environment)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.filePath("home"));
        env.insert("KORVELLE_LIBRARY", dir.filePath("home/library"));
        env.insert("KORVELLE_LOG_DIR", dir.filePath("home/logs"));
        env.insert("KORVELLE_RESOURCES", kBinDir + "/resource.zip");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : {"KORVELLE_TEST_EXIT_CODE", "KORVELLE_TEST_LOOP_RESULT", "KORVELLE_TEST_WAIT_INTERRUPT"})
            env.remove(name);
        for (auto it = environment.begin(); it != environment.end(); ++it)
            env.insert(it.key(), it.value());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(dir.filePath("korvelle"), arguments);
        ASSERT_TRUE(process.waitForStarted(kWaitMs)) << process.errorString().toStdString();
    }

    static Outcome finish(QProcess& process)
    {
        EXPECT_TRUE(process.waitForFinished(kWaitMs)) << "the program did not end";
        Outcome run;
        run.exitCode = process.exitCode();
        run.exitStatus = process.exitStatus();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    Outcome runProgram(const QStringList& arguments, const QMap<QString, QString>& environment = {})
    {
        QProcess process;
        start(process, arguments, environment);
        return finish(process);
    }

    QTemporaryDir dir;
};

#define SKIP_WITHOUT_CORE_PLUGIN()                                                            \
    if (!withDrivingPlugins())                                                                \
        GTEST_SKIP() << "the core plug-in " << kCorePlugin.toStdString() << " is not built"

TEST_F(ProgramTest, Start_WithoutCorePluginFailsWithoutRunningTheLoop)
{
    // No plug-in folder, an empty one, and one whose plug-in needs the missing core.
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        if (layout == 1)
            withPluginFolder();
        if (layout == 2)
            withPlugin(kTestPlugin);
        const Outcome run = runProgram({}, {{"KORVELLE_TEST_LOOP_RESULT", "9"}});
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 255) << "main returns -1";
        EXPECT_TRUE(run.err.contains("CorePlugin load error!")) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("vtlhook=")) << "no other plug-in was initialised";
    }
}

TEST_F(ProgramTest, ExitCode_PluginPropertyOrLoopResult)
{
    SKIP_WITHOUT_CORE_PLUGIN();
    struct Case
    {
        const char* property; // empty: left unset
        int expected;
    };
    // The event loop ends with 3 in every row.
    const Case cases[] = {
        {"", 3}, {"int:0", 3}, {"int:5", 5}, {"text:7", 7}, {"text:abc", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        QMap<QString, QString> environment{{"KORVELLE_TEST_LOOP_RESULT", "3"}};
        if (*c.property)
            environment.insert("KORVELLE_TEST_EXIT_CODE", c.property);
        const Outcome run = runProgram({}, environment);
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
        EXPECT_EQ(run.exitCode, c.expected) << run.err.toStdString();
    }
}

TEST_F(ProgramTest, Arguments_HookForEveryFormOfTheAutomationOptions)
{
    SKIP_WITHOUT_CORE_PLUGIN();
    struct Case
    {
        QStringList arguments;
        bool hook;
    };
    const Case cases[] = {
        {{}, false},
        {{"-s", "800x600", "-a"}, true},
        {{"--gamma"}, true},
        {{"-a=8080"}, true},
        {{"-a8080"}, true},
        {{"--assist=8080"}, true},
        {{"--sdktest", "libcase.so"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome run = runProgram(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("vtlhook=%1 qmlengine=1").arg(c.hook ? 1 : 0)))
            << run.out.toStdString() << run.err.toStdString();
    }
}

TEST_F(ProgramTest, InterruptOrTerminate_EndsTheLoopWithZero)
{
    SKIP_WITHOUT_CORE_PLUGIN();
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        QProcess process;
        start(process, {}, {{"KORVELLE_TEST_WAIT_INTERRUPT", "1"}});
        QByteArray out;
        while (!out.contains("ready\n")) {
            ASSERT_TRUE(process.waitForReadyRead(kWaitMs))
                << "the program did not reach its event loop: " << process.readAllStandardError().toStdString();
            out += process.readAllStandardOutput();
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signal), 0);
        const Outcome run = finish(process);
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
}

// Without a display: the options are still answered, and the GUI start fails
// with Qt's message and exit code 1 instead of a crash report.
// The names the program's dynamic symbol table defines (what dlsym finds in
// the running program).
QStringList definedDynamicSymbols(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray image = file.readAll();
    const auto fits = [&image](quint64 offset, quint64 size) {
        return offset <= quint64(image.size()) && size <= quint64(image.size()) - offset;
    };
    Elf64_Ehdr header;
    if (!fits(0, sizeof header))
        return {};
    std::memcpy(&header, image.constData(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64
        || !fits(header.e_shoff, quint64(header.e_shnum) * sizeof(Elf64_Shdr)))
        return {};
    const auto section = [&](unsigned index) {
        Elf64_Shdr result;
        std::memcpy(&result, image.constData() + header.e_shoff + index * sizeof(Elf64_Shdr), sizeof result);
        return result;
    };
    QStringList names;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM || symbols.sh_link >= header.e_shnum
            || !fits(symbols.sh_offset, symbols.sh_size))
            continue;
        const Elf64_Shdr strings = section(symbols.sh_link);
        if (!fits(strings.sh_offset, strings.sh_size))
            continue;
        for (quint64 at = 0; at + sizeof(Elf64_Sym) <= symbols.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.constData() + symbols.sh_offset + at, sizeof symbol);
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strings.sh_size)
                continue;
            const char* name = image.constData() + strings.sh_offset + symbol.st_name;
            names.append(QString::fromLatin1(name, int(strnlen(name, strings.sh_size - symbol.st_name))));
        }
    }
    return names;
}

// Task files without an extension library of their own look the program's
// entry up by name when they are loaded.
TEST(ProgramExports, TheEntryForTaskFilesWithoutALibrary)
{
    const QStringList names = definedDynamicSymbols(kProgram);
    ASSERT_FALSE(names.isEmpty()) << kProgram.toStdString() << " has no dynamic symbols";
    EXPECT_TRUE(names.contains("ulvar_autorun_vendor_builtin"));
}

TEST_F(ProgramTest, WithoutDisplay_HelpAndVersionWorkAndTheStartFailsPlainly)
{
    SKIP_WITHOUT_CORE_PLUGIN();
    const QMap<QString, QString> noDisplay{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};

    const Outcome help = runProgram({"--help"}, noDisplay);
    EXPECT_EQ(help.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    for (const char* option : {"--help", "--version", "-s, --size <size>", "-a, --assist <port>", "--sdktest <dll>",
                               "--gamma <json>", "Set the window size in format <width>x<height>"})
        EXPECT_TRUE(help.out.contains(option)) << option << "\n" << help.out.toStdString();

    const Outcome version = runProgram({"--version"}, noDisplay);
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith("korvelle ")) << version.out.toStdString();

    const Outcome start = runProgram({}, noDisplay);
    EXPECT_EQ(start.exitStatus, QProcess::NormalExit) << start.err.toStdString();
    EXPECT_EQ(start.exitCode, 1) << start.err.toStdString();
    EXPECT_TRUE(start.err.contains("could not connect to display") || start.err.contains("platform plugin"))
        << start.err.toStdString();
    EXPECT_FALSE(start.err.contains("Stack trace")) << start.err.toStdString();
}


// On a display, a missing resource archive stops only the 3D view, which says
// why; the program runs on and ends normally.
TEST_F(ProgramTest, WithoutResourceArchive_TheViewSaysWhyAndTheProgramRunsOn)
{
    SKIP_WITHOUT_CORE_PLUGIN();
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a display server (the tests run under xvfb-run)";
    QProcess process;
    start(process, {},
          {{"QT_QPA_PLATFORM", "xcb"},
           {"KORVELLE_RESOURCES", dir.filePath("missing.zip")},
           {"KORVELLE_TEST_WAIT_INTERRUPT", "1"}});
    // The program log is the one unbuffered witness of what the view said.
    const QDir logs(dir.filePath("home/logs"));
    const auto reported = [&logs] {
        for (const QFileInfo& entry : logs.entryInfoList(QDir::Files)) {
            QFile log(entry.filePath());
            if (log.open(QIODevice::ReadOnly) && log.readAll().contains("The scene's materials are missing"))
                return true;
        }
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    while (!reported()) {
        ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
        ASSERT_LT(waited.elapsed(), kWaitMs) << "the view did not report";
        process.waitForFinished(50);
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
    const Outcome run = finish(process);
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

// The last window closing ends the program, whatever panes the plug-ins
// opened before: the test plug-in opens every one the tool groups and the
// activity bar offer on a new station, saves it and closes the window.
TEST_F(ProgramTest, ClosingTheWindowAfterEveryPaneWasOpenedEndsTheProgramWithZero)
{
    SKIP_WITHOUT_CORE_PLUGIN();
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a display server (the tests run under xvfb-run)";
    const QDir plugins(kBinDir + "/plugins");
    for (const QFileInfo& plugin : plugins.entryInfoList({"*.so"}, QDir::Files)) {
        if (plugin.fileName() != QFileInfo(kCorePlugin).fileName())
            withPlugin(plugin.filePath());
    }
    // The widget module and the style, beside the plug-in folder as installed.
    ASSERT_TRUE(QFile::link(kBinDir + "/qml", dir.filePath("qml")));
    QProcess process;
    start(process, {}, {{"QT_QPA_PLATFORM", "xcb"}, {"KORVELLE_TEST_OPEN_PANES", dir.filePath("work")}});
    QByteArray out;
    while (!out.contains("closing\n")) {
        ASSERT_TRUE(process.waitForReadyRead(kWaitMs))
            << "the program did not get to close its window: " << out.toStdString()
            << process.readAllStandardError().toStdString();
        out += process.readAllStandardOutput();
    }
    const bool ended = process.waitForFinished(5000 * kSlowdown);
    if (!ended) {
        process.kill();
        process.waitForFinished(kWaitMs);
    }
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_TRUE(ended) << "the program stayed after its window closed\n" << err;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(process.exitCode(), 0) << err;
}

} // namespace
