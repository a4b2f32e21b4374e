#pragma once

#include "rob/SpeedData.h"
#include "rob/ToolData.h"

#include <QString>
#include <QUndoCommand>

#include <string>

namespace plugin::home {

// Adds a tool data item to a task. The item id is drawn here, so redo after
// undo brings the same item back.
class CreateTooldataCommand : public QUndoCommand {
public:
    CreateTooldataCommand(unsigned taskId, const QString& name, const vtl::rob::ToolData& data);

    void redo() override;
    void undo() override;
    unsigned tooldataId() const { return m_tooldataId; }

private:
    unsigned m_taskId;
    unsigned m_tooldataId;
    std::string m_name;
    vtl::rob::ToolData m_data;
};

// Renames a tool data item and changes its value; undo puts both back, in
// the tree too.
class ModifyTooldataCommand : public QUndoCommand {
public:
    ModifyTooldataCommand(unsigned tooldataId, const QString& oldName, const QString& newName,
                          const vtl::rob::ToolData& oldData, const vtl::rob::ToolData& newData);

    void redo() override;
    void undo() override;

private:
    void apply(const std::string& name, const vtl::rob::ToolData& data);

    unsigned m_tooldataId;
    std::string m_oldName;
    std::string m_newName;
    vtl::rob::ToolData m_oldData;
    vtl::rob::ToolData m_newData;
};

// Adds a speed data item to a task, under an id drawn once here.
class CreateSpeeddataCommand : public QUndoCommand {
public:
    CreateSpeeddataCommand(unsigned taskId, const QString& name, double v_tcp, double v_ori, double v_leax,
                           double v_reax);

    void redo() override;
    void undo() override;
    unsigned speeddataId() const { return m_speeddataId; }

private:
    unsigned m_taskId;
    unsigned m_speeddataId;
    std::string m_name;
    vtl::rob::SpeedData m_data;
};

// Renames a speed data item and changes its speeds; the old values are read
// here, and undo puts them back, in the tree too.
class ModifySpeeddataCommand : public QUndoCommand {
public:
    // std::logic_error when the id names no speed data item.
    ModifySpeeddataCommand(unsigned speeddataId, const QString& name, const vtl::rob::SpeedData& newData);

    void redo() override;
    void undo() override;

private:
    void apply(const std::string& name, const vtl::rob::SpeedData& data);

    unsigned m_speeddataId;
    std::string m_newName;
    std::string m_oldName;
    vtl::rob::SpeedData m_newData;
    vtl::rob::SpeedData m_oldData;
};

// The station data tree's row of a data item takes the name, when the tree
// is there.
void RenameStationDataRow(unsigned id, const QString& name);

} // namespace plugin::home
