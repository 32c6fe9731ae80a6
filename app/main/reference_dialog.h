// The windows of the reference lists "Professions", "Pathologies", "Prescripteurs": adding, renaming (the
// prescriber's fields are edited in place) and deleting, through the deletion wizard when the entry is used.
#pragma once

#include "list_window.h"
#include "reference_list.h"

#include <QHash>

class QLineEdit;

namespace pelta {

class DataModule;

class ReferenceDialog : public ListWindow {
    Q_OBJECT
public:
    ReferenceDialog(DataModule& data, ReferenceKind kind, QWidget* parent = nullptr);
    void addEntry();
    void modifyEntry();
    void deleteEntry();
    // Prescribers: posts the fields shown ("Valider").
    bool validatePrescriber();

signals:
    void listChanged();

private:
    void reload(int keepKey);
    void showPrescriber();
    ReferenceList m_list;
    QHash<QString, QLineEdit*> m_fields;
};

} // namespace pelta
