#pragma once

#include <vector>

namespace citybus {

class GameManager;
class GameObject;
class LevelSelection;
class Scene;
class Timer;
class Button;
class Camera;

/// The driving scene's screen: the driving controls with the countdown, gear, steering chooser,
/// minimap and engine light, and the game manager's panels.
struct GamePlayCanvas {
    GameObject* root = nullptr;
    GameObject* driving = nullptr;   ///< the driving screen: clock, gear, minimap, steering chooser
    GameObject* controls = nullptr;  ///< the pedals and the scheme's steering (hidden in cut-scenes)
    GameObject* engineOff = nullptr; ///< the engine-off light
    GameObject* fadeImage = nullptr; ///< full-screen fade picture (its animator fades it)
    GameObject* tollPanel = nullptr;
    Button* tollPay = nullptr;
    GameObject* mapIcon = nullptr; ///< the inactive holder's icon template for traffic
    GameObject* busIcon = nullptr; ///< the icon template for the bus
};

/// Builds the canvas and wires the game manager, the route board and the countdown to it.
GamePlayCanvas BuildGamePlayCanvas(Scene& scene, GameManager& manager, LevelSelection& board, Timer& timer,
                                   Camera& mapCamera);

} // namespace citybus
