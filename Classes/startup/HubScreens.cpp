/*
 * Keeps one table of screen factories indexed by the enum's value; registration fills a slot, and
 * creation runs the slot's factory or gives null when it is empty.
 */
#include "startup/HubScreens.h"

#include <array>
#include <cstddef>

namespace {

std::array<HubScreens::Factory, static_cast<size_t>(HubScreens::Screen::kCount)>& factories() {
    // Built on first use, so registering a screen does not depend on the order of static
    // initialisation.
    static std::array<HubScreens::Factory, static_cast<size_t>(HubScreens::Screen::kCount)> table;
    return table;
}

size_t slot(HubScreens::Screen screen) {
    return static_cast<size_t>(screen);
}

} // namespace

void HubScreens::set(Screen screen, Factory factory) {
    if (slot(screen) >= factories().size())
        return;
    factories()[slot(screen)] = std::move(factory);
}

eng::Ptr<QVMainLayers> HubScreens::create(Screen screen, int argument) {
    if (!has(screen))
        return nullptr;
    return factories()[slot(screen)](argument);
}

bool HubScreens::has(Screen screen) {
    return slot(screen) < factories().size() && factories()[slot(screen)];
}

void HubScreens::clear() {
    for (Factory& factory : factories())
        factory = nullptr;
}
