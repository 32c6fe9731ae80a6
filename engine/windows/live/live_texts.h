// Texts shared by the live views.
#pragma once

#include <QString>

namespace pelta::engine::windows {

QString positionPatientText();

} // namespace pelta::engine::windows
