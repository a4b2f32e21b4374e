#pragma once

#include "qmlgui/model/TreeModel.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vtl::controller {
class Synchronizer;
}
namespace vtl::gui {
class TreeItem;
}
namespace vtl::task {
class Operation;
}

namespace plugin::controller {

// The check tree of the "Synchronize to Ulvar" pane: a task's own data items
// and operations, of which the checked ones are written into the task's
// module file "program.u", each declaration and procedure replacing the one
// of the same name or inserted before the first routine.
class SynchronizationModel : public vtl::gui::TreeModel {
    Q_OBJECT
    Q_PROPERTY(QStringList moduleNames READ getModuleNames NOTIFY moduleNamesChanged)

public:
    explicit SynchronizationModel(QObject* parent = nullptr);
    ~SynchronizationModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QStringList getModuleNames() const { return moduleNames; }
    // Where a task's modules are found; the controllers' Ulvar tasks unless
    // told otherwise.
    using ModuleLookup = std::function<std::vector<std::filesystem::path>(unsigned taskId)>;
    void setModuleLookup(ModuleLookup lookup) { modules = std::move(lookup); }

    Q_INVOKABLE void loadTask(int taskId);
    // Writes the checked rows; false (with `lastMessage` saying why) when
    // nothing could be written.
    Q_INVOKABLE bool syncToUlvar();
    // What the last synchronisation reported: the pieces it could not
    // write, or why it wrote nothing; empty after a clean run.
    Q_INVOKABLE QString lastMessage() const { return message; }

signals:
    void moduleNamesChanged();

private:
    vtl::gui::TreeItem* addRow(vtl::gui::TreeItem* parent, const std::string& name, vtl::gui::TreeItemType type,
                               unsigned id);
    void addOperation(vtl::gui::TreeItem* parent, vtl::task::Operation* operation, bool topLevel);
    void addPath(vtl::gui::TreeItem* row, vtl::task::Operation* operation);
    void watch(vtl::gui::TreeItem* item);
    void notifyRow(vtl::gui::TreeItem* item, int role);
    // Hands the row's pieces over; `written` collects their names.
    void syncOperation(vtl::controller::Synchronizer& synchronizer, const vtl::gui::TreeItem* row,
                       std::vector<std::string>& written);

    // Hands one piece over, a data declaration or a procedure; a piece that
    // cannot be written is named in `message` and the others still go.
    enum class Piece { Declaration, Routine };
    void offer(vtl::controller::Synchronizer& synchronizer, Piece piece, const std::string& name,
               const std::function<std::string()>& text, std::vector<std::string>& written);

    int taskId = 0;
    vtl::gui::TreeItem* taskItem = nullptr;
    vtl::gui::TreeItem* toolDataGroup = nullptr;
    vtl::gui::TreeItem* speedDataGroup = nullptr;
    vtl::gui::TreeItem* workObjectGroup = nullptr;
    vtl::gui::TreeItem* operationsGroup = nullptr;
    QStringList moduleNames;
    QString message;
    ModuleLookup modules;
};

// The procedure the synchronisation writes for an operation with a path:
// one move call per move of the path with literal targets; other
// instructions give no line.
std::string PathProcedureText(vtl::task::Operation& operation);

} // namespace plugin::controller
