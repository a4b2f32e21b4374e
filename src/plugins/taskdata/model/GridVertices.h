#pragma once

#include "plugins/taskdata/model/LinePlanner.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace plugin::taskdata {

// One vertex as the scene graph's coloured 2D points lay it out: position
// in item pixels, colour as straight (not premultiplied) bytes.
struct GridVertex {
    float x = 0;
    float y = 0;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

struct GridColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

// Everything the grid drawing reads, taken from the model while the GUI
// thread waits, so that the workers never touch the model or the QML engine.
struct GridPicture {
    const OptimizeGrid* grid = nullptr;
    double xMin = 0;
    double xMax = 1;
    double yMin = -180;
    double yMax = 180;
    int xBlockStep = 1;
    int yResolution = 50;
    double yBlockStepOnCurve = 30;
    double width = 0;
    double height = 0;
    // The legend items' colours; empty while an item is unchecked.
    std::optional<GridColor> unreachable;
    std::optional<GridColor> collision;
    std::optional<GridColor> singularity;
    std::optional<GridColor> wristFlip;
    std::optional<GridColor> jointLimited;
    // Per instruction number n at n - 1: the record's status (-1 without a
    // record) and the turn curve's value.
    std::vector<int> statuses;
    std::vector<float> curve;
    int threadCount = 1;
};

// The rows [begin, end) that one worker of the cell pass draws.
struct RowBand {
    int begin = 0;
    int end = 0;
};
RowBand rowBand(int thread, int threadCount, int yResolution);

// The colour of cell (column, row) by the legend's precedence: unreachable,
// then singular, then colliding; none when the cell is not drawn.
std::optional<GridColor> cellColor(const GridPicture& picture, int column, int row);

// Six vertices, the triangles A B C and A C D of the rectangle's corners
// A (x, y), B (x + w, y), C (x + w, y + h), D (x, y + h).
void addRect(std::vector<GridVertex>& vertices, float x, float y, float w, float h, GridColor color);

// The workers' own lists, kept between rebuilds: fresh memory for 600 000
// vertices costs more in page faults than drawing them.
using GridScratch = std::vector<std::vector<GridVertex>>;

// The coloured cells and then the instruction markers, appended in thread
// order. Nothing without a grid or with a degenerate range or size.
void generateVertices(const GridPicture& picture, std::vector<GridVertex>& vertices, GridScratch& scratch);
void generateVertices(const GridPicture& picture, std::vector<GridVertex>& vertices);

// The vertex counts of the batches `vertices` are split into: at most
// 65532 each (a multiple of 6 below 65536), so that 16-bit indices suffice.
std::vector<std::size_t> batchSizes(std::size_t vertexCount);

constexpr std::size_t kMaxBatchVertices = 65532;

}  // namespace plugin::taskdata
