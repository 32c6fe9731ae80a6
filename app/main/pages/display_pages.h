// The pages that only show a measurement picture or a placeholder: the report, video and letter pages. The
// frame paints their display panels; these widgets lay them out and keep their captions in the current
// language. The analysis pages are in analysis_pages.h.
#pragma once

#include "captions.h"

#include <QWidget>

namespace pelta {

class PageHost;

// One display panel filling the page. `panel` is the host's panel number (1-7), or 0 for a panel the host
// does not paint (report, letter). `caption` and `note` (a sentence above the panel, none when null) are
// French source texts of this class's context.
class DisplayPage : public QWidget {
    Q_OBJECT
public:
    DisplayPage(PageHost& host, const QString& name, int panel, const char* caption,
                const char* note = nullptr, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* e) override;

private:
    Captions m_captions;
};

} // namespace pelta
