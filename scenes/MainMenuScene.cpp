/*
 * Builds the menu scene: a 3D yard with parked buses, and over it a canvas holding the main menu,
 * store, route picker and consent dialogue. MenuManager, StoreManager and LevelSelection sit on
 * one root object, and the builders fill their fields with the panels, labels and pictures they
 * make. Buttons reach their components by method name given as text, so renaming a handler means
 * changing its string here. BuildMainMenu creates the components first, then the panels, then the
 * back-key handling, which reads the panel fields filled before it. Later panels draw over earlier
 * ones.
 */
#include "scenes/MainMenuScene.h"

#include "ads/ADS_Init.h"
#include "menu/AudioController.h"
#include "menu/BackKeyNavigation.h"
#include "menu/BuyHint.h"
#include "menu/ConsentDialogue.h"
#include "menu/CountrySelector.h"
#include "menu/LinkNotice.h"
#include "menu/MenuManager.h"
#include "menu/ShowcaseSpin.h"
#include "menu/StoreManager.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureCatalog.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "play/LevelSelection.h"
#include "scenes/BusModel.h"
#include "scenes/GameContent.h"
#include "scenes/MenuFocus.h"
#include "scenes/PanelSwitch.h"
#include "scenes/SettingsPanel.h"
#include "scenes/UiBuilder.h"
#include "scenes/WorldBuilder.h"
#include "scenes/models/DepotModel.h"
#include "scenes/models/ModelObjects.h"

namespace citybus {

namespace {

// Widgets are placed by their centres on a 1280 by 720 canvas with y growing upward. Children use
// the same canvas coordinates as their parents, not offsets: the Quit panel's centre is (640, 360)
// and its YES button is at (520, 300).
constexpr glm::vec2 kScreen{1280.0f, 720.0f};
constexpr glm::vec2 kMiddle{640.0f, 360.0f};
const glm::vec4 kDim{0.05f, 0.08f, 0.12f, 0.82f};
const glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};

struct MenuParts {
    MenuManager* menu;
    StoreManager* store;
    LevelSelection* picker;
};

// Returns the object it was given, so a creation call can be wrapped and assigned in one
// expression.
GameObject& Hidden(GameObject& object) {
    object.SetActive(false);
    return object;
}

void BuildShowroom(Scene& scene, const GameContent& content) {
    MaterialLibrary& library = MaterialLibrary::Of(scene.GetApp());
    // The menus stand in the depot yard, two buses parked in its bays.
    GameObject& stage = scene.CreateObject("Showroom");
    ModelObject(scene, "Floor", stage.GetTransform(), glm::vec3(0.0f), DepotYardModel());
    ModelObject(scene, "Depot", stage.GetTransform(), glm::vec3(0.0f), DepotBuildingsModel());
    const auto& buses = content.content.buses;
    // Starts from bus 1, so the first bus isn't parked here, and checks i + 1 so a short list
    // parks fewer: two buses in the content give one in the yard, at x = -13.5, and a third adds
    // another at -18.
    for (std::size_t i = 0; i < 2 && i + 1 < buses.size(); ++i) {
        GameObject& parked = scene.CreateObject("Parked" + std::to_string(i), &stage.GetTransform());
        parked.GetTransform().SetLocalPosition({-13.5f - 4.5f * static_cast<float>(i), 0, -1.0f});
        BuildBusModel(scene, parked.GetTransform(), buses[i + 1].color, static_cast<int>(i + 1),
                      buses[i + 1].tuning.wheelBase, "DEPOT");
    }
    RenderSettings& look = scene.GetSystem<RenderSettings>();
    look.skybox = library.Define("sky-day", std::string(TextureCatalog::kSkyDay));

    GameObject& cameraObject = scene.CreateObject("MenuCamera");
    cameraObject.GetTransform().SetPosition({9.0f, 4.0f, 11.0f});
    cameraObject.GetTransform().LookAt({0.0f, 1.5f, 0.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.depth = -1.0f;
}

/// The cash in the top corner, the same on every panel that shows it: a coin and the amount.
Text& CashBar(UiBuilder& ui, Transform* panel) {
    // Centred on x 1110 and 300 wide, the bar spans 960 to 1260, leaving 20 units to the right
    // edge. The coin covers 970 to 1010 and the amount's box starts at 1020, so they don't
    // overlap.
    GameObject& bar = ui.Panel("CashBar", panel, {1110, 670}, {300, 56}, "panel", kDim);
    ui.Picture("Coin", &bar.GetTransform(), {990, 670}, {40, 40}, "coin", kGold);
    return ui.Label("Cash", &bar.GetTransform(), {1130, 670}, {220, 50}, "0", 30.0f, kGold);
}

void BuildMenuPanels(UiBuilder& ui, Transform* canvas, MenuParts parts, const GameContent& content) {
    MenuManager& menu = *parts.menu;
    GameObject& panel =
        ui.Panel("Menu", canvas, kMiddle, kScreen, "menu-bg", glm::vec4(0.1f, 0.2f, 0.35f, 0.35f));
    menu.MenuPanel = &panel;
    Transform* p = &panel.GetTransform();
    ui.Label("Title", p, {640, 600}, {700, 110}, "CITY BUS", 84.0f, kGold);
    menu.TotalCash1 = &CashBar(ui, p);
    ui.MakeButton("Play", p, {640, 380}, {320, 96}, "PLAY", menu, "OnclickPlay");
    ui.MakeButton("Settings", p, {640, 270}, {260, 70}, "SETTINGS", menu, "OnClickSetting");
    ui.MakeButton("MoreGames", p, {380, 150}, {230, 64}, "MORE GAMES", menu, "OnClickMoreGames");
    ui.MakeButton("RateUs", p, {640, 150}, {230, 64}, "RATE US", menu, "Rate_us");
    ui.MakeButton("Quit", p, {900, 150}, {230, 64}, "QUIT", menu, "ShowQuit");
    Button& music = ui.MakeButton("Music", p, {90, 650}, {72, 72}, "", menu, "OnClickMusic");
    menu.Musicbtn = music.GetGameObject().GetComponent<Image>();
    Button& sound = ui.MakeButton("Sound", p, {180, 650}, {72, 72}, "", menu, "OnClickSound");
    menu.Soundbtn = sound.GetGameObject().GetComponent<Image>();
    // The order matters to code that picks by index: on before off, and music's pair before
    // sound's.
    menu.MusicSoundOnOff = {"music-on", "music-off", "sound-on", "sound-off"};
    menu.publisherPageUrl = content.settings.web.publisherPage;
    menu.storePageUrl = content.settings.web.storePage;

    GameObject& settings = Hidden(ui.Panel("Settings", canvas, kMiddle, kScreen, "panel", kDim));
    menu.SettingPanel = &settings;
    BuildSettingsPanel(ui, settings).back->Bind(menu, "onClick_Setting_back");

    GameObject& quit = Hidden(ui.Panel("Quit", canvas, kMiddle, {560, 300}, "panel", kDim));
    menu.QuitPanel = &quit;
    ui.Label("Question", &quit.GetTransform(), {640, 410}, {500, 80}, "Do you want to quit?", 34.0f);
    ui.MakeButton("Yes", &quit.GetTransform(), {520, 300}, {180, 64}, "YES", menu, "OnClickYES");
    ui.MakeButton("No", &quit.GetTransform(), {760, 300}, {180, 64}, "NO", menu, "OnClickNO");

    GameObject& loading =
        Hidden(ui.Panel("Loading", canvas, kMiddle, kScreen, "panel", glm::vec4(0, 0, 0, 0.9f)));
    menu.LoadingPanel = &loading;
    ui.Label("Text", &loading.GetTransform(), kMiddle, {600, 80}, "LOADING...", 48.0f, kGold);
}

void BuildStore(Scene& scene, UiBuilder& ui, Transform* canvas, MenuParts parts, const GameContent& content) {
    StoreManager& store = *parts.store;
    // The tint's alpha is 0, so the panel's own picture stays clear and the bus model in the scene
    // behind can be seen.
    GameObject& panel =
        Hidden(ui.Panel("Store", canvas, kMiddle, kScreen, "store-bg", glm::vec4(0, 0, 0, 0.0f)));
    parts.menu->StorePanel = &panel;
    Transform* p = &panel.GetTransform();
    // Below the top banner's band.
    ui.Label("Title", p, {640, 610}, {500, 60}, "BUS STORE", 44.0f, kGold);
    store.TotalCash = &CashBar(ui, p);
    GameObject& stats = ui.Panel("Stats", p, {180, 300}, {300, 260}, "panel", kDim);
    // Pairs a caption with the address of the StoreManager field to fill, so one loop can build
    // the three bars.
    struct Bar {
        const char* name;
        const char* caption;
        Ref<Image>* field;
    };
    const Bar bars[3] = {{"Speed", "SPEED", &store.Speed},
                         {"Breaking", "BRAKING", &store.Breaking},
                         {"Handling", "HANDLING", &store.Handling}};
    for (int i = 0; i < 3; ++i) {
        // Rows step down by 70: y is 380, 310 and 240. Within a row the caption sits at y + 18 and
        // the bar at y - 10, so the first bar lies at 370.
        const float y = 380.0f - 70.0f * static_cast<float>(i);
        const std::string name = bars[i].name;
        ui.Label(name + "Caption", &stats.GetTransform(), {180, y + 18}, {260, 30}, bars[i].caption, 22.0f);
        // The track and the fill share position and size; the fill is made second so it draws over
        // the track.
        ui.Picture(name + "Track", &stats.GetTransform(), {180, y - 10}, {240, 16}, "bar",
                   glm::vec4(0.25f, 0.25f, 0.3f, 1.0f));
        *bars[i].field =
            &ui.Picture(name, &stats.GetTransform(), {180, y - 10}, {240, 16}, "bar-fill", kGold);
    }
    store._PriceText = &ui.Label("Price", p, {640, 200}, {400, 50}, "", 36.0f, kGold);
    GameObject& lock = ui.Panel("Lock", p, {640, 420}, {90, 90}, "lock", glm::vec4(1.0f));
    store.LockImage = lock.GetComponent<Image>();
    Button& buy = ui.MakeButton("Buy", p, {640, 110}, {260, 80}, "BUY", store, "Buy");
    store.btnBuy = &buy;
    BuyHint& hint = buy.GetGameObject().AddComponent<BuyHint>();
    hint.store = &store;
    hint.label =
        &ui.Label("Shortfall", p, {640, 45}, {420, 34}, "", 22.0f, glm::vec4(1.0f, 0.55f, 0.45f, 1.0f));
    store.BuyImage = "buy";
    store.NextImage = "select";
    ui.MakeButton("Next", p, {1080, 380}, {110, 110}, ">", store, "Next");
    // The stats panel occupies the left side up to y = 430, so this button sits above it, its
    // lower edge at 505.
    ui.MakeButton("Previous", p, {200, 560}, {110, 110}, "<", store, "Previous");
    ui.MakeButton("Back", p, {90, 60}, {150, 60}, "BACK", store, "BackToMenu");
    // The amount in the caption is plain text, separate from what PlayRewardedVideo pays, so a
    // changed reward needs a new caption.
    ui.MakeButton("FreeCash", p, {1110, 60}, {280, 60}, "WATCH AD: +100", store, "PlayRewardedVideo");
    GameObject& dialogue = Hidden(ui.Panel("Dialogue", p, kMiddle, {520, 160}, "panel", kDim));
    store._DialoguePanel = &dialogue.GetTransform();
    ui.Label("Message", &dialogue.GetTransform(), kMiddle, {480, 120}, "", 34.0f);

    // One model and one preview camera per bus, all at the showroom's middle.
    GameObject& stage = scene.CreateObject("StoreBuses");
    // StoreElements grows in content order, so entry i, Bus i and BusCamera i belong to the bus at
    // index i. Models and cameras start inactive, since the models share one spot and the cameras
    // one view.
    for (std::size_t i = 0; i < content.content.buses.size(); ++i) {
        const BusContent& bus = content.content.buses[i];
        GameObject& model = Hidden(scene.CreateObject("Bus" + std::to_string(i), &stage.GetTransform()));
        model.GetTransform().SetLocalEulerAngles({0, 35, 0});
        BuildBusModel(scene, model.GetTransform(), bus.color, static_cast<int>(i), bus.tuning.wheelBase,
                      bus.name);
        model.AddComponent<ShowcaseSpin>().shownWith = &panel;
        GameObject& cameraObject =
            Hidden(scene.CreateObject("BusCamera" + std::to_string(i), &stage.GetTransform()));
        cameraObject.GetTransform().SetPosition({10.0f, 4.5f, 9.0f});
        cameraObject.GetTransform().LookAt({0.0f, 1.6f, 0.0f});
        cameraObject.AddComponent<Camera>().depth = 0.0f;
        store.StoreElements.push_back(
            {bus.name, bus.price, &model, bus.speed, bus.braking, bus.handling, &cameraObject});
    }
}

void BuildPicker(Scene& scene, UiBuilder& ui, Transform* canvas, MenuParts parts,
                 const GameContent& content) {
    LevelSelection& picker = *parts.picker;
    GameObject& panel = Hidden(ui.Panel("LevelSelection", canvas, kMiddle, kScreen, "picker-bg",
                                        glm::vec4(0.08f, 0.16f, 0.25f, 0.85f)));
    parts.menu->LevelSelectionPanel = &panel;
    Transform* p = &panel.GetTransform();
    parts.menu->TotalCash2 = &CashBar(ui, p);
    ui.MakeButton("Back", p, {90, 60}, {150, 60}, "BACK", picker, "onClickBack");

    GameObject& continents = ui.Panel("Continents", p, kMiddle, {1100, 420}, "panel", glm::vec4(0, 0, 0, 0));
    // The names differ in scope: the picker's LevelSelectionPanel is this inner group of
    // continents, while the menu's field of the same name, set above, is the whole picker screen.
    // Swapping them would hide BACK and the cash along with the continents.
    picker.LevelSelectionPanel = &continents;
    ui.Label("Title", &continents.GetTransform(), {640, 560}, {700, 60}, "CHOOSE A CONTINENT", 40.0f, kGold);
    const auto& continentList = content.content.catalogue.continents;
    int maxContinent = 0;
    for (const auto& c : continentList)
        maxContinent = std::max(maxContinent, c.number);
    // Sized by the highest number, not the count, because slot number - 1 is used below: continent
    // 3 goes to slot 2. Numbers must start at 1, and must have no gaps if each slot is to hold a
    // mark.
    picker.citySelector.resize(static_cast<std::size_t>(maxContinent));
    // Splits the 1000 units from x = 140 to 1140 evenly. Four continents get 250 each, with
    // centres at 265, 515, 765 and 1015. The floor of 1 avoids dividing by zero when the list is
    // empty.
    const float spacing = 1000.0f / static_cast<float>(std::max<std::size_t>(1, continentList.size()));
    for (std::size_t i = 0; i < continentList.size(); ++i) {
        const ContinentContent& c = continentList[i];
        const glm::vec2 at{140.0f + spacing * (static_cast<float>(i) + 0.5f), 360.0f};
        // The continent's number, not its position in the list, goes to onContinentSelect, so
        // reordering the list moves the buttons without changing what they select.
        ui.MakeButton("Continent" + std::to_string(c.number), &continents.GetTransform(), at, {220, 150},
                      c.name, picker, "onContinentSelect", c.number);
        Image& mark = ui.Picture("Mark" + std::to_string(c.number), &continents.GetTransform(),
                                 at - glm::vec2(0, 100), {200, 12}, "mark", kGold);
        Hidden(mark.GetGameObject());
        picker.citySelector[static_cast<std::size_t>(c.number - 1)] = &mark;
    }

    GameObject& countries =
        Hidden(ui.Panel("Countries", p, kMiddle, {1100, 460}, "panel", glm::vec4(0, 0, 0, 0)));
    picker.CountryPanel = &countries;
    ui.Label("Title", &countries.GetTransform(), {640, 580}, {700, 60}, "CHOOSE A COUNTRY", 40.0f, kGold);
    GameObject& groups = scene.CreateObject("Groups", &countries.GetTransform());
    CountrySelector& selector = groups.AddComponent<CountrySelector>();
    picker.CountrySelector = &groups;
    // Here the continent's number is the index itself, with one extra slot for 0, unlike
    // citySelector, where it is number - 1.
    selector.Continents.resize(static_cast<std::size_t>(maxContinent + 1));
    int maxCountry = 0;
    for (const auto& c : continentList)
        for (const auto& k : c.countries)
            maxCountry = std::max(maxCountry, k.number);
    // Country numbers share one index range across the continents, so they must be unique: a
    // repeated number would replace the earlier mark in its slot.
    picker.CountrySelectorImages.resize(static_cast<std::size_t>(maxCountry + 1));
    // Entry 0 stands for continent 0, which no button passes: an empty group.
    selector.Continents[0] = &Hidden(scene.CreateObject("Group0", &groups.GetTransform()));
    for (const ContinentContent& c : continentList) {
        GameObject& group =
            Hidden(scene.CreateObject("Group" + std::to_string(c.number), &groups.GetTransform()));
        selector.Continents[static_cast<std::size_t>(c.number)] = &group;
        // Each continent spreads its own countries over the same 1000 units: three get 333.3 each,
        // centred at about 307, 640 and 973. With no countries the width goes unused, as the loop
        // below doesn't run.
        const float width = 1000.0f / static_cast<float>(c.countries.size());
        for (std::size_t k = 0; k < c.countries.size(); ++k) {
            const CountryContent& country = c.countries[k];
            const glm::vec2 at{140.0f + width * (static_cast<float>(k) + 0.5f), 380.0f};
            ui.MakeButton("Country" + std::to_string(country.number), &group.GetTransform(), at, {210, 130},
                          country.name, picker, "onClickLevel", country.number);
            Image& mark = ui.Picture("Mark" + std::to_string(country.number), &group.GetTransform(),
                                     at - glm::vec2(0, 90), {190, 12}, "mark", kGold);
            Hidden(mark.GetGameObject());
            picker.CountrySelectorImages[static_cast<std::size_t>(country.number)] = &mark;
        }
    }
    // Fills the slots that no country claimed, so each entry refers to a real Image. With
    // countries 1, 2 and 4, slots 0 and 3 get a hidden 1 by 1 picture placed off the canvas.
    for (std::size_t k = 0; k < picker.CountrySelectorImages.size(); ++k)
        if (!picker.CountrySelectorImages[k]) {
            Image& unused =
                ui.Picture("Mark" + std::to_string(k), &groups.GetTransform(), {-500, -500}, {1, 1}, "mark");
            Hidden(unused.GetGameObject());
            picker.CountrySelectorImages[k] = &unused;
        }
    ui.MakeButton("Next", &countries.GetTransform(), {1100, 200}, {200, 80}, "DRIVE", picker, "OnClickNext");
    // Swaps two panels without calling LevelSelection, unlike BACK, which goes through the
    // picker's onClickBack.
    PanelSwitch& back = countries.AddComponent<PanelSwitch>();
    back.show = &continents;
    back.hide = &countries;
    ui.MakeButton("Continents", &countries.GetTransform(), {180, 200}, {220, 64}, "CONTINENTS", back,
                  "Switch");
}

void BuildConsent(UiBuilder& ui, Transform* canvas, ConsentDialogue& consent, const GameContent& content) {
    // Opaque: the menu's buttons lie under it and must not show through.
    GameObject& dialog =
        ui.Panel("Consent", canvas, kMiddle, {760, 380}, "panel", glm::vec4(glm::vec3(kDim), 1.0f));
    // Left active, unlike the quit and store dialogues, and made after the menu, store and picker
    // so it lies over them.
    consent.consentDialogue = &dialog;
    consent.privacyPolicyUrl = content.settings.web.privacyPolicy;
    ui.Label("Text", &dialog.GetTransform(), {640, 430}, {700, 160},
             "This game shows ads from its own local ad network.\nPlease read our privacy policy.", 26.0f);
    ui.MakeButton("Accept", &dialog.GetTransform(), {760, 260}, {220, 64}, "ACCEPT", consent, "Accept");
    ui.MakeButton("Privacy", &dialog.GetTransform(), {520, 260}, {220, 64}, "PRIVACY", consent, "Privacy");
}

} // namespace

void BuildMainMenu(Scene& scene, const GameContent& content) {
    UiBuilder ui(scene);
    BuildShowroom(scene, content);

    GameObject& ads = scene.CreateObject("ADS");
    content.settings.ConfigureAdBootstrap(ads.AddComponent<ADS_Init>());

    GameObject& musicObject = scene.CreateObject("Music");
    AudioSource& music = musicObject.AddComponent<AudioSource>();
    music.clip = "menu-music";
    music.loop = true;
    music.playOnAwake = true;
    music.music = true;
    music.priority = 100;
    AudioSource& click = scene.CreateObject("Click").AddComponent<AudioSource>();
    click.clip = "click";

    GameObject& root = scene.CreateObject("MenuManager");
    // Components are added in the order of MenuParts' fields, as a braced list is evaluated left
    // to right; keep the two orders the same when adding a field.
    MenuParts parts{&root.AddComponent<MenuManager>(), &root.AddComponent<StoreManager>(),
                    &root.AddComponent<LevelSelection>()};
    AudioController& audio = root.AddComponent<AudioController>();
    ConsentDialogue& consent = root.AddComponent<ConsentDialogue>();
    parts.menu->backgroundMusic = &music;
    audio.BackGroundMusic = &music;

    Transform* canvas = &scene.CreateObject("Canvas").GetTransform();
    BuildMenuPanels(ui, canvas, parts, content);
    BuildStore(scene, ui, canvas, parts, content);
    BuildPicker(scene, ui, canvas, parts, content);
    BuildConsent(ui, canvas, consent, content);

    // Last, so it shows over every panel.
    LinkNotice& notice = root.AddComponent<LinkNotice>();
    GameObject& noticePanel = Hidden(ui.Panel("LinkNotice", canvas, {640, 150}, {1000, 70}, "panel", kDim));
    notice.panel = &noticePanel;
    notice.label = &ui.Label("Text", &noticePanel.GetTransform(), {640, 150}, {980, 60}, "", 24.0f, kGold);

    // Added after the panel builders because it takes their results: any earlier, the fields read
    // here would not have been set yet.
    BackKeyNavigation& back = root.AddComponent<BackKeyNavigation>();
    back.pickerPanel = parts.menu->LevelSelectionPanel.Get();
    back.continents = parts.picker->LevelSelectionPanel.Get();
    back.countries = parts.picker->CountryPanel.Get();
    back.picker = parts.picker;
    back.storePanel = parts.menu->StorePanel.Get();
    back.store = parts.store;
    AddSaveNotice(ui, *canvas, 24.0f); // along the bottom, below the menu buttons
    // Runs last, when the panels, buttons and save notice are already on the canvas it is given.
    AddMenuFocus(scene, ui, canvas->GetGameObject(), nullptr);
}

} // namespace citybus
