/*
 * Keeps the engine's analysis windows by number in a singleton handed to the session as its window
 * host. Entries are QPointers, so a window that deletes itself leaves a null entry, which get()
 * reports as nullptr. put() deletes any earlier window under the same number before storing the
 * new one.
 */
#include "window_registry.h"

namespace pelta::engine::windows {

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::install() {
    EngineSession::setAnalysisWindowHost(&instance());
}

WindowRegistry::~WindowRegistry() {
    // At unload the application object may be gone already; windows left then are the process's to free.
    windows_.clear();
}

void WindowRegistry::addStartUp(std::function<void(uint32_t flags)> startUp) {
    startUps_.push_back(std::move(startUp));
}

void WindowRegistry::put(int number, QWidget* window) {
    remove(number);
    windows_[number] = window;
}

QWidget* WindowRegistry::get(int number) const {
    const auto it = windows_.find(number);
    return it == windows_.end() ? nullptr : it->second.data();
}

void WindowRegistry::remove(int number) {
    const auto it = windows_.find(number);
    if (it == windows_.end()) return;
    // Copied and erased before the delete, so the map no longer holds the entry while the window
    // is destroyed; a window already gone leaves a null pointer, whose delete does nothing.
    QPointer<QWidget> window = it->second;
    windows_.erase(it);
    delete window.data();
}

void WindowRegistry::clear() {
    while (!windows_.empty())
        remove(windows_.begin()->first);
}

void WindowRegistry::startUp(uint32_t flags) {
    for (const auto& s : startUps_)
        s(flags);
}

void WindowRegistry::showWindow(int number, bool visible) {
    if (QWidget* w = get(number)) {
        if (visible) {
            w->show();
            w->raise();
        } else {
            w->hide();
        }
    }
}

} // namespace pelta::engine::windows
