// What the layouts ask of the measurement engine: results with their formats and units, and pictures
// written into files. The real one calls libpeltabox; tests may replace single calls (a failed rendering).
// Every call returns the engine's own code or false; nothing throws.
#pragma once

#include <peltabox/peltabox.h>

#include <QColor>
#include <QHash>
#include <QSize>
#include <QString>

#include <array>
#include <memory>

namespace pelta::documents {

class ReportEngine {
public:
    virtual ~ReportEngine() = default;

    virtual int type(int id);          // PB_TYPE_*, -1 absent
    virtual int imagesPerFoot(int id); // PBNbImg
    virtual int time(int id, int image);
    virtual double duration(int id); // seconds
    virtual int result(int id, int image, int foot, PBResultValues* out);
    virtual int resultDetail(int id, int image, int foot, PBDistributionRecord* upper,
                             PBDistributionRecord* lower);
    virtual int resultPosture(int id, PBPostureParameters* out);
    virtual QString surfaceFormat();
    virtual QString pressureFormat();
    virtual QString traceFormat();
    virtual QString surfaceUnit();  // "cm²" or "in²"
    virtual QString pressureUnit(); // "g/cm²", "KPa" or "psi"
    virtual QString lengthUnit();   // "mm" or "in" (trace lengths)
    virtual QColor color(int slot);
    virtual std::array<int, 3> isoPercentages();
    virtual void setIsoPercentages(const std::array<int, 3>& levels);
    virtual int plateAcq();   // plate kind of the last loaded measurement
    virtual int curveCount(); // measurements the engine's curve window shows (PBGraphDynCount)
    // The published indices of `id` by the engine's keys ("left.ArchIndex" …; open_formats.h), empty when
    // the measurement cannot be read.
    virtual QHash<QString, double> indices(int id);

    // Pictures into `file` (BMP for ".bmp"); true when written.
    virtual bool savePicture(int id, int image, int foot, int mode, QSize size, const QString& file);
    virtual bool saveColorScale(QSize size, const QString& file);
    virtual bool saveMosaic(int id, int first, int last, QSize size, const QString& file);
    // The pictures of the engine's open windows (each false without its window).
    virtual bool saveDynCurves(int chart, QSize size, const QString& file);
    virtual bool saveDynLR(int chart, QSize size, const QString& file);
    virtual bool saveDynSP(QSize size, const QString& file);
    virtual bool saveStabilogram(int chart, QSize size, const QString& file);
    virtual bool saveSpectrum(int chart, QSize size, const QString& file);
    virtual bool saveDistribution(int kind, const QString& file);
    virtual bool saveTrace(const QString& file);
    virtual bool save3D(QSize size, const QString& file);
    // Hidden engine windows made for a report and closed after it.
    virtual int openTrace(int id); // PBManagePosturo create
    virtual void closeTrace();
    virtual int openStabilogram(int id); // PBStabilo hidden
    virtual void closeStabilogram();
    virtual int open3D(int id, int image, int foot);
    virtual void close3D();
    // The left/right curve window (saveDynLR) and the single-foot window (saveDynSP) of a dynamic
    // measurement, made for a report and closed after it: 1 opened, 0 not (not dynamic, no load).
    virtual int openDynLR(int id, int image);
    virtual void closeDynLR();
    virtual int openDynSP(int id, int foot);
    virtual void closeDynSP();
};

// The engine of libpeltabox (the program's own; it must have been started with PBInit).
std::unique_ptr<ReportEngine> createReportEngine();

} // namespace pelta::documents
