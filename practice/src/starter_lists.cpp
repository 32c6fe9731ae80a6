/*
 * Holds two fixed lists of default names, professions and pathologies, and returns them in the
 * running language. addStarterLists writes each list into its lookup table, Prof or Path, and
 * skips names that are already there. Because of that skip, it can run again on a filled database
 * without adding a second copy of a name.
 */
#include "practice/starter_lists.h"

#include "store/database.h"
#include "store/query.h"
#include "store/table.h"

#include <QCoreApplication>

namespace practice {
namespace {

// QT_TRANSLATE_NOOP only marks each text for extraction; the array keeps the source strings, and
// translation happens later in translated().
const char* const kProfessions[] = {
    QT_TRANSLATE_NOOP("practice::StarterLists", "Agriculteur"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Artisan"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Cadre"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Commerçant"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Employé de bureau"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Enseignant"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Etudiant"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Infirmier"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Ouvrier"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Retraité"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Sans profession"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Sportif"),
};

const char* const kPathologies[] = {
    QT_TRANSLATE_NOOP("practice::StarterLists", "Entorse de la cheville"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Epine calcanéenne"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Fasciite plantaire"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Hallux valgus"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Inégalité de longueur des membres inférieurs"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Lombalgie"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Métatarsalgie"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Névrome de Morton"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Orteils en griffe"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Pied creux"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Pied diabétique"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Pied plat"),
    QT_TRANSLATE_NOOP("practice::StarterLists", "Tendinopathie d'Achille"),
};

// The array is taken by reference so that N is its real length. The context string must match the
// one given to QT_TRANSLATE_NOOP, or no translation is found and the source text comes back
// unchanged.
template <size_t N> QStringList translated(const char* const (&names)[N]) {
    QStringList out;
    for (const char* n : names)
        out << QCoreApplication::translate("practice::StarterLists", n);
    return out;
}

} // namespace

QStringList starterProfessions() {
    return translated(kProfessions);
}

QStringList starterPathologies() {
    return translated(kPathologies);
}

void addStarterLists(store::Database& db) {
    struct List {
        const char* table;
        const char* nameField;
        QStringList names;
    };
    // Each entry pairs a table with its own spelling of the name field, "Nom" for Prof and "NOM"
    // for Path, as in their table definitions.
    const List lists[] = {{"Prof", "Nom", starterProfessions()}, {"Path", "NOM", starterPathologies()}};
    for (const List& list : lists) {
        const QString table = QString::fromLatin1(list.table), field = QString::fromLatin1(list.nameField);
        store::Table t(db, table);
        t.open();
        for (const QString& name : list.names) {
            // Only the table and field names are pasted into the text. The name is bound to the
            // placeholder, so an apostrophe in a name such as "Tendinopathie d'Achille" stays part
            // of the value.
            store::Query found =
                db.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, field), {name});
            if (found.next()) continue;
            // The key PK_PRO or PK_PTH is an AutoInc field, so only the name is set before post().
            t.append();
            t.setString(field, name);
            t.post();
        }
    }
}

} // namespace practice
