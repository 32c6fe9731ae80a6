// The windowed parts live in a separate plugin (libsensolink_ui.so) that is loaded only when the host process
// already runs Qt Widgets: the library itself never pulls a toolkit into its host.
#include "start_dialog.h"

#include <dlfcn.h>
#include <mutex>
#include <string>

namespace sensolink::ui {

namespace {

struct Plugin {
    int (*hasDisplay)() = nullptr;
    int (*runStartDialog)(int) = nullptr;
    void (*showNotImplemented)() = nullptr;
    void (*beep)() = nullptr;
    void (*pushWaitCursor)() = nullptr;
    void (*popWaitCursor)() = nullptr;
    bool loaded = false;
};

constexpr const char* kPluginFile = "libsensolink_ui.so";

// The folder of this library, so that the plugin is found beside it.
std::string ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname) return {};
    const std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

template <typename F> void bindSymbol(void* handle, F& slot, const char* name) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
}

// Loads the plugin once, and only when Qt Widgets is already in the process.
const Plugin& plugin() {
    static Plugin p;
    static std::once_flag once;
    std::call_once(once, [] {
        void* widgets = dlopen("libQt6Widgets.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!widgets) return;
        dlclose(widgets); // only asked whether it is there
        void* handle = dlopen((ownFolder() + kPluginFile).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) handle = dlopen(kPluginFile, RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        bindSymbol(handle, p.hasDisplay, "sensolink_ui_has_display");
        bindSymbol(handle, p.runStartDialog, "sensolink_ui_run_start_dialog");
        bindSymbol(handle, p.showNotImplemented, "sensolink_ui_show_not_implemented");
        bindSymbol(handle, p.beep, "sensolink_ui_beep");
        bindSymbol(handle, p.pushWaitCursor, "sensolink_ui_push_wait_cursor");
        bindSymbol(handle, p.popWaitCursor, "sensolink_ui_pop_wait_cursor");
        p.loaded = p.hasDisplay && p.runStartDialog && p.showNotImplemented && p.beep && p.pushWaitCursor &&
                   p.popWaitCursor;
        // The plugin stays loaded for the life of the process (Qt keeps its own objects around).
    });
    return p;
}

} // namespace

bool hasDisplay() {
    const Plugin& p = plugin();
    return p.loaded && p.hasDisplay() != 0;
}

bool runStartDialog(int startDelaySeconds) {
    if (!hasDisplay()) return true;
    return plugin().runStartDialog(startDelaySeconds) != 0;
}

void showNotImplemented() {
    if (hasDisplay()) plugin().showNotImplemented();
}

void beep() {
    if (hasDisplay()) plugin().beep();
}

void pushWaitCursor() {
    if (hasDisplay()) plugin().pushWaitCursor();
}

void popWaitCursor() {
    if (hasDisplay()) plugin().popWaitCursor();
}

} // namespace sensolink::ui
