/*
 * Keeps a measurement in a rescue file when storing it fails, and reads it back. Each file starts
 * with a magic line and percent-encoded key=value header lines, ended by a blank line. The raw
 * image bytes and force-sample bytes follow. The header records both payload sizes and a SHA-256
 * of the payload, which read checks before rebuilding a TAcqui. setError rewrites a file with a
 * new error text, and headerText, names and pathOf inspect the folder.
 */
#include "rescue_file.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <cstring>

namespace pelta::engine::rescue {

namespace {

// parse rejects any file whose first line is not exactly this.
const QByteArray kMagic = QByteArrayLiteral("PELTABOX RESCUE 1");
// A header larger than this is not one of ours (the note and the message are short texts).
constexpr qsizetype kMaxHeader = 1 << 20;

QString folderOf(const QString& home) {
    return QDir(home).filePath(QLatin1String(kFolder));
}

// The digest covers the images followed by the samples. It is hex text so it compares directly
// with the header's Sha256 value.
QByteArray digestOf(const QByteArray& images, const QByteArray& samples) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(images);
    h.addData(samples);
    return h.result().toHex();
}

// Values are percent-encoded so a CR or LF inside one cannot end its line or the header.
void put(QByteArray& out, const char* key, const QString& value) {
    out += key;
    out += '=';
    out += encodeValue(value);
    out += '\n';
}

void put(QByteArray& out, const char* key, long long value) {
    put(out, key, QString::number(value));
}

// The header's fields by key, and where the payload starts; false when `file` is not a kept recording.
bool parse(const QByteArray& file, QHash<QByteArray, QByteArray>& fields, qsizetype* payload,
           QByteArray* text) {
    // Encoded values never contain a newline, so the first "\n\n" is the end of the header.
    const qsizetype end = file.indexOf("\n\n");
    if (end < 0 || end > kMaxHeader) return false;
    const QList<QByteArray> lines = file.left(end).split('\n');
    if (lines.isEmpty() || lines.front() != kMagic) return false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        // A line with no '=' or with an empty key rejects the whole file. For a repeated key, the
        // last value wins.
        if (eq <= 0) return false;
        fields.insert(lines[i].left(eq), lines[i].mid(eq + 1));
        // The collected text is the header lines after the magic, in their encoded form.
        if (text) *text += lines[i] + '\n';
    }
    if (payload) *payload = end + 2;
    return true;
}

// An unreadable file gives an empty result with error set. An empty file gives an empty result
// with error left unset, which read tells apart.
QByteArray readAll(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return {};
    }
    return f.readAll();
}

// Names are the millisecond timestamp, a six-digit counter and kSuffix. The counter is shared by
// every call, and each taken name moves on to the next counter value.
QString uniqueName(const QString& folder) {
    static QAtomicInt counter;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (;;) {
        const QString name = QStringLiteral("%1-%2%3")
                                 .arg(stamp)
                                 .arg(counter.fetchAndAddOrdered(1) % 1000000, 6, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(kSuffix));
        if (!QFileInfo::exists(QDir(folder).filePath(name))) return name;
    }
}

// QSaveFile replaces the target only on commit, so a failed write leaves any previous file as it
// was.
bool save(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

// Samples are written only for the coupled kind; otherwise the Samples size is 0.
QByteArray build(const TAcqui& m, const QDateTime& created, const QString& storeError, const QString& note) {
    const QByteArray images(reinterpret_cast<const char*>(m.Images.data()), qsizetype(m.Images.size()));
    const QByteArray samples = m.Kind == kCoupled
                                   ? QByteArray(reinterpret_cast<const char*>(m.CoupledData.data()),
                                                qsizetype(m.CoupledData.size() * sizeof(ForceSample)))
                                   : QByteArray();
    QByteArray out = kMagic + '\n';
    // The time is written with an explicit UTC offset so read can rebuild the same instant.
    put(out, "Created", created.toOffsetFromUtc(created.offsetFromUtc()).toString(Qt::ISODateWithMs));
    put(out, "TypeAcq", m.Kind);
    put(out, "NbImages", m.NbImages);
    put(out, "DimImage", m.DimImage);
    put(out, "Frequence", static_cast<long long>(m.Rate));
    put(out, "ID_Pla", m.Plate.kind);
    // Seventeen significant digits let the weight read back as the same double.
    put(out, "Poids", QString::number(m.Weight, 'g', 17));
    if (m.Kind == kCoupled) {
        put(out, "CodeType", m.CodeType);
        put(out, "Situation", m.Situation);
        put(out, "TypePatient", m.TypePatient);
        put(out, "Pointure", m.Pointure);
        put(out, "Duree", m.PostureDuration);
        put(out, "PostureFrequence", m.PostureFrequency);
    }
    // Error and Note are always written, even when empty, and read accepts them missing.
    put(out, "Error", storeError);
    put(out, "Note", note);
    // These sizes let read split the payload and detect a cut or padded file.
    put(out, "Images", images.size());
    put(out, "Samples", samples.size());
    put(out, "Sha256", QString::fromLatin1(digestOf(images, samples)));
    out += '\n';
    out += images;
    out += samples;
    return out;
}

} // namespace

// Only '%', CR and LF are escaped, and fromPercentEncoding in decodeValue reverses exactly these.
// For example, "a%b" becomes "a%25b".
QByteArray encodeValue(const QString& value) {
    QByteArray out;
    for (const char c : value.toUtf8()) {
        if (c == '%')
            out += "%25";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

QString decodeValue(const QByteArray& value) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
}

// Returns the file name alone, not its path, or an empty string with error set.
QString write(const QString& home, const TAcqui& m, const QString& storeError, const QString& note,
              QString* error) {
    const QString folder = folderOf(home);
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return {};
    }
    const QString name = uniqueName(folder);
    if (!save(QDir(folder).filePath(name), build(m, QDateTime::currentDateTime(), storeError, note), error))
        return {};
    return name;
}

// A failure before the digest check leaves m untouched. A stream-size mismatch after it leaves m
// reset to a default TAcqui.
bool read(const QString& path, TAcqui& m, Header* header, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QString why;
    const QByteArray file = readAll(path, &why);
    if (file.isEmpty()) return fail(why.isEmpty() ? QStringLiteral("empty file") : why);
    QHash<QByteArray, QByteArray> f;
    qsizetype payload = 0;
    if (!parse(file, f, &payload, nullptr)) return fail(QStringLiteral("not a kept recording"));
    // A missing key decodes to an empty string, whose conversion fails and clears ok.
    auto number = [&f](const char* key, bool* ok) { return decodeValue(f.value(key)).toLongLong(ok); };
    bool ok = true, all = true;
    const long long kind = number("TypeAcq", &ok);
    all = all && ok;
    const long long n = number("NbImages", &ok);
    all = all && ok;
    const long long dim = number("DimImage", &ok);
    all = all && ok;
    const long long rate = number("Frequence", &ok);
    all = all && ok;
    const long long plate = number("ID_Pla", &ok);
    all = all && ok;
    const double weight = decodeValue(f.value("Poids")).toDouble(&ok);
    all = all && ok;
    const long long imagesSize = number("Images", &ok);
    all = all && ok;
    const long long samplesSize = number("Samples", &ok);
    all = all && ok;
    // NbImages and DimImage must fit the 16-bit fields. The sample bytes must be a whole number of
    // ForceSample records.
    if (!all || !isKnownAcqKind(int(kind)) || n < 0 || n > 65535 || dim <= 0 || dim > 65535 ||
        imagesSize < 0 || samplesSize < 0 || samplesSize % qsizetype(sizeof(ForceSample)) != 0)
        return fail(QStringLiteral("invalid header"));
    // For example, with a payload start of 100, 5000 image bytes and 0 sample bytes, the file must
    // be exactly 5100 bytes long.
    if (payload + imagesSize + samplesSize != file.size()) return fail(QStringLiteral("cut or padded file"));
    const QByteArray images = file.mid(payload, imagesSize);
    const QByteArray samples = file.mid(payload + imagesSize, samplesSize);
    if (digestOf(images, samples) != f.value("Sha256")) return fail(QStringLiteral("damaged file"));

    // m is reset so every field the header does not carry keeps its default.
    m = TAcqui();
    m.Kind = static_cast<uint8_t>(kind);
    m.NbImages = static_cast<uint16_t>(n);
    m.DimImage = static_cast<uint16_t>(dim);
    // The stored image bytes must be exactly what the counts imply, expectedStreamSize.
    if (static_cast<long long>(m.expectedStreamSize()) != imagesSize)
        return fail(QStringLiteral("the image stream does not match the counts"));
    m.Rate = static_cast<float>(rate);
    m.updateImageInterval();
    m.Plate.kind = static_cast<int>(plate);
    m.Weight = weight;
    m.Images.assign(images.begin(), images.end());
    if (m.Kind == kCoupled) {
        m.CoupledData.resize(static_cast<size_t>(samplesSize) / sizeof(ForceSample));
        if (!m.CoupledData.empty())
            std::memcpy(m.CoupledData.data(), samples.constData(), size_t(samplesSize));
        m.CodeType = decodeValue(f.value("CodeType"));
        m.Situation = decodeValue(f.value("Situation"));
        // The coupled fields ignore ok: a missing or unreadable one becomes 0.
        m.TypePatient = static_cast<uint8_t>(number("TypePatient", &ok));
        m.Pointure = static_cast<int16_t>(number("Pointure", &ok));
        m.PostureDuration = static_cast<int32_t>(number("Duree", &ok));
        m.PostureFrequency = static_cast<int32_t>(number("PostureFrequence", &ok));
    }
    if (header) {
        // An unparsable Created gives an invalid QDateTime rather than a failure.
        header->created = QDateTime::fromString(decodeValue(f.value("Created")), Qt::ISODateWithMs);
        header->error = decodeValue(f.value("Error"));
        header->note = decodeValue(f.value("Note"));
    }
    return true;
}

// Returns the encoded header lines, or an empty array for an unreadable file or one that is not a
// rescue file.
QByteArray headerText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The header is read alone: the images may be large.
    QByteArray head;
    // The read stops once the blank line arrives or the header passes kMaxHeader, and parse then
    // rejects an oversized header.
    while (!file.atEnd() && head.size() <= kMaxHeader) {
        head += file.read(64 * 1024);
        if (head.contains("\n\n")) break;
    }
    QHash<QByteArray, QByteArray> fields;
    QByteArray text;
    return parse(head, fields, nullptr, &text) ? text : QByteArray();
}

// The whole file is rebuilt from what read recovers, keeping its creation time and note, and the
// digest is recomputed. A file that fails to read is left unchanged.
bool setError(const QString& path, const QString& storeError, QString* error) {
    TAcqui m;
    Header h;
    if (!read(path, m, &h, error)) return false;
    return save(path, build(m, h.created, storeError, h.note), error);
}

// Name order follows the timestamp that uniqueName puts first.
QStringList names(const QString& home) {
    return QDir(folderOf(home))
        .entryList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files, QDir::Name);
}

// Names with a path separator or a leading dot are refused, so the path stays inside the rescue
// folder and hidden entries are excluded.
QString pathOf(const QString& home, const QString& name) {
    if (name.isEmpty() || !name.endsWith(QLatin1String(kSuffix)) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.')))
        return {};
    return QDir(folderOf(home)).filePath(name);
}

} // namespace pelta::engine::rescue
