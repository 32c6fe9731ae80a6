// The prints of the practice program's windows: which layout each print asks for, the values it needs from
// the view slots and the current rows, and the preview (or, for tests, a sink that receives the document).
#pragma once

#include <layouts.h>
#include <report.h>

#include <QtGlobal>

#include <functional>

class QWidget;

namespace pelta {

class PageHost;

class ReportPrinting {
public:
    explicit ReportPrinting(PageHost& host);

    // "Imprimer" of the detail page: the layout of slot 1 (and its partner for a walk); nothing to print
    // gives nothing. With Ctrl held, the real-size window of slot 1 instead.
    void printDetail(QWidget* parent);
    void openRealSize(QWidget* parent);
    // "Imprimer" of the comparison page, by the score of its slots.
    void printComparison(QWidget* parent, bool fourFrames);
    // The mosaic of slot n's images first..last (over the foot of the slot).
    void printMosaic(QWidget* parent, int slot, int first, int last);
    void printPatientCard(QWidget* parent, int patientKey);
    // The list of the patient table (its user filter); `button` is disabled and the hourglass shown while it
    // is prepared.
    void printPatientList(QWidget* parent, QWidget* button);
    void printNotes(QWidget* parent, int patientKey);
    // An engine window's print request: kind 0-8 (low byte of the request), `detail` its high byte,
    // `argument` its second value. Called while the engine window waits, so its pictures can be saved.
    void printRequest(QWidget* parent, int kind, int detail, qint64 argument);
    // "Imprimer" of the video page: the sheet of slot n at pressure image `image`, with the picture of the
    // film `filmPath` (empty: none) at `positionMs`.
    void printVideoSheet(QWidget* parent, int slot, const QString& filmPath, qint64 positionMs, int image);

    // The layout of the last document shown (None when a print gave nothing).
    documents::Layout lastLayout() const { return m_last; }
    // Where documents go instead of the preview (tests); an empty function restores the preview.
    void setSink(std::function<void(const documents::Report&)> sink) { m_sink = std::move(sink); }

private:
    void show(QWidget* parent, documents::Layout layout, const documents::Report& report);
    PageHost& m_host;
    documents::Layout m_last = documents::Layout::None;
    std::function<void(const documents::Report&)> m_sink;
};

} // namespace pelta
