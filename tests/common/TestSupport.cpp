#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace vtl::common::test {

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "vtlcommon-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Tests may leave read-only folders behind.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name))
{
    if (const char* old = std::getenv(name_.c_str()))
        old_ = old;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& file, std::string_view bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::string> listTree(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        auto name = entry.path().lexically_relative(folder).generic_string();
        names.push_back(entry.is_directory() && !entry.is_symlink() ? name + "/" : name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// Points HOME and the log folder of the whole test process at a temporary
// folder, and clears the variables that would redirect the paths under test.
class ProcessEnvironment : public ::testing::Environment {
public:
    void SetUp() override { home(); }
    void TearDown() override { home_.reset(); }

    const fs::path& home()
    {
        if (!home_) {
            home_.emplace();
            ::setenv("HOME", home_->path().c_str(), 1);
            ::setenv("KORVELLE_LOG_DIR", (home_->path() / "logs").c_str(), 1);
            for (const char* name : {"KORVELLE_LIBRARY", "KORVELLE_RESOURCES", "KORVELLE_LOG_LEVEL", "XDG_STATE_HOME"})
                ::unsetenv(name);
        }
        return home_->path();
    }

private:
    std::optional<TempDir> home_;
};

ProcessEnvironment* environment()
{
    static auto* instance = static_cast<ProcessEnvironment*>(
        ::testing::AddGlobalTestEnvironment(new ProcessEnvironment));
    return instance;
}

[[maybe_unused]] const bool registered = (environment(), true);

} // namespace

const fs::path& processHome()
{
    return environment()->home();
}

} // namespace vtl::common::test
