#pragma once

#include "camcore/CollPrimitives.h"

#include <vector>

namespace cc {

// Collision primitives of one tolerance, owned.
class PrimitiveVector
{
public:
    explicit PrimitiveVector(double tolerance);
    PrimitiveVector(const PrimitiveVector& other);
    PrimitiveVector& operator=(const PrimitiveVector& other);
    ~PrimitiveVector();

    double GetTolerance() const { return tolerance; }
    const std::vector<CollPrimitiveGeo*>& GetPrimitives() const { return primitives; }
    std::size_t Size() const { return primitives.size(); }
    bool IsEmpty() const { return primitives.empty(); }

    // Takes ownership.
    void Add(CollPrimitiveGeo* primitive);
    void AddCylinder(double radius, double height, double start);
    void AddSphere(double radius, double start);
    // Throws std::logic_error "Combining geometries of different tolerances"
    // unless the tolerances are exactly equal; nothing is changed then.
    void Append(const PrimitiveVector& other);
    void Clear();

    // Null for an empty vector; of equal heights the first wins.
    CollPrimitiveGeo* GetHighestPrimitive() const;
    CollPrimitiveGeo* GetLowestPrimitive() const;
    void RemoveLowest();
    void SetPlacement(const AxisPlacement& placement);

    // Extends the narrower of lower's highest and upper's lowest primitive
    // into the other when they leave a gap or overlap by less than 1e-6.
    static void BridgeGap(PrimitiveVector& lower, PrimitiveVector& upper);
    // The first primitive, then the others in ascending order of bottom,
    // every gap closed.
    void MakeContiguous();

private:
    double tolerance;
    std::vector<CollPrimitiveGeo*> primitives;
};

// The primitives of one tool part.
class ToolPartPrimitives
{
public:
    ToolPartPrimitives(double tolerance, bool active);

    // An empty vector is ignored.
    void Add(const PrimitiveVector& vector);
    double GetTolerance() const { return tolerance; }
    bool IsActive() const { return active; }
    const std::vector<PrimitiveVector>& GetVectors() const { return vectors; }
    std::vector<PrimitiveVector>& GetVectors() { return vectors; }
    // The vector whose lowest primitive stands highest; of equal ones the
    // last. Throws std::logic_error for a part without vectors.
    const PrimitiveVector& GetHighestVector() const;
    void MakeContiguous();
    void SetPlacement(const AxisPlacement& placement);

private:
    std::vector<PrimitiveVector> vectors;
    double tolerance;
    bool active;
};

// first's vectors (when active) with second's primitives (when active)
// appended into the single one. Throws std::logic_error for tolerances more
// than 1e-12 apart or several vectors on both sides.
ToolPartPrimitives GetActiveVectorsSum(const ToolPartPrimitives& first, const ToolPartPrimitives& second);

// Extends primitives up or down by the amount and 1e-6 more: a cylinder
// grows, a sphere gets a cylinder of its radius from its centre, added to
// the output.
class CollPrimitiveGeoStretcher : public CollPrimitiveGeoVisitor
{
public:
    explicit CollPrimitiveGeoStretcher(PrimitiveVector* output) : output(output) {}

    void StretchUp(CollPrimitiveGeo& primitive, double amount);
    void StretchDown(CollPrimitiveGeo& primitive, double amount);

    void Visit(CollSphere& sphere) override;
    void Visit(CollCylinder& cylinder) override;
    // Throws std::logic_error.
    void Visit(CollPrimitiveGeo&) override;

private:
    double amount = 0;
    bool upward = true;
    double epsilon = 1e-6;
    PrimitiveVector* output;
};

} // namespace cc
