#pragma once

#include "esys/IPlugin.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

class QQmlContext;
class QQmlEngine;

namespace plugin::core {

class ActionProxy;
class OptionsModel;
class ShellListModel;
class SimulationActions;
class SignalBridge;
class StationCommands;
class Theme;
class TitleBarModel;
class ToolGroupBarModel;

// Hosts the main window. Other plug-ins add their UI by calling the
// invokables below by name; the window shows the models as they grow.
class CorePlugin : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "core.json")
    Q_INTERFACES(vtl::IPlugin)

    Q_PROPERTY(QAbstractItemModel* toolGroups READ toolGroups CONSTANT)
    Q_PROPERTY(QAbstractItemModel* panels READ panels CONSTANT)
    Q_PROPERTY(QAbstractItemModel* activities READ activities CONSTANT)
    Q_PROPERTY(QAbstractItemModel* statusControls READ statusControls CONSTANT)
    Q_PROPERTY(QAbstractItemModel* optionPages READ optionPages CONSTANT)
    Q_PROPERTY(QAbstractItemModel* editors READ editors CONSTANT)
    Q_PROPERTY(int currentToolGroup READ currentToolGroup WRITE setCurrentToolGroup NOTIFY currentToolGroupChanged)
    Q_PROPERTY(int currentEditor READ currentEditor WRITE setCurrentEditor NOTIFY currentEditorChanged)
    Q_PROPERTY(QString productName READ productName NOTIFY productNameChanged)
    Q_PROPERTY(QString eulerFormat READ eulerFormat NOTIFY eulerFormatChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QString rightPaneTitle READ rightPaneTitle NOTIFY rightPaneChanged)
    Q_PROPERTY(QString rightPaneUrl READ rightPaneUrl NOTIFY rightPaneChanged)
    Q_PROPERTY(int windowWidth READ windowWidth CONSTANT)
    Q_PROPERTY(int windowHeight READ windowHeight CONSTANT)

public:
    explicit CorePlugin(QObject* parent = nullptr);
    ~CorePlugin() override;

    bool initialize() override;
    void extensionsInitialized() override;
    ShutdownFlag aboutToShutdown() override;

    // `current` makes the new group the selected one. Adding an id again
    // replaces its entry. The id is registered as a tool group; without a
    // QML file of its own the group shows its tools in the core's bar.
    Q_INVOKABLE void addToolGroup(const QString& id, const QString& title, const QString& qmlUrl, bool current);
    Q_INVOKABLE void addToolGroup(const QString& id, const QString& title, const QString& qmlUrl);
    Q_INVOKABLE void addPanel(const QString& id, const QString& title, const QString& qmlUrl);
    Q_INVOKABLE void addActivityControl(const QString& id, const QString& title, const QString& iconUrl,
                                        const QString& qmlUrl);
    Q_INVOKABLE void addStatusControl(const QString& qmlUrl);
    Q_INVOKABLE void addOptionPage(const QString& title, const QString& qmlUrl);
    Q_INVOKABLE void openRightPane(const QString& title, const QString& qmlUrl);
    Q_INVOKABLE void closeRightPane();
    // An editor is known by its title: adding it again brings it to the front.
    Q_INVOKABLE void addEditor(const QString& title, const QString& qmlUrl);
    Q_INVOKABLE void addEditor(const QString& title, const QString& qmlUrl, const QVariantMap& properties);
    // The open station's logic, which holds its top-level smart components;
    // 0 without an open station.
    Q_INVOKABLE uint stationLogicId() const;
    Q_INVOKABLE void removeEditor(const QString& title);
    Q_INVOKABLE QQmlContext* getRootContext();
    Q_INVOKABLE void setProductName(const QString& text);
    Q_INVOKABLE void setEulerFormat(const QString& text);
    Q_INVOKABLE void showMessage(const QString& text);
    Q_INVOKABLE QList<unsigned> getSelectedIdList() const;
    // The same, into `ids` (the SDK's form).
    Q_INVOKABLE void getSelectedIdList(std::vector<uint>* ids) const;
    // The selected points of a point cloud, those of the 3D view (a click
    // picks them too); `flags` as an item selection model takes them. The
    // indexes come back in ascending order.
    Q_INVOKABLE void selectPointCloud(uint cloudId, const std::vector<unsigned long long>& indexes,
                                      QItemSelectionModel::SelectionFlags flags);
    Q_INVOKABLE void getSelectedPointCloudIdList(uint cloudId, std::vector<uint>* indexes) const;
    // Whether a QML file (or other resource) that a plug-in would bring is there.
    Q_INVOKABLE bool hasResource(const QString& url) const;

    // The user's own tool groups and the arrangement of every group's tools,
    // through the tool-group registry (which stores them). A new group gets
    // its tab and becomes the current one; the text says why a name was
    // refused, empty when the group was made.
    Q_INVOKABLE QString newUserToolGroup(const QString& name);
    // Only a user's group can go; false for a built-in one.
    Q_INVOKABLE bool deleteUserToolGroup(const QString& id);
    Q_INVOKABLE bool isUserToolGroup(const QString& id) const;
    // Every tool of the built-in table: "row", "name", "tip", "icon", "group".
    Q_INVOKABLE QVariantList toolTable() const;
    Q_INVOKABLE void addToolToGroup(const QString& id, int tableRow);
    Q_INVOKABLE void removeToolFromGroup(const QString& id, int row);
    Q_INVOKABLE void moveToolUp(const QString& id, int row);
    Q_INVOKABLE void moveToolDown(const QString& id, int row);

    QAbstractItemModel* toolGroups() const;
    QAbstractItemModel* panels() const;
    QAbstractItemModel* activities() const;
    QAbstractItemModel* statusControls() const;
    QAbstractItemModel* optionPages() const;
    QAbstractItemModel* editors() const;
    int currentToolGroup() const { return m_currentToolGroup; }
    void setCurrentToolGroup(int index);
    // The row of the tool group `id`, or for an empty id the group at the
    // 1-based `position`; -1 when there is none.
    int toolGroupRow(const QString& id, int position) const;
    int currentEditor() const { return m_currentEditor; }
    void setCurrentEditor(int index);
    QString productName() const { return m_productName; }
    QString eulerFormat() const { return m_eulerFormat; }
    QString message() const { return m_message; }
    QString rightPaneTitle() const { return m_rightPaneTitle; }
    QString rightPaneUrl() const { return m_rightPaneUrl; }
    int windowWidth() const { return m_windowSize.width(); }
    int windowHeight() const { return m_windowSize.height(); }


    // "<width>x<height>" with both in 1..32767; nothing otherwise.
    static std::optional<QSize> ParseWindowSize(const QString& text);
    // The first size of the main window: the "size" option when given, else
    // the default shrunk to fit the screen's available area.
    static QSize FirstWindowSize(const std::optional<QSize>& requested, const QSize& preferred,
                                 const QSize& available)
    {
        if (requested)
            return *requested;
        if (!available.isValid() || available.isEmpty())
            return preferred;
        return preferred.boundedTo(available);
    }

signals:
    void currentToolGroupChanged();
    void currentEditorChanged();
    void productNameChanged();
    void eulerFormatChanged();
    void messageChanged();
    void rightPaneChanged();
    // The window opens its gallery of the model library: "robot", "tool" or "device".
    void galleryRequested(const QString& kind);

private:
    QQmlEngine* engine();
    // The window's message box with the text, the answer not awaited.
    void showMessageBox(const QString& text);
    // Publishes the tool-group registry and registers the user's groups.
    void initToolGroups(QQmlContext* context);
    void createWindow();
    void destroyWindow();
    // The files the window builds with its first frame besides its own.
    QStringList firstFrameFiles() const;

    ShellListModel* m_toolGroups;
    ShellListModel* m_panels;
    ShellListModel* m_activities;
    ShellListModel* m_statusControls;
    ShellListModel* m_optionPages;
    ShellListModel* m_editors;
    Theme* m_theme;
    ActionProxy* m_actions;
    SignalBridge* m_signalBridge;
    OptionsModel* m_options;
    StationCommands* m_station;
    SimulationActions* m_simulation;
    TitleBarModel* m_titleBar;
    ToolGroupBarModel* m_toolGroupBar;
    QPointer<QQmlEngine> m_engine;
    QPointer<QObject> m_window;
    int m_currentToolGroup = -1;
    bool m_toolGroupChosen = false;
    int m_currentEditor = -1;
    QString m_productName = QStringLiteral("Korvelle");
    QString m_eulerFormat;
    QString m_message;
    // False in the event-loop turn the message was shown in: the station
    // changes of that turn belong to it and do not make it stale.
    bool m_messageSettled = false;
    QString m_rightPaneTitle;
    QString m_rightPaneUrl;
    QSize m_windowSize{1280, 800};
};

}  // namespace plugin::core
