// "Examens antérieurs": every examination of a patient with its date, title and note, under the patient's
// name, first name and birth date.
#pragma once

#include "record_lists.h"

#include <QDialog>
#include <QList>

#include <functional>

class QTableWidget;

namespace pelta {

class EarlierExamsDialog : public QDialog {
    Q_OBJECT
public:
    // The window shows what it is given (RecordLists reads it). "Imprimer" calls `print` (disabled without).
    EarlierExamsDialog(const PatientDetails& patient, const QList<ExamRow>& exams, QWidget* parent = nullptr,
                       std::function<void(QWidget* dialog)> print = {});
    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table;
};

} // namespace pelta
