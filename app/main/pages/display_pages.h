// The pages that only show measurements: the detail analysis, the comparison of four measurements, and the
// report, video and letter pages. The frame paints their display panels; these widgets lay them out and
// keep their captions in the current language.
#pragma once

#include "captions.h"

#include <QWidget>

namespace pelta {

class PageHost;

// One display panel filling the page. `panel` is the host's panel number (1-7), or 0 for a panel the host
// does not paint (report, letter). `caption` is a French source text of this class's context.
class DisplayPage : public QWidget {
    Q_OBJECT
public:
    DisplayPage(PageHost& host, const QString& name, int panel, const char* caption,
                QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* e) override;

private:
    Captions m_captions;
};

// The comparison page: the frames of slots 1-4 (panels 3-6) in two rows.
class CompareDisplayPage : public QWidget {
    Q_OBJECT
public:
    explicit CompareDisplayPage(PageHost& host, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* e) override;

private:
    Captions m_captions;
};

} // namespace pelta
