// The reference lists (professions, pathologies, prescribers): adding, renaming, counting the rows that refer
// to an entry, moving those references to another entry, deleting; the details of a prescriber.
#pragma once

#include "result.h"

#include <QHash>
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

// Nothing here throws: every call returns its value or the failure to show (store_guard.h).
class ReferenceList {
public:
    // `db` is connected and outlives the list.
    ReferenceList(store::Database& db, ReferenceKind kind);
    const ReferenceInfo& info() const { return m_info; }

    // The key of the entry with that name (and first name for a prescriber), compared as stored; 0 when none.
    Result<int> find(const QString& name, const QString& firstName = {}) const;
    // Adds an entry and returns its key. Texts longer than the field are cut by the store.
    Result<int> add(const QString& name, const QString& firstName = {});
    // Fails with "Référence introuvable" when the entry is gone (another workstation deleted it).
    Status rename(int key, const QString& name);
    // Rows that refer to the entry.
    Result<int> referenceCount(int key) const;
    // The referring rows as shown by the deletion wizard: "Nom Prénom" (profession) or "Nom Prénom  date
    // title".
    Result<QList<QStringList>> referringRows(int key) const;
    // Moves every reference of `oldKey` to `newKey` (0: no entry) and deletes `oldKey`, in one transaction:
    // on failure nothing changes.
    Status replaceAndDelete(int oldKey, int newKey);
    Status remove(int key);
    // Entries by name: (key, displayed name).
    Result<QList<QPair<int, QString>>> entries() const;

    // The detail fields of a prescriber, by field name, in the order of prescriberFields(); trimmed.
    // Fails with "Référence introuvable" when the prescriber is gone.
    static QStringList prescriberFields();
    Result<QHash<QString, QString>> prescriber(int key) const;
    // Stores the detail fields given (names of prescriberFields()); "Référence introuvable" when the
    // prescriber is gone: nothing is written then.
    Status savePrescriber(int key, const QHash<QString, QString>& fields);

private:
    store::Database& m_db;
    const ReferenceInfo& m_info;
};

} // namespace pelta
