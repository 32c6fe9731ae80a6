/*
 * Adapts the libpeltabox C interface to Qt for the layouts: each virtual method makes one library
 * call, turning file names into UTF-8 bytes, narrowing sizes and indexes to the integer widths the
 * library takes, and turning its answers back into format text, unit names and colors. Every
 * picture save except saveDistribution and saveTrace first rejects a size outside 1–8192 pixels
 * per side. Except saveColorScale, the saves count only a library return of 1 as written. The open
 * and close pairs create and dispose of the engine windows whose pictures the window saves write.
 * A test can override any single method.
 */
#include "report_engine.h"

#include "open_formats.h"

#include <QByteArray>

namespace pelta::documents {

namespace {
QString formatOf(int32_t (*get)(char*, int32_t)) {
    // Zero-filled, so the text ends at the first zero byte after whatever the library writes; the
    // library is told the buffer holds 64 bytes.
    char buffer[64] = {};
    get(buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}
QByteArray name(const QString& file) {
    // The returned bytes live until the end of the full expression of the call, so constData stays
    // valid for the library call it is passed to.
    return file.toUtf8();
}
QColor fromWindows(uint32_t c) {
    // The low byte is red, the next green and the third blue, and the top byte is dropped; for
    // example, 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
bool validSize(QSize s) {
    // Both sides must be 1 to 8192 pixels, which also keeps them within the int16_t that
    // saveMosaic narrows them to.
    return s.width() > 0 && s.height() > 0 && s.width() <= 8192 && s.height() <= 8192;
}
} // namespace

int ReportEngine::type(int id) {
    return PBType(id);
}
int ReportEngine::imagesPerFoot(int id) {
    return PBNbImg(id);
}
int ReportEngine::time(int id, int image) {
    return PBGetTime(id, image);
}
double ReportEngine::duration(int id) {
    return PBGetDuree(id);
}
int ReportEngine::result(int id, int image, int foot, PBResultValues* out) {
    return PBResult(id, image, foot, out);
}
int ReportEngine::resultDetail(int id, int image, int foot, PBDistributionRecord* upper,
                               PBDistributionRecord* lower) {
    return PBResultDet(id, image, foot, upper, lower);
}
int ReportEngine::resultPosture(int id, PBPostureParameters* out) {
    return PBResultPost(id, out);
}
QHash<QString, double> ReportEngine::indices(int id) {
    return measurementIndices(id);
}
QString ReportEngine::surfaceFormat() {
    return formatOf(PBGetSurfFormat);
}
QString ReportEngine::pressureFormat() {
    return formatOf(PBGetPressureFormat);
}
QString ReportEngine::traceFormat() {
    return formatOf(PBGetPathFieldFormat);
}
QString ReportEngine::surfaceUnit() {
    // Measure system 1 gives inches; any other value gives the metric unit, as lengthUnit does.
    return PBGetMesureSystem() == 1 ? QStringLiteral("in²") : QStringLiteral("cm²");
}
QString ReportEngine::pressureUnit() {
    // Codes 1 and 2 name the other units; any other code falls back to g/cm².
    switch (PBGetUnitPressure()) {
    case 1:
        return QStringLiteral("KPa");
    case 2:
        return QStringLiteral("psi");
    default:
        return QStringLiteral("g/cm²");
    }
}
QString ReportEngine::lengthUnit() {
    return PBGetMesureSystem() == 1 ? QStringLiteral("in") : QStringLiteral("mm");
}
QColor ReportEngine::color(int slot) {
    return fromWindows(PBGetColor(slot));
}
std::array<int, 3> ReportEngine::isoPercentages() {
    uint8_t a = 0, b = 0, c = 0;
    PBIsoGetPc(&a, &b, &c);
    return {a, b, c};
}
void ReportEngine::setIsoPercentages(const std::array<int, 3>& l) {
    // Each level is narrowed to uint8_t, so a value outside 0–255 wraps modulo 256 (300 becomes
    // 44).
    PBIsoSetPc(uint8_t(l[0]), uint8_t(l[1]), uint8_t(l[2]));
}
int ReportEngine::plateAcq() {
    return PBGetPlateAcq();
}
int ReportEngine::curveCount() {
    return PBGraphDynCount();
}
bool ReportEngine::savePicture(int id, int image, int foot, int mode, QSize size, const QString& file) {
    return validSize(size) && PBSaveToFile(id, image, foot, mode, 0, 0, size.width(), size.height(),
                                           name(file).constData()) == 1;
}
bool ReportEngine::saveColorScale(QSize size, const QString& file) {
    if (!validSize(size)) return false;
    PBColorSampleToFile(0, 0, size.width(), size.height(), 2, 1, name(file).constData());
    return true;
}
bool ReportEngine::saveMosaic(int id, int first, int last, QSize size, const QString& file) {
    // The library takes the height before the width; first, last and both sides are narrowed to
    // int16_t.
    return validSize(size) && PBDrawMultiSave(id, int16_t(first), int16_t(last), int16_t(size.height()),
                                              int16_t(size.width()), name(file).constData()) == 1;
}
bool ReportEngine::saveDynCurves(int chart, QSize size, const QString& file) {
    return validSize(size) &&
           PBGraphDynSaveToFile(chart, name(file).constData(), 0, 0, size.width(), size.height(), 0) == 1;
}
bool ReportEngine::saveDynLR(int chart, QSize size, const QString& file) {
    return validSize(size) &&
           PBGraphDynLRSaveToFile(chart, name(file).constData(), 0, 0, size.width(), size.height(), 0) == 1;
}
bool ReportEngine::saveDynSP(QSize size, const QString& file) {
    return validSize(size) &&
           PBGraphDynSPSaveToFile(name(file).constData(), 0, 0, size.width(), size.height(), 0) == 1;
}
bool ReportEngine::saveStabilogram(int chart, QSize size, const QString& file) {
    return validSize(size) && PBStabiloSaveToFile(uint8_t(chart), name(file).constData(), 0, 0, size.width(),
                                                  size.height(), 0) == 1;
}
bool ReportEngine::saveSpectrum(int chart, QSize size, const QString& file) {
    return validSize(size) && PBGraphFFTSaveToFile(uint8_t(chart), name(file).constData(), 0, 0, size.width(),
                                                   size.height(), 0) == 1;
}
bool ReportEngine::saveDistribution(int kind, const QString& file) {
    return PBRepartSaveToFile(uint8_t(kind), 0, 0, 0, 0, name(file).constData(), 0) == 1;
}
bool ReportEngine::saveTrace(const QString& file) {
    return PBTracePostSaveToFile(0, 0, 0, 0, name(file).constData()) == 1;
}
bool ReportEngine::save3D(QSize size, const QString& file) {
    return validSize(size) &&
           PB3DSaveToFile(0, 0, size.width(), size.height(), name(file).constData(), 0) == 1;
}
int ReportEngine::openTrace(int id) {
    // Returns the library's code as is; closeTrace later disposes of the same window with
    // PB_MANAGE_CLOSE.
    return PBManagePosturo("", id, PB_MANAGE_CREATE);
}
void ReportEngine::closeTrace() {
    PBManagePosturo("", 0, PB_MANAGE_CLOSE);
}
int ReportEngine::openStabilogram(int id) {
    return PBStabilo("", id, 0);
}
void ReportEngine::closeStabilogram() {
    PBStabiloClose();
}
int ReportEngine::open3D(int id, int image, int foot) {
    return PBManage3D("", id, uint16_t(image), uint8_t(foot), PB_MANAGE_CREATE);
}
void ReportEngine::close3D() {
    PBManage3D("", 0, 0, 0, PB_MANAGE_CLOSE);
}
int ReportEngine::openDynLR(int id, int image) {
    return PBGraphDynLR(id, image, PB_MODE_NORMAL, "", 0);
}
void ReportEngine::closeDynLR() {
    PBCloseGraphDynLR();
}
int ReportEngine::openDynSP(int id, int foot) {
    return PBGraphDynSP(id, foot, "", 0);
}
void ReportEngine::closeDynSP() {
    PBGraphDynSPClose();
}

std::unique_ptr<ReportEngine> createReportEngine() {
    // Returns the base class itself, because its methods already call the library; tests
    // substitute a subclass instead.
    return std::make_unique<ReportEngine>();
}

} // namespace pelta::documents
