/*
 * Loads the gameplay scene for three countries and checks that its bus shelters and toll canopy
 * use the furniture set matching the country's season. The set comes from the application's own
 * model shelf, chosen by the row's snow flag, and is compared with the models on objects found by
 * path. No step is run, so the models must be in place as soon as the scene is loaded.
 */
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameContent.h"
#include "scenes/models/ModelShelf.h"
#include "state/PrefKeys.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace citybus::test {
namespace {

// A winter city's roofs carry snow: the shelters and toll canopies must too, not only the houses.
TEST(WinterFurnitureTest, StopsAndTollPlazasWearTheCountrysSeason) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    struct Row {
        int country;
        bool snow;
    };
    for (const Row& row : {Row{2, true}, Row{5, true}, Row{1, false}}) {
        SCOPED_TRACE("country " + std::to_string(row.country));
        Application app(ApplicationOptions{7, false, true});
        RegisterGameScenes(app.GetSceneManager(), *content);
        app.GetPrefs().SetInt(keys::kSelectedCountry, row.country);
        app.GetPrefs().SetInt(keys::kCurrentLevel, 1);
        ASSERT_TRUE(app.LoadScene("GamePlay"));
        const StreetFurniture& expected = ModelShelf::Of(app).Furniture(row.snow);
        // Gives null when the object or its renderer is absent, so a changed path shows up as a
        // failed comparison and not as a crash.
        auto model = [&](const char* path) -> const Model* {
            GameObject* object = app.GetScene().FindByPath(path, true);
            MeshRenderer* renderer = object ? object->GetComponent<MeshRenderer>() : nullptr;
            return renderer ? renderer->model.get() : nullptr;
        };
        // Addresses are compared, so the scene must share the shelf's model; an identical copy
        // would fail.
        EXPECT_EQ(model("Routes/City1/CityBusStartStop/Shelter"), expected.shelter.get());
        EXPECT_EQ(model("Routes/City1/Route1/CityBusEndStop/Shelter"), expected.shelter.get());
        EXPECT_EQ(model("TollPlazas/TollPlaza0/Canopy"), expected.tollCanopy.get());
    }
}

} // namespace
} // namespace citybus::test
