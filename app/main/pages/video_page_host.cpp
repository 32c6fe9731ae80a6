/*
 * Answers the video page's questions from the main window's state. The selected view slot supplies
 * the measurement's type, foot, image count, duration and current image. Engine, data module,
 * settings, printing and dialogs are reached through the PageHost. Dialogs and printing are
 * parented to the widget given to setWindow, which is null until it is called.
 */
#include "video_page_host.h"

#include "app_settings.h"
#include "data_module.h"
#include "dialogs.h"
#include "display_panel.h"
#include "engine_api.h"
#include "page_host.h"
#include "report_printing.h"
#include "view_slots.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace pelta {

VideoPageHost::Shown VideoPageHost::shown() {
    ViewSlots& views = m_host.viewSlots();
    const ViewSlot& s = views.slot(views.selected());
    Shown out;
    out.present = !s.isEmpty();
    out.type = s.type;
    // Only a dynamic slot whose foot is 2 reports foot 2; every other slot reports 1.
    out.foot = s.type == ViewSlots::kDynamic && s.foot == 2 ? 2 : 1;
    out.measurementImages = s.imageCount;
    // Starts as the slot's full count and is narrowed below for dynamic measurements only.
    out.images = s.imageCount;
    if (s.type == ViewSlots::kDynamic) {
        // The foot's active images; the engine's current measurement is the slot's.
        m_host.engine().loadData(s.id);
        // When the engine reports 0 or fewer active images, images keeps the slot's full count.
        const int active = PBGetLastValidImgDyn(out.foot);
        if (active > 0) out.images = active;
    }
    out.durationMs = s.duration;
    return out;
}

int VideoPageHost::currentImage() {
    ViewSlots& views = m_host.viewSlots();
    return views.slot(views.selected()).currentImage;
}

void VideoPageHost::showImage(int image) {
    ViewSlots& views = m_host.viewSlots();
    const int n = views.selected();
    // Steps forward from the first image: image 1 takes no step and image 5 takes four calls to
    // next. Any value below 2 ends on the first image.
    views.first(n);
    for (int k = 1; k < image; ++k)
        views.next(n);
    // Repaints panel 7, the panel number pressurePanel also builds for the video page.
    views.repaint(n, 7);
}

QWidget* VideoPageHost::pressurePanel(QWidget* parent) {
    return m_host.makePanel(7, parent);
}

store::Table& VideoPageHost::measurementRow() {
    return m_host.data().tMes();
}

QString VideoPageHost::home() {
    return m_host.settings().home();
}

bool VideoPageHost::ask(const QString& text) {
    return dialogs().confirm(m_window, text);
}

void VideoPageHost::tell(const QString& text) {
    dialogs().error(m_window, text, QCoreApplication::translate("pelta::VideoPageHost", "Vidéo"));
}

QString VideoPageHost::chooseFile(const QString& filter) {
    return QFileDialog::getOpenFileName(
        m_window, QCoreApplication::translate("pelta::VideoPageHost", "Associer une vidéo"), home(), filter);
}

void VideoPageHost::configureEngine(int code, int value) {
    m_host.engine().setConfiguration(code, value);
}

void VideoPageHost::printSheet(const Sheet& sheet) {
    ViewSlots& views = m_host.viewSlots();
    // Prints for the selected slot, passing the film path, the position in milliseconds and the
    // image carried by the sheet.
    m_host.printing().printVideoSheet(m_window, views.selected(), sheet.filmPath, sheet.positionMs,
                                      sheet.image);
}

} // namespace pelta
