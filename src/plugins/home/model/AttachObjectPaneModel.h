#pragma once

#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/TreeItemType.h"

#include <QObject>
#include <QQmlListProperty>
#include <QVariant>

#include <vector>

namespace plugin::home {

// An entry of the attach pane's candidate list: a link, frame or wrist of the
// target mechanism, with its tree kind.
class IdNameType : public vtl::gui::IdNameModel {
    Q_OBJECT
    Q_PROPERTY(QVariant type READ type CONSTANT)
public:
    IdNameType(unsigned id, const std::string& name, vtl::gui::TreeItemType type)
        : vtl::gui::IdNameModel(id, name), m_id(id), m_type(type)
    {
    }
    QVariant type() const { return QVariant::fromValue(static_cast<int>(m_type)); }
    unsigned entryId() const { return m_id; }
    vtl::gui::TreeItemType itemType() const { return m_type; }

private:
    unsigned m_id;
    vtl::gui::TreeItemType m_type;
};

// The model of the attach pane: a source, the target the user picks in the
// tree, and optionally a link, frame or wrist of that target.
class AttachObjectPaneModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint sourceId READ sourceId WRITE setSourceId NOTIFY sourceIdChanged)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY sourceNameChanged)
    Q_PROPERTY(bool sourceBeAttached READ sourceBeAttached NOTIFY sourceBeAttachedChanged)
    Q_PROPERTY(uint targetId READ targetId NOTIFY targetIdChanged)
    Q_PROPERTY(QString targetName READ targetName NOTIFY targetNameChanged)
    Q_PROPERTY(bool targetAttachable READ targetAttachable NOTIFY targetAttachableChanged)
    Q_PROPERTY(bool isTargetMechanism READ isTargetMechanism NOTIFY targetIdChanged)
    Q_PROPERTY(QQmlListProperty<plugin::home::IdNameType> mechanismCandidates READ mechanismCandidates
                   NOTIFY targetIdChanged)
    // A robot stands only on a mounting frame: OK waits for one to be chosen.
    Q_PROPERTY(bool sourceIsRobot READ sourceIsRobot NOTIFY sourceIdChanged)
    Q_PROPERTY(uint candidateId READ candidateId NOTIFY candidateIdChanged)
public:
    explicit AttachObjectPaneModel(QObject* parent = nullptr);
    ~AttachObjectPaneModel() override;

    uint sourceId() const { return m_sourceId; }
    void setSourceId(uint id);
    QString sourceName() const;
    bool sourceBeAttached() const;
    uint targetId() const { return m_targetId; }
    // Stores the target and rebuilds the candidates; the chosen candidate stays.
    void setTarget(uint id);
    QString targetName() const;
    bool targetAttachable() const;
    bool isTargetMechanism() const;
    QQmlListProperty<IdNameType> mechanismCandidates();
    const std::vector<IdNameType*>& candidates() const { return m_candidates; }
    uint candidateId() const { return m_candidateId; }
    bool sourceIsRobot() const;

    // The chosen candidate when there is one, else the target.
    Q_INVOKABLE void attachTo(bool keepPos);
    Q_INVOKABLE void candidateSelected(uint id, int type);
    Q_INVOKABLE void setTargetInputChecked(bool checked);

public slots:
    void onOpenPane(const QVariantList& args);

signals:
    void sourceIdChanged();
    void sourceNameChanged();
    void sourceBeAttachedChanged();
    void targetIdChanged();
    void targetNameChanged();
    void targetAttachableChanged();
    void paneShouldClose();
    void candidateIdChanged();

private:
    void onTreeSelectionChanged();
    void rebuildCandidates();
    void clearCandidates();

    uint m_sourceId = 0;
    uint m_targetId = 0;
    uint m_candidateId = 0;
    std::vector<IdNameType*> m_candidates;
    QMetaObject::Connection m_treeConnection;
};

} // namespace plugin::home
