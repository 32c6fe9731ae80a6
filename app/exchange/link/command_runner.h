// Carrying out the commands of outside practice software on the patient table: "A" adds or updates a
// patient, "M" updates one, "R" makes one current, "S" deletes one with its examinations and measurements.
// A patient is found by name, first name and birth date. Works on the data module's cursors; never throws.
#pragma once

#include "link_command.h"
#include "result.h"

#include <QStringList>
#include <functional>

namespace pelta {
class DataModule;
class EngineApi;
} // namespace pelta

namespace pelta::link {

class CommandRunner {
public:
    // Both arguments outlive the runner.
    CommandRunner(DataModule& data, EngineApi& engine);

    // The question for an "A" command whose name and first name exist with another birth date: true updates
    // that patient's birth date, false adds another patient.
    using RedateQuestion = std::function<bool(const QString& text)>;

    struct Outcome {
        int executed = 0;       // commands carried out
        int currentPatient = 0; // the patient the window should show after the file (0: leave it)
        QStringList messages;   // translated messages to show ("Introuvable : …"), in order
    };

    // Runs `commands` in turn; new patients get `user` as their owner. Stops at the first failure of the
    // database (the failure comes back; the commands before it stay done, each was saved on its own).
    Result<Outcome> run(const QList<LinkCommand>& commands, int user, const RedateQuestion& ask);

    // The question's text.
    static QString redateQuestion();

private:
    // The key of the patient with that name, first name and birth date (an invalid date matches a missing
    // one); 0 when there is none. `sameNames` receives the first patient with that name and first name.
    int find(const LinkCommand& c, int* sameNames);
    Status add(const LinkCommand& c, int user, const RedateQuestion& ask, Outcome& out);
    Status modify(const LinkCommand& c, Outcome& out);
    Status retrieve(const LinkCommand& c, Outcome& out);
    Status suppress(const LinkCommand& c, Outcome& out);

    DataModule& m_data;
    EngineApi& m_engine;
};

} // namespace pelta::link
