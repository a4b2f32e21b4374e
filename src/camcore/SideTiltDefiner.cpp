/*
 * Copies a tilt definer by double dispatch: Accept passes the object to a visitor, whose Visit
 * clones it.
 */
#include "camcore/SideTiltDefiner.h"

namespace camcore {

void SideTiltDefiner::Accept(SideTiltDefinerVisitor& visitor) const
{
    visitor.Visit(*this);
}

void SideTiltDefinerCloner::Visit(const SideTiltDefiner& definer)
{
    *target = std::make_shared<SideTiltDefiner>(definer);
}

} // namespace camcore
