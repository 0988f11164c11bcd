#pragma once

namespace citybus {

class GameObject;
class Scene;
class UiBuilder;

/// Adds the keyboard and pad focus to a canvas: a MenuNavigator and its frame, made the canvas's
/// last child so it is drawn over every panel. Call after the canvas's panels are built. While
/// `drivingLayer` (if any) is the top layer the arrows drive instead.
void AddMenuFocus(Scene& scene, UiBuilder& ui, GameObject& canvas, GameObject* drivingLayer);

} // namespace citybus
