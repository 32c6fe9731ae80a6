/*
 * Maps the document layouts to and from their names and chooses the layout a print asks for.
 * kNames pairs each layout except None with its name, and layoutName and layoutNamed scan it in
 * opposite directions. The other functions are pure choices over slot states, measurement types,
 * display modes and request kinds, giving None for any case they do not list.
 */
#include "layouts.h"

#include <peltabox/peltabox.h>

#include <array>
#include <utility>

namespace pelta::documents {

namespace {
// One entry per layout except None, so layoutName(Layout::None) finds nothing and gives an empty
// string.
constexpr std::array<std::pair<Layout, const char*>, 24> kNames{{
    {Layout::Static, "ppStatic"},
    {Layout::Dyn1, "ppDyn1"},
    {Layout::Posturo, "ppPosturo"},
    {Layout::ThreeD, "pp3D"},
    {Layout::TwoImages, "pp2imgs"},
    {Layout::FourImages, "pp4imgs"},
    {Layout::Dyn2, "ppDyn2"},
    {Layout::GrDyn, "ppGrDyn"},
    {Layout::GrDynComp, "ppGrDynComp"},
    {Layout::StabGraph, "ppStabGraph"},
    {Layout::Repart, "ppRepart"},
    {Layout::GrDynSP, "ppGrDynSP"},
    {Layout::GrDynLR, "ppGrDynLR"},
    {Layout::GraphFFT, "ppGraphFFT"},
    {Layout::PostComp, "ppPostComp"},
    {Layout::Mosaic, "ppMosaic"},
    {Layout::FichePatient, "ppFichePatient"},
    {Layout::ListPatient, "ppListPatient"},
    {Layout::Notes, "ppNotes"},
    {Layout::RealSizeA4P, "ppRealSizeA4P"},
    {Layout::RealSizeA4L, "ppRealSizeA4L"},
    {Layout::RealSizeA3P, "ppRealSizeA3P"},
    {Layout::RealSize, "ppRealSize"},
    {Layout::Video, "ppVideo"},
}};
} // namespace

QString layoutName(Layout layout) {
    for (const auto& [l, name] : kNames)
        if (l == layout) return QString::fromLatin1(name);
    return {};
}

// A linear scan comparing without case, so "PPSTATIC" and "ppstatic" both give Layout::Static.
std::optional<Layout> layoutNamed(const QString& name) {
    for (const auto& [l, n] : kNames)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return l;
    return std::nullopt;
}

Layout detailLayout(bool slot1Loaded, int type1, int mode1, bool slot2Loaded) {
    if (!slot1Loaded) return Layout::None;
    // Checked before the type, so a slot showing the 3D view prints pp3D whatever its measurement
    // type.
    if (mode1 == kMode3D) return Layout::ThreeD;
    switch (type1) {
    case PB_TYPE_STATIC:
        return Layout::Static;
    case PB_TYPE_DYNAMIC:
        // A dynamic slot 1 alone has no page of its own here and gives None.
        return slot2Loaded ? Layout::Dyn1 : Layout::None;
    case PB_TYPE_POSTURE:
    case PB_TYPE_COUPLED:
        return Layout::Posturo;
    default:
        return Layout::None;
    }
}

int compareScore(bool slot1, bool slot2, bool slot3, bool slot4, bool fourFrames) {
    // Example in four frames with slots 1 and 3 loaded: 1 + 7 = 8. Without four frames slots 3 and
    // 4 add nothing, so the score is at most 4.
    return (slot1 ? 1 : 0) + (slot2 ? 3 : 0) + (fourFrames && slot3 ? 7 : 0) + (fourFrames && slot4 ? 12 : 0);
}

Layout compareLayout(int score, int type1) {
    if (score <= 0) return Layout::None;
    // Slots 1 and 2 together give at most 4, so only a loaded slot 3 or 4 reaches the four-image
    // layout; scores 1, 3 and 4 stay two-image.
    if (score > 4) return Layout::FourImages;
    return type1 == PB_TYPE_DYNAMIC ? Layout::Dyn2 : Layout::TwoImages;
}

Layout printRequestLayout(int kind, int curveCount) {
    switch (kind) {
    case 0:
        return curveCount >= 2 ? Layout::GrDynComp : Layout::GrDyn;
    case 1:
        return Layout::StabGraph;
    case 2:
        return Layout::ThreeD;
    case 3:
        return Layout::Posturo;
    case 4:
        return Layout::Repart;
    case 5:
        return Layout::GrDynSP;
    case 6:
        return Layout::GrDynLR;
    case 7:
        return Layout::GraphFFT;
    case 8:
        return Layout::PostComp;
    default:
        return Layout::None;
    }
}

} // namespace pelta::documents
