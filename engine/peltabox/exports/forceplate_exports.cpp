// Force-platform exports, and the platform's place in the session: started by PBInit with the coupling flag,
// closed by PBExit and when the library unloads; the coupled acquisition that records it with the plate.
#include "export_guard.h"

#include <coupled_acquisition.h>
#include <peltabox/peltabox.h>
#include <plate_posturo.h>
#include <serial_byte_port.h>
#include <session/engine_session.h>

#include <memory>

using namespace pelta::engine;
using namespace pelta::engine::forceplate;
using pelta::engine::coupled::CoupledAcquisition;

namespace {

// The engine's one force platform.  Created with the library and destroyed when it unloads (closing the
// port); the session reaches it through the start-up and shut-down it is given here.  Used from the
// caller's thread only; its port keeps the device on a thread of its own.
class ForcePlateService {
public:
    ForcePlateService() {
        EngineSession& s = EngineSession::instance();
        s.forcePlateStartUp = [this](const QString& engineIni) { return startUp(engineIni); };
        s.forcePlateShutDown = [this] { shutDown(); };
        CoupledAcquisition::instance().setForcePlate(&plate());
        pelta::engine::coupled::installCoupledRun();
    }
    ~ForcePlateService() {
        CoupledAcquisition::instance().setForcePlate(nullptr);
        EngineSession& s = EngineSession::instance();
        s.forcePlateStartUp = nullptr;
        s.forcePlateShutDown = nullptr;
        shutDown();
    }
    ForcePlateService(const ForcePlateService&) = delete;
    ForcePlateService& operator=(const ForcePlateService&) = delete;

    TPlatePosturo& plate() {
        if (!plate_) plate_ = std::make_unique<TPlatePosturo>(std::make_unique<SerialBytePort>());
        return *plate_;
    }

private:
    int startUp(const QString& engineIni) {
        TPlatePosturo& p = plate();
        p.setSettings(PosturoSettings::fromIni(engineIni));
        p.setEnabled(true);
        logLine(QStringLiteral("Force platform on ") + p.settings().deviceName());
        const int r = p.initForcePlate();
        logLine(QStringLiteral("Force platform start-up : ") + QString::number(r));
        return r;
    }
    void shutDown() {
        if (!plate_) return;
        plate_->close();
        plate_->freeStream();
        plate_->setEnabled(false);
    }

    std::unique_ptr<TPlatePosturo> plate_;
};

ForcePlateService& service() {
    static ForcePlateService s;
    return s;
}

// Registers the platform's start-up with the session when the library loads.
const bool registered = (service(), true);

} // namespace

extern "C" {

PB_EXPORT int32_t PBTestPFVide(void) {
    return guarded("PBTestPFVide", int32_t(kPosturoNotOpen), [] {
        if (!session().idle()) return int32_t(kPosturoNotOpen);
        return int32_t(service().plate().tare());
    });
}

PB_EXPORT int32_t PBReadCoefCalibration(float* coefficients) {
    return guarded("PBReadCoefCalibration", int32_t(kPosturoNotOpen), [&] {
        if (!session().idle()) return int32_t(kPosturoNotOpen);
        TPlatePosturo& p = service().plate();
        const int r = p.readCalibration();
        if (coefficients)
            for (size_t k = 0; k < 3; ++k)
                coefficients[k] = p.calibration().coefficients[k];
        if (r == kPosturoOk) p.saveCalibration();
        return int32_t(r);
    });
}

PB_EXPORT int32_t PBCreateCouplage(int32_t duration, int32_t frequency, const char* codeType,
                                   const char* situation, uint8_t patientType, int16_t shoeSize) {
    return guarded("PBCreateCouplage", int32_t{-5}, [&] {
        pelta::engine::coupled::CoupledRequest r;
        r.durationMs = duration;
        r.frequency = frequency;
        r.codeType = codeType ? QString::fromUtf8(codeType) : QString();
        r.situation = situation ? QString::fromUtf8(situation) : QString();
        r.patientType = patientType;
        r.shoeSize = shoeSize;
        return int32_t(CoupledAcquisition::instance().create(r));
    });
}

PB_EXPORT int32_t PBScanCouplageSpeed(int32_t frequency) {
    return guarded("PBScanCouplageSpeed", int32_t{-3},
                   [&] { return int32_t(CoupledAcquisition::instance().scanSpeed(frequency)); });
}

} // extern "C"
