// The choice of codec and quality for storing films, asked once per program run.
#pragma once

#include "measurement_videos.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QSlider;

namespace pelta::videos {

// "Compression vidéo": the codecs this FFmpeg can write (MPEG-4, H.264, MJPEG) and "Aucune" (the file as
// it is), and a quality 1 … 100.
class CompressionDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompressionDialog(QWidget* parent = nullptr);
    Compression choice() const;
    QComboBox* codecs() const { return m_codecs; }
    QSlider* quality() const { return m_quality; }

private:
    QComboBox* m_codecs;
    QSlider* m_quality;
};

// The choice of this run: the dialog the first time (and after forgetCompression()); nothing when it is
// cancelled (and it is asked again next time).
std::optional<Compression> askCompression(QWidget* parent);
// After a failed compression: the next store asks again.
void forgetCompression();
// Sets the choice of this run without asking (tests, and a choice made elsewhere).
void rememberCompression(const Compression& choice);

} // namespace pelta::videos
