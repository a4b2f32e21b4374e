#pragma once

#include "qmlgui/model/MotionTypesModel.h"

namespace vtl::gui {

// The move kinds one instruction may be converted into: its own kind first,
// then the kinds that conversion allows. An id that names no instruction
// leaves the choices as they were.
class ModifyMotionTypeModel : public MotionTypesModel
{
    Q_OBJECT
    Q_PROPERTY(unsigned int instructionId MEMBER instructionId NOTIFY instChanged)
public:
    explicit ModifyMotionTypeModel(QObject* parent = nullptr);

    unsigned int getInstructionId() const { return instructionId; }

signals:
    void instChanged();

private:
    void update();

    unsigned int instructionId = 0;
};

} // namespace vtl::gui
