#include "measurement_service.h"

#include "data_module.h"
#include "record_deletion.h"
#include "store_guard.h"

#include <QCoreApplication>

namespace pelta {

MeasurementService::MeasurementService(DataModule& data)
    : m_data(data) {}

Status MeasurementService::beginNew() {
    Result<int> exam = attempt([&] {
        if (m_data.tExa().isEmpty()) return 0;
        return m_data.tExa().asDate(QStringLiteral("DATE_EXA")) == QDate::currentDate() ? 1 : -1;
    });
    if (!exam) return exam.failure();
    if (exam.value() == 0) return Failure{}; // no examination: nothing to say
    if (exam.value() < 0)
        return Failure{QCoreApplication::translate("pelta::MeasurementService",
                                                   "L'examen et la mesure doivent être créé le même jour !")};
    return Failure{QCoreApplication::translate("pelta::MeasurementService",
                                               "L'acquisition n'est pas disponible dans cette version.")};
}

Status MeasurementService::beginEdit() {
    return attempt([&] { m_data.tMes().edit(); });
}

Status MeasurementService::save() {
    return attempt([&] {
        m_data.tMes().post();
        m_data.tMes().flush();
    });
}

Status MeasurementService::cancel() {
    return attempt([&] { m_data.tMes().cancel(); });
}

Status MeasurementService::remove(EngineApi& engine) {
    return attempt([&] { RecordDeletion(m_data, engine).deleteMeasurement(); });
}

} // namespace pelta
