#pragma once

#include "scenes/Content.h"
#include "scenes/ContentSettings.h"
#include "scenes/WorldLayout.h"

#include <optional>
#include <string>

namespace citybus {

/// Everything the scene builders read, loaded and checked once before the first frame.
struct GameContent {
    Content content;
    ContentSettings settings;
    WorldLayout layout;
};

/// Reads the content folder; on the first problem returns nothing with one line in `error`.
std::optional<GameContent> LoadGameContent(const std::string& directory, std::string& error);

class SceneManager;
/// Registers "MainMenu" and "GamePlay", built from `content` (which must outlive the scenes).
void RegisterGameScenes(SceneManager& scenes, const GameContent& content);

} // namespace citybus
