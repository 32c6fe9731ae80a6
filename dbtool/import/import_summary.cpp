/*
 * Turns the per-kind tallies into the failure total and the closing lines of a run, naming each
 * kind in French as the summary prints it. lines() walks the kinds in enum order twice: first for
 * the count lines, then for every failure reason.
 */
#include "import_summary.h"

#include <QCoreApplication>

namespace basetool {

// Sums `failed` over all twelve kinds; both command-line imports exit 1 when the sum is not zero.
qint64 ImportSummary::failures() const {
    qint64 n = 0;
    for (const KindTally& t : m_tallies)
        n += t.failed;
    return n;
}

QString ImportSummary::kindName(ImportKind kind) {
    switch (kind) {
    case ImportKind::Patient:
        return QCoreApplication::translate("basetool::ImportSummary", "patients");
    case ImportKind::Examination:
        return QCoreApplication::translate("basetool::ImportSummary", "examens");
    case ImportKind::Measurement:
        return QCoreApplication::translate("basetool::ImportSummary", "mesures");
    case ImportKind::Prescriber:
        return QCoreApplication::translate("basetool::ImportSummary", "prescripteurs");
    case ImportKind::Profession:
        return QCoreApplication::translate("basetool::ImportSummary", "professions");
    case ImportKind::User:
        return QCoreApplication::translate("basetool::ImportSummary", "utilisateurs");
    case ImportKind::Pathology:
        return QCoreApplication::translate("basetool::ImportSummary", "pathologies");
    case ImportKind::Exercise:
        return QCoreApplication::translate("basetool::ImportSummary", "exercices");
    case ImportKind::Norm:
        return QCoreApplication::translate("basetool::ImportSummary", "normes");
    case ImportKind::Protocol:
        return QCoreApplication::translate("basetool::ImportSummary", "protocoles");
    case ImportKind::Practice:
        return QCoreApplication::translate("basetool::ImportSummary", "identification du cabinet");
    case ImportKind::Video:
        return QCoreApplication::translate("basetool::ImportSummary", "vidéos");
    }
    // Reached only by a value outside the enum, which gets an empty name.
    return {};
}

QStringList ImportSummary::lines() const {
    QStringList out;
    out << QCoreApplication::translate("basetool::ImportSummary", "Bilan de l'importation :");
    for (int k = 0; k < kImportKinds; ++k) {
        const KindTally& t = m_tallies[size_t(k)];
        // A kind whose four counts are all zero gets no line, so a run that only touched patients
        // and examinations prints two count lines after the heading.
        if (t.created == 0 && t.existing == 0 && t.skipped == 0 && t.failed == 0) continue;
        out << QCoreApplication::translate("basetool::ImportSummary",
                                           "%1 : %2 créé(s), %3 déjà présent(s), %4 ignoré(s), %5 en échec")
                   .arg(kindName(ImportKind(k)))
                   .arg(t.created)
                   .arg(t.existing)
                   .arg(t.skipped)
                   .arg(t.failed);
    }
    // The reasons follow all the count lines, grouped by kind in enum order and kept in the order
    // they were recorded, e.g. "échec (mesures) : …".
    for (int k = 0; k < kImportKinds; ++k)
        for (const QString& reason : m_tallies[size_t(k)].failures)
            out << QCoreApplication::translate("basetool::ImportSummary", "échec (%1) : %2")
                       .arg(kindName(ImportKind(k)), reason);
    return out;
}

} // namespace basetool
