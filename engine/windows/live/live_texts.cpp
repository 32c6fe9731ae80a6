/*
 * Looks up the shared positioning prompt under the "LiveViews" translation context.
 */
#include "live_texts.h"

#include <QCoreApplication>

namespace pelta::engine::windows {

QString positionPatientText() {
    return QCoreApplication::translate("LiveViews", "Positionnez le patient en appui bi-podal !");
}

} // namespace pelta::engine::windows
