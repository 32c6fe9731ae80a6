/*
 * Imports patients, their sequences and their exercises from an Access database of the older
 * product, or from a store database opened under an alias, into the practice database. open() or
 * openStore() sets up SourceTables, checks that the four source tables have the fields the import
 * reads, and counts their rows. run() then builds an AccessRun that walks the Patients table. Each
 * patient and everything imported for it is written in one transaction, so a failure rolls back
 * only that patient. Sequence samples come from .pos text files in a sequence folder and are
 * stored in a blob as little-endian float pairs.
 */
#include "access_import.h"

#include "import_log.h"
#include "import_values.h"
#include "legacy/legacy_error.h"
#include "schema/tables.h"
#include "source_tables.h"
#include "store/database.h"
#include "store/error.h"
#include "store/table.h"
#include "target_tables.h"

#include <practice/files.h>
#include <practice/media_store.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace basetool {
namespace {

// Alias under which openStore() opens the source store database.
const QString kSourceAlias = QStringLiteral("PELTA_IMPORT_ACCESS");

// More samples than an hour at 250 Hz is not a sequence of the older product.
constexpr qint64 kMaxSamples = 900000;

// The ten parameters of a norm: the Access name between "Type_" and the ending, and the norm's field.
struct NormParameter {
    const char* access;
    const char* norm;
};
// Combined with kNormEndings, each parameter gives three Access fields and three norm fields, in
// parameter-major order. For example, Surface with _Normal reads Type_Surface_Normal and writes
// SURF_Moy, giving 30 values per norm.
constexpr NormParameter kNormParameters[] = {
    {"Surface", "SURF"}, {"Longueur", "LONG"},   {"Moyen_X", "XMoy"}, {"Moyen_Y", "YMoy"},
    {"LFS", "LFS"},      {"Variance", "VarVit"}, {"VFY", "VFY"},      {"Romberg", "ROMBERG"},
    {"AN02X", "AN02X"},  {"AN02Y", "AN02Y"}};
struct NormEnding {
    const char* access;
    const char* norm;
};
constexpr NormEnding kNormEndings[] = {{"_Min", "_Min"}, {"_Max", "_Max"}, {"_Normal", "_Moy"}};

// The fields each Access table must have for the import.
struct RequiredTable {
    const char* table;
    QList<const char*> fields;
};
// Checked by requireTables() before any row is read, so the fields read below by name are known to
// exist before a run starts.
const QList<RequiredTable>& requiredTables() {
    static const QList<RequiredTable> tables{
        {"Patients",
         {"Code_Patient", "Nom_Patient", "Prenom_Patient", "Adresse1_Patient", "Adresse2_Patient",
          "Ville_Patient", "CodePostal_Patient", "Telephone1_Patient", "Telephone2_Patient", "Sexe_Patient",
          "Classe_Patient", "Date_Naissance_Patient", "Poids_Patient", "Pointure_Patient", "Taille_Patient",
          "Commentaire_Patient"}},
        {"Sequences",
         {"Code_Patient", "Num_Sequence", "Type_Sequence", "Frequence_Sequence", "Duree_Sequence",
          "Date_Sequence", "Heure_Sequence", "Commentaire_Sequence"}},
        {"Exercices",
         {"Code_Patient", "Type_Jeu", "Code_Jeu", "Date_Exercice", "Heure_Exercice", "Performance_Exercice",
          "Commentaire_Exercice"}},
        {"Types",
         {"Code_Type_Acquisition", "Type_Yeux", "Frequence_Type_Acquisition", "Duree_Type_Acquisition"}},
    };
    return tables;
}

QString text(const legacy::SourceCursor& s, const char* field) {
    return sourceText(s, QLatin1String(field));
}

// A null value gives ok false and 0. Integer and double values convert directly, and any other
// value is read as decimal text by parseDecimal, which sets ok itself.
double number(const legacy::SourceCursor& s, const char* field, bool* ok) {
    const QVariant v = s.value(QLatin1String(field));
    if (v.isNull()) {
        *ok = false;
        return 0;
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
        v.typeId() == QMetaType::LongLong) {
        *ok = true;
        return v.toDouble();
    }
    return parseDecimal(v.toString(), ok);
}

// Null gives an invalid date. Date and date-time values keep their date, and anything else is
// parsed as short-date text, with today passed to parseShortDate.
QDate dateOf(const QVariant& v, const QDate& today) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return parseShortDate(v.toString(), today);
}

// Follows the same pattern as dateOf for times: null gives an invalid time and text goes to
// parseTimeText.
QTime timeOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
    if (v.typeId() == QMetaType::QTime) return v.toTime();
    return parseTimeText(v.toString());
}

} // namespace

// State kept between open() and run(): the open source, its sequence folder, the row counts found
// at opening and the summary of the last run.
struct AccessImport::Impl {
    std::unique_ptr<SourceTables> source;
    QString sequenceDir;
    AccessSourceContents contents;
    ImportSummary summary;
};

AccessImport::AccessImport(store::Database& target, const QString& home, Mode mode)
    : d(std::make_unique<Impl>())
    , m_target(target)
    , m_home(home)
    , m_mode(mode)
    , m_today(QDate::currentDate()) {}

AccessImport::~AccessImport() = default;

// A folder is accepted in place of the file; the Access file is then looked up in it by name
// without regard to case. The sequence folder is looked for beside the file. Any earlier source is
// dropped first, so a failed open leaves isOpen() false.
bool AccessImport::open(const QString& mdbPath, QString* error) {
    d->source.reset();
    QString path = mdbPath;
    if (QFileInfo(path).isDir()) path = practice::findFileNoCase(path, accessFileName());
    try {
        d->source = SourceTables::accessFile(path);
    } catch (const legacy::LegacyError& e) {
        *error = e.message();
        return false;
    }
    d->sequenceDir = practice::findFileNoCase(QFileInfo(path).absolutePath(), sequenceFolderName());
    return openTables(error);
}

// Here the caller gives the sequence folder instead of it being looked up beside the source.
bool AccessImport::openStore(const QString& location, const QString& sequenceDir, QString* error) {
    d->source.reset();
    try {
        d->source = SourceTables::storeDatabase(location, kSourceAlias);
    } catch (const store::StoreError& e) {
        *error = e.message();
        return false;
    }
    d->sequenceDir = sequenceDir;
    return openTables(error);
}

namespace {

// Throws legacy::LegacyError naming the table or field that `source` lacks for the import.
void requireTables(const SourceTables& source) {
    // The error names the file (and the field): the texts say what is missing there.
    for (const RequiredTable& r : requiredTables()) {
        // The first missing table or field stops the check. The error carries the source location
        // and, for a missing field, the field's name.
        if (!source.has(QLatin1String(r.table)))
            throw legacy::LegacyError(source.location(), {},
                                      QCoreApplication::translate("basetool::AccessImport", "aucune table %1")
                                          .arg(QLatin1String(r.table)));
        const auto cursor = source.open(QLatin1String(r.table));
        for (const char* f : r.fields)
            if (!cursor->hasField(QLatin1String(f)))
                throw legacy::LegacyError(
                    source.location(), QLatin1String(f),
                    QCoreApplication::translate("basetool::AccessImport", "la table %1 n'a pas ce champ")
                        .arg(QLatin1String(r.table)));
    }
}

} // namespace

// Validates a file without keeping it open. Only an existing regular file whose four tables carry
// every required field passes, and reason, when given, receives the first problem found.
bool AccessImport::check(const QString& mdbPath, QString* reason) {
    if (mdbPath.isEmpty() || !QFileInfo(mdbPath).isFile()) {
        if (reason)
            *reason = QCoreApplication::translate("basetool::AccessImport",
                                                  "Aucun fichier Access (.mdb) n'est choisi dans ce dossier");
        return false;
    }
    try {
        requireTables(*SourceTables::accessFile(mdbPath));
    } catch (const legacy::LegacyError& e) {
        if (reason) *reason = e.message();
        return false;
    }
    return true;
}

// Any failure here drops the source, so isOpen() stays false. The four row counts fill contents()
// before a run.
bool AccessImport::openTables(QString* error) {
    try {
        requireTables(*d->source);
        d->contents.types = d->source->open(QStringLiteral("Types"))->rowCount();
        d->contents.sequences = d->source->open(QStringLiteral("Sequences"))->rowCount();
        d->contents.exercises = d->source->open(QStringLiteral("Exercices"))->rowCount();
        d->contents.patients = d->source->open(QStringLiteral("Patients"))->rowCount();
    } catch (const legacy::LegacyError& e) {
        *error = e.message();
        d->source.reset();
        return false;
    } catch (const store::StoreError& e) {
        *error = e.message();
        d->source.reset();
        return false;
    }
    return true;
}

bool AccessImport::isOpen() const {
    return d->source != nullptr;
}

const AccessSourceContents& AccessImport::contents() const {
    return d->contents;
}

QString AccessImport::sourceLocation() const {
    return d->source ? d->source->location() : QString();
}

const ImportSummary& AccessImport::summary() const {
    return d->summary;
}

// The list is in this order: patients, measurements, protocols and norms created, then exercises
// created, then patients found already present.
QList<qint64> AccessImport::counters(const ImportSummary& s) {
    return {s[ImportKind::Patient].created,  s[ImportKind::Measurement].created,
            s[ImportKind::Protocol].created, s[ImportKind::Norm].created,
            s[ImportKind::Exercise].created, s[ImportKind::Patient].existing};
}

// The number must be a whole value from 0 to 999. It is right-aligned in three places, and every
// space in the name becomes 0, including spaces in the patient code. For example, code DUP and 7
// give DUP  7, then DUP007.pos. A result that is not a plain file name gives an empty string.
QString AccessImport::sequenceFileName(const QString& patientCode, const QString& sequenceNumber) {
    bool ok = false;
    const double number = parseDecimal(sequenceNumber, &ok);
    if (!ok || number < 0 || number > 999 || std::floor(number) != number) return {};
    QString name = patientCode + QStringLiteral("%1").arg(int(number), 3) + QStringLiteral(".pos");
    name.replace(QLatin1Char(' '), QLatin1Char('0'));
    if (!practice::MediaStore::isPlainFileName(name)) return {};
    return name;
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// [begin, end) without its leading and trailing white space.
void trim(const char*& begin, const char*& end) {
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
}

// The whole of [begin, end) as a decimal number written with a point ("+" allowed in front).
bool parseNumber(const char* begin, const char* end, double* value) {
    trim(begin, end);
    // from_chars takes no leading plus, so one is skipped here and a second sign right after it is
    // rejected. The whole trimmed range must also be consumed, so 1.5x fails even though 1.5 could
    // be read.
    if (begin < end && *begin == '+') {
        ++begin;
        if (begin < end && (*begin == '-' || *begin == '+')) return false;
    }
    if (begin == end) return false;
    const auto [last, ec] = std::from_chars(begin, end, *value);
    return ec == std::errc() && last == end;
}

// The whole part and the decimals of a number written with a decimal comma, each given as its own field.
bool parseCommaNumber(const char* wholeBegin, const char* wholeEnd, const char* decimalsBegin,
                      const char* decimalsEnd, double* value) {
    trim(wholeBegin, wholeEnd);
    trim(decimalsBegin, decimalsEnd);
    // The two parts are joined with a point in a stack buffer: whole 12 and decimals 5 become
    // 12.5. Parts too long together for the buffer make the number unreadable instead of
    // overflowing it.
    char buffer[96];
    const size_t whole = size_t(wholeEnd - wholeBegin), decimals = size_t(decimalsEnd - decimalsBegin);
    if (whole + decimals + 1 > sizeof buffer) return false;
    std::memcpy(buffer, wholeBegin, whole);
    buffer[whole] = '.';
    std::memcpy(buffer + whole + 1, decimalsBegin, decimals);
    return parseNumber(buffer, buffer + whole + 1 + decimals, value);
}

} // namespace

// Reads a sequence text file into out->data as little-endian float pairs, eight bytes per sample,
// and counts in unreadable the lines that yield no pair. A failed open or read gives false with
// the error; otherwise it returns true whatever the lines held.
bool AccessImport::readPosFile(const QString& path, qint64 n, PosFile* out, QString* error) {
    QFile file(path);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly)) text = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        *error = QCoreApplication::translate("basetool::AccessImport",
                                             "Le fichier de séquences %1 ne peut pas être lu : %2")
                     .arg(path, file.errorString());
        return false;
    }
    *out = PosFile();
    QByteArray& data = out->data;
    // Each line gives one pair; the bytes are written in place, the buffer cut to what was read at the end.
    qint64 lines = std::count(text.cbegin(), text.cend(), '\n') + 1;
    // The buffer has room for the larger of n samples and one pair per line, so writes in the loop
    // cannot pass its end. A file with 2 newlines counts 3 lines; with n = 1200 the buffer holds
    // 9600 bytes.
    data.resize(qsizetype(std::max<qint64>(std::max<qint64>(n, 0), lines) * 8));
    char* write = data.data();
    const char* p = text.constData();
    const char* const stop = p + text.size();
    while (p < stop) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(stop - p)));
        if (!lineEnd) lineEnd = stop;
        const char* begin = p;
        const char* end = lineEnd;
        p = lineEnd < stop ? lineEnd + 1 : stop;
        trim(begin, end);
        // Blank lines are skipped and are not counted as unreadable.
        if (begin == end) continue;
        // Up to four comma-separated parts; more than four makes the line unreadable.
        const char* cuts[5];
        int commas = 0;
        // Scanning stops at the fourth comma. A line with four or more commas therefore counts 4
        // and, like a line with none or two, is unreadable.
        for (const char* c = begin; c < end && commas < 4; ++c)
            if (*c == ',') cuts[commas++] = c;
        double x = 0, y = 0;
        bool ok = false;
        // One comma means x,y with decimal points, as in 1.5,2.25. Three commas mean each number
        // is written with a decimal comma, so 1,5,2,25 gives x 1.5 and y 2.25.
        if (commas == 1)
            ok = parseNumber(begin, cuts[0], &x) && parseNumber(cuts[0] + 1, end, &y);
        else if (commas == 3)
            ok = parseCommaNumber(begin, cuts[0], cuts[0] + 1, cuts[1], &x) &&
                 parseCommaNumber(cuts[1] + 1, cuts[2], cuts[2] + 1, end, &y);
        if (!ok) {
            ++out->unreadable;
            continue;
        }
        // Each value is narrowed to a four-byte float and written little-endian whatever the host
        // byte order.
        qToLittleEndian(float(x), write);
        qToLittleEndian(float(y), write + 4);
        write += 8;
        ++out->pairs;
    }
    // The buffer keeps every pair written and at least n samples. Missing samples are zero-filled:
    // 1000 pairs with n = 1200 leave 1600 zero bytes in 9600.
    const qsizetype kept =
        std::max<qsizetype>(qsizetype(write - data.constData()), qsizetype(std::max<qint64>(n, 0) * 8));
    std::memset(write, 0, size_t(kept - (write - data.constData())));
    data.truncate(kept);
    return true;
}

namespace {

using legacy::SourceCursor;
using store::Table;

// One import run over the opened source cursors and target tables. The constructor opens all seven
// target tables and the four source tables. The destructor closes the targets and swallows store
// errors, because an exception leaving a destructor would end the program. m_patientKey and m_nom
// hold the patient being imported and are read by the sequence and exercise methods that run after
// it.
class AccessRun {
public:
    AccessRun(store::Database& target, SourceTables& source, const QString& sequenceDir,
              AccessImport::Mode mode, int userKey, const QDate& today, ImportSummary& summary,
              const ImportEvents& events, ImportLog& log)
        : m_db(target)
        , m_source(source)
        , m_sequenceDir(sequenceDir)
        , m_mode(mode)
        , m_userKey(userKey)
        , m_today(today)
        , m_summary(summary)
        , m_events(events)
        , m_log(log)
        , tPatient(target, QLatin1String(schema::kPatient))
        , tExamen(target, QLatin1String(schema::kExamen))
        , tMesure(target, QLatin1String(schema::kMesure))
        , tPosturo(target, QLatin1String(schema::kPosturo))
        , tJeu(target, QLatin1String(schema::kJeu))
        , tNorme(target, QLatin1String(schema::kNorme))
        , tType(target, QLatin1String(schema::kType)) {
        for (Table* t : targets())
            t->open();
        sPatients = source.open(QStringLiteral("Patients"));
        sSequences = source.open(QStringLiteral("Sequences"));
        sExercices = source.open(QStringLiteral("Exercices"));
        sTypes = source.open(QStringLiteral("Types"));
    }
    ~AccessRun() {
        for (Table* t : targets()) {
            try {
                t->close();
            } catch (const store::StoreError&) {
            }
        }
    }
    void run();

private:
    QList<Table*> targets() { return {&tPatient, &tExamen, &tMesure, &tPosturo, &tJeu, &tNorme, &tType}; }
    void counted() {
        if (m_events.counted) m_events.counted(m_summary);
    }
    void created(ImportKind kind) {
        ++m_summary[kind].created;
        counted();
    }
    // Writes the entry to the log, in error form or, with errorForm false, as a plain line. It
    // then records it among the kind's failures as entry (message), or as entry alone when the
    // message is empty.
    void failed(ImportKind kind, const QString& entry, const QString& message, bool errorForm = true) {
        if (errorForm)
            m_log.error(entry, message);
        else
            m_log.entry(entry);
        KindTally& t = m_summary[kind];
        ++t.failed;
        t.failures << (message.isEmpty() ? entry : entry + QStringLiteral(" (") + message + QLatin1Char(')'));
        counted();
    }
    bool importPatient(const QString& nom, const QString& prenom, const QDate& birth);
    void importSequence();
    void importProtocol(const QString& code);
    void importExercise(const QString& dateText, const QString& timeText);

    store::Database& m_db;
    SourceTables& m_source;
    QString m_sequenceDir;
    AccessImport::Mode m_mode;
    int m_userKey;
    QDate m_today;
    ImportSummary& m_summary;
    const ImportEvents& m_events;
    ImportLog& m_log;
    Table tPatient, tExamen, tMesure, tPosturo, tJeu, tNorme, tType;
    std::unique_ptr<SourceCursor> sPatients, sSequences, sExercices, sTypes;
    int m_patientKey = 0;
    QString m_nom;
};

// Each Patients row runs in its own transaction, with a snapshot of the summary taken first. A
// failure anywhere in the patient, its sequences or its exercises therefore undoes the rows and
// the counts together. Errors outside the loop, such as a failing flush, reach AccessImport::run.
void AccessRun::run() {
    const qint64 total = sPatients->rowCount();
    qint64 done = 0;
    if (m_events.progress) m_events.progress(0, total);
    for (bool more = sPatients->first(); more; more = sPatients->next()) {
        const ImportSummary before = m_summary;
        m_nom = text(*sPatients, "Nom_Patient");
        const QString givenFirst = text(*sPatients, "Prenom_Patient");
        try {
            m_db.transaction();
            const QVariant birthValue = sPatients->value(QStringLiteral("Date_Naissance_Patient"));
            QDate birth = dateOf(birthValue, m_today);
            bool go = true;
            // A missing or blank birth date becomes 1900-01-01 and is logged. Text that cannot be
            // read as a date fails the patient without an exception, so the transaction is still
            // committed with nothing written.
            if (birthValue.isNull() || birthValue.toString().trimmed().isEmpty()) {
                birth = QDate(1900, 1, 1);
                m_log.entry(m_nom + QStringLiteral(" : Date de naissance complétée"));
            } else if (!birth.isValid()) {
                failed(ImportKind::Patient,
                       QStringLiteral("Erreur à l'importation du patient : ") + m_nom + QLatin1Char(' ') +
                           givenFirst,
                       QCoreApplication::translate("basetool::AccessImport",
                                                   "The date of birth %1 is not a date")
                           .arg(birthValue.toString()));
                go = false;
            }
            QString prenom = givenFirst;
            // An empty first name takes the last name, and both the lookup and the new row use it.
            // The failure texts still show the first name as given.
            if (go && prenom.trimmed().isEmpty()) {
                prenom = m_nom;
                m_log.entry(m_nom + QStringLiteral(" : Prénom à complété"));
            }
            // Sequences and exercises are imported only in WholeBase mode, and this includes a
            // patient that was found already present.
            if (go && importPatient(m_nom, prenom, birth) && m_mode == AccessImport::Mode::WholeBase) {
                const QVariant code = sPatients->value(QStringLiteral("Code_Patient"));
                // Rows are selected by the Access patient code, not by the practice key.
                sSequences->select({QStringLiteral("Code_Patient")}, {code});
                for (bool s = !sSequences->atEnd(); s; s = sSequences->next())
                    importSequence();
                sExercices->select({QStringLiteral("Code_Patient")}, {code});
                for (bool e = !sExercices->atEnd(); e; e = sExercices->next()) {
                    const QDate date = dateOf(sExercices->value(QStringLiteral("Date_Exercice")), m_today);
                    const QTime time = timeOf(sExercices->value(QStringLiteral("Heure_Exercice")));
                    const QString dateText =
                        date.isValid() ? date.toString(AccessImport::shortDateFormat()) : QString();
                    const QString timeText =
                        time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
                    // An exercise already stored for this patient with the same date and time
                    // texts is counted as existing and not imported again. An unreadable date or
                    // time compares as empty text.
                    if (tJeu.locate(
                            {QStringLiteral("FK_PAT"), QStringLiteral("DATE_JEU"), QStringLiteral("TIME")},
                            {m_patientKey, dateText, timeText})) {
                        ++m_summary[ImportKind::Exercise].existing;
                        m_log.entry(tPatient.asString(QStringLiteral("NOM")) + QLatin1Char(' ') + dateText +
                                    QLatin1Char(' ') + timeText + QStringLiteral(" : Exercice existant"));
                    } else {
                        importExercise(dateText, timeText);
                    }
                }
            }
            m_db.commit();
        } catch (const std::exception& e) {
            // Any exception ends this patient only. The message comes from the library's own error
            // types where possible, a rollback error is ignored, and rows left in insert or edit
            // state are cancelled so the tables are not mid-edit for the next patient.
            QString message = QString::fromUtf8(e.what());
            if (const auto* le = dynamic_cast<const legacy::LegacyError*>(&e)) message = le->message();
            if (const auto* se = dynamic_cast<const store::StoreError*>(&e)) message = se->message();
            try {
                m_db.rollback();
            } catch (const store::StoreError&) {
            }
            for (Table* t : targets())
                if (t->state() == Table::State::Insert || t->state() == Table::State::Edit) t->cancel();
            // Counts from the rolled-back writes are dropped before the single patient failure is
            // recorded.
            m_summary = before;
            failed(ImportKind::Patient,
                   QStringLiteral("Erreur à l'importation du patient : ") + m_nom + QLatin1Char(' ') +
                       givenFirst,
                   message);
        }
        ++done;
        if (m_events.progress) m_events.progress(done, total);
    }
    for (Table* t : targets())
        t->flush();
}

// Finds a patient by last name, first name and birth date and counts it as existing; otherwise it
// appends one from the current Patients row. In both cases m_patientKey gets the key, and run and
// importSequence read tPatient's current row afterwards. It returns false only when the write
// fails, after logging it.
bool AccessRun::importPatient(const QString& nom, const QString& prenom, const QDate& birth) {
    if (tPatient.locate({QStringLiteral("NOM"), QStringLiteral("PRENOM"), QStringLiteral("BIRTHDT")},
                        {nom, prenom, birth})) {
        ++m_summary[ImportKind::Patient].existing;
        counted();
        m_log.entry(nom + QLatin1Char(' ') + prenom + QStringLiteral(" : Patient existant"));
        m_patientKey = tPatient.asInteger(QStringLiteral("PK_PAT"));
        return true;
    }
    QString message;
    if (!guardedWrite(
            m_db, tPatient.name(), {&tPatient},
            [&] {
                tPatient.append();
                tPatient.setString(QStringLiteral("FLAG"), QStringLiteral("A"));
                tPatient.setDate(QStringLiteral("DATE_PAT"), m_today);
                tPatient.setString(QStringLiteral("NOM"), nom);
                tPatient.setString(QStringLiteral("PRENOM"), prenom);
                tPatient.setDate(QStringLiteral("BIRTHDT"), birth);
                tPatient.setString(QStringLiteral("SEXE"), text(*sPatients, "Sexe_Patient"));
                // The two Access address lines are joined without a separator. Telephone2 goes to
                // TELOFF and Telephone1 to TELPRV.
                tPatient.setString(QStringLiteral("ADRESSE"), text(*sPatients, "Adresse1_Patient") +
                                                                  text(*sPatients, "Adresse2_Patient"));
                tPatient.setString(QStringLiteral("CP"), text(*sPatients, "CodePostal_Patient"));
                tPatient.setString(QStringLiteral("VILLE"), text(*sPatients, "Ville_Patient"));
                tPatient.setString(QStringLiteral("TELOFF"), text(*sPatients, "Telephone2_Patient"));
                tPatient.setString(QStringLiteral("TELPRV"), text(*sPatients, "Telephone1_Patient"));
                tPatient.setString(QStringLiteral("NOTE"), text(*sPatients, "Commentaire_Patient"));
                tPatient.setString(QStringLiteral("POINTURE"), text(*sPatients, "Pointure_Patient"));
                tPatient.setString(QStringLiteral("POIDS"), text(*sPatients, "Poids_Patient"));
                tPatient.setString(QStringLiteral("TAILLE"), text(*sPatients, "Taille_Patient"));
                tPatient.setInteger(QStringLiteral("FK_USE"), m_userKey);
                // CLASSE is 1 only for class A after trimming, and 0 for anything else, including
                // empty.
                tPatient.setInteger(QStringLiteral("CLASSE"),
                                    text(*sPatients, "Classe_Patient").trimmed() == QLatin1String("A") ? 1
                                                                                                       : 0);
                tPatient.post();
                m_patientKey = tPatient.asInteger(QStringLiteral("PK_PAT"));
            },
            &message)) {
        failed(ImportKind::Patient,
               QStringLiteral("Erreur à l'importation du patient : ") + nom + QLatin1Char(' ') +
                   text(*sPatients, "Prenom_Patient"),
               message);
        return false;
    }
    created(ImportKind::Patient);
    return true;
}

// Writes one examination, then the sequence's protocol when the practice lacks it, then the
// platform record and the measurement. A failed examination stops here; later failures keep the
// examination and count only the measurement as failed.
void AccessRun::importSequence() {
    const QString num = text(*sSequences, "Num_Sequence");
    const QString typeCode = text(*sSequences, "Type_Sequence");
    const QString what = m_nom + QLatin1Char(' ') + num;
    // The examination of the sequence.
    int examKey = 0;
    QString message;
    if (!guardedWrite(
            m_db, tExamen.name(), {&tExamen},
            [&] {
                tExamen.append();
                tExamen.setInteger(QStringLiteral("FK_PAT"), m_patientKey);
                const QDate date = dateOf(sSequences->value(QStringLiteral("Date_Sequence")), m_today);
                if (date.isValid()) tExamen.setDate(QStringLiteral("DATE_EXA"), date);
                tExamen.setString(QStringLiteral("INTITULE"), typeCode);
                // The examination copies weight, height, shoe size and class from the patient row
                // tPatient is on.
                for (const char* f : {"POIDS", "TAILLE", "POINTURE"})
                    tExamen.setString(QLatin1String(f), tPatient.asString(QLatin1String(f)));
                tExamen.setValue(QStringLiteral("CLASSE"), tPatient.value(QStringLiteral("CLASSE")));
                tExamen.setInteger(QStringLiteral("FK_USE"), m_userKey);
                tExamen.post();
                examKey = tExamen.asInteger(QStringLiteral("PK_EXA"));
            },
            &message)) {
        failed(ImportKind::Examination, QStringLiteral("Erreur à l'importation de l'examen : ") + what,
               message);
        return;
    }
    created(ImportKind::Examination);

    // sTypes->find positions the Types cursor on this code, which importProtocol and the eyes test
    // below read. A type already in the practice is not imported again.
    const bool hasType =
        !typeCode.isEmpty() && sTypes->find({QStringLiteral("Code_Type_Acquisition")}, {typeCode});
    if (!typeCode.isEmpty() && !tType.locate({QStringLiteral("Code")}, {typeCode}) && hasType)
        importProtocol(typeCode);

    // The force-platform record and the row, written together.
    const QString errorText = QStringLiteral("Erreur à l'importation de la mesure : ") + what;
    bool okDuration = false, okFrequency = false;
    const double duration = number(*sSequences, "Duree_Sequence", &okDuration);
    const double frequency = number(*sSequences, "Frequence_Sequence", &okFrequency);
    const double product = duration * frequency;
    // The sample count is duration times frequency, so 30 s at 40 Hz gives 1200. Missing or
    // non-positive values, a frequency above 32767, or more than kMaxSamples samples fail the
    // measurement before any file is read.
    if (!okDuration || !okFrequency || !(frequency > 0) || frequency > 32767 || !(duration > 0) ||
        !std::isfinite(product) || product > double(kMaxSamples)) {
        failed(ImportKind::Measurement, errorText,
               QCoreApplication::translate("basetool::AccessImport",
                                           "%1 s at %2 Hz is not a sequence that can be stored")
                   .arg(text(*sSequences, "Duree_Sequence"), text(*sSequences, "Frequence_Sequence")));
        return;
    }
    qint64 n = std::llround(product);
    const QString fileName = AccessImport::sequenceFileName(text(*sSequences, "Code_Patient"), num);
    if (fileName.isEmpty()) {
        failed(ImportKind::Measurement, errorText,
               QCoreApplication::translate(
                   "basetool::AccessImport",
                   "The sequence number %1 of patient code %2 gives no file name that can be read")
                   .arg(num, text(*sSequences, "Code_Patient")));
        return;
    }
    const QString path = practice::findFileNoCase(m_sequenceDir, fileName);
    // A missing file is logged as a plain entry, not in error form, with no message.
    if (!QFileInfo(path).isFile()) {
        failed(ImportKind::Measurement, errorText + QStringLiteral(" : Fichier introuvable !"), {}, false);
        return;
    }
    PosFile pos;
    if (!AccessImport::readPosFile(path, n, &pos, &message)) {
        failed(ImportKind::Measurement, errorText, message);
        return;
    }
    if (pos.unreadable > 0)
        m_log.entry(what + QLatin1String(" : ") +
                    QCoreApplication::translate("basetool::AccessImport",
                                                "%n line(s) of %1 could not be read and were skipped",
                                                nullptr, int(pos.unreadable))
                        .arg(fileName));
    double durationMs = duration * 1000.0;
    // For example, n = 1200 at 40 Hz with 1000 pairs read keeps 1000 samples, 8000 bytes, and a
    // duration of 25000 ms instead of 30000.
    if (pos.pairs < n) {
        // A short file: the measurement keeps the samples it holds, its duration following them.
        m_log.entry(what + QLatin1String(" : ") +
                    QCoreApplication::translate("basetool::AccessImport",
                                                "%1 holds %2 samples of %3; the measurement keeps %2")
                        .arg(fileName)
                        .arg(pos.pairs)
                        .arg(n));
        n = pos.pairs;
        pos.data.truncate(qsizetype(n * 8));
        durationMs = double(n) * 1000.0 / frequency;
    }
    // Zero pairs read leave n at 0, so a file with no readable line fails here.
    if (n <= 0) {
        failed(ImportKind::Measurement, errorText,
               QCoreApplication::translate("basetool::AccessImport", "%1 ne contient aucun échantillon")
                   .arg(fileName));
        return;
    }
    // Situation takes one of two fixed texts depending on whether Type_Yeux is YO. When no type
    // was found, the second text is used.
    const bool eyesOpen = hasType && text(*sTypes, "Type_Yeux").trimmed() == QLatin1String("YO");
    QVariant normKey;
    // The norm comes from the practice protocol row for this code, whether that row was just
    // imported or already there. A zero key is treated as no norm.
    if (tType.locate({QStringLiteral("Code")}, {typeCode}))
        normKey = tType.value(QStringLiteral("FK_NORM_1"));
    if (!guardedWrite(
            m_db, tMesure.name(), {&tMesure, &tPosturo},
            [&] {
                // The platform record is posted first because its ID_Acq key goes into the
                // measurement's FK_DAT. Both tables are handed to guardedWrite together.
                tPosturo.append();
                tPosturo.setInteger(QStringLiteral("TypeAcq"), 6);
                tPosturo.setInteger(QStringLiteral("ID_Pla"), 0);
                tPosturo.setString(QStringLiteral("CodeType"), typeCode);
                // Frequency is stored rounded here, 39.6 Hz as 40, and Duree as whole
                // milliseconds; the measurement keeps both as floats.
                tPosturo.setInteger(QStringLiteral("Frequence"), int(std::lround(frequency)));
                tPosturo.setInteger(QStringLiteral("Duree"), int(std::llround(durationMs)));
                tPosturo.setValue(QStringLiteral("TypePatient"), tPatient.value(QStringLiteral("CLASSE")));
                tPosturo.setString(QStringLiteral("Pointure"), tPatient.asString(QStringLiteral("POINTURE")));
                tPosturo.setString(QStringLiteral("TAILLE"), tPatient.asString(QStringLiteral("TAILLE")));
                if (!normKey.isNull() && normKey.toInt() != 0)
                    tPosturo.setInteger(QStringLiteral("FK_NORM"), normKey.toInt());
                tPosturo.setString(QStringLiteral("Situation"),
                                   eyesOpen ? QStringLiteral("0000000") : QStringLiteral("1000000"));
                tPosturo.setBlob(QStringLiteral("Data"), pos.data);
                tPosturo.post();
                const int posturoKey = tPosturo.asInteger(QStringLiteral("ID_Acq"));
                tMesure.append();
                tMesure.setInteger(QStringLiteral("FK_EXA"), examKey);
                const QTime time = timeOf(sSequences->value(QStringLiteral("Heure_Sequence")));
                if (time.isValid()) tMesure.setTime(QStringLiteral("HEURE"), time);
                tMesure.setString(QStringLiteral("NOTE"), text(*sSequences, "Commentaire_Sequence"));
                tMesure.setString(QStringLiteral("TYPE"), QStringLiteral("W"));
                tMesure.setInteger(QStringLiteral("NBIMAGE"), int(n));
                tMesure.setFloat(QStringLiteral("DUREE"), durationMs);
                tMesure.setFloat(QStringLiteral("FREQUENCE"), frequency);
                tMesure.setInteger(QStringLiteral("FK_USE"), m_userKey);
                tMesure.setInteger(QStringLiteral("FK_DAT"), posturoKey);
                tMesure.post();
            },
            &message)) {
        failed(ImportKind::Measurement, errorText, message);
        return;
    }
    created(ImportKind::Measurement);
}

// Reads the 30 norm values of the type the Types cursor is on, counting a missing or non-numeric
// field as 0. A norm named after the code is created only when none exists and at least one value
// is non-zero, and the protocol row then links it. When a norm of that name already exists,
// normKey stays null and the protocol gets no FK_NORM_1. A failed norm write skips the protocol.
void AccessRun::importProtocol(const QString& code) {
    // sTypes stands on the type of the sequence.
    QVariantList values;
    bool anyValue = false;
    for (const NormParameter& p : kNormParameters)
        for (const NormEnding& e : kNormEndings) {
            bool ok = false;
            const QString field = QStringLiteral("Type_") + QLatin1String(p.access) + QLatin1String(e.access);
            const double v = sTypes->hasField(field) ? number(*sTypes, qPrintable(field), &ok) : 0.0;
            values << (ok ? v : 0.0);
            if (ok && v != 0.0) anyValue = true;
        }
    const bool normNamed = tNorme.locate({QStringLiteral("NOM")}, {code});
    QVariant normKey;
    QString message;
    if (!normNamed && anyValue) {
        if (!guardedWrite(
                m_db, tNorme.name(), {&tNorme},
                [&] {
                    tNorme.append();
                    tNorme.setString(QStringLiteral("NOM"), code);
                    // values was filled by the same two loops, so index i matches each parameter
                    // and ending.
                    int i = 0;
                    for (const NormParameter& p : kNormParameters)
                        for (const NormEnding& e : kNormEndings)
                            tNorme.setFloat(QLatin1String(p.norm) + QLatin1String(e.norm),
                                            values[i++].toDouble());
                    tNorme.post();
                    normKey = tNorme.value(QStringLiteral("PK_NORME"));
                },
                &message)) {
            failed(ImportKind::Norm, QStringLiteral("Ajout de la norme : ") + code, message);
            return;
        }
        created(ImportKind::Norm);
    }
    const bool eyesOpen = text(*sTypes, "Type_Yeux").trimmed() == QLatin1String("YO");
    if (!guardedWrite(
            m_db, tType.name(), {&tType},
            [&] {
                tType.append();
                tType.setString(QStringLiteral("Code"), code);
                // Duration is copied as text. The frequency is set only when it reads as a number,
                // rounded to a whole value.
                tType.setString(QStringLiteral("Duree"), text(*sTypes, "Duree_Type_Acquisition"));
                bool ok = false;
                const double freq = number(*sTypes, "Frequence_Type_Acquisition", &ok);
                if (ok) tType.setInteger(QStringLiteral("Freq"), int(std::lround(freq)));
                tType.setInteger(QStringLiteral("Nb_Mesures"), 1);
                tType.setString(QStringLiteral("MES_1"),
                                eyesOpen ? QStringLiteral("0000000") : QStringLiteral("1000000"));
                for (const char* f : {"MES_2", "MES_3", "MES_4"})
                    tType.setString(QLatin1String(f), QStringLiteral("0000000"));
                if (!normKey.isNull()) tType.setInteger(QStringLiteral("FK_NORM_1"), normKey.toInt());
                tType.post();
            },
            &message)) {
        failed(ImportKind::Protocol, QStringLiteral("Erreur à l'importation du type : ") + code, message);
        return;
    }
    created(ImportKind::Protocol);
}

// Date and time are stored as the texts built in run(), which are also what the duplicate lookup
// compares.
void AccessRun::importExercise(const QString& dateText, const QString& timeText) {
    QString message;
    if (!guardedWrite(
            m_db, tJeu.name(), {&tJeu},
            [&] {
                tJeu.append();
                tJeu.setInteger(QStringLiteral("FK_PAT"), m_patientKey);
                tJeu.setString(QStringLiteral("DATE_JEU"), dateText);
                tJeu.setString(QStringLiteral("TIME"), timeText);
                tJeu.setString(QStringLiteral("NIVEAU"), text(*sExercices, "Code_Jeu"));
                tJeu.setString(QStringLiteral("SCORE"), text(*sExercices, "Performance_Exercice"));
                tJeu.setString(QStringLiteral("NOTE"), text(*sExercices, "Commentaire_Exercice"));
                tJeu.setInteger(QStringLiteral("FK_USE"), m_userKey);
                tJeu.setInteger(QStringLiteral("ID_Pla"), 0);
                // TYPE is the value's index in this list after trimming and upper-casing, so pip
                // gives 0 and SPO gives 3. Any other type leaves TYPE unset.
                const QString type = text(*sExercices, "Type_Jeu").trimmed().toUpper();
                const QStringList types{QStringLiteral("PIP"), QStringLiteral("BPS"), QStringLiteral("BAP"),
                                        QStringLiteral("SPO")};
                if (types.contains(type)) tJeu.setInteger(QStringLiteral("TYPE"), int(types.indexOf(type)));
                tJeu.post();
            },
            &message)) {
        failed(ImportKind::Exercise,
               QStringLiteral("Erreur à l'importation de l'exercice : ") + m_nom + QLatin1Char(' ') +
                   dateText + QLatin1Char(' ') + timeText,
               message);
        return;
    }
    created(ImportKind::Exercise);
}

} // namespace

// Clears the summary and reports it first, so listeners see zeros even when no source is open. The
// run object is built inside the try, so a table that fails to open is caught like a run error.
// Log entries use shortDateFormat(), and finishRun is called on both success and failure.
bool AccessImport::run(const ImportEvents& events, QString* error) {
    d->summary.clear();
    if (events.counted) events.counted(d->summary);
    if (!d->source) {
        if (error)
            *error =
                QCoreApplication::translate("basetool::AccessImport", "Aucun fichier Access n'est ouvert");
        return false;
    }
    ImportLog log(m_home, events.report);
    log.setDateFormat(shortDateFormat());
    QString message;
    bool ok = false;
    try {
        AccessRun run(m_target, *d->source, d->sequenceDir, m_mode, m_userKey, m_today, d->summary, events,
                      log);
        run.run();
        ok = true;
    } catch (const legacy::LegacyError& e) {
        message = e.message();
    } catch (const store::StoreError& e) {
        message = e.message();
    }
    finishRun(log, d->summary, ok, message);
    if (!ok && error) *error = message;
    return ok;
}

} // namespace basetool
