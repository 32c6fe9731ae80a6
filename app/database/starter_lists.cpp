/*
 * Supplies default lists of professions and pathologies, translated into the current language each
 * time they are asked for, and seeds them into a database. addStarterLists adds a name only when
 * find reports no entry with it. This lets the seeding run more than once without adding the same
 * name twice in the same language.
 */
#include "starter_lists.h"

#include "reference_list.h"

#include <QCoreApplication>

namespace pelta {
namespace {

// Source texts in the context "pelta::StarterLists"; they are translated only when translated()
// reads them.
const char* const kProfessions[] = {
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Agriculteur"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Artisan"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Cadre"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Commerçant"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Employé de bureau"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Enseignant"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Etudiant"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Infirmier"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Ouvrier"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Retraité"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Sans profession"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Sportif"),
};

const char* const kPathologies[] = {
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Entorse de la cheville"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Epine calcanéenne"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Fasciite plantaire"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Hallux valgus"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Inégalité de longueur des membres inférieurs"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Lombalgie"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Métatarsalgie"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Névrome de Morton"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Orteils en griffe"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Pied creux"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Pied diabétique"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Pied plat"),
    QT_TRANSLATE_NOOP("pelta::StarterLists", "Tendinopathie d'Achille"),
};

// The array size N is deduced from the argument, so both lists share this one function whatever
// their lengths.
template <size_t N> QStringList translated(const char* const (&names)[N]) {
    QStringList out;
    for (const char* n : names)
        out << QCoreApplication::translate("pelta::StarterLists", n);
    return out;
}

} // namespace

QStringList starterProfessions() {
    return translated(kProfessions);
}

QStringList starterPathologies() {
    return translated(kPathologies);
}

// The names are translated before lookup. A database seeded in one language and seeded again in
// another therefore receives the second language's names alongside the first.
void addStarterLists(store::Database& db) {
    const std::pair<ReferenceKind, QStringList> lists[] = {{ReferenceKind::Profession, starterProfessions()},
                                                           {ReferenceKind::Pathology, starterPathologies()}};
    for (const auto& [kind, names] : lists) {
        ReferenceList list(db, kind);
        for (const QString& name : names)
            if (list.find(name) == 0) list.add(name);
    }
}

} // namespace pelta
