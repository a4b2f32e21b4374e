/*
 * Keeps owned collision primitives in lists and closes the gaps between neighbours along their
 * height. Copies are deep: cloning gives a list its own primitives, and Clear deletes them.
 * MakeContiguous rebuilds a list from the bottom up and calls BridgeGap before it takes over the
 * next primitive. BridgeGap compares radii and hands one primitive to a stretcher, which grows it
 * or adds a cylinder to the list it was given. Tool parts group such lists, and
 * GetActiveVectorsSum merges two parts into a new one.
 */
#include "camcore/PrimitiveVector.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace cc {

PrimitiveVector::PrimitiveVector(double tolerance_)
    : tolerance(tolerance_)
{
}

PrimitiveVector::PrimitiveVector(const PrimitiveVector& other)
    : tolerance(other.tolerance)
{
    primitives.reserve(other.primitives.size());
    for (const CollPrimitiveGeo* p : other.primitives)
        primitives.push_back(p->Clone());
}

PrimitiveVector& PrimitiveVector::operator=(const PrimitiveVector& other)
{
    // Without this check, Clear would delete the primitives that are about to be cloned.
    if (this == &other)
        return *this;
    tolerance = other.tolerance;
    Clear();
    for (const CollPrimitiveGeo* p : other.primitives)
        primitives.push_back(p->Clone());
    return *this;
}

PrimitiveVector::~PrimitiveVector() { Clear(); }

void PrimitiveVector::Add(CollPrimitiveGeo* primitive)
{
    // The guard deletes the primitive if push_back throws, so the caller gives up ownership even
    // when the call fails.
    std::unique_ptr<CollPrimitiveGeo> owned(primitive);
    primitives.push_back(owned.get());
    owned.release();
}

void PrimitiveVector::AddCylinder(double radius, double height, double start)
{
    Add(new CollCylinder(start, radius, height, tolerance));
}

void PrimitiveVector::AddSphere(double radius, double start) { Add(new CollSphere(start, radius, tolerance)); }

void PrimitiveVector::Append(const PrimitiveVector& other)
{
    if (tolerance != other.tolerance)
        throw std::logic_error("Combining geometries of different tolerances");
    // The clones are made and the room is reserved before the list changes, so a throw on the way
    // leaves it as it was, and appending a vector to itself works too.
    std::vector<std::unique_ptr<CollPrimitiveGeo>> clones;
    for (const CollPrimitiveGeo* p : other.primitives)
        clones.emplace_back(p->Clone());
    primitives.reserve(primitives.size() + clones.size());
    for (auto& clone : clones)
        primitives.push_back(clone.release());
}

void PrimitiveVector::Clear()
{
    for (CollPrimitiveGeo* p : primitives)
        delete p;
    primitives.clear();
}

CollPrimitiveGeo* PrimitiveVector::GetHighestPrimitive() const
{
    CollPrimitiveGeo* best = nullptr;
    double top = -1e12;
    for (CollPrimitiveGeo* p : primitives)
        if (p->GetTop() > top + 1e-12) {
            top = p->GetTop();
            best = p;
        }
    return best;
}

CollPrimitiveGeo* PrimitiveVector::GetLowestPrimitive() const
{
    CollPrimitiveGeo* best = nullptr;
    double bottom = 1e12;
    for (CollPrimitiveGeo* p : primitives)
        if (p->GetBottom() < bottom) {
            bottom = p->GetBottom();
            best = p;
        }
    return best;
}

void PrimitiveVector::RemoveLowest()
{
    CollPrimitiveGeo* lowest = GetLowestPrimitive();
    const auto it = std::find(primitives.begin(), primitives.end(), lowest);
    if (it == primitives.end())
        return;
    primitives.erase(it);
    delete lowest;
}

void PrimitiveVector::SetPlacement(const AxisPlacement& placement)
{
    for (CollPrimitiveGeo* p : primitives)
        p->SetPlacement(placement);
}

void PrimitiveVector::BridgeGap(PrimitiveVector& lower, PrimitiveVector& upper)
{
    CollPrimitiveGeo* top = lower.GetHighestPrimitive();
    CollPrimitiveGeo* bot = upper.GetLowestPrimitive();
    if (!top || !bot)
        throw std::logic_error("A gap can only be bridged between primitive vectors that hold primitives");
    // Positive means space between the two, negative an overlap. An overlap of 1e-6 or more is
    // left alone, and the negated test also returns for a NaN.
    const double gap = bot->GetBottom() - top->GetTop();
    if (!(gap > -1e-6 + 1e-12))
        return;
    // The stretcher adds its own 1e-6 to this, so a gap of 0.5 becomes a stretch of 0.500002 and
    // leaves an overlap of 2e-6.
    const double amount = gap + 1e-6;
    CollPrimitiveRadiusVisitor topRadii, botRadii;
    top->Accept(topRadii);
    bot->Accept(botRadii);
    const double rTop = topRadii.GetTopRadius();
    const double rBot = botRadii.GetBottomRadius();
    // A flat upper primitive that already reaches into one at least as wide.
    if (gap < -1e-12 && bot->GetTop() - bot->GetBottom() <= 1e-6 + 1e-12 && rBot <= rTop + 1e-12)
        return;
    // With equal radii the upper one is stretched down. The stretcher gets the list that holds the
    // primitive, because a sphere is extended by a further cylinder added there.
    if (rBot > rTop + 1e-12) {
        CollPrimitiveGeoStretcher stretcher(&lower);
        stretcher.StretchUp(*top, amount);
    } else {
        CollPrimitiveGeoStretcher stretcher(&upper);
        stretcher.StretchDown(*bot, amount);
    }
}

void PrimitiveVector::MakeContiguous()
{
    if (primitives.size() <= 1)
        return;
    std::unique_ptr<CollPrimitiveGeo> first(primitives.front()->Clone());
    PrimitiveVector rest(tolerance);
    for (std::size_t i = 1; i < primitives.size(); ++i)
        rest.Add(primitives[i]->Clone());
    Clear();
    Add(first.release());
    // BridgeGap may add to rest: a sphere of radius 5 with its bottom at 10, stretched down,
    // brings a cylinder with its top at 15, which is now the lowest. It is taken first, and the
    // sphere then overlaps it by 5 and needs no bridge.
    while (!rest.IsEmpty()) {
        BridgeGap(*this, rest);
        Add(rest.GetLowestPrimitive()->Clone());
        rest.RemoveLowest();
    }
}

ToolPartPrimitives::ToolPartPrimitives(double tolerance_, bool active_)
    : tolerance(tolerance_)
    , active(active_)
{
}

void ToolPartPrimitives::Add(const PrimitiveVector& vector)
{
    // GetHighestVector dereferences a vector's lowest primitive unchecked, so an empty one must
    // not get in.
    if (!vector.IsEmpty())
        vectors.push_back(vector);
}

const PrimitiveVector& ToolPartPrimitives::GetHighestVector() const
{
    if (vectors.empty())
        throw std::logic_error("A tool part without primitives has no highest vector");
    std::size_t best = vectors.size() - 1;
    double bottom = vectors[best].GetLowestPrimitive()->GetBottom();
    // Runs from the last but one down to index 0; with the strict comparison below, a tie stays
    // with the later vector.
    for (std::size_t i = vectors.size() - 1; i-- > 0;) {
        const double b = vectors[i].GetLowestPrimitive()->GetBottom();
        if (b > bottom) {
            bottom = b;
            best = i;
        }
    }
    return vectors[best];
}

void ToolPartPrimitives::MakeContiguous()
{
    for (PrimitiveVector& v : vectors)
        v.MakeContiguous();
}

void ToolPartPrimitives::SetPlacement(const AxisPlacement& placement)
{
    for (PrimitiveVector& v : vectors)
        v.SetPlacement(placement);
}

ToolPartPrimitives GetActiveVectorsSum(const ToolPartPrimitives& first, const ToolPartPrimitives& second)
{
    if (std::fabs(first.GetTolerance() - second.GetTolerance()) > 1e-12)
        throw std::logic_error("The two primitive vectors to be added have different tolerances");
    ToolPartPrimitives result(first.GetTolerance(), first.IsActive());
    if (first.IsActive())
        for (const PrimitiveVector& v : first.GetVectors())
            result.Add(v);
    if (second.IsActive() && !second.GetVectors().empty()) {
        if (!result.GetVectors().empty()) {
            // Several vectors in first are refused as soon as second has something to add, while
            // several in second are all appended to first's single one.
            if (result.GetVectors().size() != 1)
                throw std::logic_error("GetActiveVectorsSum not implemented for multiple cutting parts");
            for (const PrimitiveVector& v : second.GetVectors())
                result.GetVectors().front().Append(v);
        } else {
            for (const PrimitiveVector& v : second.GetVectors())
                result.Add(v);
        }
    }
    return result;
}

void CollPrimitiveGeoStretcher::StretchUp(CollPrimitiveGeo& primitive, double amount_)
{
    // Visit takes no amount or direction, so both are stored before Accept calls back into it.
    amount = amount_;
    upward = true;
    primitive.Accept(*this);
}

void CollPrimitiveGeoStretcher::StretchDown(CollPrimitiveGeo& primitive, double amount_)
{
    amount = amount_;
    upward = false;
    primitive.Accept(*this);
}

void CollPrimitiveGeoStretcher::Visit(CollSphere& sphere)
{
    // The sphere itself stays. With bottom 0, radius 5 and e 1, the added cylinder spans 5 to 11
    // upward or -1 to 5 downward.
    const double e = amount + epsilon;
    const double b = sphere.GetBottom();
    const double r = sphere.GetRadius();
    if (upward)
        output->Add(new CollCylinder(b + r, r, r + e, sphere.GetTolerance()));
    else
        output->Add(new CollCylinder(b - e, r, r + e, sphere.GetTolerance()));
}

void CollPrimitiveGeoStretcher::Visit(CollCylinder& cylinder)
{
    // Assigning in place keeps the pointer in the owning list valid. Downward, the start drops by
    // e and the height grows by e, so the top stays put: 10 to 14 with e 1 becomes 9 to 14.
    const double e = amount + epsilon;
    const double b = cylinder.GetBottom();
    const double h = cylinder.GetHeight();
    // Rebuilt from scratch: the placement returns to the default.
    cylinder = upward ? CollCylinder(b, cylinder.GetRadius(), h + e, cylinder.GetTolerance())
                      : CollCylinder(b - e, cylinder.GetRadius(), h + e, cylinder.GetTolerance());
}

void CollPrimitiveGeoStretcher::Visit(CollPrimitiveGeo&)
{
    throw std::logic_error("visitor called for unknown geometry, please implement visitor function");
}

} // namespace cc
