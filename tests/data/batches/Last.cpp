// Last of its batch: what it declares reaches no file after it.
#include <chrono>

using namespace std::chrono;
#define LAST_LOCAL 2

namespace demo {
namespace {
constexpr int kUnused = LAST_LOCAL;
}  // namespace
int last() { return kUnused + static_cast<int>(seconds(1).count()); }
}  // namespace demo
