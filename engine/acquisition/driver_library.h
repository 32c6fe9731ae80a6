#pragma once
#include <QString>
#include <QStringList>

namespace pelta::engine::acquisition {

// One driver library loaded at run time by file name and released when the object goes.  The search runs
// through the system's library path first (the folders the loader would search for the engine itself:
// LD_LIBRARY_PATH, the engine's run path, the system folders; then the loader's cache), then the program's
// folder, then the practice home.
class DriverLibrary {
public:
    DriverLibrary() = default;
    ~DriverLibrary();
    DriverLibrary(const DriverLibrary&) = delete;
    DriverLibrary& operator=(const DriverLibrary&) = delete;

    // Loads `fileName` (e.g. "libsensolink.so") from the first place that has it; false when none does, the
    // reasons being kept in error().  A library already loaded by this object is released first.
    bool load(const QString& fileName, const QString& practiceHome);
    void unload();
    bool loaded() const { return handle_ != nullptr; }
    // Where the library was found (empty when not loaded).
    const QString& path() const { return path_; }
    const QString& error() const { return error_; }

    // The address of a function of the loaded library, nullptr when the library has no such symbol.
    void* symbol(const char* name) const;
    template <typename F> bool bind(F& slot, const char* name) const {
        slot = reinterpret_cast<F>(symbol(name));
        return slot != nullptr;
    }

    // The places tried for a file name, in order (the plain name stands for the loader's cache).
    static QStringList candidates(const QString& fileName, const QString& practiceHome);
    // The folders the dynamic loader searches for the object holding the engine (the engine library, or the
    // program it is built into), in its order; empty when the loader cannot tell.
    static QStringList librarySearchFolders();

private:
    void* handle_ = nullptr;
    QString path_;
    QString error_;
};

} // namespace pelta::engine::acquisition
