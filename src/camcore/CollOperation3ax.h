#pragma once

#include "camcore/CollOptMesh3ax.h"
#include "camcore/CollPrimitives.h"

#include <memory>
#include <utility>
#include <vector>

namespace cadcam {
class Tool;
}

namespace cc {

class CollTool;
class CollToolInfo;

// Which parts of the tool take part in collision checks, with which
// offsets.
struct CollCheckToolParts
{
    CollCheckToolParts() = default;
    CollCheckToolParts(bool checkHolder, std::pair<double, double> holderOffset, bool checkArbor,
                       std::pair<double, double> arborOffset, bool checkShoulder,
                       std::pair<double, double> shoulderOffset, bool checkFlute, bool checkExtender,
                       double extenderLength, bool cuttingPartActive, double trailing0);

    bool operator==(const CollCheckToolParts& other) const = default;

    bool checkArbor = false;
    bool checkHolder = false;
    bool checkFlute = false;
    bool checkShoulder = false;
    bool checkExtender = false;
    double extenderLength = 0;
    std::pair<double, double> holderOffset{0, 0};
    std::pair<double, double> arborOffset{0, 0};
    std::pair<double, double> shoulderOffset{0, 0};
    bool cuttingPartActive = true;
    double trailing[4] = {0, 0, -1e308, 1e308};
};

// Per-mesh adjustment of the tool's offsets: (f, h, v).
struct CollOpToolParams
{
    double first = 0;
    double horizontal = 0;
    double vertical = 0;
};

struct Drop2dResult
{
    bool noContact = false;
    double height = 0;
    cadcam::TPoint3d<double> contact;
};

class CollOperationIf
{
public:
    virtual ~CollOperationIf() = default;
    virtual void SetTool(std::shared_ptr<cadcam::Tool> tool, const CollOpToolParams& params, bool mode) = 0;
    virtual Drop2dResult& Drop2d(Drop2dResult& out, const cadcam::TPoint2d<double>& xy,
                                 const CollOpToolParams& params) = 0;
    virtual double Retract(AxisPlacement& placement, const CollOpToolParams& params) = 0;
};

struct CollOpToolState
{
    struct CacheEntry
    {
        std::shared_ptr<CollTool> tool;
        CollOpToolParams params;
        CollCheckToolParts checkParts;
    };

    double baseTolerance = 0;
    std::shared_ptr<cadcam::Tool> tool;
    std::shared_ptr<CollToolInfo> toolInfo;
    CollCheckToolParts checkParts;
    bool mode = false;
    std::vector<CacheEntry> toolCache;
};

// Drops and retracts a tool that keeps its axis vertical against one set of
// meshes. Used by one thread at a time.
class CollOperation3ax : public CollOperationIf
{
public:
    CollOperation3ax(const CollCheckToolParts& checkParts, double baseTolerance, const CollOptMesh3ax& mesh);

    void SetTool(std::shared_ptr<cadcam::Tool> tool, const CollOpToolParams& params, bool mode) override;
    // Throws std::logic_error "MWTOOL_MUST_BE_SET" before SetTool and
    // "Infinite Extender Part must be active for u/sing 2D Drop Tool".
    Drop2dResult& Drop2d(Drop2dResult& out, const cadcam::TPoint2d<double>& xy,
                         const CollOpToolParams& params) override;
    double Retract(AxisPlacement& placement, const CollOpToolParams& params) override;

    std::size_t CachedToolCount() const { return state.toolCache.size(); }
    const CollOpToolState& GetState() const { return state; }

private:
    std::shared_ptr<CollTool> GetCollTool(const CollOpToolParams& params);
    std::shared_ptr<CollTool> BuildCollTool(const CollOpToolParams& params);

    CollOptMesh3ax mesh;
    CollOpToolState state;
    CollCheckToolParts checkParts;
};

} // namespace cc
