/*
 * Implements the move kinds on top of shared code in MoveInst. A kind's constructor builds the
 * instruction, then its argument block, and then calls resolveArguments, which uses the kind's
 * Layout to turn the item ids in the arguments into data item pointers. Getters read those
 * pointers, while setters write the id to the element and the pointer to the object, so both must
 * change together. Neighbouring moves are found by searching the child ids of the parent path.
 */
#include "task/MoveInst.h"

#include "task/DataItem.h"
#include "task/MotionSubject.h"
#include "task/WObjDataItem.h"

#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"

#include "rob/ZoneData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <typeinfo>

namespace vtl::task {

namespace {

// Turns a null item pointer into a std::logic_error that names the move, and keeps the item's own
// class for the caller.
template <typename Item>
Item* checkedItem(Item* item, const char* what, const sdf::SdfObject& move)
{
    if (!item)
        throw std::logic_error("move instruction " + std::to_string(move.getId()) + " has no " + what + " item");
    return item;
}

// The item id an argument holds: its "value" child typed "unsigned int".
unsigned itemIdOf(const InstArg& argument, const sdf::SdfObject& move)
{
    // A missing value, a value of another type and a failed read all end in the one error below.
    // Two handlers are needed because std::bad_any_cast does not derive from std::logic_error.
    const auto value = argument.getElement()->get("value");
    try {
        if (value)
            return value->Get<unsigned int>("");
    } catch (const std::bad_any_cast&) {
    } catch (const std::logic_error&) {
    }
    throw std::runtime_error("argument \"" + argument.getName() + "\" of instruction " + std::to_string(move.getId())
                             + " holds no item id");
}

// The registered item of class Item under itemId: std::out_of_range when
// nothing is registered there, std::runtime_error when it is of another kind.
template <typename Item>
Item* resolve(unsigned itemId, const char* kind)
{
    sdf::SdfObject* object = sdf::SdfManager::Get(itemId);
    auto* item = dynamic_cast<Item*>(object);
    if (!item)
        throw std::runtime_error("object " + std::to_string(itemId) + " is no " + kind + " data item");
    return item;
}

// A decimal id, blanks around it allowed; nothing else.
unsigned parseId(const std::string& text)
{
    // from_chars skips no blanks, so they are trimmed by hand. " 42 " gives 42; "4x" stops before
    // the x, so end differs from last and the text is invalid; "-1" and an empty text are invalid
    // too. A number too large for unsigned is reported as out of range instead.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first)))
        ++first;
    while (last != first && std::isspace(static_cast<unsigned char>(last[-1])))
        --last;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range("stoi argument out of range");
    if (error != std::errc() || end != last || first == last)
        throw std::invalid_argument("invalid stoi argument");
    return value;
}

// Stored as unsigned int because itemIdOf reads exactly that type back.
void writeId(InstArg& argument, unsigned itemId)
{
    argument.getElement()->touch("value")->Set(static_cast<unsigned int>(itemId));
}

// Also refuses -1, the mark a Layout uses for an argument the kind does not have.
InstArg* argumentAt(std::span<InstArg* const> args, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= args.size())
        throw std::logic_error("instruction has no argument at " + std::to_string(index));
    return args[static_cast<std::size_t>(index)];
}

} // namespace

// --- MoveInst ---

MoveInst::MoveInst(std::shared_ptr<sdf::Element> element_, sdf::ObjectType type_)
    : Instruction(std::move(element_), type_)
{
    // Only the exact text "user" makes a move count as not generated.
    generated = element->asString("source") != "user";
}

// Arguments are matched by position alone; their names are not compared. The block has already
// checked their number, so each position in the layout exists.
void MoveInst::resolveArguments(std::span<InstArg* const> args, const Layout& layout)
{
    // Works because the call comes from the constructor body of the concrete kind. In the
    // constructor of MoveInst the dynamic type would not yet be a JointTargetInst and the answer
    // would be false.
    const bool joint = isJointTargetInst();
    const auto targetAt = [&](int index) -> DataItem* {
        const unsigned itemId = itemIdOf(*argumentAt(args, index), *this);
        if (joint)
            return resolve<JointTargetDataItem>(itemId, "joint target");
        return resolve<RobTargetDataItem>(itemId, "robot target");
    };

    // Into locals first: a failure leaves the object and the items as they were.
    DataItem* newCircle = nullptr;
    DataItem* newTarget = nullptr;
    DataItem* newSpeed = nullptr;
    DataItem* newZone = nullptr;
    ToolDataItem* newTool = nullptr;
    WObjDataItem* newWobj = nullptr;
    // For MoveC, index 0 gives the circle point and index 1 the target. For MoveL, layout.circle
    // is -1, which no index equals, so newCircle stays null.
    for (int index = 0; index < static_cast<int>(args.size()); ++index) {
        if (index == layout.circle)
            newCircle = targetAt(index);
        else if (index == layout.target)
            newTarget = targetAt(index);
        else if (index == layout.speed)
            newSpeed = resolve<SpeedDataItem>(itemIdOf(*args[index], *this), "speed");
        else if (index == layout.zone)
            newZone = resolve<ZoneDataItem>(itemIdOf(*args[index], *this), "zone");
        else if (index == layout.tool)
            newTool = resolve<ToolDataItem>(itemIdOf(*args[index], *this), "tool");
        else if (index == layout.wobj)
            newWobj = resolve<WObjDataItem>(itemIdOf(*args[index], *this), "work-object");
    }
    target = newTarget;
    circle = newCircle;
    speed = newSpeed;
    zone = newZone;
    tool = newTool;
    wobj = newWobj;

    // Left until every item has been resolved, because it changes the items themselves. Each
    // kind's layout has a target, so only the circle point needs a null test.
    target->setVisualParent(id);
    if (circle)
        circle->setVisualParent(id);
}

// An id that is unknown or of the wrong class throws in resolve, before the element or the pointer
// changes.
void MoveInst::writeTarget(InstArg* argument, unsigned itemId)
{
    DataItem* item = isJointTargetInst() ? static_cast<DataItem*>(resolve<JointTargetDataItem>(itemId, "joint target"))
                                         : resolve<RobTargetDataItem>(itemId, "robot target");
    writeId(*argument, itemId);
    target = item;
}

// Accepts robot targets only; MoveC, the one kind that calls it, is a robot target move.
void MoveInst::writeCircle(InstArg* argument, unsigned itemId)
{
    DataItem* item = resolve<RobTargetDataItem>(itemId, "robot target");
    writeId(*argument, itemId);
    circle = item;
}

// Each branch parses the id, resolves it to an item of the right class, writes the element and
// then sets the pointer. For "zone" with "12" on a MoveL, item 12 must be a zone item; then 12
// goes into argument 2 and zone points to that item. On a MoveC the same call writes argument 3.
void MoveInst::writeArgValue(std::span<InstArg* const> args, const Layout& layout, const std::string& argName,
                             const std::string& value)
{
    // Everything is checked before the element changes.
    if (argName == "speed") {
        const unsigned itemId = parseId(value);
        DataItem* item = resolve<SpeedDataItem>(itemId, "speed");
        writeId(*argumentAt(args, layout.speed), itemId);
        speed = item;
    } else if (argName == "zone") {
        const unsigned itemId = parseId(value);
        DataItem* item = resolve<ZoneDataItem>(itemId, "zone");
        writeId(*argumentAt(args, layout.zone), itemId);
        zone = item;
    } else if (argName == "tool") {
        const unsigned itemId = parseId(value);
        ToolDataItem* item = resolve<ToolDataItem>(itemId, "tool");
        writeId(*argumentAt(args, layout.tool), itemId);
        tool = item;
    } else if (argName == "wobj") {
        const unsigned itemId = parseId(value);
        WObjDataItem* item = resolve<WObjDataItem>(itemId, "work-object");
        writeId(*argumentAt(args, layout.wobj), itemId);
        wobj = item;
    } else {
        // Targets change through setTarget and setCircleTarget.
        throw std::logic_error("argument \"" + argName + "\" of a move cannot be set from text");
    }
}

// A MoveC with circle point p1 and target p2 gives "movec p1 p2"; a MoveL to p2 gives "movel p2".
// Throws when the target is missing.
std::string MoveInst::display(std::string_view prefix) const
{
    std::string text(prefix);
    if (circle)
        text += circle->getName() + " ";
    return text + getTargetName();
}

// The id, name and value getters below go through these six, so a missing item always surfaces as
// std::logic_error and never as a null pointer or an id of 0.
DataItem* MoveInst::getTargetItem() const { return checkedItem(target, "target", *this); }
// Throws for each kind but MoveC, as the others have no circle point.
DataItem* MoveInst::getCircleItem() const { return checkedItem(circle, "circle point", *this); }
ToolDataItem* MoveInst::getToolItem() const { return checkedItem(tool, "tool", *this); }
WObjDataItem* MoveInst::getWObjItem() const { return checkedItem(wobj, "work-object", *this); }
DataItem* MoveInst::getSpeedItem() const { return checkedItem(speed, "speed", *this); }
DataItem* MoveInst::getZoneItem() const { return checkedItem(zone, "zone", *this); }

unsigned MoveInst::getTargetItemId() const { return getTargetItem()->getId(); }
unsigned MoveInst::getCircleItemId() const { return getCircleItem()->getId(); }
unsigned MoveInst::getToolItemId() const { return getToolItem()->getId(); }
unsigned MoveInst::getWObjItemId() const { return getWObjItem()->getId(); }
unsigned MoveInst::getSpeedItemId() const { return getSpeedItem()->getId(); }
unsigned MoveInst::getZoneItemId() const { return getZoneItem()->getId(); }

// The names are returned by reference to what the item holds, so a caller must not keep them
// beyond the item's life.
const std::string& MoveInst::getTargetName() const { return getTargetItem()->getName(); }
const std::string& MoveInst::getCircleName() const { return getCircleItem()->getName(); }
const std::string& MoveInst::getToolDataName() const { return getToolItem()->getName(); }
const std::string& MoveInst::getWObjName() const { return getWObjItem()->getName(); }
const std::string& MoveInst::getSpeedName() const { return getSpeedItem()->getName(); }
const std::string& MoveInst::getZoneName() const { return getZoneItem()->getName(); }

// These three throw when the item is missing; they do not answer false.
bool MoveInst::hasSpeeddata(unsigned itemId) const { return getSpeedItemId() == itemId; }
bool MoveInst::hasTooldata(unsigned itemId) const { return getToolItemId() == itemId; }
bool MoveInst::hasWobjdata(unsigned itemId) const { return getWObjItemId() == itemId; }

bool MoveInst::hasTarget(unsigned itemId) const
{
    // The circle pointer is tested directly, since getCircleItem would throw for moves without a
    // circle point.
    return getTargetItemId() == itemId || (circle && circle->getId() == itemId);
}

// The kind is checked first because a joint move's target item holds a different type of value.
vtl::rob::RobTarget MoveInst::getRobTarget()
{
    if (!isRobTargetInst())
        throw std::logic_error("move instruction " + std::to_string(id) + " has no robot target");
    return getTargetItem()->getValue<vtl::rob::RobTarget>();
}

vtl::rob::JointTargetA MoveInst::getJointTargetA()
{
    // Decided by the class of the item, so a robot target move ends in the error below. A missing
    // target throws earlier, in getTargetItem.
    auto* item = dynamic_cast<JointTargetDataItem*>(getTargetItem());
    if (!item)
        throw std::logic_error("move instruction " + std::to_string(id) + " has no joint target");
    return item->getJointTargetA();
}

vtl::rob::ToolData MoveInst::getToolData() { return getToolItem()->getValue<vtl::rob::ToolData>(); }
vtl::rob::WObjData MoveInst::getWObjData() { return getWObjItem()->getWobjData(); }
vtl::rob::SpeedData MoveInst::getSpeedData() { return getSpeedItem()->getValue<vtl::rob::SpeedData>(); }

double MoveInst::getTcpPathZone() const
{
    return getZoneItem()->getValue<vtl::rob::ZoneData>().pzoneTcp;
}

namespace {

// Returns the first id in the given order that belongs to a move; other children, such as action
// instructions, are passed over. The optional is empty when there is none and never holds a null
// pointer.
template <typename Ids>
std::optional<MoveInst*> firstMove(const Ids& ids)
{
    for (const unsigned childId : ids) {
        if (auto* move = sdf::SdfManager::Get<MoveInst>(childId))
            return move;
    }
    return std::nullopt;
}

// Refers to the path's own child list, so the result must not be kept while children are added or
// removed.
const std::vector<unsigned>& siblingsOf(const MoveInst& move)
{
    const sdf::SdfContainer* path = move.objectParent();
    if (!path)
        throw std::logic_error("move instruction " + std::to_string(move.getId()) + " lies in no registered path");
    return path->getObjChildren();
}

} // namespace

std::optional<MoveInst*> MoveInst::getPrevMoveInstruction()
{
    const auto& ids = siblingsOf(*this);
    const auto self = std::find(ids.begin(), ids.end(), id);
    if (self == ids.end())
        throw std::logic_error("move instruction " + std::to_string(id) + " is not listed in its path");
    // A reverse iterator made from self refers to the element before it. With children 10, 11, 12
    // and self at 12, the search visits 11, then 10. For the first child the range is empty and so
    // is the result.
    return firstMove(std::ranges::subrange(std::make_reverse_iterator(self), ids.rend()));
}

std::optional<MoveInst*> MoveInst::getNextMoveInstruction()
{
    const auto& ids = siblingsOf(*this);
    const auto self = std::find(ids.begin(), ids.end(), id);
    if (self == ids.end())
        throw std::logic_error("move instruction " + std::to_string(id) + " is not listed in its path");
    // Stepping past self is valid because the end was ruled out above. With children 10, 11, 12
    // and self at 10, the search visits 11, then 12.
    return firstMove(std::ranges::subrange(std::next(self), ids.end()));
}

RobTargetInst::RobTargetInst(std::shared_ptr<sdf::Element> element_, sdf::ObjectType type_)
    : MoveInst(std::move(element_), type_)
{
}

// Belonging to this class is what makes resolveArguments and writeTarget look for joint target
// items in place of robot targets.
JointTargetInst::JointTargetInst(std::shared_ptr<sdf::Element> element_, sdf::ObjectType type_)
    : MoveInst(std::move(element_), type_)
{
}

// --- the kinds ---

namespace {

// Index N is the first one refused: with five names, 4 gives the last and 5 throws.
template <std::size_t N>
std::string_view argNameAt(const std::array<std::string_view, N>& names, unsigned index)
{
    if (index >= N)
        throw std::out_of_range("invalid array<T, N> subscript");
    return names[index];
}

[[noreturn]] void unsupported(const char* call, const sdf::SdfObject& move)
{
    throw std::logic_error(std::string(call) + " does not apply to instruction " + std::to_string(move.getId()) + " ("
                           + move.getName() + ")");
}

} // namespace

// The names stand in the order of the element's arguments, and the layout below must agree with
// them position by position.
const std::array<std::string_view, 5> MoveL::ArgNames{"topoint", "speed", "zone", "tool", "wobj"};
// The positions are those of target, circle point, speed, zone, tool and work object, with -1 for
// one that is absent.
const MoveInst::Layout MoveL::layout{0, -1, 1, 2, 3, 4};
const std::array<std::string_view, 6> MoveC::ArgNames{"cirpoint", "topoint", "speed", "zone", "tool", "wobj"};
// The circle point comes first in a MoveC, so the target moves to 1 and each of the rest lies one
// place later than in a MoveL.
const MoveInst::Layout MoveC::layout{1, 0, 2, 3, 4, 5};
const std::array<std::string_view, 5> MoveJ::ArgNames{"topoint", "speed", "zone", "tool", "wobj"};
const MoveInst::Layout MoveJ::layout{0, -1, 1, 2, 3, 4};
const std::array<std::string_view, 5> MoveAbsJ::ArgNames{"topoint", "speed", "zone", "tool", "wobj"};
// Same positions as MoveL; only the class of the target item differs.
const MoveInst::Layout MoveAbsJ::layout{0, -1, 1, 2, 3, 4};

// The instruction base has to be complete before the argument block, which reads the owner's
// element and sets its accessor. If resolveArguments throws, the finished block is destroyed as a
// base and unregisters and deletes its arguments.
MoveL::MoveL(std::shared_ptr<sdf::Element> element_)
    : RobTargetInst(std::move(element_), GetObjectType())
    , InstructionN<5>(this)
{
    // The qualification is needed because both bases have a getArgs.
    resolveArguments(InstructionN<5>::getArgs(), layout);
}

MoveC::MoveC(std::shared_ptr<sdf::Element> element_)
    : RobTargetInst(std::move(element_), GetObjectType())
    , InstructionN<6>(this)
{
    resolveArguments(InstructionN<6>::getArgs(), layout);
}

MoveJ::MoveJ(std::shared_ptr<sdf::Element> element_)
    : RobTargetInst(std::move(element_), GetObjectType())
    , InstructionN<5>(this)
{
    resolveArguments(InstructionN<5>::getArgs(), layout);
}

MoveAbsJ::MoveAbsJ(std::shared_ptr<sdf::Element> element_)
    : JointTargetInst(std::move(element_), GetObjectType())
    , InstructionN<5>(this)
{
    resolveArguments(InstructionN<5>::getArgs(), layout);
}

std::string_view MoveL::GetArgName(unsigned index) { return argNameAt(ArgNames, index); }
std::string_view MoveC::GetArgName(unsigned index) { return argNameAt(ArgNames, index); }
std::string_view MoveJ::GetArgName(unsigned index) { return argNameAt(ArgNames, index); }
std::string_view MoveAbsJ::GetArgName(unsigned index) { return argNameAt(ArgNames, index); }

// Each prefix carries its own trailing blank, as display adds none after it.
std::string MoveL::getDisplayString() const { return display("movel "); }
std::string MoveC::getDisplayString() const { return display("movec "); }
std::string MoveJ::getDisplayString() const { return display("movej "); }
std::string MoveAbsJ::getDisplayString() const { return display("moveabsj "); }

// The setArgValue overrides differ only in the argument block and layout they pass on. An unknown
// argument name, or that of a target, throws std::logic_error.
void MoveL::setArgValue(const std::string& argName, const std::string& value)
{
    writeArgValue(InstructionN<5>::getArgs(), layout, argName, value);
}

void MoveC::setArgValue(const std::string& argName, const std::string& value)
{
    writeArgValue(InstructionN<6>::getArgs(), layout, argName, value);
}

void MoveJ::setArgValue(const std::string& argName, const std::string& value)
{
    writeArgValue(InstructionN<5>::getArgs(), layout, argName, value);
}

void MoveAbsJ::setArgValue(const std::string& argName, const std::string& value)
{
    writeArgValue(InstructionN<5>::getArgs(), layout, argName, value);
}

// The fixed indexes repeat the target position of each layout and have to change with it. They are
// in range because the block refuses an element with another number of arguments.
void MoveL::setTarget(unsigned itemId) { writeTarget(args[0], itemId); }
void MoveC::setTarget(unsigned itemId) { writeTarget(args[1], itemId); }
void MoveJ::setTarget(unsigned itemId) { writeTarget(args[0], itemId); }
// The target of a joint move cannot be replaced by id; the call throws and changes nothing.
void MoveAbsJ::setTarget(unsigned) { unsupported("setTarget", *this); }

void MoveL::setCircleTarget(unsigned) { unsupported("setCircleTarget", *this); }
// Index 0 is "cirpoint", the circle position in the layout of MoveC.
void MoveC::setCircleTarget(unsigned itemId) { writeCircle(args[0], itemId); }
void MoveJ::setCircleTarget(unsigned) { unsupported("setCircleTarget", *this); }
void MoveAbsJ::setCircleTarget(unsigned) { unsupported("setCircleTarget", *this); }

std::string MotionSubject(unsigned instructionId)
{
    // Tested before the lookup, so an id of 0 or of something other than a move gives an empty
    // text without raising an exception.
    if (instructionId == 0 || !sdf::SdfManager::ExistsAs<MoveInst>(instructionId))
        return {};
    try {
        const auto* move = sdf::SdfManager::Get<MoveInst>(instructionId);
        // getTargetName throws when the move has no target item, which the handler below turns
        // into an empty text.
        return move->getName() + " " + move->getTargetName();
    } catch (const std::exception&) {
        // Its target was removed meanwhile.
        return {};
    }
}

} // namespace vtl::task
