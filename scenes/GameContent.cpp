/*
 * Loads world content, then settings, then builds the layout, stopping at the first failure, and
 * registers the two scenes with builders that read the result.
 */
#include "scenes/GameContent.h"

#include "platform/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"

#include <exception>

namespace citybus {

std::optional<GameContent> LoadGameContent(const std::string& directory, std::string& error) {
    std::optional<Content> content = LoadContent(directory, error);
    if (!content) return std::nullopt;
    std::optional<ContentSettings> settings = ContentSettings::Load(directory, error);
    if (!settings) return std::nullopt;
    GameContent game{std::move(*content), std::move(*settings), {}};
    try {
        // Uses the world already moved into `game`, as `content` has been emptied by then.
        // Exceptions from the layout become an `error` line like other failures.
        game.layout = BuildWorldLayout(game.content.world);
    } catch (const std::exception& failure) {
        error = "world.json: cannot be laid out: " + std::string(failure.what());
        return std::nullopt;
    }
    return game;
}

void RegisterGameScenes(SceneManager& scenes, const GameContent& content) {
    scenes.Register("MainMenu", [&content](Scene& scene) { BuildMainMenu(scene, content); });
    scenes.Register("GamePlay", [&content](Scene& scene) { BuildGamePlay(scene, content); });
}

} // namespace citybus
