#pragma once

class QQmlEngine;

namespace vtl::gui {

class SceneProxy;
class SelectionProxy;

// Starts the GUI library, once, on the GUI thread: after the application
// property "qmlengine" holds the QML engine and before any QML that uses the
// library's types is loaded. Installs the STEP reader's defaults and the
// guarded reader of body shape files, registers the QML types under
// "vantrel" 1.0, names the engine "appEngine", adds the image provider
// "library" and creates the proxies and the GUI singletons.
// Throws std::logic_error when the property holds no engine or when called
// a second time; nothing is then registered or created.
void Init();
// True once Init has started.
bool IsInitialized();

// The GUI library's QML engine, set by Init; not owned.
extern QQmlEngine* gQmlEngine;
// Created by Init and never deleted; null before.
extern SceneProxy* gSceneProxy;
extern SelectionProxy* gSelectionProxy;

// Projects a world point to the 3D view's pixels; false without a view or
// for a point behind the camera.
bool WorldToScreen(float x, float y, float z, int* px, int* py);

} // namespace vtl::gui
