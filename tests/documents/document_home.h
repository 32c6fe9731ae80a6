// A practice home for the document tests: the static, dynamic, posture and coupled records of the drawing
// tests' patient model, and the rows of a practice, a patient, an examination and its measurements.
#pragma once

#include <QDate>
#include <QString>

namespace doctest {

struct DocumentHome {
    QString home;
    int patient = 0, exam = 0;
    // Measurement keys (PK_MES) and engine records (FK_DAT) of the four records.
    int staticKey = 0, dynamicKey = 0, postureKey = 0, coupledKey = 0;
    int staticId = 0, dynamicId = 0, postureId = 0, coupledId = 0;
};

inline const QString kPatientName = QStringLiteral("Dupont-Lagarde");
inline const QString kPatientFirstName = QStringLiteral("Élodie");
inline const QDate kBirth(1972, 2, 29);
// 200 characters of the practice's address, to see that it stays in its box.
QString longText(int length);

// Makes the home (settings and database by the program's own start-up, on the current test backend) with
// its rows and records. Fails the calling test (returns an empty home) on any error.
DocumentHome makeDocumentHome(const QString& prefix);

} // namespace doctest
