#pragma once

#include <memory>

namespace camcore {

class SideTiltDefinerVisitor;

// Describes how a creator tilts the tool axis sideways along its cuts.
// Holders copy a definer through SideTiltDefinerCloner without knowing its
// concrete kind; definers are always made with std::make_shared of the
// concrete class.
class SideTiltDefiner
{
public:
    SideTiltDefiner() = default;
    SideTiltDefiner(const SideTiltDefiner&) = default;
    SideTiltDefiner& operator=(const SideTiltDefiner&) = default;
    virtual ~SideTiltDefiner() = default;

    virtual void Accept(SideTiltDefinerVisitor& visitor) const;
};

class SideTiltDefinerVisitor
{
public:
    virtual ~SideTiltDefinerVisitor() = default;
    virtual void Visit(const SideTiltDefiner& definer) = 0;
};

// Puts a new copy of the visited definer into its target, releasing what
// the target held.
class SideTiltDefinerCloner : public SideTiltDefinerVisitor
{
public:
    explicit SideTiltDefinerCloner(std::shared_ptr<SideTiltDefiner>* target_) : target(target_) {}

    void Visit(const SideTiltDefiner& definer) override;

private:
    std::shared_ptr<SideTiltDefiner>* target;
};

} // namespace camcore
