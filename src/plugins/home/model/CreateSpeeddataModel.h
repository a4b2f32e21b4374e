#pragma once

#include "rob/SpeedData.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>
#include <string>

namespace plugin::home {

// A read-only snapshot of one speed data item: its name and four speeds.
class SpeedDataObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(double v_tcp READ vTcp CONSTANT)
    Q_PROPERTY(double v_ori READ vOri CONSTANT)
    Q_PROPERTY(double v_leax READ vLeax CONSTANT)
    Q_PROPERTY(double v_reax READ vReax CONSTANT)
public:
    SpeedDataObject(const std::string& name, double v_tcp, double v_ori, double v_leax, double v_reax);

    QString name() const { return m_name; }
    double vTcp() const { return m_vTcp; }
    double vOri() const { return m_vOri; }
    double vLeax() const { return m_vLeax; }
    double vReax() const { return m_vReax; }

private:
    QString m_name;
    double m_vTcp;
    double m_vOri;
    double m_vLeax;
    double m_vReax;
};

// The model of the speed data pane: creates a speed data item in a task or
// modifies one. The speeds are held as the texts the user edits.
class CreateSpeeddataModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(uint speeddataId READ speeddataId WRITE setSpeeddataId NOTIFY speeddataIdChanged)
    Q_PROPERTY(PaneType paneType READ paneType WRITE setPaneType NOTIFY paneTypeChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString v_tcp READ vTcp WRITE setVTcp NOTIFY vTcpChanged)
    Q_PROPERTY(QString v_ori READ vOri WRITE setVOri NOTIFY vOriChanged)
    Q_PROPERTY(QString v_leax READ vLeax WRITE setVLeax NOTIFY vLeaxChanged)
    Q_PROPERTY(QString v_reax READ vReax WRITE setVReax NOTIFY vReaxChanged)
public:
    enum PaneType { Create = 0, Modify = 1 };
    Q_ENUM(PaneType)

    explicit CreateSpeeddataModel(QObject* parent = nullptr);

    uint taskId() const { return m_taskId; }
    // A new task proposes a new name.
    void setTaskId(uint id);
    uint speeddataId() const { return m_speeddataId; }
    void setSpeeddataId(uint id);
    PaneType paneType() const { return m_paneType; }
    void setPaneType(PaneType type);
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString vTcp() const { return m_vTcp; }
    void setVTcp(const QString& text);
    QString vOri() const { return m_vOri; }
    void setVOri(const QString& text);
    QString vLeax() const { return m_vLeax; }
    void setVLeax(const QString& text);
    QString vReax() const { return m_vReax; }
    void setVReax(const QString& text);

    // A new snapshot the caller owns; null for an id that names no speed data.
    Q_INVOKABLE QObject* getSpeeddata(uint speeddataId);
    Q_INVOKABLE QString getNextName(uint taskId);
    // Each pushes one undo step; a speed that is no finite number >= 0, or a
    // name that is invalid or in use, is refused (reported) and nothing is
    // pushed: false then.
    Q_INVOKABLE bool createSpeeddata(uint taskId, const QString& _name, const QString& vTcp, const QString& vOri,
                                     const QString& vLeax, const QString& vReax);
    Q_INVOKABLE bool modifySpeeddata(uint speedId, const QString& _name, const QString& vTcp, const QString& vOri,
                                     const QString& vLeax, const QString& vReax);
    // The pane's button: whether these texts would be taken.
    Q_INVOKABLE bool isSpeedValid(const QString& text) const;
    Q_INVOKABLE bool isNameAccepted(const QString& name) const;

    // The speed a text gives; none unless it is a finite number >= 0.
    static std::optional<double> ParseSpeed(const QString& text);

public slots:
    void onOpenPane(const QVariantList& args);
    void onItemRenamed(uint objectId, const QString& itemName);

signals:
    void taskIdChanged();
    void speeddataIdChanged();
    void paneTypeChanged();
    void nameChanged();
    void vTcpChanged();
    void vOriChanged();
    void vLeaxChanged();
    void vReaxChanged();

private:
    // The four speeds, or a message saying what is refused.
    std::optional<vtl::rob::SpeedData> speeds(const QString (&texts)[4], QString& refusal) const;

    uint m_taskId = 0;
    uint m_speeddataId = 0;
    PaneType m_paneType = Create;
    QString m_name;
    QString m_vTcp;
    QString m_vOri;
    QString m_vLeax;
    QString m_vReax;
};

} // namespace plugin::home
