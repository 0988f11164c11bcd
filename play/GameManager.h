#pragma once

#include "bus/RouteHost.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneManager.h"
#include "platform/widgets/Text.h"

#include <cstdint>
#include <memory>
#include <string>

namespace citybus {

class GameController;
class PlayerController;
class Timer;
struct City;
struct CityPaths;

/// The driving scene's panels and the transitions of a route: the route board, pause and resume,
/// failure, success with the payout, restart of the same city, and leaving for "MainMenu". Freezes
/// the game at `ZeroTime` while a panel is open.
class GameManager : public ComponentOf<GameManager, RouteHost> {
    CITYBUS_COMPONENT(GameManager)
public:
    // Scene contract: the five main panels.
    Ref<GameObject> PausePanel;
    Ref<GameObject> levelCompletePanel;
    Ref<GameObject> levelFailedPanel;
    Ref<GameObject> loadingPanel;
    Ref<GameObject> routeSelectionPanael;
    // The objects around them.
    Ref<GameObject> gameController; ///< carries GameController and Timer
    Ref<GameObject> MainCanvus;     ///< the driving screen's canvas
    Ref<GameObject> TollPlazaPanel; ///< switched by the toll plaza only
    // Success panel labels.
    Ref<Text> currentCity;
    Ref<Text> endCity;
    Ref<Text> distanceTarvelled;
    Ref<Text> cash;
    Ref<Text> pessengerComfort;
    Ref<Text> timeBouns;
    Ref<Text> totalRevenue;
    // Failure panel labels.
    Ref<Text> failedCurrentCity;
    Ref<Text> failedEndCity;

    // Run-time state.
    float ZeroTime = 0.000001f; ///< the frozen time scale: not 0, so waits and the countdown creep on
    Ref<GameObject> Player;     ///< the bus, found by its tag when the component starts
    std::int32_t jobMoney = 0;  ///< parts of the last payout
    std::int32_t pessengerComfortMoney = 0;
    std::int32_t timeBonusMoney = 0;
    std::int32_t totalRevenueMoney = 0;
    std::shared_ptr<AsyncOperation> ALLOperation; ///< the load of "MainMenu", once started

    void Start() override;
    const InvokeTable& Invokables() const override;

    /// Sets the five main panels at once; touches nothing else.
    void SetActivePanel(bool ispause, bool islevelcomplete, bool islevelfailed, bool isloading,
                        bool isrouteselection);
    void showPause();
    void showLoading();
    void TimeScale(float value);
    void ShowRouteSelection() override;
    void showLevelFailed() override;
    void showlevelComplete() override;
    GameObject* TollPanel() const override { return TollPlazaPanel.Get(); }
    void OnClickPause();
    void OnClickResume();
    void OnClickRestart();
    void OnClickNext();
    void OnClickHome();
    /// Leads to "MainMenu", despite its name.
    void LoadGamePlay();
    void loadlevelMain();

private:
    GameController& Controller() const;
    Timer& Countdown() const;
    PlayerController& Bus() const;
    // The stored city and route, read at the moment of use; null when they address nothing.
    const City* StoredCity() const;
    const CityPaths* StoredRoute() const;
    GameObject* StoredGuideObject() const;
    void ShowStartStopMarker() const;
    void Freeze();
};

} // namespace citybus
