#include "scenes/GameContent.h"

#include "platform/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"

namespace citybus {

std::optional<GameContent> LoadGameContent(const std::string& directory, std::string& error) {
    std::optional<Content> content = LoadContent(directory, error);
    if (!content) return std::nullopt;
    std::optional<ContentSettings> settings = ContentSettings::Load(directory, error);
    if (!settings) return std::nullopt;
    GameContent game{std::move(*content), std::move(*settings), {}};
    game.layout = BuildWorldLayout(game.content.world);
    return game;
}

void RegisterGameScenes(SceneManager& scenes, const GameContent& content) {
    scenes.Register("MainMenu", [&content](Scene& scene) { BuildMainMenu(scene, content); });
    scenes.Register("GamePlay", [&content](Scene& scene) { BuildGamePlay(scene, content); });
}

} // namespace citybus
