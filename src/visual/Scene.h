#pragma once

#include "visual/RenderTaskQueue.h"
#include "visual/SceneSettings.h"
#include "visual/VisualType.h"

#include "rob/Color.h"
#include "rob/Dir.h"
#include "rob/Pose.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class TopoDS_Edge;
class TopoDS_Face;
class TopoDS_Shape;
class TopoDS_Wire;
class gp_Pnt;

namespace cadcam {
template <typename T>
class TMesh;
}

namespace vtl::geometry {
class PointList;
}

namespace vtl::rob {
class TPCircle;
}

namespace Ogre {
class InstanceManager;
class SceneManager;
} // namespace Ogre

namespace sdf {
class SdfNode;
}

namespace vtl::smartcomp {
class SmartComponent;
}

namespace vtl::task {
class MoveInst;
class Path;
} // namespace vtl::task

namespace vtl::visual {

class Camera;
class Grid;
class GuiVisual;
class OrbitPivotVisual;
class EdgeVisual;
class FrameVisual;
class ManipulatorVisual;
class PreviewedJointVisual;
class SolidVisual;
class TcpTraceVisual;
class UVIndicatorVisual;
class Visual;
class VisualStateManager;

// What the 3D view shows. Other threads change it by posting render tasks;
// the render thread runs them once per frame (processMsgs) and draws. The
// scene's state (registry, visuals) is guarded by `sceneMutex`, which the
// render thread holds while it drains tasks and draws a frame, and which
// readers on other threads take for their queries.
class Scene
{
public:
    enum class DisplayMode { Shading = 0, ShadingWithWireFrame = 1, WireFrame = 2, Triangulation = 3 };

    // Render thread, once: the scene, its camera, origin frame and lights.
    static void Init(const SceneSettings& settings);
    static Scene* Get();

    Camera* createCamera(const std::string& name);
    Visual* GetVisual(std::uint32_t id) const;
    bool HasVisual(std::uint32_t id) const;
    Visual* GetWorldVisual() const { return worldVisual; }
    std::string GetName() const { return name; }
    Ogre::SceneManager* GetSceneManager() const { return sceneManager; }
    static VisualStateManager* GetStateManager() { return Get()->stateManager.get(); }
    std::uint32_t GetGridCellCount() const { return gridCellCount; }
    std::uint32_t GetGridCellLength() const { return gridCellLength; }
    const SceneSettings& getSettings() const { return settings; }

    void addRenderTask(std::function<void()> task, std::uint64_t key = 0);
    // Render tasks posted and not yet run.
    std::size_t pendingRenderTasks() const { return renderTasks.size(); }
    void processMsgs();
    void addLoadTask(std::function<void()> task);
    void instanceDirty() { instancesDirty = true; }

    void setGrid(bool on);
    void setAmbientLight(float r, float g, float b);
    void setLightEnable(int index, bool on);
    // Render thread. The lights are "light1".."light4"; an index naming no
    // light raises OGRE's item-not-found error.
    void setLightDiffuse(int index, float r, float g, float b);
    void setLightSpecular(int index, float r, float g, float b);
    // Turns the light's node so that the light shines along (x, y, z),
    // relative to the node's parent.
    void setLightDir(int index, float x, float y, float z);
    // Frees the instance batches left empty by removed markers (posted).
    void cleanupInstanceBatches();

    void registerVisual(Visual* visual);
    void deleteVisual(Visual* visual);
    // The parent visual for a node by its visual-parent id: the visual of that
    // id when there is one, else the world visual.
    Visual* buildChildVisual(const sdf::SdfNode* node) const;

    // Station objects (posted).
    void LoadStation();
    // Removes the visuals of every station object (posted).
    void closeStation();
    void addMechanism(sdf::SdfNode* node, bool withChildren);
    void addAssembly(sdf::SdfNode* node);
    void addPart(sdf::SdfNode* node);
    void addBody(sdf::SdfNode* part, sdf::SdfNode* body);
    void addFrame(sdf::SdfNode* node);
    void addPointCloud(sdf::SdfNode* node);
    void buildVisual(smartcomp::SmartComponent* component);
    void addTaskFrame(std::uint32_t id, const rob::PoseTemplate<double>& pose);
    void removeVisual(std::uint32_t id);
    void setVisualPose(std::uint32_t id, const rob::PoseTemplate<float>& pose);
    void setVisualWorldPose(std::uint32_t id, const rob::PoseTemplate<float>& pose);
    void setVisualWorldPose(Visual* visual, const rob::PoseTemplate<float>& pose);
    // Posted. The ids must be registered by the time the task runs: an id
    // without visual fails the task with std::out_of_range (logged). Both
    // vectors have the same length (std::invalid_argument at once otherwise).
    void setVisualsOrientations(std::vector<std::uint32_t> ids, std::vector<rob::OrientTemplate<double>> orientations);
    // Moves the object's origin to worldPose; its children except handles and
    // local frames get childCorrection composed onto their poses, so they
    // stay where they were in the world when the correction undoes the move.
    void setLocalOrigin(std::uint32_t id, const rob::PoseTemplate<float>& worldPose,
                        const rob::PoseTemplate<float>& childCorrection);
    // Below the visual of parentId (the world for 0) at worldPose.
    void moveVisualToParent(std::uint32_t id, std::uint32_t parentId, const rob::PoseTemplate<float>& worldPose);
    // Below the visual of parentId (the world for 0), keeping its pose
    // relative to its parent.
    void reparentVisual(std::uint32_t id, std::uint32_t parentId);
    // The visual, which must live until the task has run, below the visual
    // of parentId, or below the world visual.
    void attachVisual(std::uint32_t parentId, Visual* visual);
    void detachVisual(Visual* visual);
    // Temporary visuals of the GUI and the plug-ins, stored under their ids
    // at once and deleted with their subtree by the posted removal; they are
    // never in the registry. Removing an id that is not stored does nothing.
    void addTempVisual(Visual* visual);
    void removeTempVisual(std::uint32_t id);
    // Render thread or under mutex(): null when the id is not stored.
    Visual* getTempVisual(std::uint32_t id) const;
    // The face with the 1-based index in the face map of the solid visual
    // registered under id (std::out_of_range for an id without visual,
    // std::invalid_argument for a visual that is no solid, OpenCASCADE's
    // range error for an index outside the map); the reference lives as
    // long as the solid visual.
    static const TopoDS_Face& GetBodyFace(std::uint32_t id, std::uint32_t index);
    // That face moved to where the view shows it.
    static TopoDS_Face GetBodyFaceInWorld(std::uint32_t id, std::uint32_t index);
    void addAttachment(std::uint32_t sourceId, std::uint32_t targetId, const rob::PoseTemplate<double>& pose);
    void deleteAttachment(std::uint32_t sourceId, std::uint32_t targetId, std::uint32_t newParentId,
                          const rob::PoseTemplate<double>& pose);
    void setDisplayMode(DisplayMode mode);
    void setCameraPose(const rob::PoseTemplate<float>& pose);

    // Visibility, selection and the copied visual. Checks and bookkeeping
    // run at once on the calling thread; the work on visuals is posted, and
    // the queue's order carries the clear-then-select sequences. Posted tasks
    // look their visuals up by id and leave the scene unchanged for ids that
    // are gone by the time they run.
    // By the solid's id: the render thread may free the visual at any time
    // after the calling thread recorded it.
    struct SolidFace
    {
        std::uint32_t solid = 0;  // the visual's id
        std::uint32_t face = 0;   // 1-based
        bool empty() const { return solid == 0 || face == 0; }
        bool operator==(const SolidFace&) const = default;
    };
    void setVisualVisible(std::uint32_t id, bool visible);
    void setTargetVisualVisible(bool visible);
    void showCopiedVisual(std::uint32_t id, const rob::PoseTemplate<float>& pose);
    void hideCopiedVisual();
    void deleteCopiedVisual();
    bool isCopiedVisualVisible() const;
    void setVisualSelected(std::uint32_t id);
    void setVisualSelected(Visual* visual);
    void setVisualsSelected(const std::vector<std::uint32_t>& ids);
    void selectPointCloud(const std::unordered_map<std::uint32_t, std::vector<std::uint64_t>>& selection);
    void clearSelections();
    void clearSelectedVisuals();
    // True when the visual or an ancestor up to its top-level visual is selected.
    bool isSelected(const Visual* visual) const;
    // The selected ids in selection order (a copy: the render thread changes them).
    std::vector<std::uint32_t> getSelectedVisuals() const;
    void setBorderHighlightEnabled(bool enabled);  // render thread
    bool isBorderHighlightEnabled() const { return borderHighlight; }  // render thread
    // std::out_of_range for an id without visual.
    void selectBaseFace(std::uint32_t id, std::uint32_t face);
    void selectSideFace(std::uint32_t id, std::uint32_t face);
    void clearSelectedFace(std::uint32_t id, std::uint32_t face);
    void clearSelectedFaces();
    bool faceIsSelected(std::uint32_t solidId, std::uint32_t face) const;
    void selectGeneratedEdge(std::uint32_t id, const TopoDS_Edge& edge);
    void addGeneratedEdge(std::uint32_t id, const TopoDS_Edge& edge);
    void removeGeneratedEdge(std::uint32_t id, const TopoDS_Edge& edge);

    // Hover highlights, body colours and materials, collision marks. The
    // highlight bookkeeping belongs to the calling thread.
    enum class VisualCollisionState { None = 0, GroupA = 1, GroupB = 2 };
    void setVisualHighlighted(Visual* visual);
    void setVisualHighlighted(std::uint32_t id);  // std::out_of_range for an id without visual
    void clearHighlightedVisual();
    void clearHighlightedFace();
    void clearHighlightedEdge();
    void clearHighlightedBody();
    void highlightFace(SolidVisual* solid, std::uint32_t face);
    void highlightEdge(Visual* visual, const TopoDS_Edge& edge);
    Visual* getHighlightedBody() const { return highlightedBody; }
    SolidFace getHighlightedFace() const { return highlightedFace; }
    void setVisualColor(std::uint32_t id, float red, float green, float blue);
    void resetColor(Visual* visual);
    void resetColor(std::uint32_t id);
    // std::out_of_range for an id without visual; other kinds than bodies are left as they are.
    void bodyVisualUseMaterial(std::uint32_t id, const std::string& material);
    void bodyVisualUseDefaultMaterial(std::uint32_t id);
    void setVisualCollisionEmphasizeState(std::uint32_t id, VisualCollisionState state);
    void clearVisualCollisionEmphasizeState(std::uint32_t id)
    {
        setVisualCollisionEmphasizeState(id, VisualCollisionState::None);
    }
    void setCollision(std::uint32_t id, bool inContact);
    void setCollisionHighlights(const std::vector<std::uint32_t>& ids, bool inContact);
    void clearAllCollisionContacts();

    // Curve arrows and a robot's reach envelopes (posted).
    void addCurveArrow(std::uint32_t id, bool reversed);
    void clearCurveArrow(std::uint32_t id);
    void addWorkEnvelopeVisual(std::uint32_t robotId, std::uint32_t anchorId,
                               const std::vector<rob::PosTemplate<double>>& points,
                               const std::vector<rob::DirTemplate<double>>& directions, float a, float b);
    void removeWorkEnvelopeVisual(std::uint32_t robotId);
    void updateWorkEnvelopeVisual(std::uint32_t robotId, bool show2d, bool show3d);
    // Shows a copy of the CAM mesh as a translucent green surface under the
    // visual of parentId (the world for 0); it stays until its parent goes.
    // Paint layers on every mesh and solid body under the visual: one layer
    // per body, shared by the sprays that paint it and deleted with the last.
    void createPaintVisual(std::uint32_t sprayId, std::uint32_t visualId);
    void removePaintVisual(std::uint32_t sprayId, std::uint32_t visualId);
    void setPaintColor(std::uint32_t visualId, float r, float g, float b);
    void debugViewCamMesh(const cadcam::TMesh<double>* mesh, std::uint32_t parentId);
    void previewTriangleMesh(
        const std::vector<std::pair<rob::PosTemplate<float>, rob::PosTemplate<float>>>& segments,
        std::uint32_t parentId);

    // On-screen handles (posted). A handle attached below a visual that is
    // deleted is detached and disabled for picking, never deleted with it.
    void attachGuiTo(GuiVisual* gui, Visual* target, const rob::PoseTemplate<float>& offset);
    void attachGuiTo(GuiVisual* gui, std::uint32_t targetId, const rob::PoseTemplate<float>& offset);
    void detachGui(GuiVisual* gui);
    GuiVisual* getAttachedGui() const { return attachedGui; }  // render thread
    // The orbit pivot marker, made on the first request to show it (posted).
    void setOrbitPivotVisible(bool visible, const rob::PoseTemplate<float>& pose);
    OrbitPivotVisual* getOrbitPivotVisual() const { return orbitPivotVisual; }  // render thread
    // Hides the picked-point markers of the preview helper.
    void removeAllPositionVisuals();

    // The drag handle, the UV indicator of a face, measurements and preview
    // curves (posted; the getters are for the render thread).
    void showDragHandle();
    void hideDragHandle();
    void resetDragHandle();
    void showUVIndicatorVisual(const TopoDS_Face& face);
    void hideUVIndicatorVisual();
    void deleteUVIndicatorVisual();
    UVIndicatorVisual* getUVIndicatorVisual() const { return uvIndicatorVisual; }
    void createDistanceVisual(const rob::PosTemplate<double>& p1, const rob::PosTemplate<double>& p2);
    void createAngleVisual(const rob::PosTemplate<double>& vertex, const rob::PosTemplate<double>& p1,
                           const rob::PosTemplate<double>& p2, double angle);
    void createDiameterVisual(const rob::TPCircle& circle);
    void removeDimensionVisual();
    const std::vector<Visual*>& getDimensionVisuals() const { return dimensionVisuals; }
    // The scene owns the point lists it is handed.
    void addPreviewCurves(unsigned id, geometry::PointList* points);
    void addPreviewCurvesWithDirection(unsigned id, geometry::PointList* points,
                                       const rob::Vec3Template<float>& direction);
    void addPreviewCurvesWithDirection(unsigned id, geometry::PointList* points,
                                       const rob::Vec3Template<float>& direction, unsigned curveId);
    void removePreviewCurves();
    void removePreviewCurve(unsigned id);
    const std::vector<Visual*>& getPreviewCurves() const { return previewCurveVisuals; }
    void setArrowSizeLevel(unsigned level);

    // Previews of joints, frames, edges, wires, points, targets and faces
    // (posted). Arguments are copied into the task; edges without a display
    // polygon are skipped. The getters are for the render thread.
    void createPreviewedJointVisual();
    void removePreviewedJointVisual();
    void setPreviewedJointVisible(const rob::PosTemplate<double>& start, const rob::PosTemplate<double>& end);
    void setPreviewedJointInvisible();
    PreviewedJointVisual* getPreviewedJointVisual() const { return previewedJointVisual; }
    void createPreviewedFrameVisual(std::uint32_t id, bool solid);
    void removePreviewedFrameVisual(std::uint32_t id);
    void setPreviewedFrameVisible(std::uint32_t id, const rob::PoseTemplate<double>& pose);
    void setPreviewedFrameInvisible(std::uint32_t id);
    FrameVisual* getPreviewedFrameVisual(std::uint32_t id) const;
    // Replaces the curve previews by the edges of the wires, with a start
    // arrow on each wire's first edge.
    void previewCurves(const std::vector<TopoDS_Wire>& wires, const rob::PoseTemplate<float>& pose);
    void previewEdge(const TopoDS_Edge& edge, const rob::PoseTemplate<float>& pose);
    void previewEdges(const std::vector<TopoDS_Edge>& edges, const rob::PoseTemplate<float>& pose);
    void previewWire(const TopoDS_Wire& wire, const rob::PoseTemplate<float>& pose);
    // On the first generated edge below the visual of id that holds edge.
    void addEdgeArrow(std::uint32_t id, const TopoDS_Edge& edge, bool atEnd);
    void clearEdgeArrow(std::uint32_t id, const TopoDS_Edge& edge);
    void previewPoints(const std::vector<gp_Pnt>& points, std::uint32_t parentId, const rob::ColorTemplate<float>& color);
    void previewTargets(const std::vector<rob::PoseTemplate<float>>& poses);
    void removePreviewedPoints();
    const std::vector<Visual*>& getPreviewPoints() const { return previewPointVisuals; }
    void previewFaces(std::vector<TopoDS_Face> faces, std::uint32_t parentId);
    void previewFace(const TopoDS_Face& face, std::uint32_t parentId);
    void removePreviewFaces();
    const std::vector<Visual*>& getPreviewFaces() const { return previewFaceVisuals; }
    // The handles' scale and the up axis (0 X, 1 Y, 2 Z) are stored at once;
    // the posted task redraws the view and turns grid and camera.
    void setHandleScale(float scale);
    void setGridNormalDir(int dir);
    // Rebuilds the solid of a station body from its new shape; a body that
    // is gone or has no solid visual by then is skipped.
    void updateSolidVisual(const sdf::SdfNode* node, const TopoDS_Shape& shape);

    // Camera poses that frame the scene or one visual; they read the scene
    // under its mutex, so they may be called from any thread.
    rob::PoseTemplate<float> getViewPoseForDir(const rob::DirTemplate<float>& dir);
    rob::PoseTemplate<float> getViewPoseForDir(const rob::DirTemplate<float>& dir, const rob::DirTemplate<float>& up);
    rob::PoseTemplate<float> getViewAllPose();
    rob::PoseTemplate<float> getViewCenterPose();
    rob::PoseTemplate<float> getVisualFocusPose(std::uint32_t visualId);

    // Robot programs: work objects, tool data, paths and move instructions.
    // Posted unless marked "render thread"; tasks hold ids and skip objects
    // that are gone by the time they run.
    static Ogre::InstanceManager* GetInstanceMgr(const std::string& name);
    void addTask(std::uint32_t taskId);
    void buildTask(std::uint32_t taskId);  // render thread
    void addPath(task::Path* path);
    void updatePath(std::uint32_t pathId);
    void updatePaths(std::vector<std::uint32_t> pathIds);
    void updateInstruction(std::uint32_t instructionId);
    void doUpdatePath(std::uint32_t pathId);                // render thread
    void doUpdateInstruction(std::uint32_t instructionId);  // render thread
    void buildMoveInstruction(task::MoveInst* instruction);
    // Each entry: previous move (or null), the move, the parent visual's id.
    void buildMoveInstructions(std::vector<std::tuple<task::MoveInst*, task::MoveInst*, std::uint32_t>>&& list);
    void upadateInstructionParent(std::uint32_t instructionId, std::uint32_t parentId);
    void removePathVisual(std::uint32_t pathId);
    void setDrawSegVisual(bool on);
    void setDrawPathArrow(bool on);
    void setDrawTargetVisual(bool on);
    void setDrawTargetZAxisOnly(bool on);
    void setFrameSize(std::uint32_t size, VisualType type);
    void doSetFramesSize(std::uint32_t size, VisualType type);  // render thread
    void addToolData(std::uint32_t id);
    void updateToolData(std::uint32_t id);
    void addWObj(sdf::SdfNode* node);
    void updateWObj(std::uint32_t id);
    void setFrameVisualVisible(bool visible);
    void setTcpVisualVisible(bool visible);
    void setWObjVisualVisible(bool visible);
    void drawPolyline(const std::vector<rob::PosTemplate<float>>& points, std::uint32_t parentId, bool withArrow);
    void drawPolylines(const std::vector<std::vector<rob::PosTemplate<float>>>& lists, std::uint32_t parentId,
                       bool withArrow);
    void removePolylines();
    const std::vector<Visual*>& getPolylineVisuals() const { return polylineVisuals; }
    void clearTcpTrace();
    // The simulation's TCP trace; its owner creates it under the world visual.
    TcpTraceVisual* tcpTraceVisual = nullptr;

    // Held by the render thread for a whole frame; take it to read the scene
    // from another thread.
    std::recursive_mutex& mutex() { return sceneMutex; }
    std::condition_variable_any renderCondition;

private:
    explicit Scene(std::string name);
    void doLoadStation();
    void doRemoveVisual(std::uint32_t id);
    void doSetVisualVisible(std::uint32_t id, bool visible);
    void doSelectVisual(std::uint32_t id);
    void doClearSelectedVisuals();
    void doShowCopiedVisual(std::uint32_t id, const rob::PoseTemplate<float>& pose);
    void doDeleteCopiedVisual();
    void doSetColor(std::uint32_t id, float red, float green, float blue);
    void doResetColor(Visual* visual);
    // Render thread: runs f with the visual registered under id, if any.
    void withVisual(std::uint32_t id, const std::function<void(Visual*)>& f);
    // The generated edge under the visual of id that is the same as edge.
    Visual* findGeneratedEdge(std::uint32_t id, const TopoDS_Edge& edge) const;
    void selectFace(std::uint32_t id, std::uint32_t face, const char* colour);
    // Calling thread, under the lock: the body visuals with drawn objects at
    // and below the visual, depth first.
    void collectContactBodies(Visual* visual, std::vector<std::uint32_t>& bodies) const;
    void postCollision(std::vector<std::uint32_t> bodies, bool inContact);
    void doAddAttachment(std::uint32_t sourceId, std::uint32_t targetId, const rob::PoseTemplate<double>& pose);
    void doDeleteAttachment(std::uint32_t sourceId, std::uint32_t newParentId, const rob::PoseTemplate<double>& pose);
    // From `from` down (the world when null).
    void doSetVisible(const std::function<bool(Visual*)>& predicate, bool visible, Visual* from = nullptr);
    // The display mode's kinds of visual shown or hidden at and below `from`.
    void applyDisplayMode(Visual* from);
    // Hidden through its own or an enclosing object's visibility, which the
    // display mode keeps.
    bool hiddenByUser(const Visual* visual) const;
    // Forgets what was hidden at and below the visual, as far as it is shown
    // and hidden with it.
    void forgetHidden(const Visual* visual);
    void doBuildVisual(smartcomp::SmartComponent* component);
    // The station logic's id; 0 while there is none.
    static std::uint32_t stationLogicId();
    ManipulatorVisual* findManipulatorVisual(std::uint32_t robotId) const;
    // Runs f with the node behind id when it still exists.
    void withNode(std::uint32_t id, const std::function<void(sdf::SdfNode*)>& f);

    std::unordered_map<std::uint32_t, Visual*> visuals;
    std::unordered_map<std::uint32_t, Visual*> tempVisuals;  // guarded by sceneMutex
    void doSetLocalOrigin(std::uint32_t id, const rob::PoseTemplate<float>& worldPose,
                          const rob::PoseTemplate<float>& childCorrection);
    void doMoveVisualToParent(std::uint32_t id, std::uint32_t parentId, const rob::PoseTemplate<float>& worldPose);
    SceneSettings settings;
    std::string name;
    Ogre::SceneManager* sceneManager = nullptr;
    std::unordered_map<std::string, Ogre::InstanceManager*> instanceManagers;
    Visual* worldVisual = nullptr;
    GuiVisual* attachedGui = nullptr;
    OrbitPivotVisual* orbitPivotVisual = nullptr;
    UVIndicatorVisual* uvIndicatorVisual = nullptr;
    std::vector<Visual*> dimensionVisuals;
    std::vector<Visual*> previewCurveVisuals;
    void releaseGui(GuiVisual* gui);
    // The frame and path-arrow instance managers, by their keys.
    void createInstanceManagers();
    void doCreateAngleVisual(const rob::PosTemplate<float>& vertex, const rob::PosTemplate<float>& p1,
                             const rob::PosTemplate<float>& p2, double angle);
    // Previews.
    void doPreviewEdges(const std::vector<TopoDS_Edge>& edges, const rob::PoseTemplate<float>& pose,
                        const std::string& prefix, bool replace);
    void doPreviewWires(const std::vector<TopoDS_Wire>& wires, const rob::PoseTemplate<float>& pose,
                        std::uint32_t firstNumber, bool arrows);
    EdgeVisual* doAddEdgePreview(const TopoDS_Edge& edge, const rob::PoseTemplate<float>& pose,
                                 const std::string& prefix);
    // Deletes every visual of the list and empties it.
    void deleteVisuals(std::vector<Visual*>& list);
    void doRemovePreviewCurves();
    void doRemovePreviewedPoints();
    void doRemovePreviewFaces();
    void doPreviewFaces(const std::vector<TopoDS_Face>& faces, std::uint32_t parentId);
    void doRemovePreviewedFrameVisual(std::uint32_t id);
    void doAddPreviewCurves(unsigned id, const geometry::PointList& points);
    void doAddPreviewCurvesWithDirection(unsigned id, const geometry::PointList& points,
                                         const rob::Vec3Template<float>& direction, unsigned curveId);
    void doPreviewPoints(std::vector<rob::PosTemplate<float>> positions, std::uint32_t parentId,
                         const rob::ColorTemplate<float>& color);
    void doPreviewTargets(const std::vector<rob::PoseTemplate<float>>& poses);
    void doRemoveDimensionVisual();
    // Paint layers of sprays on bodies.
    void doCreatePaintVisual(std::uint32_t sprayId, std::uint32_t visualId);
    void doRemovePaintVisual(std::uint32_t sprayId, std::uint32_t visualId);
    void doSetPaintColor(std::uint32_t visualId, float r, float g, float b);
    void doAddWorkEnvelopeVisual(std::uint32_t robotId, std::uint32_t anchorId,
                                 const std::vector<rob::PosTemplate<double>>& points,
                                 const std::vector<rob::DirTemplate<double>>& directions, float a, float b);
    PreviewedJointVisual* previewedJointVisual = nullptr;
    std::unordered_map<std::uint32_t, FrameVisual*> previewedFrameVisuals;
    std::vector<Visual*> previewPointVisuals;
    std::vector<Visual*> previewFaceVisuals;
    std::unique_ptr<Grid> grid;
    std::unique_ptr<VisualStateManager> stateManager;
    RenderTaskQueue renderTasks;
    std::mutex loadTaskMutex;
    std::deque<std::function<void()>> loadTasks;
    std::vector<std::uint32_t> selectedVisuals;     // guarded by sceneMutex
    std::vector<SolidFace> selectedFaces;           // calling thread
    Visual* copiedVisual = nullptr;                 // guarded by sceneMutex
    Visual* highlightedBody = nullptr;              // calling thread, with its id
    std::uint32_t highlightedBodyId = 0;
    SolidFace highlightedFace;                      // calling thread
    struct EdgeHighlight;
    std::unique_ptr<EdgeHighlight> highlightedEdge; // calling thread
    Visual* highlightedEdgeVisual = nullptr;        // render thread
    bool borderHighlight = false;                   // render thread
    std::uint32_t originFrameId = 0;
    std::uint32_t gridCellCount = 0;
    std::uint32_t gridCellLength = 0;
    bool instancesDirty = false;
    DisplayMode displayMode = DisplayMode::Shading;  // render thread
    std::unordered_set<std::uint32_t> hiddenIds;     // render thread: hidden by the user
    std::vector<Visual*> visualsOfType(VisualType type) const;
    void setVisibleOfType(VisualType type, bool visible, bool recursive);
    std::vector<Visual*> polylineVisuals;
    mutable std::recursive_mutex sceneMutex;
};

} // namespace vtl::visual
