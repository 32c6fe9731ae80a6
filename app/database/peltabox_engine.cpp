// The engine API over the C functions of libpeltabox.
#include "engine_api.h"

#ifdef PELTA_HAVE_ENGINE
#include "peltabox/peltabox.h"
#endif

#include <algorithm>
#include <array>
#include <vector>

namespace pelta {
namespace {

// Upper bound, exclusive, of the colour slot indices that both engines accept. It is also the size
// of MissingEngine's colour array.
constexpr int kColorSlots = 37;

#ifdef PELTA_HAVE_ENGINE
// The application's return codes must equal the library's, so that codes pass through unchanged.
// The build stops if they differ.
static_assert(kEngineNotStored == PB_NOT_STORED && kEngineNotKept == PB_NOT_KEPT &&
              kEngineDeleteFailed == PB_DELETE_FAILED);
#endif

#ifdef PELTA_HAVE_ENGINE
// Each method converts Qt values into C arguments and returns the library's answer unchanged.
// Strings become UTF-8 char pointers and integers are narrowed.
class PeltaboxEngine final : public EngineApi {
public:
    int init(void* host, const QString& alias, int flags) override {
        // The UTF-8 buffer is a temporary that lives only until the end of this call.
        return PBInit(nullptr, host, alias.toUtf8().constData(), flags);
    }
    int exit() override { return PBExit(); }
    int checkDbVersion(const QString& alias, bool redefine) override {
        return PBCheckDBVersion(alias.toUtf8().constData(), redefine ? 1 : 0);
    }
    int translate(int language) override { return PBTranslate(language); }
    int version() override { return PBGetConfiguration(39); }
    // code is cast to uint8_t here and to int16_t in setConfiguration, so values outside those
    // types wrap.
    int config(int code, int value) override { return PBConfig(uint8_t(code), value); }
    int setConfiguration(int code, int value) override { return PBSetConfiguration(int16_t(code), value); }
    void saveIni() override { PBSaveIni(); }
    int unitPressure() override { return PBGetUnitPressure(); }
    int setUnitPressure(int value) override { return PBSetUnitPressure(value); }
    int measureSystem() override { return PBGetMesureSystem(); }
    int setLastUser(int user) override { return PBSetLastUser(user); }
    int lastUser() override { return PBGetLastUser(); }
    int setFilter(int f, int usb) override { return PBSetFilter(uint8_t(f), uint8_t(usb)); }
    int filter() override { return PBGetFilter(); }
    int usbFilter() override { return PBGetUsbFilter(); }
    int setPhases(int a, int b, int c) override { return PBSetPhasePas(a, b, c); }
    void isoPercentages(int* a, int* b, int* c) override {
        // The bytes are zeroed first, so any value the engine does not write reads as 0. a, b and
        // c must not be null.
        uint8_t pc[3] = {0, 0, 0};
        PBIsoGetPc(&pc[0], &pc[1], &pc[2]);
        *a = pc[0];
        *b = pc[1];
        *c = pc[2];
    }
    void setIsoPercentages(int a, int b, int c) override {
        // Each value is clamped before narrowing, so the uint8_t cast cannot wrap: 130 is sent as
        // 100, and -5 as 0.
        PBIsoSetPc(uint8_t(qBound(0, a, 100)), uint8_t(qBound(0, b, 100)), uint8_t(qBound(0, c, 100)));
    }
    // The engine keeps colours as 0x00BBGGRR.
    QColor color(int slot) override {
        // An index out of range gives an invalid QColor without calling the engine.
        if (slot < 0 || slot >= kColorSlots) return {};
        const uint32_t c = PBGetColor(slot);
        // Example: 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
    void setColor(int slot, const QColor& colour) override {
        // An invalid colour or slot is ignored. The packing mirrors color(), with red in the low
        // byte, and alpha is dropped.
        if (slot < 0 || slot >= kColorSlots || !colour.isValid()) return;
        PBSetColor(uint8_t(slot),
                   uint32_t(colour.red()) | uint32_t(colour.green()) << 8 | uint32_t(colour.blue()) << 16);
    }
    void initColors() override { PBInitColors(); }
    void measureToolHide() override { PBMesureHide(); }
    void measureToolClear() override { PBMesureClear(); }
    int loadData(int id) override { return PBLoadData(id, nullptr); }
    int recordedData(int id, QByteArray* images, QByteArray* forceRecords) override {
        // Both outputs are cleared first and assigned only at the end, so any early return leaves
        // them empty.
        if (images) images->clear();
        if (forceRecords) forceRecords->clear();
        // Loaded first, so that the sizes are those of the measurement the copies come from.
        const int loaded = PBLoadData(id, nullptr);
        if (loaded < 0) return loaded;
        int32_t imageBytes = 0, forceBytes = 0;
        // The sizes call must answer exactly 1; any other answer gives -1.
        if (PBGetDataSizes(id, &imageBytes, &forceBytes) != 1) return -1;
        QByteArray i(imageBytes, '\0'), f(forceBytes, '\0');
        if (PBLoadData(id, reinterpret_cast<uint8_t*>(i.data())) < 0) return -1;
        // Force records are optional. If their load fails, only they are dropped, and the images
        // and the first load's value still come back.
        if (forceBytes > 0 && PBLoadDataPost(id, reinterpret_cast<uint8_t*>(f.data())) < 0) f.clear();
        if (images) *images = i;
        if (forceRecords) *forceRecords = f;
        return loaded;
    }
    int footPressures(int id, int foot, FootPressures* out) override {
        // The first call, with no buffer, gives the geometry and the value count. The second must
        // fill exactly that many values, or -1 comes back with out left at its defaults. Success
        // returns 1, not the count; a count of 0 gives an empty list.
        if (out) *out = {};
        PBFootGeometry g{};
        const int32_t count = PBFootPressures(id, foot, &g, nullptr, 0);
        if (count < 0) return count;
        QList<float> values(count);
        if (PBFootPressures(id, foot, &g, values.data(), count) != count) return -1;
        if (out) {
            out->columns = g.columns;
            out->rows = g.rows;
            out->frames = g.frames;
            out->pitchX = g.pitchX;
            out->pitchY = g.pitchY;
            out->secondsPerFrame = g.secondsPerFrame;
            out->values = std::move(values);
        }
        return 1;
    }
    int type(int id) override { return PBType(id); }
    int imageCount(int id) override { return PBNbImg(id); }
    int time(int id, int image) override { return PBGetTime(id, image); }
    int frequency(int id) override { return PBGetFreq(id); }
    int deleteMeasurement(int id) override { return PBDelete(id); }
    void setRescueNote(const QString& note) override { PBSetRescueNote(note.toUtf8().constData()); }
    QString storeError() override {
        // A null buffer or an error answer gives an empty text, as text() shows.
        return text([](char* b, int32_t c) { return PBGetStoreError(b, c); });
    }
    QString lastKept() override {
        // Index -1 of the same query that keptRecordings walks from 0.
        return text([](char* b, int32_t c) { return PBGetRescueName(-1, b, c); });
    }
    QStringList keptRecordings() override {
        QStringList names;
        // A count of 0 or below gives an empty list. Empty names are skipped, so the list can be
        // shorter than the count.
        const int n = PBRescueCount();
        for (int i = 0; i < n; ++i) {
            const QString name = text([i](char* b, int32_t c) { return PBGetRescueName(i, b, c); });
            if (!name.isEmpty()) names << name;
        }
        return names;
    }
    QHash<QString, QString> keptInfo(const QString& name) override {
        const QByteArray key = name.toUtf8();
        const QString lines =
            text([&key](char* b, int32_t c) { return PBGetRescueInfo(key.constData(), b, c); });
        QHash<QString, QString> info;
        // Lines are "key=value" pairs, split at the first '=', so values may contain '='. Lines
        // with no key are skipped. Only values are percent-decoded: "note=left%20foot" gives "left
        // foot". A repeated key keeps its last value.
        for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                info.insert(line.left(eq),
                            QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(eq + 1).toUtf8())));
        }
        return info;
    }
    int storeKept(const QString& name) override { return PBRescueStore(name.toUtf8().constData()); }
    int discardKept(const QString& name) override { return PBRescueDiscard(name.toUtf8().constData()); }
    int create(int type, double weight, bool* videoRecorded) override {
        int16_t video = 0;
        // type is narrowed to uint8_t. The video flag is reported only when videoRecorded is
        // non-null.
        const int id = PBCreate(uint8_t(type), weight, &video);
        if (videoRecorded) *videoRecorded = video != 0;
        return id;
    }
    void validate() override { PBValidate(); }
    int pause() override { return PBPause(); }
    void cancel() override { PBCancel(); }
    void initDraw(void* window, const QRect& r) override {
        // Edges are sent as top, left, bottom, right, with bottom and right one past the
        // rectangle, each clamped to fit int16_t. Example: QRect(10, 20, 100, 50) sends 20, 10,
        // 70, 110.
        auto clip = [](int v) { return int16_t(qBound(0, v, 32767)); };
        PBInitDraw(window, clip(r.top()), clip(r.left()), clip(r.top() + r.height()),
                   clip(r.left() + r.width()));
    }
    int draw(int id, int image, int foot, int mode) override { return PBDraw(id, image, foot, mode); }
    int plateKind() override { return PBGetPlateAcq(); }
    int resultZone(int id, int foot, int firstRow, int firstColumn, int rowCount, int columnCount,
                   QList<ZoneResult>* out) override {
        if (out) out->clear();
        // The results are those of the current measurement: make `id` current first (nothing is read again
        // when it already is).  At most one result per image of the foot.
        const int loaded = PBLoadData(id, nullptr);
        if (loaded < 0) return loaded;
        const int images = PBNbImg(id);
        if (images < 0) return images;
        // The buffer holds two entries per image plus two: 40 images give 82 slots.
        std::vector<PBResultValues> values(static_cast<size_t>(images) * 2 + 2);
        const int n = PBResultZone(0, foot, firstRow, firstColumn, rowCount, columnCount, values.data(),
                                   static_cast<int32_t>(values.size()));
        if (out) {
            // Only the n entries the engine reports are copied; a negative n copies nothing and is
            // returned.
            for (int i = 0; i < n; ++i)
                out->append({values[size_t(i)].Surface, values[size_t(i)].PMax, values[size_t(i)].PMoy});
        }
        return n;
    }

    // ---- The analysis pages ----
    int result(int id, int image, int foot, ZoneResult* out) override {
        // Zeroed first, so out receives zeros when the engine writes nothing. out is written
        // whatever r says.
        PBResultValues v{0, 0, 0};
        const int r = PBResult(id, image, foot, &v);
        if (out) *out = {v.Surface, v.PMax, v.PMoy};
        return r;
    }
    int resultDetail(int id, int image, int foot, PartResult* upper, PartResult* lower) override {
        // Both records are zeroed and copied whatever r says, as in result().
        PBDistributionRecord a{0, 0, 0}, b{0, 0, 0};
        const int r = PBResultDet(id, image, foot, &a, &b);
        if (upper) *upper = {a.Surface, a.LoadPercent, a.PressureShare};
        if (lower) *lower = {b.Surface, b.LoadPercent, b.PressureShare};
        return r;
    }
    int resultPosture(int id, PostureResult* out) override {
        PBPostureParameters p{};
        const int r = PBResultPost(id, &p);
        // Aggregate initialisation is positional, so this list must follow the order of
        // PostureResult's members.
        if (out)
            *out = {p.PathLength,     p.SurfaceColumns, p.MeanSpeed, p.MeanSpeedX, p.MeanSpeedY,
                    p.SpeedVarianceX, p.SpeedVarianceY, p.MeanX,     p.MeanY};
        return r;
    }
    double valueAt(int id, int image, int foot, int x, int y) override {
        return PBGetValue(id, image, foot, x, y);
    }
    // Each format is read into the fixed 64-byte buffer of format(); an answer of 0 or below gives
    // an empty text.
    QString surfaceFormat() override { return format(&PBGetSurfFormat); }
    QString pressureFormat() override { return format(&PBGetPressureFormat); }
    QString traceFormat() override { return format(&PBGetPathFieldFormat); }
    void measureToolInit(void* window) override { PBMesureInit(window, 0xFFFFFF); }
    void measureToolShow(bool fresh) override { PBMesureShow(fresh ? 1 : 0); }
    int measureToolSet(int x, int y) override { return PBMesureSet(x, y); }
    void measureToolMove(int x, int y) override { PBMesureMove(x, y); }
    int move(int range, int direction) override { return PBMove(range, direction); }
    int rotateLeft(int range) override { return PBRotateLeft(range); }
    int rotateRight(int range) override { return PBRotateRight(range); }
    int center(int range) override { return PBCenter(range); }
    int saveModif() override { return PBSaveModif(); }
    int copyToClipboard(int id, int image, int foot, int mode, const QRect& r) override {
        // Edges are sent as left, top, right, bottom, with right and bottom one past the
        // rectangle. This order differs from initDraw's, and there is no clamping.
        return PBCopyToClipBoard(id, image, foot, mode, r.left(), r.top(), r.left() + r.width(),
                                 r.top() + r.height());
    }
    int saveToFile(int id, int image, int foot, int mode, const QRect& r, const QString& file) override {
        return PBSaveToFile(id, image, foot, mode, r.left(), r.top(), r.left() + r.width(),
                            r.top() + r.height(), file.toUtf8().constData());
    }
    void colorSample(void* window, const QRect& r, int step, bool transparent) override {
        PBColorSample(window, r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), int16_t(step),
                      transparent ? 1 : 0);
    }
    int repart(const QString& caption, int id, int image, int foot) override {
        // image is clamped to fit uint16_t, while foot is narrowed without a clamp.
        return PBRepart(caption.toUtf8().constData(), id, uint16_t(qBound(0, image, 65535)), uint8_t(foot));
    }
    void graphDynInit(const QString& caption, int kind, bool diagonal) override {
        PBGraphDynInit(caption.toUtf8().constData(), uint8_t(kind), diagonal ? 1 : 0);
    }
    int graphDynAdd(const QString& legend, int id) override {
        return PBGraphDynAdd(legend.toUtf8().constData(), id);
    }
    void graphDynShow() override { PBGraphDynShow(); }
    int graphDynCount() override { return PBGraphDynCount(); }
    int graphDynSP(int id, int foot, const QString& caption, bool modal) override {
        return PBGraphDynSP(id, foot, caption.toUtf8().constData(), modal ? 1 : 0);
    }
    int graphDynLR(int id, int image, int mode, const QString& caption, bool modal) override {
        return PBGraphDynLR(id, image, uint8_t(mode), caption.toUtf8().constData(), modal ? 1 : 0);
    }
    int exportMatrixDyn() override { return PBExportMatrixDyn(0); }
    int drawMulti(int id, int first, int last) override {
        // first below 1 or last above 32767 returns -5 without calling the engine.
        if (first < 1 || last > 32767) return -5;
        return PBDrawMulti(id, int16_t(first), int16_t(last));
    }
    double imageDelay(int id) override { return PBGetDelaiImage(id); }
    int phaseMarkers(int id, int foot, PhaseMarkers* out) override {
        // The four markers are zeroed and copied into out whatever r says.
        int32_t t[4] = {0, 0, 0, 0};
        const int r = PBGetTimeDyn(id, foot, &t[0], &t[1], &t[2], &t[3]);
        if (out) *out = {t[0], t[1], t[2], t[3]};
        return r;
    }
    int setPhaseMarker(int id, int foot, int marker, int image) override {
        return PBSetTimeDyn(id, foot, marker, image);
    }
    void saveConfig() override { PBSaveConfig(); }
    void restoreConfig() override { PBRestoreConfig(); }

    int startContinuous() override { return PBStartAcqContinue(); }
    int stopContinuous() override { return PBStopAcqContinue(); }
    int createStep(bool first, double weight, int* foot, QList<ZoneResult>* values) override {
        // Room for the longest contact the parameter window accepts.
        std::vector<PBResultValues> list(32767);
        // count starts at 0, so values stays empty when the engine reports nothing. Only count
        // entries of the 32767-entry buffer are copied.
        uint8_t side = 0;
        int32_t count = 0;
        const int id = PBCreateStepDyn(first ? 1 : 0, weight, &side, list.data(),
                                       static_cast<int32_t>(list.size()), &count);
        if (foot) *foot = side;
        if (values) {
            values->clear();
            for (int i = 0; i < count; ++i)
                values->append({list[size_t(i)].Surface, list[size_t(i)].PMax, list[size_t(i)].PMoy});
        }
        return id;
    }
    int modifyStep(int operation, int step, int second) override {
        return PBModifyStepDyn(operation, step, second);
    }
    int drawStep(int kind, int step) override { return PBDrawStepDyn(uint8_t(kind), step); }
    int live() override { return PBLive(); }
    int electroStabilogram(int points) override {
        // points is clamped to 1..32767 to fit int16_t.
        return PBElectroPosturo(int16_t(qBound(1, points, 32767)));
    }
    int tracePost(const QString& caption, int id, bool showData) override {
        return PBTracePost(caption.toUtf8().constData(), id, showData ? 1 : 0);
    }
    int show3D(const QString& caption, int id, int image, int foot) override {
        // An image outside 1..65535 returns -5 without calling the engine; foot is clamped to
        // 0..255.
        if (image < 1 || image > 65535) return -5;
        return PBShow3D(caption.toUtf8().constData(), id, uint16_t(image), uint8_t(qBound(0, foot, 255)));
    }
    int stabilogram(const QString& caption, int id, bool show) override {
        return PBStabilo(caption.toUtf8().constData(), id, show ? 1 : 0);
    }
    void spectrum(const QString& caption) override { PBGraphFFT(caption.toUtf8().constData()); }
    int postureComparison(const QString& caption1, const QString& caption2, int id1, int id2) override {
        return PBPostComp(caption1.toUtf8().constData(), caption2.toUtf8().constData(), id1, id2);
    }

private:
    // A text out of the engine whatever its length; empty when the engine answers with an error.
    template <typename Get> static QString text(Get get) {
        // First call with no buffer asks for the length; 0 or below gives an empty text. The
        // buffer has room for a terminator. The second call's answer is ignored, and the length is
        // the smaller of n and the text up to its first NUL: with n 5 and "abc" written, 3
        // characters.
        const int32_t n = get(nullptr, 0);
        if (n <= 0) return {};
        QByteArray buffer(n + 1, '\0');
        get(buffer.data(), n + 1);
        return QString::fromUtf8(buffer.constData(),
                                 qMin<qsizetype>(n, qsizetype(qstrlen(buffer.constData()))));
    }
    static QString format(int32_t (*get)(char*, int32_t)) {
        // The zeroed buffer keeps the text terminated. fromUtf8 then reads up to the first NUL,
        // and an answer of 0 or below gives an empty text.
        char buffer[64] = {0};
        const int n = get(buffer, int32_t(sizeof buffer));
        return n > 0 ? QString::fromUtf8(buffer) : QString();
    }
};
#else
// Built without the engine library: the database stays usable, measurements cannot be read.
class MissingEngine final : public EngineApi {
public:
    // init answers with a negative code. Settings calls answer 1 and change nothing, except the
    // last user, the iso percentages and the colours, which are kept in memory.
    int init(void*, const QString&, int) override { return -3; }
    int exit() override { return 1; }
    int checkDbVersion(const QString&, bool) override { return 1; }
    int translate(int) override { return 1; }
    int version() override { return 0; }
    int config(int, int) override { return 1; }
    int setConfiguration(int, int) override { return 1; }
    void saveIni() override {}
    int unitPressure() override { return 0; }
    int setUnitPressure(int) override { return 1; }
    int measureSystem() override { return 0; }
    int setLastUser(int user) override {
        // Kept only for this process; it starts at 1.
        m_user = user;
        return 1;
    }
    int lastUser() override { return m_user; }
    int setFilter(int, int) override { return 1; }
    int filter() override { return 0; }
    int usbFilter() override { return 15; }
    int setPhases(int, int, int) override { return 1; }
    void isoPercentages(int* a, int* b, int* c) override {
        *a = m_iso[0];
        *b = m_iso[1];
        *c = m_iso[2];
    }
    // Stored as given, without the 0..100 clamp of the engine-backed setter.
    void setIsoPercentages(int a, int b, int c) override { m_iso = {a, b, c}; }
    // Without the engine nothing is drawn; the colours chosen are only kept for the options window.
    QColor color(int slot) override { return slot >= 0 && slot < kColorSlots ? m_colors[slot] : QColor(); }
    void setColor(int slot, const QColor& colour) override {
        // An out-of-range slot is ignored, but an invalid colour is stored as given.
        if (slot >= 0 && slot < kColorSlots) m_colors[slot] = colour;
    }
    // Resets every slot to white, the same state as construction.
    void initColors() override { m_colors.fill(QColor(Qt::white)); }
    void measureToolHide() override {}
    void measureToolClear() override {}
    // Every measurement read and action answers with a failure code and clears or zeroes its
    // outputs.
    int loadData(int) override { return -1; }
    int recordedData(int, QByteArray* images, QByteArray* forceRecords) override {
        if (images) images->clear();
        if (forceRecords) forceRecords->clear();
        return -1;
    }
    int type(int) override { return -1; }
    int imageCount(int) override { return -1; }
    int time(int, int) override { return -1; }
    int frequency(int) override { return 0; }
    int deleteMeasurement(int) override { return -1; }
    void setRescueNote(const QString&) override {}
    QString storeError() override { return {}; }
    QString lastKept() override { return {}; }
    QStringList keptRecordings() override { return {}; }
    QHash<QString, QString> keptInfo(const QString&) override { return {}; }
    int storeKept(const QString&) override { return -7; }
    int discardKept(const QString&) override { return -1; }
    int create(int, double, bool* videoRecorded) override {
        if (videoRecorded) *videoRecorded = false;
        return -7;
    }
    void validate() override {}
    int pause() override { return 0; }
    void cancel() override {}
    void initDraw(void*, const QRect&) override {}
    int draw(int, int, int, int) override { return -2; }
    int plateKind() override { return 0; }
    int resultZone(int, int, int, int, int, int, QList<ZoneResult>* out) override {
        if (out) out->clear();
        return -1;
    }
    int result(int, int, int, ZoneResult* out) override {
        if (out) *out = {};
        return -1;
    }
    int resultDetail(int, int, int, PartResult* upper, PartResult* lower) override {
        if (upper) *upper = {};
        if (lower) *lower = {};
        return -1;
    }
    int resultPosture(int, PostureResult* out) override {
        if (out) *out = {};
        return -1;
    }
    double valueAt(int, int, int, int, int) override { return -1; }
    // Printf-style formats, so display code can still format numbers without the engine.
    QString surfaceFormat() override { return QStringLiteral("%5.1f"); }
    QString pressureFormat() override { return QStringLiteral("%5.1f"); }
    QString traceFormat() override { return QStringLiteral("%5.1f"); }
    void measureToolInit(void*) override {}
    void measureToolShow(bool) override {}
    int measureToolSet(int, int) override { return 0; }
    void measureToolMove(int, int) override {}
    int move(int, int) override { return -1; }
    int rotateLeft(int) override { return -1; }
    int rotateRight(int) override { return -1; }
    int center(int) override { return -1; }
    int saveModif() override { return -1; }
    int copyToClipboard(int, int, int, int, const QRect&) override { return 0; }
    int saveToFile(int, int, int, int, const QRect&, const QString&) override { return 0; }
    void colorSample(void*, const QRect&, int, bool) override {}
    int repart(const QString&, int, int, int) override { return -1; }
    void graphDynInit(const QString&, int, bool) override {}
    int graphDynAdd(const QString&, int) override { return -1; }
    void graphDynShow() override {}
    int graphDynCount() override { return 0; }
    int graphDynSP(int, int, const QString&, bool) override { return 0; }
    int graphDynLR(int, int, int, const QString&, bool) override { return 0; }
    int exportMatrixDyn() override { return -1; }
    int drawMulti(int, int, int) override { return -1; }
    double imageDelay(int) override { return -1; }
    int phaseMarkers(int, int, PhaseMarkers* out) override {
        if (out) *out = {0, 0, 0, 0};
        return 0;
    }
    int setPhaseMarker(int, int, int, int) override { return 0; }
    void saveConfig() override {}
    void restoreConfig() override {}
    int startContinuous() override { return -6; }
    int stopContinuous() override { return 1; }
    int createStep(bool, double, int* foot, QList<ZoneResult>* values) override {
        if (foot) *foot = 0;
        if (values) values->clear();
        return -6;
    }
    int modifyStep(int, int, int) override { return -1; }
    int drawStep(int, int) override { return -2; }
    int live() override { return 0; }
    int electroStabilogram(int) override { return 0; }
    int tracePost(const QString&, int, bool) override { return -1; }
    int show3D(const QString&, int, int, int) override { return -1; }
    int stabilogram(const QString&, int, bool) override { return -1; }
    void spectrum(const QString&) override {}
    int postureComparison(const QString&, const QString&, int, int) override { return -1; }

private:
    // Filled with white, because a default-constructed QColor is invalid.
    std::array<QColor, kColorSlots> m_colors = [] {
        std::array<QColor, kColorSlots> c;
        c.fill(QColor(Qt::white));
        return c;
    }();
    // Starting iso percentages returned until setIsoPercentages changes them.
    std::array<int, 3> m_iso{25, 50, 75};
    int m_user = 1;
};
#endif

} // namespace

// The engine is chosen at build time by PELTA_HAVE_ENGINE, and the caller owns the returned
// object.
std::unique_ptr<EngineApi> createPeltaboxEngine() {
#ifdef PELTA_HAVE_ENGINE
    return std::make_unique<PeltaboxEngine>();
#else
    return std::make_unique<MissingEngine>();
#endif
}

} // namespace pelta
