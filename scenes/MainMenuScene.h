#pragma once

namespace citybus {

class Scene;
struct GameContent;

/// The menu scene: main menu, settings, quit dialog, loading screen, consent dialog, the bus
/// store with a model and a preview camera per bus, and the continent and country picker.
void BuildMainMenu(Scene& scene, const GameContent& content);

} // namespace citybus
