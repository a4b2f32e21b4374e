/*
 * Checks names typed by users and proposes free ones by walking the live objects on each call, so
 * no record of used names has to be kept in step. The validating checks apply the spelling rules
 * first and look into the namespace only when those pass. Proposals for layout and task names take
 * the highest used number plus one, whereas the proposal for a QML model counts upwards until a
 * candidate is free. Robot-target numbers are the exception: they are remembered per task, behind
 * a mutex.
 */
#include "qmlgui/model/NameManager.h"

#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"

#include "controller/ControllerInterface.h"
#include "motion/Manager.h"
#include "task/DataItem.h"
#include "task/Instruction.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <QSet>

#include <algorithm>
#include <charconv>
#include <limits>

namespace vtl::gui {

// Cleared by the destructor of the manager it points to, so it is not left dangling.
NameManager* gNameManager = nullptr;

namespace {

// The reserved words as the robot language's manuals write them, and the
// keywords as its scanner spells them (it compares case-sensitively, so a
// module declaring WHILE or IF would not compile).
const QSet<QString>& reservedWords()
{
    // Built once, on first use. Lookup is exact, so only the listed spellings are refused: "while"
    // and "WHILE" are, "While" is not.
    static const QSet<QString> words{
        "alias", "anytype", "backward", "break", "bool", "case", "connect", "const", "default", "do", "else",
        "elseif", "end", "enum", "error", "exit", "extern", "for", "from", "function", "goto", "if", "import",
        "local", "module", "num", "opaque", "package", "pers", "private", "public", "raise", "record", "ref",
        "retry", "return", "step", "string", "switch", "shared", "then", "to", "trap", "trynext", "undo", "var",
        "void", "while", "waituntil", "with", "div", "mod", "not", "or", "and", "xor", "sysmodule", "noview",
        "nostepin", "viewonly", "readonly", "false", "true",
        // The scanner's own spelling.
        "ALIAS", "ANYTYPE", "BACKWARD", "EXIT", "CONTINUE", "BOOL", "CASE", "CONST", "DEFAULT", "DIV", "ELSE",
        "ELSEIF", "ENDFOR", "ENDIF", "ENDSWITCH", "ENDWHILE", "END", "ENUM", "CATCH", "ENDCATCH", "FOR", "GOTO",
        "IF", "LABEL", "LOCAL", "MOD", "NUM", "OPAQUE", "PERS", "property", "RECORD", "RETURN", "STRING", "SWITCH",
        "SHARED", "UNDO", "VOID", "WHILE", "NOT", "OR", "AND", "XOR", "R_OR", "R_AND", "R_XOR"};
    return words;
}

bool isIdentifierChar(QChar c)
{
    // Plain ASCII ranges; QChar::isLetterOrNumber would also admit letters such as é.
    const char16_t u = c.unicode();
    return u == '_' || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool allDigits(std::string_view text)
{
    // all_of is true for an empty range, so empty text needs its own test. A minus sign is refused
    // too, which from_chars would accept for an int.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

NameDuplicateChecker* checkerOf(QObject* model)
{
    // A cross-cast from QObject: it succeeds only if the model's class also derives from
    // NameDuplicateChecker. Otherwise, and for a null model, the result is null, which the callers
    // read as "holds no names".
    return dynamic_cast<NameDuplicateChecker*>(model);
}

task::Task* taskOf(unsigned taskId)
{
    return LookupObject<task::Task>(taskId);
}

// The names a task's data namespace holds, with the instructions when asked.
template <typename Visit>
void forEachTaskName(const task::Task& task, bool withInstructions, Visit&& visit)
{
    visit(task.getName());
    for (task::Path* path : task.getPaths()) {
        visit(path->getName());
        // Instruction names count when the next number is sought, but not when a name is tested
        // for being in use.
        if (withInstructions) {
            for (const task::Instruction* inst : path->getInstructions())
                visit(inst->getName());
        }
    }
    for (const task::DataItem* item : task.getDataItems()) {
        // Data items of other kinds are passed over, so their names neither block a new name nor
        // raise its number.
        if (dynamic_cast<const task::WObjDataItem*>(item) || dynamic_cast<const task::ToolDataItem*>(item) ||
            dynamic_cast<const task::JointTargetDataItem*>(item) || dynamic_cast<const task::SpeedDataItem*>(item))
            visit(item->getName());
    }
    for (const task::Operation* operation : task.getOperations())
        visit(operation->getName());
}

} // namespace

NameManager::NameManager(QObject* parent) : QObject(parent) {}

NameManager::~NameManager()
{
    // Destroying another manager must not clear the pointer to the current one.
    if (gNameManager == this)
        gNameManager = nullptr;
}

QString NameManager::nextName(QObject* model, const QString& base, unsigned n, unsigned ctlId, unsigned taskId)
{
    NameDuplicateChecker* checker = checkerOf(model);
    // Takes the first gap from n upwards: with x_1 and x_3 taken, n = 1 gives x_2. The loop ends
    // only when the checker reports a candidate as free; without a checker the first one is
    // returned.
    for (;; ++n) {
        const QString candidate = base + QLatin1Char('_') + QString::number(n);
        if (!checker || !checker->isNameDuplicate(candidate, ctlId, taskId))
            return candidate;
    }
}

NameManager::ErrorType NameManager::isNameValidAndInUse(QObject* model, const QString& name, unsigned ctlId,
                                                        unsigned taskId)
{
    const ErrorType valid = isNameValid(name);
    return valid != ErrorType::None ? valid : isNameInUse(model, name, ctlId, taskId);
}

NameManager::ErrorType NameManager::isNameInUse(QObject* model, const QString& name, unsigned ctlId,
                                                unsigned taskId)
{
    NameDuplicateChecker* checker = checkerOf(model);
    return checker && checker->isNameDuplicate(name, ctlId, taskId) ? ErrorType::NameExists : ErrorType::None;
}

NameManager::ErrorType NameManager::isNameValid(const QString& name)
{
    // The first rule that fails decides the result: "2a" and "a b" give IllegalIdentifier and "if"
    // gives Keyword, while "_2a" passes.
    if (name.isEmpty())
        return ErrorType::Empty;
    // Generated modules declare the name: the language's identifiers start
    // with a letter or '_'.
    if (name.front().isDigit())
        return ErrorType::IllegalIdentifier;
    if (!std::all_of(name.begin(), name.end(), isIdentifierChar))
        return ErrorType::IllegalIdentifier;
    if (reservedWords().contains(name))
        return ErrorType::Keyword;
    return ErrorType::None;
}

QString NameManager::nextLayoutObjName(const QString& base)
{
    return base + QLatin1Char('_') + QString::number(getNextLayoutObjIndex(base));
}

NameManager::ErrorType NameManager::isLayoutObjNameInUse(const QString& name)
{
    const LayoutModel* layout = LayoutModel::Get();
    // Without a layout there are no names to collide with.
    if (!layout)
        return ErrorType::None;
    for (const auto& [id, item] : layout->storage().getAllItems()) {
        // Storage entries are tested for null before their text is read. The comparison is exact,
        // so names differing only in case count as different.
        if (item && item->getText() == name)
            return ErrorType::NameExists;
    }
    return ErrorType::None;
}

QString NameManager::nextTaskDataName(const QString& base, unsigned taskId)
{
    // Task id 0 skips the lookup and gets number 1, the same as an id that names no task.
    const unsigned index = taskId == 0 ? 1 : getNextTaskDataIndex(base, taskId);
    // Zero arises only when the counter wraps: a used suffix of 4294967295 plus one comes out as
    // 0.
    if (index == 0)
        return QStringLiteral("Invalid name");
    return base + QLatin1Char('_') + QString::number(index);
}

NameManager::ErrorType NameManager::isTaskDataNameValidAndInUse(const QString& name, unsigned taskId)
{
    const ErrorType valid = isNameValid(name);
    if (valid != ErrorType::None)
        return valid;
    return isTaskDataNameInUse(name, taskId) ? ErrorType::NameExists : ErrorType::None;
}

NameManager::ErrorType NameManager::isControllerObjNameValidAndInUse(const QString& name, unsigned controllerId)
{
    const ErrorType valid = isNameValid(name);
    if (valid != ErrorType::None)
        return valid;
    return isControllerObjNameInUse(name, controllerId) ? ErrorType::NameExists : ErrorType::None;
}

unsigned NameManager::getNextLayoutObjIndex(const QString& base)
{
    unsigned maxIndex = 0;
    if (const LayoutModel* layout = LayoutModel::Get()) {
        for (const auto& [id, item] : layout->storage().getAllItems()) {
            if (item)
                updateMaxIndex(base, item->getText().toStdString(), maxIndex);
        }
    }
    // Gaps are not refilled: Box_2 and Box_5 give 6 for the base "Box". With no match the result
    // is 1.
    return maxIndex + 1;
}

unsigned NameManager::getNextTaskDataIndex(const QString& base, unsigned taskId)
{
    unsigned maxIndex = 0;
    if (const task::Task* task = taskOf(taskId))
        forEachTaskName(*task, true, [&](const std::string& name) { updateMaxIndex(base, name, maxIndex); });
    return maxIndex + 1;
}

void NameManager::updateMaxIndex(const QString& base, const std::string& name, unsigned& maxIndex)
{
    const std::string prefix = base.toStdString() + "_";
    // The size test demands at least one character after the prefix. For the base "p", the name
    // p_12 counts as 12 and p_007 as 7, while p_, p_1a and pp_3 leave maxIndex alone.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (!allDigits(rest))
        return;
    uint32_t number = 0;
    // A number beyond 32 bits is reported as an error, so p_4294967296 is skipped instead of being
    // cut to a small value.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc() || end != rest.data() + rest.size())
        return;
    maxIndex = std::max(maxIndex, number);
}

unsigned NameManager::getNextTargetId(unsigned taskId)
{
    // Lookup and increment have to happen under one lock, or two threads could be handed the same
    // number.
    const std::lock_guard lock(targetMutex);
    auto found = maxTargetIds.find(taskId);
    // A task without an entry starts at 1. If updateMaxTargetId has stored 7, the next call gives
    // 8; a stored 0 gives 1 as well. Every call uses up a number, whether or not a target is then
    // created with it.
    if (found == maxTargetIds.end())
        return *maxTargetIds.insert(taskId, 1);
    return ++found.value();
}

void NameManager::updateMaxTargetId(unsigned taskId)
{
    const task::Task* task = taskOf(taskId);
    if (!task)
        return;
    int largest = 0;
    for (const task::DataItem* item : task->getDataItems()) {
        if (!dynamic_cast<const task::RobTargetDataItem*>(item))
            continue;
        const std::string& name = item->getName();
        // The last underscore counts, so the text before it may hold others: a_b_12 yields 12. The
        // text itself is ignored, so targets with different bases share one counter.
        const auto underscore = name.rfind('_');
        if (underscore == std::string::npos)
            continue;
        const std::string_view suffix = std::string_view(name).substr(underscore + 1);
        if (!allDigits(suffix))
            continue;
        // A suffix too large for the counter is no number of ours.
        int number = 0;
        const auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), number);
        if (error == std::errc() && end == suffix.data() + suffix.size())
            largest = std::max(largest, number);
    }
    // Locked only after the scan, so the mutex guards the map and not the walk over the task's
    // data items.
    const std::lock_guard lock(targetMutex);
    uint32_t& entry = maxTargetIds[taskId];
    // A new entry begins at 0. The maximum keeps a counter that is already ahead: a stored 9 stays
    // 9 when the scan finds 4.
    entry = std::max(entry, static_cast<uint32_t>(largest));
}

bool NameManager::isTaskDataNameInUse(const QString& name, unsigned taskId)
{
    const task::Task* task = taskOf(taskId);
    if (!task)
        return false;
    const std::string wanted = name.toStdString();
    bool found = false;
    // The result is latched with "found ||" because the walk goes on after a match, and a later
    // name would otherwise overwrite it.
    forEachTaskName(*task, false, [&](const std::string& used) { found = found || used == wanted; });
    if (found)
        return true;
    // A work object's object frame is named after it.
    for (const task::DataItem* item : task->getDataItems()) {
        // A work object w1 therefore blocks the name w1_of as well as w1.
        if (dynamic_cast<const task::WObjDataItem*>(item) && item->getName() + "_of" == wanted)
            return true;
    }
    return false;
}

bool NameManager::isControllerObjNameInUse(const QString& name, unsigned controllerId)
{
    // An id that names no controller leaves nothing to compare with, so the name counts as free.
    const ControllerInterface* controller = LookupObject<ControllerInterface>(controllerId);
    if (!controller)
        return false;
    const std::string wanted = name.toStdString();
    if (controller->getName() == wanted)
        return true;
    bool taken = false;
    // The controller id plays no part in this walk. The variable holds the result for the task
    // visited last, so a match survives only because the visitor returns false to end the walk
    // there.
    sdf::SdfManager::ForEach<task::Task>([&](unsigned, const task::Task* task) {
        taken = task->getName() == wanted;
        return !taken;
    });
    if (taken)
        return true;
    // Groups, single units and signals share one namespace with the controller and the tasks, so a
    // match in any of them is enough.
    for (const auto& [id, group] : motion::GetMechanicalUnitGroups(controllerId)) {
        if (group->getName() == wanted)
            return true;
    }
    for (const auto& [id, unit] : motion::GetMechanicalUnits(controllerId)) {
        if (unit->getName() == wanted)
            return true;
    }
    for (const auto& [id, signal] : controller->getSignals()) {
        if (signal && signal->getName() == wanted)
            return true;
    }
    return false;
}

} // namespace vtl::gui

#include "moc_NameManager.cpp"
