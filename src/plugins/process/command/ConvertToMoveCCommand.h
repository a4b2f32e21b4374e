#pragma once

#include <QString>
#include <QUndoCommand>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sdf {
class Element;
}

namespace plugin::process {

// Merges two neighbouring moves of a path into one circular move at the
// place of the earlier one: the first instruction's target becomes the
// circle point, the second's the end point; speed, zone, tool and work
// object come from the first. Undo brings both moves back with their ids;
// every redo reuses the circular move's id.
class ConvertToMoveCCommand : public QUndoCommand
{
public:
    // The ids in selection order. Check them with Refusal first.
    ConvertToMoveCCommand(std::uint32_t firstId, std::uint32_t secondId);
    ~ConvertToMoveCCommand() override;

    // Why the instructions cannot be converted, in words for the user;
    // empty when they can: exactly two moves with work objects, next to
    // each other in one path, the first linear or joint, the second to a
    // robot target.
    static QString Refusal(const std::vector<std::uint32_t>& ids);

    std::uint32_t circularMoveId() const { return newId; }

    void redo() override;
    void undo() override;

private:
    std::uint32_t newId;
    std::uint32_t firstId;
    std::uint32_t secondId;
    unsigned firstIndex = 0;
    unsigned secondIndex = 0;
    std::shared_ptr<sdf::Element> firstElement;
    std::shared_ptr<sdf::Element> secondElement;
    std::optional<bool> userTaught;
};

} // namespace plugin::process
