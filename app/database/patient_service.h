// The patient record: starting a new row or an edit of the current one, the rules on what was typed, saving
// and deleting (with the examinations and measurements that belong to the patient), and the cities of the
// address. Works on the data module's patient cursor (tPat). Nothing here throws: every failure comes back
// as a Failure with the message to show.
#pragma once

#include "record_rules.h"
#include "result.h"

#include <QStringList>

namespace store {
class Table;
}

namespace pelta {

class DataModule;
class EditLock;
class EngineApi;

class PatientService {
public:
    // Every argument outlives the service.
    PatientService(DataModule& data, EditLock& lock);

    // Locks the table when asked, appends a row dated today and owned by `user`. The row shown before is
    // remembered for cancel().
    Status beginNew(int user);
    Status beginEdit();
    // The rules on the typed values: a real birth date, the required fields, a birth date neither after
    // `today` nor after the file's creation, and a weight, height and shoe size within their plausible
    // ranges (record_rules.h). Returns the failure with the message of the first rule broken.
    static Status check(const PatientEntry& entry, const QDate& today = QDate::currentDate());
    // The current patient as the deletion names it: identity and what goes with it. key 0: no patient.
    struct Summary {
        int key = 0;
        QString name, firstName;
        QDate birthDate;
        int examinations = 0;
        int measurements = 0;
    };
    Result<Summary> summary();
    // Saves the row being edited (the fields were written into tPat's buffer) with its city; marks it new
    // ("A") or modified ("M" after "V"). A repeated patient (same name, first name and birth date) is
    // refused with its own message; on any failure the row stays in edit mode with what was typed.
    // Returns the patient's key and whether it was a new row.
    struct Saved {
        int key = 0;
        bool isNew = false;
    };
    Result<Saved> save(const QString& city);
    // Drops the edit; after a cancelled new row the patient shown before comes back.
    Status cancel(bool wasNew);
    // Deletes the current patient with its examinations, measurements and engine records (one transaction).
    Status remove(EngineApi& engine);
    // Whether the current patient came from the external program (FLAG1 = 1).
    Result<bool> isExternal();

    Result<QStringList> citiesOf(const QString& postcode);
    Status rememberCity(const QString& postcode, const QString& city);

private:
    DataModule& m_data;
    EditLock& m_lock;
    qint64 m_remembered = 0;
};

} // namespace pelta
