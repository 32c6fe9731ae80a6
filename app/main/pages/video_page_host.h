// The main window's side of the video page: the measurement of the selected slot on view panel 7, its row,
// the program's dialogs.
#pragma once

#include <video_page.h>

namespace pelta {

class PageHost;

class VideoPageHost final : public videos::VideoPageHost {
public:
    explicit VideoPageHost(PageHost& host)
        : m_host(host) {}

    Shown shown() override;
    int currentImage() override;
    void showImage(int image) override;
    QWidget* pressurePanel(QWidget* parent) override;
    store::Table& measurementRow() override;
    QString home() override;
    bool ask(const QString& text) override;
    void tell(const QString& text) override;
    QString chooseFile(const QString& filter) override;
    void configureEngine(int code, int value) override;
    void printSheet(const Sheet& sheet) override;
    void setWindow(QWidget* window) { m_window = window; }

private:
    PageHost& m_host;
    QWidget* m_window = nullptr;
};

} // namespace pelta
