#pragma once

#include "additive/Islands.h"
#include "additive/Layer.h"
#include "additiveutils/Offset.h"
#include "common/LogLevel.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace additive {

struct WallParams
{
    std::uint64_t wallCount = 1; // at least 1
    double outerWallWidth = 1.0;
    double wallWidth = 1.0;
    // The distance of wall 0's outer edge from the island's outline.
    double distance = 0;
    // The self-overlap a bead may have, 0 to 1, with limitSelfOverlap.
    double overlapFactor = 0.5;
    bool limitSelfOverlap = false;
    OffsetCornerParams cornerParams;
    PathCreatorParams pathCreationParams;
    PathFilterParams pathFilterParams;
    LinkParams linkParams;
};

// The progress lines of wall work done ahead of its turn on another thread.
// While a Hold is alive, the lines that thread's wall work logs are kept
// here instead of written; Write puts them into the application log when
// the work's turn comes, so the log reads as if the work was done then.
class HeldLogLines
{
public:
    class Hold
    {
    public:
        explicit Hold(HeldLogLines& into);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        HeldLogLines* previous;
    };

    void Add(vtl::LogLevel level, std::string line);
    // Writes the kept lines in their order and forgets them.
    void Write();

private:
    std::vector<std::pair<vtl::LogLevel, std::string>> lines;
};

// The centre line of one wall, or the region a wall leaves inside, by
// offsetting an outline.
class PerimeterCreator
{
public:
    // Throws std::logic_error unless 0 <= overlapFactor <= 1.
    PerimeterCreator(const OffsetCornerParams& corner, bool limitSelfOverlap, double overlapFactor, bool inward);

    // The centre line of a wall of that width whose outer edge lies at
    // distance from the outline. Limiting the self-overlap first drops the
    // parts too narrow for the bead to overlap itself within the factor.
    void Create(const Polylines& outline, double width, double distance, Polylines& out) const;
    // The region on the far side of such a wall.
    void CreateInner(const Polylines& outline, double width, double distance, Polylines& out) const;

private:
    bool limitSelfOverlap;
    double overlapFactor;
    additiveutils::OffsetParams offsetParams;
    bool inward;
};

// The walls of an island: closed beads at fixed distances inside its
// outline, wall 0 outermost, printed in a short-travel order from where
// the nozzle stands.
class Wall
{
public:
    // Throws std::logic_error for a wall count of 0.
    explicit Wall(const WallParams& params);

    // The region inside all walls.
    void InnerContour(const Polylines& outline, Polylines& out) const;
    // Appends the island's walls to the layer, each after its link.
    void CreateWalls(const Island& island, Layer& layer);
    // The same in two steps: the island's wall rings, outermost first,
    // which do not depend on the layer, then their walls in the layer.
    std::vector<Polylines> Perimeters(const Island& island) const;
    void CreateWalls(std::vector<Polylines> perimeters, Layer& layer);

    double WallWidth(std::uint64_t k) const;
    double WallDistance(std::uint64_t k) const;

private:
    void CreatePerimeters(const Island& island);
    void SortPerimeters(const cadcam::TPoint2d<double>& startPoint);
    void CreatePath(Layer& layer) const;

    WallParams params;
    std::vector<Polylines> m_perimeters;
    Polylines m_sortedPerimeters;
    std::vector<std::uint64_t> m_sortedWallIndices;
};

} // namespace additive
