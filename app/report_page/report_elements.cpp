/*
 * Holds the catalogue of placeable elements for each palette and the arithmetic of the
 * 28-placeholder grid. Each palette is a function-local static vector built on first use, so every
 * caller gets the same addresses and numbering, and an element's number is its index in that
 * vector. `coverage` is the base the other grid functions share: `ownerOf` scans leftward along a
 * row and asks `coverage` whether the element it meets reaches the asked placeholder, and `place`
 * clears each covered cell through `removeAt` before writing the new number.
 */
#include "report_elements.h"

#include <peltabox/peltabox.h>

#include <QCoreApplication>

#include <algorithm>

namespace pelta::reportpage {

namespace {

constexpr const char* kContext = "pelta::reportpage::ReportPage";

// Every static element spans two placeholders, so in one row of 4 columns it fits only from
// columns 0, 1 or 2.
const std::vector<Element>& staticPalette() {
    static const std::vector<Element> p = {
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Cartographie des pressions"), "static",
         ElementKind::Picture, 0, PB_MODE_NORMAL, 2},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Isopressions"), "iso", ElementKind::Picture, 0,
         PB_MODE_ISO, 2},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Statique 3D"), "static3d", ElementKind::ThreeD,
         0, 0, 2}};
    return p;
}

// Foot pictures span one placeholder, so left and right can stand side by side; the curve charts
// and the superposition span two.
const std::vector<Element>& dynamicPalette() {
    static const std::vector<Element> p = {
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "PG"), "DynG", ElementKind::Picture, 1,
         PB_MODE_NORMAL, 1},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "PD"), "DynD", ElementKind::Picture, 2,
         PB_MODE_NORMAL, 1},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Isopressions PG"), "IsoG", ElementKind::Picture,
         1, PB_MODE_ISO, 1},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Isopressions PD"), "IsoD", ElementKind::Picture,
         2, PB_MODE_ISO, 1},
        // The isopressure levels drawn as outlines.
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Contour PG"), "ContourG", ElementKind::Picture,
         1, PB_MODE_ISO_OUTLINE, 1},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Contour PD"), "ContourD", ElementKind::Picture,
         2, PB_MODE_ISO_OUTLINE, 1},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Temps de contact PG"), "TimeG",
         ElementKind::Picture, 1, PB_MODE_CONTACT_DURATION, 1},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Temps de contact PD"), "TimeD",
         ElementKind::Picture, 2, PB_MODE_CONTACT_DURATION, 1},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Impulse PG"), "ImpulseG", ElementKind::Picture,
         1, PB_MODE_DURATION_PRESSURE, 1},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Impulse PD"), "ImpulseD", ElementKind::Picture,
         2, PB_MODE_DURATION_PRESSURE, 1},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Surface PG/PD"), "grSurf", ElementKind::Curves,
         0, 1, 2},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Pmoy PG/PD"), "grPMoy", ElementKind::Curves, 0,
         2, 2},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Pmax PG/PD"), "grPMax", ElementKind::Curves, 0,
         3, 2},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Superposition Surf, Pmoy, Pmax"), "grSuperpos",
         ElementKind::Superposition, 0, 0, 2}};
    return p;
}

// Posture and coupled measurements both use this palette; the two Stabilogram entries are refused
// for coupled ones by `drawableFor`.
const std::vector<Element>& posturePalette() {
    static const std::vector<Element> p = {
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Cartographie des pressions"), "static",
         ElementKind::Picture, 0, PB_MODE_NORMAL, 2},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Isopressions"), "Iso", ElementKind::Picture, 0,
         PB_MODE_ISO, 2},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Statique 3D"), "Static3D", ElementKind::ThreeD,
         0, 0, 2},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Déviation Latéro/Latérale"), "DevLat",
         ElementKind::Stabilogram, 0, 1, 2},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Déviation Antéro/Postéro"), "DevAP",
         ElementKind::Stabilogram, 0, 0, 2},
        {QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Instabilité posturale"), "Instab",
         ElementKind::Trace, 0, 0, 2}};
    return p;
}

} // namespace

// -1 in every cell marks every placeholder as empty.
Grid emptyGrid() {
    Grid g;
    g.fill(-1);
    return g;
}

// Any type not named here yields no palette, which the page treats like having no measurement.
std::optional<PaletteType> paletteFor(int measurementType) {
    switch (measurementType) {
    case PB_TYPE_STATIC:
        return PaletteType::Static;
    case PB_TYPE_DYNAMIC:
        return PaletteType::Dynamic;
    case PB_TYPE_POSTURE:
    case PB_TYPE_COUPLED:
        return PaletteType::Posture;
    default:
        return std::nullopt;
    }
}

// Static, and any enum value not listed, falls out of the switch to the static palette.
const std::vector<Element>& palette(PaletteType type) {
    switch (type) {
    case PaletteType::Dynamic:
        return dynamicPalette();
    case PaletteType::Posture:
        return posturePalette();
    case PaletteType::Static:
        break;
    }
    return staticPalette();
}

const Element* elementOf(PaletteType type, int number) {
    const std::vector<Element>& p = palette(type);
    // Negative and too-large numbers both give null, so a -1 read from a grid is safely "no
    // element".
    return number >= 0 && number < int(p.size()) ? &p[size_t(number)] : nullptr;
}

QString hintOf(const Element& element) {
    return QCoreApplication::translate(kContext, element.hint);
}

bool drawableFor(const Element& element, int measurementType) {
    // Only stabilograms are restricted, and only a plain posture measurement allows them; every
    // other kind draws for any type.
    return element.kind != ElementKind::Stabilogram || measurementType == PB_TYPE_POSTURE;
}

QString modelSuffix(PaletteType type) {
    switch (type) {
    case PaletteType::Dynamic:
        return QStringLiteral(".DynRpt");
    case PaletteType::Posture:
        return QStringLiteral(".PosRpt");
    case PaletteType::Static:
        break;
    }
    return QStringLiteral(".StaRpt");
}

QString modelFilter(PaletteType type) {
    switch (type) {
    case PaletteType::Dynamic:
        return QCoreApplication::translate("pelta::reportpage::ReportPage",
                                           "Modèle de rapport Dynamique (*.DynRpt)");
    case PaletteType::Posture:
        return QCoreApplication::translate("pelta::reportpage::ReportPage",
                                           "Modèle de rapport Posturo (*.PosRpt)");
    case PaletteType::Static:
        break;
    }
    return QCoreApplication::translate("pelta::reportpage::ReportPage",
                                       "Modèle de rapport Statique (*.StaRpt)");
}

// Example: a span-2 element at placeholder 6 (row 1, column 2) covers {6, 7}; at 7 (column 3) 3 +
// 2 > 4, so the list is empty.
std::vector<int> coverage(PaletteType type, int placeholder, int number) {
    const Element* e = elementOf(type, number);
    if (!e || placeholder < 0 || placeholder >= kPlaceholderCount) return {};
    const int column = placeholder % kColumns;
    if (column + e->span > kColumns) return {};
    std::vector<int> cells;
    for (int i = 0; i < e->span; ++i)
        cells.push_back(placeholder + i);
    return cells;
}

int ownerOf(PaletteType type, const Grid& grid, int placeholder) {
    if (placeholder < 0 || placeholder >= kPlaceholderCount) return -1;
    // An element covers only placeholders of its own row, to its right.
    const int rowStart = placeholder - placeholder % kColumns;
    // The first non-empty cell met going left decides: either its element reaches `placeholder` or
    // nothing does, since an element further left would have to cross that cell. Example: element
    // of span 2 at 4: placeholder 5 gives 4, placeholder 6 gives -1.
    for (int p = placeholder; p >= rowStart; --p) {
        if (grid[size_t(p)] < 0) continue;
        const std::vector<int> cells = coverage(type, p, grid[size_t(p)]);
        return std::find(cells.begin(), cells.end(), placeholder) != cells.end() ? p : -1;
    }
    return -1;
}

bool place(PaletteType type, Grid& grid, int placeholder, int number) {
    // Checking the fit before touching the grid is what keeps the grid unchanged on failure.
    const std::vector<int> cells = coverage(type, placeholder, number);
    if (cells.empty()) return false;
    // Each covered cell frees whatever element owns it, including one starting further left whose
    // span reaches into the new element's cells.
    for (int cell : cells)
        removeAt(type, grid, cell);
    grid[size_t(placeholder)] = number;
    return true;
}

void removeAt(PaletteType type, Grid& grid, int placeholder) {
    // Clears the owning element's number; its covered cells were already -1, so the whole element
    // disappears.
    const int owner = ownerOf(type, grid, placeholder);
    if (owner >= 0) grid[size_t(owner)] = -1;
}

} // namespace pelta::reportpage
