// The open analysis windows of the loaded engine, by number (window_numbers.h), behind PBShowDlgbox and the
// windows that PBInit creates.
#pragma once

#include <session/engine_session.h>

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace pelta::engine::windows {

class WindowRegistry final : public AnalysisWindowHost {
public:
    // The registry of the loaded library (installed as the session's window host by install()).
    static WindowRegistry& instance();
    static void install();

    // A family's part of the start: called by every successful PBInit with its flags, after the tables are
    // open.  A family creates its windows hidden there and put()s them; one created at an earlier start is
    // replaced.  Families register their start-up once, at library load.
    void addStartUp(std::function<void(uint32_t flags)> startUp);

    // Records `window` under `number`; the registry owns it from then on and deletes it when it is replaced,
    // or at unload.  A window that deletes itself (on close) simply disappears from the registry.
    void put(int number, QWidget* window);
    // The window under `number`, nullptr when none is open (not owned by the caller).
    QWidget* get(int number) const;
    template <class T> T* find(int number) const { return qobject_cast<T*>(get(number)); }
    // Deletes the window under `number`, if any.
    void remove(int number);
    // Deletes every window (unload, tests).
    void clear();

    void startUp(uint32_t flags) override;
    void showWindow(int number, bool visible) override;

    ~WindowRegistry() override;

private:
    WindowRegistry() = default;
    std::map<int, QPointer<QWidget>> windows_;
    std::vector<std::function<void(uint32_t)>> startUps_;
};

} // namespace pelta::engine::windows
