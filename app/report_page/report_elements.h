// What the report page can place: its 28 placeholders (4 columns, 7 rows), the elements of the palette of
// each type of measurement, and how an element covers the placeholders to its right. Plain data and
// functions, so that the page, its models and its print agree on one catalogue.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace pelta::reportpage {

inline constexpr int kColumns = 4;
inline constexpr int kRows = 7;
inline constexpr int kPlaceholderCount = kColumns * kRows;

// The element numbers of the 28 placeholders, -1 for an empty one and for one covered by the element of the
// placeholder before it.
using Grid = std::array<int, kPlaceholderCount>;
Grid emptyGrid();

// The palettes, by the type of slot 1.
enum class PaletteType { Static, Dynamic, Posture };
// The palette of a measurement type (PB_TYPE_*): static, dynamic, posture for posture and coupled; nothing
// for another type.
std::optional<PaletteType> paletteFor(int measurementType);

enum class ElementKind {
    Picture,       // a pressure picture of the measurement (PBSaveToFile) in display mode `value`
    ThreeD,        // the 3D view
    Curves,        // chart `value` of the left/right curve window: 1 surface, 2 mean, 3 peak pressure
    Superposition, // surface, mean and peak pressure of each foot (the single-foot window)
    Stabilogram,   // chart `value` of the stabilogram: 0 antero-posterior, 1 lateral
    Trace          // the trace of the centre of pressure (the posture trace window)
};

struct Element {
    const char* hint;   // French source text of the context "pelta::reportpage::ReportPage"
    const char* pepite; // the thumbnail's base name in the home's "pepites"
    ElementKind kind;
    int foot;  // pictures: 0 the whole image, 1 left, 2 right
    int value; // display mode or chart, see ElementKind
    int span;  // placeholders covered along the row (1 or 2)
};

const std::vector<Element>& palette(PaletteType type);
// The element `number` of the palette, null when the palette has none of that number.
const Element* elementOf(PaletteType type, int number);
// The hint in the current language.
QString hintOf(const Element& element);
// Whether the engine can draw the element for a measurement of `measurementType` (the stabilogram reads
// posture measurements only, not coupled ones).
bool drawableFor(const Element& element, int measurementType);

// The extension of the models of a type (".StaRpt", ".DynRpt", ".PosRpt") and the file dialogs' filter.
QString modelSuffix(PaletteType type);
QString modelFilter(PaletteType type);

// The placeholders element `number` would cover from `placeholder` (itself, then the ones to its right); an
// empty list when it does not fit in the row or the numbers are unknown.
std::vector<int> coverage(PaletteType type, int placeholder, int number);
// The placeholder whose element covers `placeholder` (itself when it holds one), -1 when none does.
int ownerOf(PaletteType type, const Grid& grid, int placeholder);
// Puts element `number` at `placeholder`, removing every element whose placeholders it covers. False, the
// grid unchanged, when it does not fit in the row.
bool place(PaletteType type, Grid& grid, int placeholder, int number);
// Empties the placeholder and whatever element covers it.
void removeAt(PaletteType type, Grid& grid, int placeholder);

} // namespace pelta::reportpage
