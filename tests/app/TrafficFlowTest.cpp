#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/spline/SplineMover.h"
#include "scenes/GameContent.h"
#include "scenes/WorldBuilder.h"
#include "state/PrefKeys.h"
#include <glm/geometric.hpp>

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The driving scene from the shipped content with its bus parked at the start stop, away from
/// every traffic loop.
class TrafficFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
        ASSERT_TRUE(content) << error;
    }
    void TearDown() override {
        if (app) app->CloseScene();
    }

    /// A fresh scene, one frame in: every car on its path.
    void Load() {
        if (app) app->CloseScene();
        app.emplace(ApplicationOptions{7, false, true});
        RegisterGameScenes(app->GetSceneManager(), *content);
        app->GetPrefs().SetInt(keys::kSelectedCountry, 1);
        app->GetPrefs().SetInt(keys::kCurrentLevel, 1);
        ASSERT_TRUE(app->LoadScene("GamePlay"));
        app->Step(kFrame);
        cars.clear();
        for (GameObject* object : app->GetScene().FindGameObjectsWithTag("Traffic"))
            if (SplineMover* mover = object->GetComponent<SplineMover>()) cars.push_back(mover);
        ASSERT_FALSE(cars.empty());
    }

    /// The longest stretch each car spends stopped over `seconds` of play; `together` counts the
    /// frames in which `a` and `b` stand at once.
    std::vector<float> LongestStops(float seconds, std::size_t a = 0, std::size_t b = 0,
                                    int* together = nullptr) {
        std::vector<float> stopped(cars.size(), 0.0f), longest(cars.size(), 0.0f);
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            app->Step(kFrame);
            for (std::size_t i = 0; i < cars.size(); ++i) {
                stopped[i] = cars[i]->IsPaused() ? stopped[i] + kFrame : 0.0f;
                longest[i] = std::max(longest[i], stopped[i]);
            }
            if (together && cars[a]->IsPaused() && cars[b]->IsPaused()) ++*together;
        }
        return longest;
    }

    std::optional<GameContent> content;
    std::optional<Application> app;
    std::vector<SplineMover*> cars;
};

/// Where `a`'s path crosses `b`'s at an angle: metres along each, nearest first along `a`.
struct Crossing {
    float alongA;
    float alongB;
};
std::vector<Crossing> Crossings(const SplineMover& a, const SplineMover& b) {
    constexpr float kSample = 1.0f; // m
    std::vector<Crossing> found;
    for (float s = 0.0f; s < a.GetPathLength(); s += kSample) {
        const glm::vec3 p = a.PointAt(s);
        const glm::vec3 dirA = glm::normalize(a.PointAt(s + kSample) - p);
        for (float t = 0.0f; t < b.GetPathLength(); t += kSample) {
            const glm::vec3 q = b.PointAt(t);
            if (glm::distance(p, q) > kSample) continue;
            const glm::vec3 dirB = glm::normalize(b.PointAt(t + kSample) - q);
            // Across each other, not one lane shared or two lanes side by side.
            if (std::abs(glm::dot(dirA, dirB)) > 0.7f) continue;
            if (!found.empty() && s - found.back().alongA < 30.0f) continue;
            found.push_back({s, t});
        }
    }
    return found;
}

TEST_F(TrafficFlowTest, NoCarWaitsLongWhileTheBusIsAway) {
    // Ten minutes of the shipped traffic, every car meeting the others where the loops share roads.
    ASSERT_NO_FATAL_FAILURE(Load());
    const std::vector<float> longest = LongestStops(10.0f * 60.0f);
    for (std::size_t i = 0; i < cars.size(); ++i)
        EXPECT_LT(longest[i], 3.0f) << "car " << i;
}

TEST_F(TrafficFlowTest, TwoCarsArrivingTogetherWhereLoopsCrossBothDriveOn) {
    ASSERT_NO_FATAL_FAILURE(Load());
    // The first car of each loop.
    std::vector<std::size_t> firsts;
    std::size_t index = 0;
    for (const TrafficLayout& loop : content->layout.traffic) {
        firsts.push_back(index);
        index += static_cast<std::size_t>(loop.vehicles);
    }
    // Arrivals a few centimetres apart: the cars that meet nose to nose see each other at once.
    int trials = 0, meetings = 0;
    for (std::size_t la = 0; la < firsts.size(); ++la)
        for (std::size_t lb = la + 1; lb < firsts.size(); ++lb)
            for (const Crossing& crossing : Crossings(*cars[firsts[la]], *cars[firsts[lb]]))
                for (int shift = -10; shift <= 10; ++shift) {
                    ASSERT_NO_FATAL_FAILURE(Load());
                    SplineMover& a = *cars[firsts[la]];
                    SplineMover& b = *cars[firsts[lb]];
                    // The rest of the traffic off the road, these two due at the crossing together.
                    for (SplineMover* other : cars)
                        if (other != &a && other != &b) other->GetGameObject().SetActive(false);
                    constexpr float kDue = 3.0f; // s
                    a.SetDistance(crossing.alongA - a.speed * kDue);
                    b.SetDistance(crossing.alongB - b.speed * kDue + 0.1f * static_cast<float>(shift));
                    int together = 0;
                    const std::vector<float> longest = LongestStops(12.0f, firsts[la], firsts[lb], &together);
                    ++trials;
                    if (together > 0) ++meetings;
                    const float waitA = longest[firsts[la]];
                    const float waitB = longest[firsts[lb]];
                    if (waitA < 3.0f && waitB < 3.0f) continue;
                    ADD_FAILURE() << "loops " << la << " and " << lb << " at " << crossing.alongA
                                  << " m, shift " << shift << ": waits " << waitA << " s and " << waitB
                                  << " s";
                }
    RecordProperty("trials", trials);
    RecordProperty("meetings", meetings);
    EXPECT_GT(meetings, 0) << "in some trials both cars stood at once";
}

} // namespace
} // namespace citybus::test
