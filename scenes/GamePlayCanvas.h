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
class GameController;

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
    GameObject* mapIcon = nullptr;     ///< the inactive holder's icon template for traffic
    GameObject* busIcon = nullptr;     ///< the icon template for the bus
    GameObject* targetIcon = nullptr;  ///< the icon template for the next stop
    GameObject* guideObject = nullptr; ///< carries the route guide, the comfort meter and the HUD reveal
};

/// Builds the canvas and wires the game manager, the route board and the countdown to it.
GamePlayCanvas BuildGamePlayCanvas(Scene& scene, GameManager& manager, LevelSelection& board, Timer& timer,
                                   Camera& mapCamera);

/// The guidance on the driving screen: prompt line, speedometer, distance to the next stop, the
/// comfort meter, and the HUD shown only with the controls. Needs the route setup and the driver.
void BuildGuidance(Scene& scene, GamePlayCanvas& canvas, GameManager& manager, GameController& routes,
                   GameObject& driver, GameObject& mapCamera);

} // namespace citybus
