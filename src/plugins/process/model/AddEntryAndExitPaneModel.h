#pragma once

#include "task/PathGenParams.h"

#include <QObject>

#include <cstdint>

namespace plugin::process {

// The lead-in and lead-out moves of the operation dialog and the overlap of
// closed loops. Values only; the process library builds the moves.
class AddEntryAndExitPaneModel : public QObject
{
    Q_OBJECT
public:
    enum LinkingMethod { TangentLine = 0, PerpendicularLine = 1, Arc = 2, LineAndArc = 3 };
    Q_ENUM(LinkingMethod)
    enum Side { Right = 0, Left = 1 };
    Q_ENUM(Side)

    Q_PROPERTY(bool enabled MEMBER m_enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool entryEnabled MEMBER m_entryEnabled NOTIFY entryEnabledChanged)
    Q_PROPERTY(LinkingMethod entryLinkingMethod MEMBER m_entryLinkingMethod NOTIFY entryLinkingMethodChanged)
    Q_PROPERTY(Side entrySide MEMBER m_entrySide NOTIFY entrySideChanged)
    Q_PROPERTY(double entryLineLength MEMBER m_entryLineLength NOTIFY entryLineLengthChanged)
    Q_PROPERTY(double entryHeightOffset MEMBER m_entryHeightOffset NOTIFY entryHeightOffsetChanged)
    Q_PROPERTY(double entryArcRadius MEMBER m_entryArcRadius NOTIFY entryArcRadiusChanged)
    Q_PROPERTY(double entryArcAngle MEMBER m_entryArcAngle NOTIFY entryArcAngleChanged)
    Q_PROPERTY(bool exitEnabled MEMBER m_exitEnabled NOTIFY exitEnabledChanged)
    Q_PROPERTY(LinkingMethod exitLinkingMethod MEMBER m_exitLinkingMethod NOTIFY exitLinkingMethodChanged)
    Q_PROPERTY(Side exitSide MEMBER m_exitSide NOTIFY exitSideChanged)
    Q_PROPERTY(double exitLineLength MEMBER m_exitLineLength NOTIFY exitLineLengthChanged)
    Q_PROPERTY(double exitHeightOffset MEMBER m_exitHeightOffset NOTIFY exitHeightOffsetChanged)
    Q_PROPERTY(double exitArcRadius MEMBER m_exitArcRadius NOTIFY exitArcRadiusChanged)
    Q_PROPERTY(double exitArcAngle MEMBER m_exitArcAngle NOTIFY exitArcAngleChanged)
    Q_PROPERTY(double closedLoopOverlap MEMBER m_closedLoopOverlap NOTIFY closedLoopOverlapChanged)
    Q_PROPERTY(bool closedLoopOverlapVisible READ closedLoopOverlapVisible NOTIFY closedLoopOverlapVisibleChanged)

public:
    explicit AddEntryAndExitPaneModel(QObject* parent = nullptr);

    bool closedLoopOverlapVisible() const { return m_closedLoopOverlapVisible; }

    // Edge, curve and face contouring (1, 2, 8) offer the closed-loop
    // overlap; once offered it stays.
    void setOperationType(int kind);
    // The stored "entry_exit" settings of the operation, read without adding
    // to the document; a missing setting or an unknown method or side name
    // keeps the current value. No such element changes nothing.
    void loadOperation(std::uint32_t id);
    vtl::process::EntryAndExitParams params() const;

signals:
    void enabledChanged();
    void entryEnabledChanged();
    void entryLinkingMethodChanged();
    void entrySideChanged();
    void entryLineLengthChanged();
    void entryHeightOffsetChanged();
    void entryArcRadiusChanged();
    void entryArcAngleChanged();
    void exitEnabledChanged();
    void exitLinkingMethodChanged();
    void exitSideChanged();
    void exitLineLengthChanged();
    void exitHeightOffsetChanged();
    void exitArcRadiusChanged();
    void exitArcAngleChanged();
    void closedLoopOverlapChanged();
    void closedLoopOverlapVisibleChanged();

private:
    bool m_enabled = false;
    bool m_entryEnabled = false;
    LinkingMethod m_entryLinkingMethod = TangentLine;
    Side m_entrySide = Right;
    double m_entryLineLength = 10.0;
    double m_entryHeightOffset = 0.0;
    double m_entryArcRadius = 10.0;
    double m_entryArcAngle = 90.0;
    bool m_exitEnabled = false;
    LinkingMethod m_exitLinkingMethod = TangentLine;
    Side m_exitSide = Right;
    double m_exitLineLength = 10.0;
    double m_exitHeightOffset = 0.0;
    double m_exitArcRadius = 10.0;
    double m_exitArcAngle = 90.0;
    double m_closedLoopOverlap = 0.0;
    bool m_closedLoopOverlapVisible = false;
};

}  // namespace plugin::process
