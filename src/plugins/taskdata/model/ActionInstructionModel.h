/*
 * Declares the bindable state of the pane that creates or edits an action instruction. The setters
 * are the write side of the properties, and instructionId is the one whose change also pulls in
 * data, through the private load.
 */
#pragma once

#include <QObject>
#include <QString>

namespace plugin::taskdata {

// The action-instruction pane's model. In create mode (instructionId -1)
// it holds where the new instruction goes; in edit mode it loads the edited
// instruction's texts when instructionId is set.
class ActionInstructionModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int referenceId READ referenceId WRITE setReferenceId NOTIFY referenceIdChanged)
    Q_PROPERTY(bool succeeding READ succeeding WRITE setSucceeding NOTIFY succeedingChanged)
    Q_PROPERTY(int instructionId READ instructionId WRITE setInstructionId NOTIFY instructionIdChanged)
    Q_PROPERTY(QString actionDisplay READ actionDisplay WRITE setActionDisplay NOTIFY actionDisplayChanged)
    Q_PROPERTY(QString actionContent READ actionContent WRITE setActionContent NOTIFY actionContentChanged)

public:
    explicit ActionInstructionModel(QObject* parent = nullptr);
    ~ActionInstructionModel() override;

    int referenceId() const { return m_referenceId; }
    void setReferenceId(int id);
    bool succeeding() const { return m_succeeding; }
    void setSucceeding(bool succeeding);
    int instructionId() const { return m_instructionId; }
    void setInstructionId(int id);
    QString actionDisplay() const { return m_display; }
    // Changes only this model's copy of the text; the stored instruction is not touched.
    void setActionDisplay(const QString& text);
    QString actionContent() const { return m_content; }
    void setActionContent(const QString& text);

signals:
    void referenceIdChanged();
    void succeedingChanged();
    void instructionIdChanged();
    void actionDisplayChanged();
    void actionContentChanged();

private:
    // Runs on instructionIdChanged. Without a matching instruction the current texts stay as they
    // are.
    void load();

    int m_referenceId = -1;
    bool m_succeeding = true;
    // Starts at -1, so setting -1 on a new model is no change and emits nothing.
    int m_instructionId = -1;
    QString m_display;
    QString m_content;
};

}  // namespace plugin::taskdata
