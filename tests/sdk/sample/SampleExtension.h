#pragma once

// The entry points of the sample extension, which the test host opens with
// dlopen. Each returns an empty text on success, else the failure's message.

extern "C" {

struct SampleData {
    unsigned task;
    unsigned speed;
    unsigned zone;
    unsigned wobj;
    unsigned tool;
};

// Connects to the signal proxy's stationLoaded and faceClicked.
void sample_listen();
int sample_station_loaded_count();
int sample_face_clicked_count();

// One line per move of the operation: target pose, speed, zone, tool, the
// work object's actual world pose and the comment.
const char* sample_read(unsigned operationId);
// A generic operation "SdkOperation" filled with three MoveL and two
// commented MoveJ with external axes, and a compound operation
// "SdkCompound"; their ids.
const char* sample_build(const SampleData* data, unsigned* genericId, unsigned* compoundId);
// An action instruction first in the path, one after the second move
// (changed, then deleted), the circle feature's diameter set to `diameter`,
// and the first target moved 10 mm up.
const char* sample_edit(unsigned operationId, unsigned circleId, double diameter);
// The path replaced by moves through four poses.
const char* sample_replace(unsigned operationId);
// Adds the tool group "SdkTools" and the panel "SdkPanel" from these QML
// files, then lists the selection, the tasks (with their work objects and
// world-pose readability) and the devices, one line each.
const char* sample_host(const char* toolGroupUrl, const char* panelUrl);
// Makes a point cloud "SdkCloud" of `count` points along x, selects its
// first point and answers "<id> <count read back> <selected x>".
const char* sample_cloud(unsigned count);
}
