// Uses a name the first file keeps for itself, and says the same alias.
#include <vector>

#include "Shared.h"

namespace demo {
namespace {
using Values = std::vector<int>;
}  // namespace

// "helper" and kHalf here are a comment, and so is memberOnly.
const char* describe() { return "helper kHalf"; }

double area(double side) { return square(side) + Red; }

}  // namespace demo
