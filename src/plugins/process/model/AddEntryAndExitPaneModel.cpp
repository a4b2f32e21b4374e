/*
 * Carries the lead-in and lead-out settings between the dialog, a stored operation and the
 * parameter record. The dialog writes the members directly through Qt properties, loadOperation()
 * overlays whatever the operation has stored, and params() copies the result without checking
 * ranges. Methods and sides are stored by enumerator name but handed on by number, so both the
 * names and the values of the enumerations matter.
 */
#include "plugins/process/model/AddEntryAndExitPaneModel.h"

#include "plugins/process/model/StoredSettings.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"

#include <QMetaEnum>

#include <memory>
#include <string>

namespace plugin::process {

namespace {

// Turns a stored enumerator name into its value through Qt's meta-object data, which requires E to
// be declared with Q_ENUM: "LineAndArc" gives 3. Renaming an enumerator makes settings stored
// under the old name unreadable, and the field then keeps its value.
template <typename E>
void readEnum(const std::shared_ptr<sdf::Element>& e, const char* key, E& field)
{
    if (!e->exists(key))
        return;
    bool ok = false;
    const int value = QMetaEnum::fromType<E>().keyToValue(e->asString(key).c_str(), &ok);
    // keyToValue() returns -1 for an unknown name, which is no enumerator, so the field is written
    // only when ok is set.
    if (ok)
        field = E(value);
}

}  // namespace

AddEntryAndExitPaneModel::AddEntryAndExitPaneModel(QObject* parent) : QObject(parent) {}

void AddEntryAndExitPaneModel::setOperationType(int kind)
{
    constexpr int Edge = 1, Curve = 2, FaceContouring = 8;
    // Other kinds fall through without hiding the overlap again: kind 1 followed by kind 3 leaves
    // it visible.
    if (kind == Edge || kind == Curve || kind == FaceContouring) {
        m_closedLoopOverlapVisible = true;
        emit closedLoopOverlapVisibleChanged();
    }
}

void AddEntryAndExitPaneModel::loadOperation(std::uint32_t id)
{
    const std::shared_ptr<sdf::Element> e = sdf::SdfManager::Get<sdf::SdfObject>(id)->getElement()->get("entry_exit");
    // Returning here also skips the signals, since nothing was read.
    if (!e)
        return;
    ReadIfPresent(e, "enabled", m_enabled);
    ReadIfPresent(e, "entry_enabled", m_entryEnabled);
    readEnum(e, "entry_method", m_entryLinkingMethod);
    readEnum(e, "entry_side", m_entrySide);
    ReadIfPresent(e, "entry_line_length", m_entryLineLength);
    ReadIfPresent(e, "entry_height_offset", m_entryHeightOffset);
    ReadIfPresent(e, "entry_arc_radius", m_entryArcRadius);
    ReadIfPresent(e, "entry_arc_angle", m_entryArcAngle);
    ReadIfPresent(e, "exit_enabled", m_exitEnabled);
    readEnum(e, "exit_method", m_exitLinkingMethod);
    readEnum(e, "exit_side", m_exitSide);
    ReadIfPresent(e, "exit_line_length", m_exitLineLength);
    ReadIfPresent(e, "exit_height_offset", m_exitHeightOffset);
    ReadIfPresent(e, "exit_arc_radius", m_exitArcRadius);
    ReadIfPresent(e, "exit_arc_angle", m_exitArcAngle);
    ReadIfPresent(e, "closed_loop_overlap", m_closedLoopOverlap);

    // All fields are in place before the first signal, and each is announced even when its key was
    // missing.
    emit enabledChanged();
    emit entryEnabledChanged();
    emit entryLinkingMethodChanged();
    emit entrySideChanged();
    emit entryLineLengthChanged();
    emit entryHeightOffsetChanged();
    emit entryArcRadiusChanged();
    emit entryArcAngleChanged();
    emit exitEnabledChanged();
    emit exitLinkingMethodChanged();
    emit exitSideChanged();
    emit exitLineLengthChanged();
    emit exitHeightOffsetChanged();
    emit exitArcRadiusChanged();
    emit exitArcAngleChanged();
    emit closedLoopOverlapChanged();
}

vtl::process::EntryAndExitParams AddEntryAndExitPaneModel::params() const
{
    using vtl::process::EntryExitMethod;
    using vtl::process::EntryExitSide;
    vtl::process::EntryAndExitParams p;
    p.enabled = m_enabled;
    p.entryEnabled = m_entryEnabled;
    // The casts go by number, so LinkingMethod and Side must keep the same values as the process
    // library's enumerations; Arc leaves here as 2.
    p.entryMethod = EntryExitMethod(m_entryLinkingMethod);
    p.entrySide = EntryExitSide(m_entrySide);
    p.entryLineLength = m_entryLineLength;
    p.entryHeightOffset = m_entryHeightOffset;
    p.entryArcRadius = m_entryArcRadius;
    p.entryArcAngle = m_entryArcAngle;
    p.exitEnabled = m_exitEnabled;
    p.exitMethod = EntryExitMethod(m_exitLinkingMethod);
    p.exitSide = EntryExitSide(m_exitSide);
    p.exitLineLength = m_exitLineLength;
    p.exitHeightOffset = m_exitHeightOffset;
    p.exitArcRadius = m_exitArcRadius;
    p.exitArcAngle = m_exitArcAngle;
    // Copied whether or not the overlap is visible, so a loaded value reaches the record for every
    // operation kind.
    p.closedLoopOverlap = m_closedLoopOverlap;
    return p;
}

}  // namespace plugin::process

#include "moc_AddEntryAndExitPaneModel.cpp"
