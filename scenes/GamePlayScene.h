#pragma once

namespace citybus {

class Scene;
struct GameContent;

/// The driving scene: the map, the buses, the start stops and end stops with their passengers,
/// the driver, toll plazas, traffic, the driving screen with its panels, minimap and theme.
void BuildGamePlay(Scene& scene, const GameContent& content);

} // namespace citybus
