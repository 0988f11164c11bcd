/*
 * Caches built models in one map per kind, and each lookup goes the same way: find the key, build
 * and store on a miss, return the stored entry. The find comes first because the built model is an
 * argument to emplace, so emplacing straight away would build even for a known key. Entries are
 * not erased and std::map keeps its nodes in place, so a returned reference stays valid while the
 * shelf lives.
 */
#include "scenes/models/ModelShelf.h"

#include "platform/Application.h"
#include "scenes/models/BusDesigns.h"
#include "scenes/models/DotMatrixText.h"
#include "scenes/models/ModelKit.h"

namespace citybus {

ModelShelf& ModelShelf::Of(Application& app) { return app.Slot<ModelShelf>(); }

// Colour and wheelbase are matched as exact floats: the slightest change in either is a new key
// and builds another bus.
const BusModels& ModelShelf::Bus(std::size_t index, const glm::vec3& livery, float wheelBase) {
    const auto key = std::make_tuple(index, livery.r, livery.g, livery.b, wheelBase);
    auto found = m_buses.find(key);
    if (found == m_buses.end())
        found = m_buses.emplace(key, BuildBusModels(CatalogueBusDesign(index, livery, wheelBase))).first;
    return found->second;
}

const PersonModels& ModelShelf::Passenger(int index) {
    auto found = m_people.find(index);
    if (found == m_people.end())
        found =
            m_people.emplace(index, BuildPersonModels(CrowdStyle(index), "person" + std::to_string(index)))
                .first;
    return found->second;
}

// Shares the passengers' map under key -1, so passenger indexes must stay clear of it.
const PersonModels& ModelShelf::Driver() {
    auto found = m_people.find(-1);
    if (found == m_people.end())
        found = m_people.emplace(-1, BuildPersonModels(DriverStyle(), "driver")).first;
    return found->second;
}

const CarModels& ModelShelf::Car(CarKind kind) {
    const int key = static_cast<int>(kind);
    auto found = m_cars.find(key);
    if (found == m_cars.end()) found = m_cars.emplace(key, BuildCarModels(kind)).first;
    return found->second;
}

const StreetFurniture& ModelShelf::Furniture(bool snow) {
    auto found = m_furniture.find(snow);
    if (found == m_furniture.end())
        found =
            m_furniture.emplace(snow, BuildStreetFurniture(snow ? palette::kSnow : palette::kForest)).first;
    return found->second;
}

std::shared_ptr<const Model> ModelShelf::Lettering(const std::string& text, const glm::vec2& size) {
    // The deferred builder below captures text and size by value, as it may run after this call's
    // arguments are gone.
    const auto key = std::make_tuple(text, size.x, size.y);
    auto found = m_lettering.find(key);
    if (found == m_lettering.end())
        found =
            m_lettering
                .emplace(key, DeferModel("destination",
                                         [text, size] { return DotMatrixTextModel(text, size.x, size.y); }))
                .first;
    return found->second;
}

} // namespace citybus
