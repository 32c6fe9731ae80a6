// "Cadrage de l'impression taille réelle": the footprint of a measurement on a panel at a fixed scale, the
// printable area of the chosen paper as a rectangle that follows the mouse, and "&Imprimer", which prints
// the part under the rectangle so that one millimetre of the platform is one millimetre on paper.
#pragma once

#include "real_size.h"
#include "report_data.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QSpinBox;

namespace pelta {
class AppSettings;
}

namespace pelta::documents {

class ReportEngine;

class RealSizeWindow : public QDialog {
    Q_OBJECT
public:
    // The measurement `id` (image, foot and display mode as its slot shows it) on a platform of
    // `platformMm`; `plateAcq` chooses the panel's scale. `settings` keeps the window's position and says
    // whether the print is previewed; `title` is the main window's caption. Everything outlives the window.
    RealSizeWindow(ReportEngine& engine, AppSettings& settings, int id, int image, int foot, int mode,
                   QSizeF platformMm, int plateAcq, const QString& title, const QString& shoeSize,
                   QWidget* parent = nullptr);
    ~RealSizeWindow() override;

    // The rectangle (panel pixels) that will be printed; moves it (kept inside the panel).
    QRectF printedRect() const;
    void moveRectTo(QPointF topLeft);
    void setFormat(int index);
    void setPageSize(int widthMm, int heightMm);
    // The document "&Imprimer" makes (also for the tests); problems are in its `problems`.
    Report makeReport();
    QString documentTitle() const;
    // Where the document goes instead of the preview or the printer (tests).
    void setSink(std::function<void(const Report&)> sink) { m_sink = std::move(sink); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void print();
    void updateLimits();
    ReportEngine& m_engine;
    AppSettings& m_settings;
    int m_id, m_image, m_foot, m_mode;
    QSizeF m_platform;
    double m_scale;
    QString m_title, m_shoe;
    QImage m_footprint;
    QPointF m_topLeft;
    QComboBox* m_format = nullptr;
    QSpinBox *m_width = nullptr, *m_height = nullptr;
    QWidget* m_panel = nullptr;
    std::function<void(const Report&)> m_sink;
};

} // namespace pelta::documents
