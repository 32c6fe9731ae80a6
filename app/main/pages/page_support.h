// What the record pages share: the layout helpers of their fields, the shoe size / weight / height block,
// showing a service failure, and adding a typed name to a reference list from a lookup field.
#pragma once

#include "result.h"

#include <QString>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace pelta {

class Captions;
class PageHost;
class RecordPage;

namespace pages {

QLineEdit* line(QWidget* parent, int width = 0);
// A group box titled `source` (translated in `context`) with a grid layout returned in `grid`.
QGroupBox* group(Captions& captions, const char* context, const char* source, QGridLayout** grid);
// A label (`source` translated in `context`) and its field in `row` at `column`, with a unit beside it.
void addRow(Captions& captions, QGridLayout* grid, int row, const char* context, const char* source,
            QWidget* w, int column = 0, QWidget* unit = nullptr);
QLabel* unitLabel(const char* name, const char* text);
QComboBox* lookup(bool editable);
// Shoe size, weight and height of a patient or an examination, bound to their fields, in rows 0 to 2.
void addMeasurements(RecordPage* page, Captions& captions, QGridLayout* grid);

// The engine's measure system behind the host's units: 0 kg and cm, 1 lb and ft, 2 lb and in.
int measureSystemOf(const PageHost& host);
// Marks a field the record cannot be saved without: its label (the label whose buddy it is) in bold dark
// red, the field on a pale yellow ground, both with the tool tip "Champ obligatoire".
void markRequired(QWidget* page, QWidget* field);

// Shows the failure's message (when it has one) over `parent`; returns whether `result` succeeded.
template <typename R> bool shown(QWidget* parent, const R& result);
void showFailure(QWidget* parent, const Failure& failure);

// A name typed in a lookup field that is not in its list: asks once whether to add it to the list `kind`
// (ReferenceKind) and adds it (a prescriber already listed under the name and first name given is chosen
// instead); the entry then stays chosen in the field. False when the user declines or the store fails (the
// field is then cleared). True when the field is empty or already names an entry.
bool resolveLookup(QWidget* parent, PageHost& host, int kind, QComboBox* box);

template <typename R> bool shown(QWidget* parent, const R& result) {
    if (!result.ok()) showFailure(parent, result.failure());
    return result.ok();
}

} // namespace pages
} // namespace pelta
