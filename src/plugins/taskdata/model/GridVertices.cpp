/*
 * Computes the triangles of the reachability grid and its instruction markers from a GridPicture,
 * with no access to the model. generateVertices makes a cell pass and then a marker pass through
 * inParallel, where each worker fills a list of its own and the lists are joined afterwards, so no
 * locking is needed. Each rectangle is six consecutive vertices, and batchSizes relies on that to
 * cut the result between rectangles.
 */
#include "plugins/taskdata/model/GridVertices.h"

#include "common/AppLogger.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace plugin::taskdata {

namespace {

enum RecordStatus { RecordNoSameCfx = 2, RecordAxisJump = 3 };

// Gives -1 for a number outside the records, which matches neither status, so such an instruction
// gets no marker.
int statusOf(const GridPicture& picture, int n)
{
    return n >= 1 && std::size_t(n) <= picture.statuses.size() ? picture.statuses[std::size_t(n - 1)] : -1;
}

// The first instruction has no predecessor to flip or jump from.
bool isGridWristFlip(const GridPicture& picture, int n)
{
    return n != 1 && statusOf(picture, n) == RecordNoSameCfx;
}

bool isGridJointLimited(const GridPicture& picture, int n)
{
    return n != 1 && statusOf(picture, n) == RecordAxisJump;
}

// Without a curve value the marker sits at 0 on the y axis.
float curveAt(const GridPicture& picture, int n)
{
    return n >= 1 && std::size_t(n) <= picture.curve.size() ? picture.curve[std::size_t(n - 1)] : 0.0f;
}

// Runs one worker per list and appends the lists in worker order. A worker
// that fails leaves its list as far as it got; the failure is logged.
template <typename Work>
void inParallel(int threadCount, std::vector<GridVertex>& vertices, GridScratch& threadResults, Work work)
{
    threadResults.resize(std::size_t(threadCount));
    // Clearing keeps each list's memory for the next pass.
    for (auto& list : threadResults)
        list.clear();
#pragma omp parallel for schedule(static, 1) num_threads(threadCount)
    for (int t = 0; t < threadCount; ++t) {
        // An exception must not leave the body of an OpenMP loop, so each worker catches its own.
        try {
            work(t, threadResults[std::size_t(t)]);
        } catch (const std::exception& e) {
            vtl::AppLogger::inst().error(std::string("Drawing the optimisation grid: ") + e.what());
        }
    }
    std::size_t total = vertices.size();
    for (const auto& list : threadResults)
        total += list.size();
    vertices.reserve(total);
    for (const auto& list : threadResults)
        vertices.insert(vertices.end(), list.begin(), list.end());
}

}  // namespace

// There are yResolution + 1 rows, and the division rounds their share up. With 4 workers and a
// resolution of 50 the share is 54 / 4 = 13, giving [0, 13), [13, 26), [26, 39) and [39, 51). With
// more workers than rows, the max turns the surplus bands into empty ones instead of negative
// ones.
RowBand rowBand(int thread, int threadCount, int yResolution)
{
    const int yPerThread = (threadCount + yResolution) / threadCount;
    const int begin = thread * yPerThread;
    return {begin, std::max(begin, std::min(begin + yPerThread, yResolution + 1))};
}

// A layer that is off does not hide the next: an unreachable cell that is also singular takes the
// singularity colour while the unreachable item is unchecked. The indices are not checked here, so
// the caller keeps them inside the grid.
std::optional<GridColor> cellColor(const GridPicture& picture, int column, int row)
{
    const GridBlock& block = (*picture.grid)[std::size_t(column)][std::size_t(row)];
    if (picture.unreachable && !block.reachable)
        return picture.unreachable;
    if (picture.singularity && block.singular)
        return picture.singularity;
    if (picture.collision && block.collision)
        return picture.collision;
    return std::nullopt;
}

void addRect(std::vector<GridVertex>& vertices, float x, float y, float w, float h, GridColor color)
{
    const GridVertex a{x, y, color.r, color.g, color.b, color.a};
    const GridVertex b{x + w, y, color.r, color.g, color.b, color.a};
    const GridVertex c{x + w, y + h, color.r, color.g, color.b, color.a};
    const GridVertex d{x, y + h, color.r, color.g, color.b, color.a};
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    // Corners a and c are repeated because the batches are drawn without indices.
    vertices.push_back(a);
    vertices.push_back(c);
    vertices.push_back(d);
}

void generateVertices(const GridPicture& picture, std::vector<GridVertex>& vertices)
{
    GridScratch scratch;
    generateVertices(picture, vertices, scratch);
}

void generateVertices(const GridPicture& p, std::vector<GridVertex>& vertices, GridScratch& scratch)
{
    if (!p.grid || p.grid->empty())
        return;
    const double xRange = p.xMax - p.xMin;
    const double yRange = p.yMax - p.yMin;
    // A zero range (the pane allows a range of 0) or a collapsed item has no scale.
    if (!(xRange > 0) || !(yRange > 0) || !(p.width > 0) || !(p.height > 0) || p.xBlockStep < 1
        || p.yResolution < 1)
        return;
    // Pixels per instruction and per unit of the y axis.
    const double scaleX = p.width / xRange;
    const double scaleY = p.height / yRange;
    const int threadCount = std::max(1, p.threadCount);
    const OptimizeGrid& grid = *p.grid;

    if (p.unreachable || p.singularity || p.collision) {
        const double yBlockStep = yRange / p.yResolution;
        const auto w = float(p.xBlockStep * scaleX);
        const auto h = float(yBlockStep * scaleY);
        inParallel(threadCount, vertices, scratch, [&](int t, std::vector<GridVertex>& list) {
            const RowBand band = rowBand(t, threadCount, p.yResolution);
            // Room for every cell of the band: growing the list page by page costs more than drawing.
            const double columns = std::min(std::ceil(xRange / p.xBlockStep), double(grid.size()));
            list.reserve(std::size_t(columns) * std::size_t(band.end - band.begin) * 6);
            for (int c = 0; xRange > double(c) * p.xBlockStep && std::size_t(c) < grid.size(); ++c) {
                // Truncation puts columns on whole instruction positions. With xMin 0.5 and a step
                // of 2 they start at 0, 2 and 4, the first half an instruction left of the item.
                const double colX = std::trunc(p.xMin + double(c) * p.xBlockStep);
                // A column may hold fewer rows than the band expects.
                const int rows = std::min(band.end, int(grid[std::size_t(c)].size()));
                for (int r = band.begin; r < rows; ++r) {
                    const auto color = cellColor(p, c, r);
                    if (!color)
                        continue;
                    // Row 0 is yMin, at the bottom, and each cell is centred on its value. For
                    // -180 to 180 in 50 steps over 360 pixels, h is 7.2, so row 0 starts at y =
                    // 356.4 and row 50 at -3.6.
                    const double rowY = p.yMin + r * yBlockStep;
                    addRect(list, float((colX - p.xMin) * scaleX), float((p.yMax - rowY) * scaleY - h / 2.0), w, h,
                            *color);
                }
            }
        });
    }

    if (p.wristFlip || p.jointLimited) {
        const auto w = float(scaleX);
        const auto h = float(p.yBlockStepOnCurve * scaleY);
        inParallel(threadCount, vertices, scratch, [&](int t, std::vector<GridVertex>& list) {
            // Workers take turns: with 4 of them, worker 1 handles k = 1, 5, 9 and so on.
            for (int k = t; xRange > double(k) * p.xBlockStep; k += threadCount) {
                // Position 0 on the x axis is instruction 1. From xMin 0 with a step of 5, the
                // instructions looked at are 1, 6 and 11.
                const int n = int(std::trunc(p.xMin + double(k) * p.xBlockStep + 1));
                std::optional<GridColor> color;
                if (p.jointLimited && isGridJointLimited(p, n))
                    color = p.jointLimited;
                else if (p.wristFlip && isGridWristFlip(p, n))
                    color = p.wristFlip;
                if (!color || color->a == 0)
                    continue;
                const double x = (n - 1 - p.xMin) * scaleX;
                const double y = (p.yMax - curveAt(p, n)) * scaleY - h / 2.0;
                // A fractional xMin can put the first marker left of the item: xMin 0.5 gives n =
                // 1 and a negative x, so that marker is left out.
                if (x >= 0 && x < p.width)
                    addRect(list, float(x), float(y), w, h, *color);
            }
        });
    }
}

std::vector<std::size_t> batchSizes(std::size_t vertexCount)
{
    std::vector<std::size_t> sizes;
    // Each count is rounded down to whole rectangles, and a rest below 6 is dropped: 13 vertices
    // give one batch of 12. No count exceeds what remains, so the unsigned subtraction cannot
    // wrap.
    for (std::size_t offset = 0; vertexCount - offset >= 6;) {
        const std::size_t count = std::min(vertexCount - offset, kMaxBatchVertices) / 6 * 6;
        sizes.push_back(count);
        offset += count;
    }
    return sizes;
}

}  // namespace plugin::taskdata
