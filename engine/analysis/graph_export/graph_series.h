// A curve handed from an analysis window to the export of its values: its title and its vertical values in
// point order (the horizontal values are not exported).  Empty points of a curve are written as 0.
#pragma once

#include <QList>
#include <QString>

namespace pelta::engine {

struct GraphSeries {
    QString title;
    QList<double> values;
};

} // namespace pelta::engine
