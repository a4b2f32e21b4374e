#pragma once
// A header only the second file includes.
namespace demo {
int tally(int count);
}  // namespace demo
