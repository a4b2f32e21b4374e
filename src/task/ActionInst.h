#pragma once

#include "task/Instruction.h"

#include <array>
#include <string>
#include <string_view>

namespace vtl::task {

// A statement that carries robot-program text in place of a motion: a label
// for instruction lists ("display") and the program text ("content").
class ActionInst : public Instruction, public InstructionN<2>
{
public:
    static const std::array<std::string_view, 2> ArgNames;

    explicit ActionInst(std::shared_ptr<sdf::Element> element);

    using Instruction::getArgs;

    static std::string_view GetArgName(unsigned index);
    static sdf::ObjectType GetObjectType() { return sdf::ObjectType::ActionInst; }

    // The label as stored, also when it is empty.
    std::string getDisplayString() const override;
    const std::string& getContent() const { return content; }
    // "display" or "content"; std::logic_error for any other name.
    void setArgValue(const std::string& name, const std::string& value) override;

private:
    std::string display;
    std::string content;
};

} // namespace vtl::task
