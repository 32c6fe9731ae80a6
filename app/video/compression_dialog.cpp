/*
 * Builds the dialog that picks a codec and a quality, and keeps the accepted choice in one
 * function-local static so that askCompression shows the dialog only until a choice is accepted.
 * forgetCompression clears that choice and rememberCompression sets it directly. The combo box
 * stores each codec's enum value as item data and -1 for "Aucune", and choice() turns that back
 * into a Compression.
 */
#include "compression_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSlider>

namespace pelta::videos {

namespace {
// The choice of this program run (one interface thread).
std::optional<Compression>& runChoice() {
    // Function-local static, created on the first call and shared by every caller; there is no
    // locking, so it belongs to the interface thread.
    static std::optional<Compression> choice;
    return choice;
}
} // namespace

CompressionDialog::CompressionDialog(QWidget* parent)
    : QDialog(parent)
    , m_codecs(new QComboBox(this))
    , m_quality(new QSlider(Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("fmVideoCompression"));
    setWindowTitle(tr("Compression vidéo"));
    m_codecs->setObjectName(QStringLiteral("cbCodec"));
    // Only codecs that video::codecAvailable accepts are offered, in this order, each with its
    // enum value as item data.
    for (video::Codec c : {video::Codec::Mpeg4, video::Codec::H264, video::Codec::Mjpeg})
        if (video::codecAvailable(c)) m_codecs->addItem(video::codecName(c), int(c));
    // choice() reads any negative item data, such as this -1, as "store the file as it is".
    m_codecs->addItem(tr("Aucune"), -1);
    m_quality->setObjectName(QStringLiteral("tbQuality"));
    m_quality->setRange(1, 100);
    m_quality->setValue(75);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Compresseur"), m_codecs);
    form->addRow(tr("Qualité"), m_quality);
    form->addRow(buttons);
}

Compression CompressionDialog::choice() const {
    Compression c;
    const int codec = m_codecs->currentData().toInt();
    // Example: the "Aucune" item carries -1, so reencode is false and codec keeps its default
    // Mpeg4; quality is copied in either case.
    c.reencode = codec >= 0;
    if (c.reencode) c.codec = video::Codec(codec);
    c.quality = m_quality->value();
    return c;
}

std::optional<Compression> askCompression(QWidget* parent) {
    // A remembered choice is returned without showing the dialog.
    if (runChoice()) return runChoice();
    CompressionDialog dialog(parent);
    // Cancel leaves the remembered choice empty, so the next call shows the dialog again.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    runChoice() = dialog.choice();
    return runChoice();
}

void forgetCompression() {
    runChoice().reset();
}

void rememberCompression(const Compression& choice) {
    runChoice() = choice;
}

} // namespace pelta::videos
