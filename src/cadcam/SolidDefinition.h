#pragma once

#include "cadcam/G3dBoundingBox.h"

namespace cadcam {

template <typename T>
class SolidDefinitionVisitorGetter;

// The shape of a tool part that is not given by plain numbers (arbor,
// holder). Callers learn its kind through the visitor and its extent through
// the box in the part's own frame, with z along the tool axis.
template <typename T>
class SolidDefinition
{
public:
    SolidDefinition() = default;
    SolidDefinition(const SolidDefinition&) = default;
    SolidDefinition& operator=(const SolidDefinition&) = default;
    virtual ~SolidDefinition() = default;

    virtual void AcceptVisitor(SolidDefinitionVisitorGetter<T>& visitor) const = 0;
    // The empty box when the solid has no geometry.
    virtual G3dBoundingBox<T> GetBoundingBox3d() const = 0;
};

// Kinds of solid that the visitor interface names but that no part of the
// system models yet; each has no geometry and dispatches to its own visit.
template <typename T, int Kind>
class PlaceholderSolidDefinition : public SolidDefinition<T>
{
public:
    void AcceptVisitor(SolidDefinitionVisitorGetter<T>& visitor) const override { visitor.Visit(*this); }
    G3dBoundingBox<T> GetBoundingBox3d() const override { return {}; }
};

template <typename T>
using WireSolidDefinition = PlaceholderSolidDefinition<T, 1>;
template <typename T>
using ContourTurningSolidDefinition = PlaceholderSolidDefinition<T, 2>;
template <typename T>
using TurningSolidDefinition = PlaceholderSolidDefinition<T, 3>;
template <typename T>
using MeshSolidDefinition = PlaceholderSolidDefinition<T, 4>;
template <typename T>
using ExtrudedSolidDefinition = PlaceholderSolidDefinition<T, 5>;

template <typename T>
class RevolvedSolidDefinition;

// One visit per kind of solid; the last one takes any kind the others miss.
template <typename T>
class SolidDefinitionVisitorGetter
{
public:
    virtual ~SolidDefinitionVisitorGetter() = default;

    virtual void Visit(const WireSolidDefinition<T>& solid) = 0;
    virtual void Visit(const ContourTurningSolidDefinition<T>& solid) = 0;
    virtual void Visit(const TurningSolidDefinition<T>& solid) = 0;
    virtual void Visit(const MeshSolidDefinition<T>& solid) = 0;
    virtual void Visit(const ExtrudedSolidDefinition<T>& solid) = 0;
    virtual void Visit(const RevolvedSolidDefinition<T>& solid) = 0;
    virtual void Visit(const SolidDefinition<T>& solid) = 0;
};

} // namespace cadcam
