#pragma once

#include "Preview.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace modellib {

// One library archive before packing: its entries by name.
struct Archive
{
    std::string path; // relative to the library folder, '/'-separated
    std::map<std::string, std::string> entries;
};

// Every archive of the shipped library, in a fixed order.
std::vector<Archive> BuildLibrary();

// A row of the robot catalogue and of the positioner table.
struct RobotRow
{
    std::string name, family, brand, reach, payload, weight, repeatability, file;
};
struct PositionerRow
{
    std::string file, name, family, capacity, height, diameter, length;
};
std::vector<RobotRow> RobotRows();
std::vector<PositionerRow> PositionerRows();


} // namespace modellib
