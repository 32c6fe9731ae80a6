#include "driver_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace pelta::engine::acquisition {

namespace {
QString programFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return exe.exists() ? QFileInfo(exe.symLinkTarget()).absolutePath() : QString();
}
} // namespace

DriverLibrary::~DriverLibrary() {
    unload();
}

QStringList DriverLibrary::candidates(const QString& fileName, const QString& practiceHome) {
    QStringList list{fileName};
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
