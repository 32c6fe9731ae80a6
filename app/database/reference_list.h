// The reference lists (professions, pathologies, prescribers): adding, renaming, counting the rows that refer
// to an entry, moving those references to another entry, deleting.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace store {
class Database;
}

namespace pelta {

enum class ReferenceKind { Profession, Pathology, Prescriber };

// The texts and names of one list.
struct ReferenceInfo {
    ReferenceKind kind;
    const char* table;        // "Prof"
    const char* key;          // "PK_PRO"
    const char* nameField;    // "Nom"
    const char* index;        // "Profession existante"
    const char* listTitle;    // "Professions"
    const char* addCaption;   // "Ajout de la profession"
    const char* article;      // "d'une profession" (wizard title)
    const char* label;        // "La profession :"
    const char* referencedBy; // "est référencé par les patients :"
    const char* optionMove; // "Supprimer la profession et en définir une autre pour les patients concernés."
    const char* optionClear;
    const char* chooseNew;     // "Choix d'une nouvelle profession :"
    const char* summaryDelete; // "La profession \"%1\" va être supprimée."
    const char* summaryMove;
    const char* summaryClear;
};
const ReferenceInfo& referenceInfo(ReferenceKind kind);
// One of the texts of a ReferenceInfo in the current language.
QString referenceText(const char* source);

class ReferenceList {
public:
    // `db` is connected and outlives the list.
    ReferenceList(store::Database& db, ReferenceKind kind);
    const ReferenceInfo& info() const { return m_info; }

    // The key of the entry with that name (and first name for a prescriber), compared as stored; 0 when none.
    int find(const QString& name, const QString& firstName = {}) const;
    // Adds an entry and returns its key. Texts longer than the field are cut by the store.
    int add(const QString& name, const QString& firstName = {});
    void rename(int key, const QString& name);
    // Rows that refer to the entry.
    int referenceCount(int key) const;
    // The referring rows as shown by the deletion wizard: "Nom Prénom" (profession) or "Nom Prénom  date
    // title".
    QList<QStringList> referringRows(int key) const;
    // Moves every reference of `oldKey` to `newKey` (0: no entry) and deletes `oldKey`, in one transaction:
    // on failure nothing changes and the store::StoreError propagates.
    void replaceAndDelete(int oldKey, int newKey);
    void remove(int key);
    // Entries by name: (key, displayed name).
    QList<QPair<int, QString>> entries() const;

private:
    store::Database& m_db;
    const ReferenceInfo& m_info;
};

} // namespace pelta
