/*
 * Builds the whole 2D interface of the driving scene and hooks its buttons and labels to the
 * game's components. BuildGamePlayCanvas runs first: it makes the root, the driving screen, the
 * route board and the panels, and gathers handles to them in a GamePlayCanvas while storing panels
 * and labels in the manager, board and timer. BuildGuidance runs later on that filled canvas, once
 * the driver and the route controller exist, and adds the prompts, meters and HUD switching.
 * Positions are centres on a 1280 by 720 canvas with y growing upwards, and children use canvas
 * coordinates too, not offsets from their parent.
 */
#include "scenes/GamePlayCanvas.h"

#include "hud/ComfortMeter.h"
#include "hud/DrivingKeys.h"
#include "hud/FailureReason.h"
#include "hud/GearSelector.h"
#include "hud/HudReveal.h"
#include "hud/MakeMapObject.h"
#include "hud/MiniMapController.h"
#include "hud/MobileControl.h"
#include "hud/RouteGuide.h"
#include "menu/ControlsOverlay.h"
#include "menu/SettingsScreen.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleTouchControls.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Scrollbar.h"
#include "platform/widgets/Text.h"
#include "play/GameController.h"
#include "play/GameManager.h"
#include "play/LevelSelection.h"
#include "play/Timer.h"
#include "scenes/MenuFocus.h"
#include "scenes/PanelSwitch.h"
#include "scenes/SettingsPanel.h"
#include "scenes/UiBuilder.h"
#include "state/PrefKeys.h"

namespace citybus {

namespace {

// Half of kScreen, so a panel placed here with size kScreen covers the canvas exactly. Change the
// two together.
constexpr glm::vec2 kMiddle{640.0f, 360.0f};
constexpr glm::vec2 kScreen{1280.0f, 720.0f};
const glm::vec4 kDim{0.05f, 0.08f, 0.12f, 0.85f};
const glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};

// Returns the same object, so a panel can be switched off in the expression that creates it.
// Children are still added to it afterwards.
GameObject& Hidden(GameObject& object) {
    object.SetActive(false);
    return object;
}

// Must run before the other builders, since it sets canvas.driving and canvas.targetIcon, which
// they read. What it makes under Driving disappears with that screen; the icon templates hang from
// the root instead.
void BuildDriving(Scene& scene, UiBuilder& ui, GamePlayCanvas& canvas, GameManager& manager, Timer& timer,
                  Camera& mapCamera) {
    GameObject& driving = scene.CreateObject("Driving", &canvas.root->GetTransform());
    canvas.driving = &driving;
    Transform* d = &driving.GetTransform();
    GameObject& clock = ui.Panel("Clock", d, {640, 625}, {220, 60}, "panel", kDim);
    // Minutes and seconds are separate labels, 40 to either side of the colon at 640, so the timer
    // can rewrite one without touching the other. Both begin at "00".
    timer.mins = &ui.Label("Mins", &clock.GetTransform(), {600, 625}, {70, 50}, "00", 36.0f, kGold);
    ui.Label("Colon", &clock.GetTransform(), {640, 627}, {20, 50}, ":", 36.0f, kGold);
    timer.secs = &ui.Label("Secs", &clock.GetTransform(), {680, 625}, {70, 50}, "00", 36.0f, kGold);
    // The handler is given as text next to its target object. Renaming the manager's method means
    // changing this string as well; the same goes for the other buttons here.
    ui.MakeButton("Pause", d, {1230, 670}, {70, 70}, "II", manager, "OnClickPause");

    // Gear: the scrollbar's handle flips between drive and reverse.
    GameObject& gear = ui.Panel("Gear", d, {1200, 300}, {70, 150}, "panel", kDim);
    gear.AddComponent<Scrollbar>().value = 1.0f;
    GearSelector& selector = gear.AddComponent<GearSelector>();
    // The arrows sit 35 above and below the panel's centre at 300. At 50 high they cover 310 to
    // 360 and 240 to 290, so they never overlap.
    selector.GearUpwards =
        &ui.Picture("Drive", &gear.GetTransform(), {1200, 335}, {50, 50}, "gear-up", kGold);
    selector.GearDownwards =
        &ui.Picture("Reverse", &gear.GetTransform(), {1200, 265}, {50, 50}, "gear-down", kGold);

    // On-screen controls read the steering scheme each time they are shown, and show its controls.
    GameObject& controls = scene.CreateObject("Controls", d);
    canvas.controls = &controls;
    // The key is the same one read below for the stored scheme, so the touch controls and the
    // chooser's first mark follow one saved setting.
    VehicleTouchControls& touch = controls.AddComponent<VehicleTouchControls>(keys::kController);
    Transform* c = &controls.GetTransform();
    touch.steerButtons = {
        &ui.MakeButton("SteerLeft", c, {110, 110}, {130, 130}, "<", "pedal").GetGameObject(),
        &ui.MakeButton("SteerRight", c, {270, 110}, {130, 130}, ">", "pedal").GetGameObject()};
    // The wheel takes the steer buttons' corner; its knob starts at the top of the rim the sprite draws.
    GameObject& wheel = ui.Panel("SteeringWheel", c, {190, 120}, {200, 200}, "wheel");
    // The centre x of 190 is midway between the steer buttons at 110 and 270. The knob at y 196 is
    // 76 above the wheel's centre, inside its radius of 100.
    touch.steeringWheel = &wheel;
    wheel.AddComponent<SteeringWheel>().knob =
        &ui.Panel("Knob", &wheel.GetTransform(), {190, 196}, {30, 30}, "mark", kGold).GetTransform();
    // Of the on-screen controls, only the steer buttons and the wheel are handed to the touch
    // component's fields. The pedals are plain children of Controls.
    ui.MakeButton("Brake", c, {1010, 100}, {110, 140}, "BRAKE", "pedal");
    ui.MakeButton("Throttle", c, {1150, 110}, {110, 170}, "GO", "pedal");

    GameObject& schemes = ui.Panel("Steering", d, {640, 40}, {330, 60}, "panel", kDim);
    MobileControl& chooser = schemes.AddComponent<MobileControl>();
    const char* captions[3] = {"BUTTONS", "TILT", "WHEEL"};
    // The chooser marks a choice only when one is made; the scene starts with the stored one marked.
    const int stored = scene.GetApp().GetPrefs().GetInt(keys::kController);
    // The index ties three things together: the argument sent to ChangeController, the place in
    // SelectImages and the stored preference. Reordering the captions would change what a saved
    // number means. The centres come out at x 530, 640 and 750.
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 at{530.0f + 110.0f * static_cast<float>(i), 40.0f};
        ui.MakeButton(std::string("Scheme") + captions[i], &schemes.GetTransform(), at, {100, 44},
                      captions[i], chooser, "ChangeController", i);
        // The button covers y 18 to 62, and the mark, 26 below its centre, covers 11 to 17, so it
        // shows as an underline inside the panel.
        GameObject& mark = ui.Panel(std::string("Mark") + captions[i], &schemes.GetTransform(),
                                    at - glm::vec2(0, 26), {90, 6}, "mark", kGold);
        // A stored value outside 0 to 2 leaves all three marks off.
        mark.SetActive(i == stored);
        chooser.SelectImages.emplace_back(&mark);
    }

    // Under a holder of its own: the bus switches the light, the HUD reveal switches the holder.
    GameObject& lights = scene.CreateObject("Lights", d);
    canvas.engineOff = &ui.Panel("EngineOff", &lights.GetTransform(), {80, 560}, {90, 50}, "engine-off",
                                 glm::vec4(1, 0.3f, 0.2f, 1));
    // A child of the light, so the caption goes on and off with it.
    ui.Label("Text", &canvas.engineOff->GetTransform(), {80, 560}, {90, 50}, "ENGINE", 18.0f);

    // Centre 140, 390 and size 240 put the lower left corner at 20, 270. The camera rectangle
    // below repeats those numbers as fractions of the screen, so moving or resizing this panel
    // means changing both.
    GameObject& map = ui.Panel("MiniMap", d, {140, 390}, {240, 240}, "minimap", glm::vec4(1, 1, 1, 0.15f));
    map.AddComponent<MiniMapController>().mapCamera = &mapCamera;
    // The minimap camera draws into the panel's rectangle.
    mapCamera.rect = {20.0f / kScreen.x, 270.0f / kScreen.y, 240.0f / kScreen.x, 240.0f / kScreen.y};
    // Icon templates live under an inactive holder; each registration shows a clone.
    GameObject& icons = Hidden(scene.CreateObject("Icons", &canvas.root->GetTransform()));
    // Off screen: a clone waits there, unparented, until the minimap first places it.
    constexpr glm::vec2 kAway{-500.0f, -500.0f};
    canvas.busIcon = &ui.Panel("BusIcon", &icons.GetTransform(), kAway, {16, 16}, "icon-bus", kGold);
    canvas.targetIcon = &ui.Panel("TargetIcon", &icons.GetTransform(), kAway, {22, 22}, "mark",
                                  glm::vec4(0.2f, 1.0f, 0.4f, 1));
    canvas.mapIcon = &ui.Panel("CarIcon", &icons.GetTransform(), kAway, {10, 10}, "icon-car",
                               glm::vec4(0.9f, 0.3f, 0.3f, 1));
}

// Creates the board with blank route labels and leaves the text to the board, which receives a
// handle to each one. The panel starts hidden and is handed to the manager.
void BuildRouteBoard(UiBuilder& ui, Transform* root, GameManager& manager, LevelSelection& board) {
    GameObject& panel = Hidden(ui.Panel("RouteSelection", root, kMiddle, {1000, 560}, "panel", kDim));
    manager.routeSelectionPanael = &panel;
    Transform* p = &panel.GetTransform();
    board.showImage =
        &ui.Picture("Title", p, {640, 590}, {600, 60}, "board-title", glm::vec4(0.2f, 0.35f, 0.6f, 1));
    ui.Label("Heading", p, {640, 590}, {600, 60}, "CHOOSE YOUR ROUTE", 36.0f, kGold);
    const char* columns[4] = {"FROM", "TO", "DISTANCE", "TIME"};
    // The x values 260, 450, 640 and 830 are the ones the row labels use below, which keeps
    // headings and entries lined up.
    for (int c = 0; c < 4; ++c)
        ui.Label(std::string("Column") + columns[c], p, {260.0f + 190.0f * static_cast<float>(c), 520},
                 {180, 40}, columns[c], 22.0f, kGold);
    // Counts from 1 because r is also the number sent to OnClickSelect and part of the row's name.
    // The rows land at y 430, 340, 250 and 160, and at 76 high they leave gaps of 14.
    for (int r = 1; r <= 4; ++r) {
        const float y = 520.0f - 90.0f * static_cast<float>(r);
        GameObject& row =
            ui.Panel("Row" + std::to_string(r), p, {640, y}, {940, 76}, "row", glm::vec4(1, 1, 1, 0.08f));
        Transform* t = &row.GetTransform();
        RoutesSelection entry;
        entry.currentStation = &ui.Label("From", t, {260, y}, {180, 60}, "", 22.0f);
        entry.nextStation = &ui.Label("To", t, {450, y}, {180, 60}, "", 22.0f);
        entry.distance = &ui.Label("Distance", t, {640, y}, {180, 60}, "", 22.0f);
        entry.time = &ui.Label("Time", t, {830, y}, {220, 60}, "", 20.0f);
        // Row r ends up at index r − 1 only if the board comes in with no routes. Entries left
        // from before would shift the labels away from the numbers the DRIVE buttons send.
        board.routes.push_back(entry);
        ui.MakeButton("Select", t, {1020, y}, {130, 56}, "DRIVE", board, "OnClickSelect", r);
    }
}

/// The pause panel's settings button (with the settings screen it opens) and the controls beside it.
void BuildPauseExtras(UiBuilder& ui, Transform* root, GameObject& pause) {
    // Takes the dim colour with alpha 1 so the driving view does not show through the full-screen
    // settings.
    GameObject& settings =
        Hidden(ui.Panel("Settings", root, kMiddle, kScreen, "panel", glm::vec4(glm::vec3(kDim), 1.0f)));
    // Two switches form a pair: the one on the pause panel opens the settings, the one on the
    // settings panel leads back. Each shows what the other hides, so one of the two panels
    // replaces the other.
    PanelSwitch& open = pause.AddComponent<PanelSwitch>();
    open.show = &settings;
    open.hide = &pause;
    ui.MakeButton("Settings", &pause.GetTransform(), {640, 275}, {260, 64}, "SETTINGS", open, "Switch");
    PanelSwitch& close = settings.AddComponent<PanelSwitch>();
    close.show = &pause;
    close.hide = &settings;
    const SettingsPanelParts parts = BuildSettingsPanel(ui, settings);
    // The settings panel is built without knowing where it was opened from, so the way back is
    // bound here.
    parts.back->Bind(close, "Switch");
    // Gives the screen the same button for going back by key, so key and click both return to the
    // pause panel.
    parts.screen->BackByKey = parts.back;

    // Right of the pause panel: the pause's banner ad takes the bottom-left corner. Opaque over the
    // driving view.
    GameObject& controls = ui.Panel("Controls", &pause.GetTransform(), {1090, 365}, {360, 530}, "panel",
                                    glm::vec4(glm::vec3(kDim), 1.0f));
    ui.Label("Title", &controls.GetTransform(), {1090, 600}, {340, 40}, "CONTROLS", 28.0f, kGold);
    // The label starts blank and ControlsOverlay gets it as its list. Being a child of the pause
    // panel, the whole block is visible only while the game is paused and the settings are closed.
    controls.AddComponent<ControlsOverlay>().List =
        &ui.Label("List", &controls.GetTransform(), {1090, 345}, {340, 470}, "", 17.0f);
}

// Builds the panels that appear over or instead of the driving screen. They are children of the
// root, not of Driving, so they can show while Driving is hidden.
void BuildPanels(Scene& scene, UiBuilder& ui, GamePlayCanvas& canvas, GameManager& manager) {
    Transform* root = &canvas.root->GetTransform();
    GameObject& pause = Hidden(ui.Panel("Pause", root, {640, 365}, {520, 530}, "panel", kDim));
    manager.PausePanel = &pause;
    ui.Label("Title", &pause.GetTransform(), {640, 585}, {400, 60}, "PAUSED", 44.0f, kGold);
    // The buttons step down by 80 from 515. Settings takes 275 in BuildPauseExtras and the bus
    // reset takes 195 in BuildGuidance, so a new button needs a place of its own.
    ui.MakeButton("Resume", &pause.GetTransform(), {640, 515}, {260, 64}, "RESUME", manager, "OnClickResume");
    ui.MakeButton("Restart", &pause.GetTransform(), {640, 435}, {260, 64}, "RESTART", manager,
                  "OnClickRestart");
    ui.MakeButton("Home", &pause.GetTransform(), {640, 355}, {260, 64}, "HOME", manager, "OnClickHome");
    BuildPauseExtras(ui, root, pause);

    GameObject& complete = Hidden(ui.Panel("LevelComplete", root, kMiddle, {720, 560}, "panel", kDim));
    manager.levelCompletePanel = &complete;
    Transform* c = &complete.GetTransform();
    ui.Label("Title", c, {640, 590}, {600, 60}, "ROUTE COMPLETE", 44.0f, kGold);
    // Pairs each caption with the address of the manager's field, so the loop below both creates
    // the value label and stores it where the manager reads it.
    struct Row {
        const char* name;
        const char* caption;
        Ref<Text>* field;
    };
    const Row rows[] = {{"CurrentCity", "FROM", &manager.currentCity},
                        {"EndCity", "TO", &manager.endCity},
                        {"Distance", "DISTANCE", &manager.distanceTarvelled},
                        {"Fare", "FARE", &manager.cash},
                        {"Comfort", "COMFORT BONUS", &manager.pessengerComfort},
                        {"TimeBonus", "TIME BONUS", &manager.timeBouns},
                        {"Total", "TOTAL", &manager.totalRevenue}};
    // Seven rows 52 apart run from 530 down to 218. The last one ends at 196, above the buttons,
    // whose top is at 162; an eighth row at 166 would overlap them.
    float y = 530.0f;
    for (const Row& row : rows) {
        ui.Label(std::string(row.name) + "Caption", c, {520, y}, {260, 44}, row.caption, 24.0f);
        *row.field = &ui.Label(row.name, c, {780, y}, {260, 44}, "", 26.0f, kGold);
        y -= 52.0f;
    }
    ui.MakeButton("Home", c, {520, 130}, {200, 64}, "HOME", manager, "OnClickHome");
    ui.MakeButton("Next", c, {760, 130}, {200, 64}, "NEXT", manager, "OnClickNext");

    GameObject& failed = Hidden(ui.Panel("LevelFailed", root, kMiddle, {640, 420}, "panel", kDim));
    manager.levelFailedPanel = &failed;
    ui.Label("Title", &failed.GetTransform(), {640, 520}, {500, 60}, "ROUTE FAILED", 44.0f,
             glm::vec4(1, 0.4f, 0.3f, 1));
    manager.failedCurrentCity =
        &ui.Label("CurrentCity", &failed.GetTransform(), {640, 440}, {500, 44}, "", 28.0f);
    manager.failedEndCity = &ui.Label("EndCity", &failed.GetTransform(), {640, 400}, {500, 44}, "", 28.0f);
    ui.MakeButton("Restart", &failed.GetTransform(), {520, 250}, {200, 64}, "RESTART", manager,
                  "OnClickRestart");
    ui.MakeButton("Home", &failed.GetTransform(), {760, 250}, {200, 64}, "HOME", manager, "OnClickHome");
    // Sits on the failed panel itself and receives a blank label, so the reason line belongs to
    // this panel alone.
    failed.AddComponent<FailureReason>().reason =
        &ui.Label("Reason", &failed.GetTransform(), {640, 330}, {560, 44}, "", 28.0f, kGold);

    GameObject& loading =
        Hidden(ui.Panel("Loading", root, kMiddle, kScreen, "panel", glm::vec4(0, 0, 0, 0.9f)));
    manager.loadingPanel = &loading;
    ui.Label("Text", &loading.GetTransform(), kMiddle, {600, 80}, "LOADING...", 48.0f, kGold);

    GameObject& toll = Hidden(ui.Panel("TollPlaza", root, {640, 200}, {520, 200}, "panel", kDim));
    manager.TollPlazaPanel = &toll;
    // The manager and the canvas both hold this panel. BuildGuidance later passes the canvas's
    // handle to the route guide.
    canvas.tollPanel = &toll;
    ui.Label("Text", &toll.GetTransform(), {640, 250}, {480, 60}, "TOLL PLAZA: 50 CASH", 30.0f, kGold);
    // Made without a handler; it is passed on through canvas.tollPay for the toll code to use.
    canvas.tollPay = &ui.MakeButton("Pay", &toll.GetTransform(), {640, 160}, {200, 64}, "PAY");

    // The fade sits above everything but the ads.
    canvas.fadeImage = &ui.Panel("Fade", root, kMiddle, kScreen, "white", glm::vec4(0, 0, 0, 0));
    (void)scene;
}

} // namespace

// Needs a canvas already filled by BuildGamePlayCanvas, because it uses the driving screen, the
// controls, the target icon and the toll panel without checking them. It also sets
// canvas.guideObject, which is not set before this call.
void BuildGuidance(Scene& scene, GamePlayCanvas& canvas, GameManager& manager, GameController& routes,
                   GameObject& driver, GameObject& mapCamera) {
    UiBuilder ui(scene);
    Transform* d = &canvas.driving->GetTransform();
    GameObject& guide = scene.CreateObject("Guide", d);
    canvas.guideObject = &guide;
    RouteGuide& route = guide.AddComponent<RouteGuide>();
    // Beside the driving screen, not in it: the pause panel hides the screen and Escape must still resume.
    scene.CreateObject("DrivingKeys", &canvas.root->GetTransform()).AddComponent<DrivingKeys>();
    // The prompt covers y 529 to 581 and the distance panel below it 493 to 527, so the two stack
    // under the clock with a gap of 2.
    GameObject& line = ui.Panel("Prompt", d, {640, 555}, {640, 52}, "panel", kDim);
    route.promptPanel = &line;
    route.prompt = &ui.Label("Text", &line.GetTransform(), {640, 555}, {620, 48}, "", 30.0f);
    GameObject& distance = ui.Panel("Distance", d, {640, 510}, {300, 34}, "panel", kDim);
    route.distance = &ui.Label("Text", &distance.GetTransform(), {640, 510}, {290, 30}, "", 22.0f, kGold);
    GameObject& speed = ui.Panel("Speedometer", d, {1055, 300}, {170, 70}, "panel", kDim);
    route.speedometer = &ui.Label("Speed", &speed.GetTransform(), {1055, 300}, {160, 60}, "0 km/h", 32.0f);
    route.routes = &routes;
    route.manager = &manager;
    route.tollPanel = canvas.tollPanel;
    route.driver = &driver;
    // Created with no parent, so it is a thing in the scene and not part of the canvas. The map
    // component on it uses the target template's image, which makes the next stop appear on the
    // minimap.
    GameObject& target = scene.CreateObject("NextStop");
    target.AddComponent<MakeMapObject>().iconImage = canvas.targetIcon->GetComponent<Image>();
    route.target = &target;

    GameObject& comfort = ui.Panel("Comfort", d, {140, 228}, {240, 44}, "panel", kDim);
    Transform* c = &comfort.GetTransform();
    ui.Label("Caption", c, {140, 240}, {220, 20}, "COMFORT", 16.0f);
    ui.Panel("Track", c, {140, 220}, {220, 12}, "white", glm::vec4(1, 1, 1, 0.15f));
    // Lives on the guide, not on the Comfort panel, because HudReveal switches that panel and does
    // not list the guide among its pieces.
    ComfortMeter& meter = guide.AddComponent<ComfortMeter>();
    // Has the same rectangle as the pale track, so the track shows wherever the fill does not
    // cover it.
    meter.fill = &ui.Picture("Fill", c, {140, 220}, {220, 12}, "white", glm::vec4(0.3f, 0.85f, 0.4f, 1));
    // Centred at x 300 and 70 wide, it starts at 265, just right of the panel's edge at 260, yet
    // still hides with the panel as its child.
    meter.loss = &ui.Label("Loss", c, {300, 228}, {70, 40}, "", 28.0f, glm::vec4(1, 0.3f, 0.2f, 1));

    // Dashboards only while the player drives: the intro and the cut-scenes show the world. Beside the
    // driving screen, not in it: the pause and end panels hide the screen, and the minimap's camera,
    // which is not on it, must go with it.
    HudReveal& reveal =
        scene.CreateObject("HudReveal", &canvas.root->GetTransform()).AddComponent<HudReveal>();
    reveal.controls = canvas.controls;
    // These are object names, half of them from BuildDriving and the rest from above in this
    // function, so the lookup has to come after all of them. A name that finds nothing is skipped
    // silently: renaming a panel without changing this list would leave it outside the reveal.
    const char* pieces[] = {"Gear", "Steering", "MiniMap", "Speedometer", "Comfort", "Distance", "Lights"};
    for (const char* name : pieces)
        if (GameObject* piece = scene.FindByPath(std::string("GameCanvas/Driving/") + name, true))
            reveal.pieces.emplace_back(piece);
    reveal.pieces.emplace_back(&mapCamera);
    reveal.clock = scene.FindByPath("GameCanvas/Driving/Clock", true);
    // Relies on the Timer being on the same object as the route controller.
    reveal.countdown = routes.GetComponent<Timer>();

    // A way out of any tight spot: back on the road, then on with the drive.
    if (GameObject* pause = scene.FindByPath("GameCanvas/Pause", true)) {
        Button& reset = ui.MakeButton("ResetBus", &pause->GetTransform(), {640, 195}, {260, 64}, "RESET BUS",
                                      route, "ResetBus");
        // Uses the same manager handler as the Resume button, so resetting the bus also ends the
        // pause.
        reset.Bind(manager, "OnClickResume");
    }
}

GamePlayCanvas BuildGamePlayCanvas(Scene& scene, GameManager& manager, LevelSelection& board, Timer& timer,
                                   Camera& mapCamera) {
    UiBuilder ui(scene);
    GamePlayCanvas canvas;
    canvas.root = &scene.CreateObject("GameCanvas");
    BuildDriving(scene, ui, canvas, manager, timer, mapCamera);
    // The manager gets the driving screen, not the root. Hiding the root would take the pause and
    // end panels with it.
    manager.MainCanvus = canvas.driving;
    BuildRouteBoard(ui, &canvas.root->GetTransform(), manager, board);
    BuildPanels(scene, ui, canvas, manager);
    AddSaveNotice(ui, canvas.root->GetTransform(), 560.0f); // under the timer, clear of the controls
    AddMenuFocus(scene, ui, *canvas.root, canvas.driving);
    return canvas;
}

} // namespace citybus
