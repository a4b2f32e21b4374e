// File-local names, a using-directive and a macro that reach the files after it.
#include <string>
#include <vector>

using namespace std;

#define FIRST_LOCAL 1

namespace demo {
namespace {

constexpr double kHalf = 0.5;
using Values = std::vector<int>;
enum Colour { Red, Green };
struct Cell { int value; };

double square(double x) { return x * x; }
int tally() { return 1; }

}  // namespace

static int helper() { return FIRST_LOCAL; }

class Widget {
public:
    int memberOnly() const;
};

int Widget::memberOnly() const { static int calls = 0; return ++calls + helper(); }

}  // namespace demo

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic pop
#pragma pack(1)
