// The real quiet-standing trials of the shared data folder (centre of pressure in cm at 100 Hz, with the
// descriptors their authors published), read where they lie.
#pragma once
#include <QString>
#include <QStringList>
#include <cmath>
#include <vector>

namespace stabtest {

struct Trial {
    QString name;
    std::vector<double> x, y; // cm, medio-lateral and antero-posterior
    double area = 0;          // published 95 % prediction ellipse, cm²
    double velocity = 0;      // published path / (n / rate), cm/s
    double meanFrequency = 0; // published, Hz (no counterpart here)
    bool eyesClosed = false;
};

// The folder: $PELTA_REAL_DATA/stabilometry, else the shared data folder of the machine.
QString realDataDir();
// Every trial listed in descriptors.tsv with its samples; empty when the folder is missing.  Throws on a
// file that is there but unreadable.
std::vector<Trial> readTrials();

// The 95 % quantile of F(2, ν): (ν/2)(0.05^(−2/ν) − 1).
inline double f95(double nu) {
    return nu / 2.0 * (std::pow(0.05, -2.0 / nu) - 1.0);
}

} // namespace stabtest
