#pragma once

namespace citybus {

class Application;

/// Hands the GameSettings slot to the engine parts that follow it: the music and effects
/// volumes, the stick dead zone and the key bindings. Called every frame before the step, so a
/// change on the settings screen is heard and felt at once. (The window follows its own part.)
void ApplySettings(Application& app);

} // namespace citybus
