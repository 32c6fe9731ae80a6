/*
 * Builds printed documents from the host's view slots and database rows, and passes each one to
 * show(). show() records the layout and sends the report either to the test sink or to the
 * preview, after listing any drawing problems. Each print first sets `m_last` to None, so a print
 * that returns early leaves lastLayout() at None. Each print that draws creates its own report
 * engine. The Hourglass lives in an inner scope, so the wait cursor is restored before show()
 * opens the preview or a message.
 */
#include "report_printing.h"

#include "dialogs.h"
#include "pages/page_host.h"
#include "view_slots.h"

#include <data_module.h>
#include <engine_api.h>
#include <exam_reports.h>
#include <real_size_window.h>
#include <record_reports.h>
#include <report_engine.h>
#include <report_preview.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace pelta {

using namespace documents;

namespace {

// Translations here use the "pelta::ReportPrinting" context, because these free functions have no
// tr().
QString text(const char* source) {
    return QCoreApplication::translate("pelta::ReportPrinting", source);
}

// The hourglass while a document is prepared.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

// A view slot as the documents see it; nothing for an empty slot or rows that cannot be read (said).
std::optional<MeasureView> viewOf(PageHost& host, QWidget* parent, int n) {
    const ViewSlot& s = host.viewSlots().slot(n);
    if (s.isEmpty()) return std::nullopt;
    // The exam context is read from the database through the slot's measurement key. A failure is
    // shown in `parent` and gives no view.
    const Result<ExamContext> c = loadExamContext(host.data().db(), host.data().home(), s.measureKey);
    if (!c) {
        dialogs().inform(parent, c.message());
        return std::nullopt;
    }
    MeasureView v;
    v.context = c.value();
    v.id = s.id;
    v.type = s.type;
    v.image = s.currentImage;
    v.foot = s.foot;
    v.mode = s.mode;
    v.iso = s.iso;
    // An all-zero iso triple in the slot means none was set, so the host's default is used.
    if (v.iso == std::array<int, 3>{0, 0, 0}) v.iso = host.defaultIso();
    return v;
}

FieldUnits unitsOf(PageHost& host) {
    return FieldUnits{host.weightUnit(), host.heightUnit()};
}

} // namespace

ReportPrinting::ReportPrinting(PageHost& host)
    : m_host(host) {}

void ReportPrinting::show(QWidget* parent, Layout layout, const Report& report) {
    m_last = layout;
    // With a sink set, the report goes there without any message or preview.
    if (m_sink) {
        m_sink(report);
        return;
    }
    // What could not be drawn is said; the document is shown with its empty boxes all the same.
    if (!report.problems.isEmpty()) dialogs().inform(parent, report.problems.join(QLatin1Char('\n')));
    previewReport(report, parent);
}

void ReportPrinting::printDetail(QWidget* parent) {
    m_last = Layout::None;
    // Ctrl+Imprimer opens the real-size window instead of a document, so `m_last` stays None.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
        openRealSize(parent);
        return;
    }
    ViewSlots& v = m_host.viewSlots();
    const ViewSlot& s1 = v.slot(1);
    // The layout depends on slot 1 (filled, its type and its mode) and on whether slot 2 is
    // filled. None means nothing to print.
    const Layout layout = detailLayout(!s1.isEmpty(), s1.type, s1.mode, !v.slot(2).isEmpty());
    if (layout == Layout::None) return;
    Report report;
    {
        Hourglass wait;
        const std::optional<MeasureView> first = viewOf(m_host, parent, 1);
        if (!first) return;
        std::unique_ptr<ReportEngine> engine = createReportEngine();
        const FieldUnits units = unitsOf(m_host);
        switch (layout) {
        case Layout::Static:
            report = staticReport(*engine, *first, units);
            break;
        case Layout::Dyn1: {
            const std::optional<MeasureView> second = viewOf(m_host, parent, 2);
            // A walk layout needs both slots readable. If slot 2 fails, there is no document at
            // all.
            if (!second) return;
            report = dynamicReport(*engine, *first, *second, units);
            break;
        }
        case Layout::Posturo:
            report = postureReport(*engine, *first, units);
            break;
        case Layout::ThreeD:
            report = threeDReport(*engine, *first, units);
            break;
        default:
            return;
        }
    }
    show(parent, layout, report);
}

void ReportPrinting::printVideoSheet(QWidget* parent, int slot, const QString& filmPath, qint64 positionMs,
                                     int image) {
    m_last = Layout::None;
    Report report;
    {
        Hourglass wait;
        std::optional<MeasureView> view = viewOf(m_host, parent, slot);
        if (!view) return;
        // An image of 1 or more overrides the slot's current image. Zero or less keeps the image
        // shown in the slot.
        if (image >= 1) view->image = image;
        // A measurement that is not a walk is printed whole.
        if (view->type != PB_TYPE_DYNAMIC) view->foot = 0;
        std::unique_ptr<ReportEngine> engine = createReportEngine();
        report = videoReport(*engine, *view, videoSheetFrame(filmPath, positionMs), unitsOf(m_host));
    }
    show(parent, Layout::Video, report);
}

void ReportPrinting::openRealSize(QWidget* parent) {
    const ViewSlot& s = m_host.viewSlots().slot(1);
    if (s.isEmpty()) return;
    const Result<Platform> platform = loadPlatform(m_host.data().db(), s.id);
    const Result<ExamContext> c = loadExamContext(m_host.data().db(), m_host.data().home(), s.measureKey);
    if (!platform || !c) {
        dialogs().inform(parent, !platform ? platform.message() : c.message());
        return;
    }
    std::unique_ptr<ReportEngine> engine = createReportEngine();
    // A mode outside the range from PB_MODE_NORMAL to PB_MODE_CONTACT_DURATION falls back to
    // PB_MODE_NORMAL.
    const int mode = s.mode >= PB_MODE_NORMAL && s.mode <= PB_MODE_CONTACT_DURATION ? s.mode : PB_MODE_NORMAL;
    // The window gets the platform's size and kind, the title of the parent's top window (empty
    // without a parent) and the examination's shoe size.
    RealSizeWindow window(*engine, m_host.settings(), s.id, s.currentImage, s.foot, mode,
                          platform.value().sizeMm, platform.value().kind,
                          parent ? parent->window()->windowTitle() : QString(), c.value().exam.shoeSize,
                          parent);
    dialogs().run(&window);
}

void ReportPrinting::printComparison(QWidget* parent, bool fourFrames) {
    m_last = Layout::None;
    ViewSlots& v = m_host.viewSlots();
    // The score is built from which of the four slots are filled and from the four-frames choice.
    // compareLayout turns it, with slot 1's type, into a layout.
    const int score = compareScore(!v.slot(1).isEmpty(), !v.slot(2).isEmpty(), !v.slot(3).isEmpty(),
                                   !v.slot(4).isEmpty(), fourFrames);
    const Layout layout = compareLayout(score, v.slot(1).type);
    if (layout == Layout::None) return;
    Report report;
    {
        Hourglass wait;
        std::vector<MeasureView> views;
        // Four views for FourImages, two otherwise. An empty or unreadable slot becomes a default
        // MeasureView, so each later view keeps its position in the vector.
        for (int n = 1; n <= (layout == Layout::FourImages ? 4 : 2); ++n)
            views.push_back(viewOf(m_host, parent, n).value_or(MeasureView()));
        std::unique_ptr<ReportEngine> engine = createReportEngine();
        report = comparisonReport(*engine, layout, views, unitsOf(m_host));
    }
    show(parent, layout, report);
}

void ReportPrinting::printMosaic(QWidget* parent, int slot, int first, int last) {
    m_last = Layout::None;
    Report report;
    {
        Hourglass wait;
        std::optional<MeasureView> view = viewOf(m_host, parent, slot);
        if (!view) return;
        // The mosaic numbers the images over both feet: the right foot's follow the left foot's.
        if (view->type == PB_TYPE_DYNAMIC && view->foot == 2) {
            // For example, with 20 images per foot, images 1..5 of the right foot become 21..25.
            const int perFoot = m_host.engine().imageCount(view->id);
            first += perFoot;
            last += perFoot;
        }
        std::unique_ptr<ReportEngine> engine = createReportEngine();
        report = mosaicReport(*engine, *view, first, last, unitsOf(m_host));
    }
    show(parent, Layout::Mosaic, report);
}

void ReportPrinting::printPatientCard(QWidget* parent, int patientKey) {
    m_last = Layout::None;
    Report report;
    {
        Hourglass wait;
        const Result<PracticeHeader> practice = loadPracticeHeader(m_host.data().db(), m_host.data().home());
        const Result<PatientFields> patient = loadPatient(m_host.data().db(), patientKey);
        if (!practice || !patient) {
            dialogs().inform(parent, !practice ? practice.message() : patient.message());
            return;
        }
        report = patientCardReport(practice.value(), patient.value(), unitsOf(m_host));
    }
    show(parent, Layout::FichePatient, report);
}

void ReportPrinting::printPatientList(QWidget* parent, QWidget* button) {
    m_last = Layout::None;
    // The guard tracks whether the button still exists after the preview, and `wasEnabled`
    // restores the button's earlier state rather than forcing it on.
    const QPointer<QWidget> guard(button);
    const bool wasEnabled = button && button->isEnabled();
    if (button) button->setEnabled(false);
    Report report;
    bool ok = false;
    {
        Hourglass wait;
        const Result<PracticeHeader> practice = loadPracticeHeader(m_host.data().db(), m_host.data().home());
        const Result<QList<PatientListRow>> rows =
            loadPatientList(m_host.data().db(), m_host.data().userFilter());
        if (!practice || !rows) {
            // The practice header's message wins when both reads failed. No document is shown, but
            // the button is still restored below.
            dialogs().inform(parent, !practice ? practice.message() : rows.message());
        } else {
            report = patientListReport(practice.value(), rows.value(), QDate::currentDate());
            ok = true;
        }
    }
    if (ok) show(parent, Layout::ListPatient, report);
    if (guard) guard->setEnabled(wasEnabled);
}

void ReportPrinting::printNotes(QWidget* parent, int patientKey) {
    m_last = Layout::None;
    Report report;
    {
        Hourglass wait;
        const Result<PracticeHeader> practice = loadPracticeHeader(m_host.data().db(), m_host.data().home());
        const Result<PatientFields> patient = loadPatient(m_host.data().db(), patientKey);
        const Result<QList<EarlierExam>> exams = loadEarlierExams(m_host.data().db(), patientKey);
        if (!practice || !patient || !exams) {
            // Only the first failing read is reported: practice, then patient, then earlier exams.
            dialogs().inform(parent, !practice  ? practice.message()
                                     : !patient ? patient.message()
                                                : exams.message());
            return;
        }
        report = notesReport(practice.value(), patient.value(), exams.value());
    }
    show(parent, Layout::Notes, report);
}

void ReportPrinting::printRequest(QWidget* parent, int kind, int detail, qint64 argument) {
    m_last = Layout::None;
    // The engine is created before anything else because the layout for the request kind comes
    // from it.
    std::unique_ptr<ReportEngine> engine = createReportEngine();
    const Layout layout = printRequestLayout(*engine, kind);
    if (layout == Layout::None) return;
    Report report;
    {
        Hourglass wait;
        // The slot the request is about: slot 1 (kinds 2, 3, 4), else slot 1 for the common fields.
        std::optional<MeasureView> view = viewOf(m_host, parent, 1);
        // Layouts other than Posturo still print when slot 1 is empty, with a default view.
        MeasureView v = view.value_or(MeasureView());
        if (layout == Layout::Posturo) {
            // The trace window that asked is open: its trace goes into the report.
            if (!view) return;
            report = postureReport(*engine, v, unitsOf(m_host), true);
        } else {
            // The posture comparison has no picture export: the window as shown goes into its report.
            const QImage shown = layout == Layout::PostComp && parent ? parent->grab().toImage() : QImage();
            report = windowReport(*engine, layout, v, detail, argument, unitsOf(m_host), shown);
        }
    }
    // The superposition and the left/right curves print only with their picture.
    if ((layout == Layout::GrDynSP || layout == Layout::GrDynLR) && !report.problems.isEmpty()) {
        if (layout == Layout::GrDynSP)
            dialogs().inform(parent, text(QT_TRANSLATE_NOOP("pelta::ReportPrinting",
                                                            "Impossible de créer le graphique !")));
        return;
    }
    show(parent, layout, report);
}

} // namespace pelta
