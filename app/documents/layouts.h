// The layouts of the documents and which one a print asks for. The choices are plain functions so that the
// tables of cases can be checked without windows.
#pragma once

#include <QString>

#include <optional>

namespace pelta::documents {

enum class Layout {
    None,
    Static,       // ppStatic
    Dyn1,         // ppDyn1
    Posturo,      // ppPosturo
    ThreeD,       // pp3D
    TwoImages,    // pp2imgs
    FourImages,   // pp4imgs
    Dyn2,         // ppDyn2
    GrDyn,        // ppGrDyn
    GrDynComp,    // ppGrDynComp
    StabGraph,    // ppStabGraph
    Repart,       // ppRepart
    GrDynSP,      // ppGrDynSP
    GrDynLR,      // ppGrDynLR
    GraphFFT,     // ppGraphFFT
    PostComp,     // ppPostComp
    Mosaic,       // ppMosaic
    FichePatient, // ppFichePatient
    ListPatient,  // ppListPatient
    Notes,        // ppNotes
    RealSizeA4P,  // ppRealSizeA4P
    RealSizeA4L,  // ppRealSizeA4L
    RealSizeA3P,  // ppRealSizeA3P
    RealSize,     // ppRealSize (the custom 340 × 340 mm format)
    Video         // ppVideo (the film's picture beside the pressure image)
};

// "ppStatic" ... ; layoutNamed() ignores case and gives nothing for an unknown name.
QString layoutName(Layout layout);
std::optional<Layout> layoutNamed(const QString& name);

// The display mode of a slot that shows the 3D view.
inline constexpr int kMode3D = 7;

// "Imprimer" of the detail page, by slot 1: nothing when it is empty; display mode 7 → pp3D; static →
// ppStatic; dynamic → ppDyn1 only when the second slot of the pair is loaded too; posture or coupled →
// ppPosturo.
Layout detailLayout(bool slot1Loaded, int type1, int mode1, bool slot2Loaded);

// The comparison page's score: slot 1 + 3 × slot 2 + 7 × slot 3 + 12 × slot 4 (slots 3 and 4 only in the
// four-frame layout), and its layout: above 4 pp4imgs; otherwise ppDyn2 for a dynamic slot 1, else pp2imgs;
// nothing when no slot is loaded.
int compareScore(bool slot1, bool slot2, bool slot3, bool slot4, bool fourFrames);
Layout compareLayout(int score, int type1);

// The engine windows' print request of `kind` 0-8; kind 0 is the comparison of curves when the curve window
// holds two measurements or more. None for another kind.
Layout printRequestLayout(int kind, int curveCount);

} // namespace pelta::documents
