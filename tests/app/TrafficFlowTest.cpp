#include "app/PlayerControls.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/SplineMover.h"
#include "scenes/BusModel.h"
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

TEST_F(TrafficFlowTest, ABusBetweenACarItBlocksAndOneQueuedBehindItReversesFree) {
    ASSERT_NO_FATAL_FAILURE(Load());
    // Through the driver's intro to the controls.
    for (int frame = 0; frame < 60 * 20; ++frame)
        app->Step(kFrame);
    GameObject& bus = *app->GetScene().FindWithTag("Player");
    // On a straight of the outer loop's lane: one of its cars comes up behind the bus, another
    // drives that lane the wrong way and stops nose to nose with it.
    SplineMover& behind = *cars[0];
    SplineMover& facing = *cars[1];
    for (SplineMover* other : cars)
        if (other != &behind && other != &facing) other->GetGameObject().SetActive(false);
    constexpr float kBusAt = 500.0f; // m along the loop
    const glm::vec3 at = behind.PointAt(kBusAt);
    const glm::vec3 heading = glm::normalize(behind.PointAt(kBusAt + 1.0f) - at);
    bus.GetTransform().SetPosition(at + glm::vec3(0, 0.6f, 0));
    bus.GetTransform().SetEulerAngles({0, YawOf(heading), 0});
    behind.SetDistance(kBusAt - 30.0f);
    facing.speed = -facing.speed;
    facing.SetDistance(kBusAt + 30.0f);
    auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            ApplyPlayerControls(*app);
            app->Step(kFrame);
        }
    };
    frames(60 * 6);
    ASSERT_TRUE(behind.IsPaused() && facing.IsPaused()) << "both stopped at the bus";

    Input& input = app->GetInput();
    input.SetKey(Key::Up, true);
    frames(60 * 4); // up to the car ahead and pushing
    input.SetKey(Key::Up, false);
    frames(60);
    const glm::vec3 pinned = bus.GetTransform().GetPosition();
    // Centre to centre when the bus's nose touches the car's: half of each (the car is 4.3 m long).
    const BoxCollider* body = bus.GetComponent<BoxCollider>();
    ASSERT_NE(body, nullptr);
    const float kTouching = body->size.z * 0.5f + 2.15f;
    ASSERT_LT(glm::distance(pinned, facing.GetTransform().GetPosition()), kTouching + 0.5f)
        << "pushing against the car it holds up";
    const float gapBehind = glm::distance(pinned, behind.GetTransform().GetPosition()) - kTouching;
    float closestBehind = 1e9f;
    input.SetKey(Key::Down, true);
    bool facingMovedOn = false;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        frames(1);
        facingMovedOn = facingMovedOn || !facing.IsPaused();
        closestBehind = std::min(closestBehind, glm::distance(bus.GetTransform().GetPosition(),
                                                              behind.GetTransform().GetPosition()));
    }
    input.SetKey(Key::Down, false);
    const float backed = glm::distance(bus.GetTransform().GetPosition(), pinned);
    EXPECT_TRUE(facingMovedOn) << "the bus backed out of the sensor of the car it held up";
    EXPECT_GT(backed, gapBehind + 2.0f) << "further than the gap the car behind had left";
    EXPECT_GT(closestBehind, kTouching + 1.0f) << "the car behind backed away at the bus's pace";
    EXPECT_TRUE(behind.IsPaused()) << "and still waits behind the bus";
}

} // namespace
} // namespace citybus::test
