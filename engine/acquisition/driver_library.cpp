#include "driver_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <memory>

namespace pelta::engine::acquisition {

namespace {
QString programFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return exe.exists() ? QFileInfo(exe.symLinkTarget()).absolutePath() : QString();
}

// The object (the engine library, or the program it is linked into) that holds this code.
void* engineObject() {
    Dl_info info{};
    link_map* map = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&programFolder), &info, reinterpret_cast<void**>(&map),
                 RTLD_DL_LINKMAP) ||
        !map)
        return nullptr;
    // The program itself has an empty name in the link map.
    if (!map->l_name || !*map->l_name) return ::dlopen(nullptr, RTLD_LAZY);
    return ::dlopen(map->l_name, RTLD_LAZY | RTLD_NOLOAD);
}
} // namespace

QStringList DriverLibrary::librarySearchFolders() {
    QStringList folders;
    void* self = engineObject();
    if (!self) return folders;
    struct Close {
        void operator()(void* h) const { ::dlclose(h); }
    };
    const std::unique_ptr<void, Close> closer(self);
    Dl_serinfo size{};
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0 || size.dls_size < sizeof(Dl_serinfo)) return folders;
    struct Free {
        void operator()(Dl_serinfo* p) const { std::free(p); }
    };
    const std::unique_ptr<Dl_serinfo, Free> list(static_cast<Dl_serinfo*>(std::malloc(size.dls_size)));
    if (!list) return folders;
    list->dls_size = size.dls_size;
    list->dls_cnt = size.dls_cnt;
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, list.get()) != 0 ||
        ::dlinfo(self, RTLD_DI_SERINFO, list.get()) != 0)
        return folders;
    for (unsigned i = 0; i < list->dls_cnt; ++i) {
        const char* name = list->dls_serpath[i].dls_name;
        if (!name || !*name) continue;
        const QString folder = QFile::decodeName(name);
        if (!folders.contains(folder)) folders << folder;
    }
    return folders;
}

DriverLibrary::~DriverLibrary() {
    unload();
}

QStringList DriverLibrary::candidates(const QString& fileName, const QString& practiceHome) {
    QStringList list;
    // The library path as the engine's own loader sees it (its run path included), searched here folder by
    // folder so that the search does not depend on which object ends up calling dlopen.
    for (const QString& folder : librarySearchFolders())
        list << QDir(folder).filePath(fileName);
    list << fileName; // the loader's cache and system folders
    const QString program = programFolder();
    if (!program.isEmpty()) list << QDir(program).filePath(fileName);
    if (!practiceHome.isEmpty()) list << QDir(practiceHome).filePath(fileName);
    return list;
}

bool DriverLibrary::load(const QString& fileName, const QString& practiceHome) {
    unload();
    error_.clear();
    for (const QString& candidate : candidates(fileName, practiceHome)) {
        // A path names a file: only an existing one is tried, so that the reasons stay readable.
        if (candidate != fileName && !QFileInfo::exists(candidate)) continue;
        const QByteArray name = QFile::encodeName(candidate);
        if (candidate == fileName) {
            // A plain name also matches a library of that name still in memory from an earlier load (one the
            // loader could not unload, from another place): that one was not found in the library path.
            if (void* resident = ::dlopen(name.constData(), RTLD_LAZY | RTLD_NOLOAD)) {
                ::dlclose(resident);
                continue;
            }
        }
        dlerror();
        void* h = ::dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
        if (h) {
            handle_ = h;
            path_ = candidate;
            return true;
        }
        const char* why = dlerror();
        error_ += (error_.isEmpty() ? QString() : QStringLiteral("; ")) +
                  (why ? QString::fromLocal8Bit(why) : candidate);
    }
    return false;
}

void DriverLibrary::unload() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
    path_.clear();
}

void* DriverLibrary::symbol(const char* name) const {
    if (!handle_) return nullptr;
    return ::dlsym(handle_, name);
}

} // namespace pelta::engine::acquisition
