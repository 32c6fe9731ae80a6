/*
 * Exports one patient and the chosen examinations of the practice database into a .PLX zip
 * archive. TableWriter copies the patient, the examinations, their measurements with the records
 * they point to, and the named rows they use into a scratch SQLite database opened under a
 * per-process alias in a temporary folder. Every copy gets a fresh key, and the keys that point
 * between copies are rewritten. writeZip then packs that database file, a JSON manifest of the
 * counts and the referenced videos into a file in a private folder beside the destination;
 * verifyZip reopens it, and only then is it renamed onto the destination. Progress up to
 * kExportTablesShare covers the tables and the rest covers the zip.
 */
#include "archive_export.h"

#include "buffered_sources.h"
#include "exchange_tables.h"
#include "progress_tracker.h"
#include "zip_support.h"

#include "schema/tables.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "store/table.h"

#include <practice/files.h>
#include <practice/media_store.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <filesystem>
#include <memory>

namespace exchange {
namespace {

// The failure carried by exceptions inside this file; exportArchive turns it into its false return
// and message.
struct Failure {
    QString message;
};

Failure cancelled() {
    return Failure{QCoreApplication::translate("exchange::ArchiveExport", "Exportation annulée")};
}

// A scratch alias of this process, never the name of another export running beside it.
QString scratchAlias() {
    static std::atomic<int> counter{0};
    // The process id plus a counter; for example, the second export of process 4242 gets
    // PELTA_EXCHANGE_OUT_4242_2. The atomic increment keeps two threads apart.
    return QStringLiteral("PELTA_EXCHANGE_OUT_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

store::TableDef exchangeDef(const char* practiceName) {
    // An unknown practice table name stops the export before any row is written.
    const store::TableDef* def = schema::practiceTable(QLatin1String(practiceName));
    if (!def)
        throw Failure{
            QCoreApplication::translate("exchange::ArchiveExport", "Structure de table inconnue : %1")
                .arg(QLatin1String(practiceName))};
    store::TableDef copy = *def;
    // The exchange name is looked up by the lower-case practice name; a name absent from
    // exchangeNames yields an empty name.
    copy.name = exchangeNames().value(QString::fromLatin1(practiceName).toLower());
    copy.indexes.clear(); // the reader keeps the rows in memory: no index is needed
    return copy;
}

// Appends to `to` the current row of `from`: every field both have except `to`'s own key, BLOBs byte for
// byte. The caller sets the keys that point elsewhere before posting.
void appendCopy(const store::Table& from, store::Table& to) {
    // Starts a new row in `to` and fills it field by field from the current row of `from`.
    to.append();
    for (const store::FieldDef& f : to.definition().fields) {
        // The auto-increment key is left to `to`, which numbers the copy itself when it is posted;
        // fields that `from` does not have stay unset.
        if (f.type == store::FieldType::AutoInc || !from.definition().field(f.name)) continue;
        // Null source values are not written, so the new row keeps its null.
        if (from.isNull(f.name)) continue;
        to.setValue(f.name,
                    f.type == store::FieldType::Blob ? QVariant(from.asBlob(f.name)) : from.value(f.name));
    }
}

// Writes the rows of one export into the scratch database.
class TableWriter {
public:
    TableWriter(store::Database& source, store::Database& out, const QString& movies,
                ProgressTracker& tracker)
        : m_source(source)
        , m_movies(movies)
        , m_tracker(tracker)
        , sPatient(source, QLatin1String(schema::kPatient))
        , sExamen(source, QLatin1String(schema::kExamen))
        , sMesure(source, QLatin1String(schema::kMesure))
        , sData(source, QLatin1String(schema::kData))
        , sPosturo(source, QLatin1String(schema::kPosturo))
        , sProf(source, QLatin1String(schema::kProf))
        , sPath(source, QLatin1String(schema::kPath))
        , sPres(source, QLatin1String(schema::kPres))
        , sNorme(source, QLatin1String(schema::kNorme))
        , tPat(out, QStringLiteral("TmpPat"))
        , tExa(out, QStringLiteral("TmpExa"))
        , tMes(out, QStringLiteral("TmpMes"))
        , tData(out, QStringLiteral("TmpData"))
        , tPosturo(out, QStringLiteral("TmpPosturo"))
        , tProf(out, QStringLiteral("TmpProf"))
        , tPath(out, QStringLiteral("TmpPath"))
        , tPres(out, QStringLiteral("TmpPres"))
        , tNorme(out, QStringLiteral("TmpNorme")) {
        // All nine source tables and all nine scratch tables are opened here, in the order all()
        // lists them.
        for (store::Table* t : all())
            t->open();
    }
    ~TableWriter() {
        // Each table is closed even when closing another one fails, and no exception leaves the
        // destructor.
        for (store::Table* t : all()) {
            try {
                t->close();
            } catch (const store::StoreError&) {
                // Only read, or a scratch table thrown away with its folder.
            }
        }
    }

    void write(int patientKey, const QList<int>& examKeys, ExportCounts& counts) {
        // The patient must exist; its copy loses FK_USE and gets the copy of its profession row.
        if (!sPatient.locate({QStringLiteral("PK_PAT")}, {patientKey}))
            throw Failure{QCoreApplication::translate("exchange::ArchiveExport", "Le patient %1 n'existe pas")
                              .arg(patientKey)};
        appendCopy(sPatient, tPat);
        clearKeys(tPat, {"FK_USE"});
        translate(tPat, sPatient, QStringLiteral("FK_PRO"), sProf, QStringLiteral("PK_PRO"), tProf, m_prof);
        tPat.post();
        // The scratch table assigns the patient's new key on post, and the copied examinations
        // point to it.
        const int newPatient = tPat.asInteger(QStringLiteral("PK_PAT"));
        // The number of examinations is the denominator of the progress fraction in
        // writeMeasurements.
        m_examCount = int(examKeys.size());
        for (int examKey : examKeys) {
            // A missing examination, or one of another patient, is refused before that examination
            // is copied.
            if (!sExamen.locate({QStringLiteral("PK_EXA")}, {examKey}) ||
                sExamen.asInteger(QStringLiteral("FK_PAT")) != patientKey)
                throw Failure{QCoreApplication::translate("exchange::ArchiveExport",
                                                          "L'examen %1 n'est pas un examen du patient")
                                  .arg(examKey)};
            appendCopy(sExamen, tExa);
            tExa.setInteger(QStringLiteral("FK_PAT"), newPatient);
            clearKeys(tExa, {"FK_USE"});
            translate(tExa, sExamen, QStringLiteral("FK_PTH"), sPath, QStringLiteral("PK_PTH"), tPath,
                      m_path);
            translate(tExa, sExamen, QStringLiteral("FK_PRE"), sPres, QStringLiteral("PK_PRE"), tPres,
                      m_pres);
            tExa.post();
            // Measurements are written before counts.examinations grows, because progress treats
            // that count as the examinations already finished.
            writeMeasurements(examKey, tExa.asInteger(QStringLiteral("PK_EXA")), counts);
            ++counts.examinations;
        }
    }

    const QStringList& videos() const { return m_videos; }

private:
    QList<store::Table*> all() {
        return {&sPatient, &sExamen, &sMesure, &sData, &sPosturo, &sProf, &sPath, &sPres, &sNorme,
                &tPat,     &tExa,    &tMes,    &tData, &tPosturo, &tProf, &tPath, &tPres, &tNorme};
    }

    // Only fields that the table's definition has are cleared, so naming a field the table lacks
    // does nothing.
    static void clearKeys(store::Table& t, std::initializer_list<const char*> fields) {
        for (const char* f : fields)
            if (t.definition().field(QLatin1String(f))) t.clearField(QLatin1String(f));
    }

    // The row's key `field` into a table of names of this installation becomes the key of a copy of that
    // named row in the archive (copied once); a key whose row is gone is cleared.
    void translate(store::Table& row, const store::Table& sourceRow, const QString& field,
                   store::Table& names, const QString& key, store::Table& copies, QHash<int, int>& done) {
        // Cleared first, so a null source key or a row gone from the names table leaves the field
        // null.
        row.clearField(field);
        if (sourceRow.isNull(field)) return;
        const int old = sourceRow.asInteger(field);
        // `done` maps a source key to its copy's key, so each named row is copied once: two
        // examinations with prescriber key 7 share one copy, and both get its new key.
        if (!done.contains(old)) {
            if (!names.locate({key}, {old})) return;
            appendCopy(names, copies);
            copies.post();
            done.insert(old, copies.asInteger(key));
        }
        row.setInteger(field, done.value(old));
    }

    void writeMeasurements(int examKey, int newExam, ExportCounts& counts) {
        // Every measurement row of the examination, whatever a list's filter shows.
        QList<int> keys;
        // The keys are read in key order by SQL, and each row is then located in the table.
        store::Query q = m_source.query(
            QStringLiteral("SELECT PK_MES FROM Mesure WHERE FK_EXA = ? ORDER BY PK_MES"), {examKey});
        while (q.next())
            keys << q.value(0).toInt();
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // Progress runs up to kExportTablesShare. With 2 examinations, at index 1 of 4
            // measurements of the second one, it tells kExportTablesShare × (1 + 1/4) / 2, which
            // is 0.625 of that share. tell returning false stops the export.
            if (!m_tracker.tell(kExportTablesShare *
                                (double(counts.examinations) + double(i) / double(keys.size())) /
                                double(m_examCount)))
                throw cancelled();
            const int key = keys[i];
            // A row that vanished since the query is passed over without being counted as skipped.
            if (!sMesure.locate({QStringLiteral("PK_MES")}, {key})) continue;
            // Type W keeps its record in the posture table; C keeps it in the data table, with VP
            // naming a posture row; any other type keeps it in the data table alone. For example,
            // " w" reads as W.
            const QString type = sMesure.asString(QStringLiteral("TYPE")).trimmed().toUpper();
            const bool w = type == QLatin1String("W"), c = type == QLatin1String("C");
            const QVariant fkDat = sMesure.value(QStringLiteral("FK_DAT"));
            // A row without its record (a measurement never stored) would make the archive unreadable.
            const bool hasData = !fkDat.isNull() && (w ? sPosturo.locate({QStringLiteral("ID_Acq")}, {fkDat})
                                                       : sData.locate({QStringLiteral("ID_Acq")}, {fkDat}));
            // A measurement whose record is missing, or a C one whose VP row is missing, is
            // counted as skipped instead of being copied.
            if (!hasData ||
                (c && (sData.isNull(QStringLiteral("VP")) ||
                       !sPosturo.locate({QStringLiteral("ID_Acq")}, {sData.value(QStringLiteral("VP"))})))) {
                ++counts.skippedMeasurements;
                continue;
            }
            int posturoKey = 0;
            // W and C copy their posture row together with the copy of its norm row.
            if (w || c) {
                appendCopy(sPosturo, tPosturo);
                translate(tPosturo, sPosturo, QStringLiteral("FK_NORM"), sNorme, QStringLiteral("PK_NORME"),
                          tNorme, m_norme);
                tPosturo.post();
                posturoKey = tPosturo.asInteger(QStringLiteral("ID_Acq"));
            }
            int dataKey = 0;
            if (!w) {
                appendCopy(sData, tData);
                // The VP of a C record is rewritten to the posture copy just posted.
                if (c) tData.setInteger(QStringLiteral("VP"), posturoKey);
                tData.post();
                dataKey = tData.asInteger(QStringLiteral("ID_Acq"));
            }
            appendCopy(sMesure, tMes);
            tMes.setInteger(QStringLiteral("FK_EXA"), newExam);
            // FK_DAT points to the copy that matches the type: the posture copy for W, the data
            // copy otherwise.
            tMes.setInteger(QStringLiteral("FK_DAT"), w ? posturoKey : dataKey);
            clearKeys(tMes, {"FK_USE"});
            for (const char* field : {"Video_left", "Video_right"}) {
                const QString name = sMesure.asString(QLatin1String(field)).trimmed();
                if (name.isEmpty()) continue;
                // Names that are not plain file names are never looked up and count as gone.
                const QString path = practice::MediaStore::isPlainFileName(name)
                                         ? practice::findFileNoCase(m_movies, name)
                                         : QString();
                if (path.isEmpty() || !QFileInfo(path).isFile()) {
                    tMes.clearField(QLatin1String(field)); // the file is gone: the row no longer names it
                    continue;
                }
                // The row stores the name the file has on disk, which is also the name writeZip
                // gives the video's entry.
                const QString stored = QFileInfo(path).fileName();
                tMes.setString(QLatin1String(field), stored);
                // A film named by several rows, or by both columns, is packed only once.
                if (!m_videos.contains(path)) m_videos << path;
            }
            tMes.post();
            ++counts.measurements;
        }
    }

    store::Database& m_source;
    QString m_movies;
    ProgressTracker& m_tracker;
    int m_examCount = 1;
    store::Table sPatient, sExamen, sMesure, sData, sPosturo, sProf, sPath, sPres, sNorme;
    store::Table tPat, tExa, tMes, tData, tPosturo, tProf, tPath, tPres, tNorme;
    // One map from source key to copy key per names table, filled by translate.
    QHash<int, int> m_prof, m_path, m_pres, m_norme;
    QStringList m_videos;
};

// libzip reports its progress at every hundredth and asks whether to go on far more often.
void zipProgress(zip_t*, double fraction, void* tracker) {
    // Maps libzip's fraction onto the rest of the bar: 0 gives kExportTablesShare and 1 gives 1.0.
    // Stopping is left to zipCancel.
    static_cast<ProgressTracker*>(tracker)->tell(kExportTablesShare + (1.0 - kExportTablesShare) * fraction);
}

int zipCancel(zip_t*, void* tracker) {
    // A nonzero answer makes libzip abandon the write once the tracker is stopped.
    return static_cast<const ProgressTracker*>(tracker)->stopped() ? 1 : 0;
}

// Creates the scratch database file already in WAL mode without syncing it: the store then opens it as an
// existing file, and nothing of the scratch tables waits for the disk (each sync waited behind the
// write-back of the videos of the archive before).
void makeScratchFile(const QString& file, const QString& connection) {
    // A connection name of its own, distinct from the alias the store connects under.
    const QString name = connection + QStringLiteral("_create");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        bool ok = db.open();
        if (ok) {
            QSqlQuery q(db);
            // journal_mode answers with the mode in effect; anything but wal counts as failure.
            ok = q.exec(QStringLiteral("PRAGMA synchronous=OFF")) &&
                 q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next() &&
                 q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        }
        db.close();
        if (!ok) {
            // The handle is released before removeDatabase, which expects no QSqlDatabase of that
            // connection to remain.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw Failure{QCoreApplication::translate("exchange::ArchiveExport",
                                                      "Impossible de créer un dossier temporaire : %1")
                              .arg(file)};
        }
    }
    // Removed after the block, so the last handle of the connection is already destroyed.
    QSqlDatabase::removeDatabase(name);
}

bool endsWithPlx(const QString& path) {
    return path.endsWith(QLatin1String(".PLX"), Qt::CaseInsensitive);
}

// Writes the zip at `path`: the tables' file, the manifest and the videos (stored as they are).
void writeZip(const QString& path, const QString& tablesFile, const QByteArray& manifest,
              const QStringList& videos, ProgressTracker& tracker) {
    QString why;
    // `why` receives the reason when the archive cannot be created.
    ZipHandle z(createBufferedArchive(path, &why));
    if (!z.get())
        throw Failure{QCoreApplication::translate("exchange::ArchiveExport", "Impossible de créer %1 : %2")
                          .arg(path, why)};
    // Adds one entry, stored or deflated; any step that fails throws with libzip's message.
    auto add = [&](zip_source_t* src, const QString& name, bool store) {
        if (!src)
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveExport", "Impossible d'ajouter %1 : %2")
                    .arg(name, zipMessage(z.get()))};
        const zip_int64_t index = zip_file_add(z.get(), name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip leaves a source it refused to the caller, so it is freed here.
            zip_source_free(src);
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveExport", "Impossible d'ajouter %1 : %2")
                    .arg(name, zipMessage(z.get()))};
        }
        if (zip_set_file_compression(z.get(), zip_uint64_t(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) <
            0)
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveExport", "Impossible d'ajouter %1 : %2")
                    .arg(name, zipMessage(z.get()))};
    };
    // The tables are stored as well: their long records are compressed already, and deflating them again
    // took most of an export's time to save a few percent.
    add(bufferedFileSource(z.get(), tablesFile), QLatin1String(kTablesEntry), true);
    // libzip neither copies nor frees the manifest buffer (freep 0), so manifestText must live
    // until zip_close, which it does in exportArchive.
    add(zip_source_buffer(z.get(), manifest.constData(), zip_uint64_t(manifest.size()), 0),
        QLatin1String(kManifestEntry), false);
    for (const QString& video : videos)
        add(bufferedFileSource(z.get(), video), QFileInfo(video).fileName(), true);
    // The callbacks run during zip_close, while tracker still lives.
    zip_register_progress_callback_with_state(z.get(), 0.01, zipProgress, nullptr, &tracker);
    zip_register_cancel_callback_with_state(z.get(), zipCancel, nullptr, &tracker);
    // zip_close writes every entry, and on success it also frees the archive.
    if (zip_close(z.get()) < 0) {
        // libzip removes the file it was writing; the archive is discarded below.
        if (tracker.stopped()) throw cancelled();
        throw Failure{QCoreApplication::translate("exchange::ArchiveExport", "Impossible d'écrire %1 : %2")
                          .arg(path, zipMessage(z.get()))};
    }
    // The handle gives up the archive that zip_close has freed, so it is not freed twice.
    z.release();
}

// Reads back what was written: the archive opens, checks as consistent and holds every entry.
void verifyZip(const QString& path, int entries) {
    int code = 0;
    // ZIP_CHECKCONS asks libzip to run its consistency checks while opening.
    ZipHandle z(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!z.get())
        throw Failure{
            QCoreApplication::translate("exchange::ArchiveExport", "L'archive écrite est illisible : %1")
                .arg(zipMessage(code))};
    // The entry count must match exactly, and the tables entry must be found by name.
    if (zip_get_num_entries(z.get(), 0) != entries || zip_name_locate(z.get(), kTablesEntry, 0) < 0)
        throw Failure{QCoreApplication::translate("exchange::ArchiveExport",
                                                  "Une table d'échange manque dans l'archive écrite")};
}

} // namespace

// Checks the destination, builds the scratch tables, packs and checks the archive, then renames it
// onto the destination.
bool exportArchive(store::Database& db, const QString& home, const ExportRequest& request,
                   const ExportProgress& progress, ExportCounts* countsOut, QString* error) {
    ExportCounts counts;
    // Made absolute so its folder is known for the private folder next to it.
    const QString destination = QFileInfo(request.destination).absoluteFilePath();
    std::unique_ptr<QTemporaryDir> partDir; // removed with whatever it holds, on every way out
    ProgressTracker tracker(progress);
    try {
        if (!endsWithPlx(destination))
            throw Failure{QCoreApplication::translate("exchange::ArchiveExport",
                                                      "Le fichier de destination doit finir par .PLX")};
        if (QFileInfo(destination).isDir())
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveExport", "%1 est un dossier").arg(destination)};
        // The scratch folder and its database are deleted when the try block ends, by any path.
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw Failure{QCoreApplication::translate("exchange::ArchiveExport",
                                                      "Impossible de créer un dossier temporaire : %1")
                              .arg(scratch.errorString())};
        const QString alias = scratchAlias();
        // The alias lets store::Database open the scratch folder; it is removed on success below
        // and before any exception is rethrown.
        store::aliases::add(alias, scratch.path());
        QStringList videos;
        try {
            makeScratchFile(QDir(scratch.path()).filePath(QLatin1String(store::kDatabaseFileName)), alias);
            store::Database out(alias, alias);
            out.connect(store::Database::OpenMode::Create);
            {
                // A scratch file thrown away on failure: nothing to make durable on the way.
                QSqlQuery pragma(out.sqlDatabase());
                pragma.exec(QStringLiteral("PRAGMA synchronous=OFF"));
            }
            // The nine exchange tables, each a renamed copy of a practice table without indexes.
            for (const char* t :
                 {schema::kPatient, schema::kExamen, schema::kMesure, schema::kData, schema::kPosturo,
                  schema::kProf, schema::kPath, schema::kPres, schema::kNorme})
                out.createTable(exchangeDef(t));
            {
                // The block ends the writer, closing its eighteen tables, before the scratch
                // database is disconnected.
                TableWriter writer(db, out, practice::MediaStore(home).moviesDir(), tracker);
                // All rows go into one transaction, committed only when the whole write has
                // succeeded.
                out.transaction();
                writer.write(request.patientKey, request.examinationKeys, counts);
                out.commit();
                // Copied out before the writer is destroyed.
                videos = writer.videos();
            }
            out.disconnect();
        } catch (...) {
            store::aliases::remove(alias);
            throw;
        }
        store::aliases::remove(alias);
        const QString tablesFile = QDir(scratch.path()).filePath(QLatin1String(store::kDatabaseFileName));
        // Only the main database file is packed, so rows still waiting in a non-empty -wal file
        // would be lost; the export stops instead.
        if (QFileInfo::exists(tablesFile + QStringLiteral("-wal")) &&
            QFileInfo(tablesFile + QStringLiteral("-wal")).size() > 0)
            throw Failure{QCoreApplication::translate("exchange::ArchiveExport",
                                                      "Une table d'échange n'a pas pu être fermée")};
        counts.videos = int(videos.size());
        // The archive always holds one patient; the other counts come from the writer.
        QJsonObject manifest{{QStringLiteral("format"), kArchiveFormat},
                             {QStringLiteral("patients"), 1},
                             {QStringLiteral("examinations"), counts.examinations},
                             {QStringLiteral("measurements"), counts.measurements},
                             {QStringLiteral("videos"), counts.videos}};
        const QByteArray manifestText = QJsonDocument(manifest).toJson();

        // The archive is written beside the destination, in a private folder (libzip then never renames its
        // file over another, which makes ext4 write the whole file out at once), and renamed onto it at the
        // end.
        partDir = std::make_unique<QTemporaryDir>(QFileInfo(destination).absolutePath() +
                                                  QStringLiteral("/.export-XXXXXX"));
        if (!partDir->isValid())
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveExport", "Impossible d'écrire dans %1 : %2")
                    .arg(QFileInfo(destination).absolutePath(), partDir->errorString())};
        // A fixed name is enough inside the freshly made private folder.
        const QString part = partDir->filePath(QStringLiteral("archive.PLX"));
        writeZip(part, tablesFile, manifestText, videos, tracker);
        // The tables and the manifest plus one entry per video; for example, 3 videos give 5
        // entries.
        verifyZip(part, 2 + counts.videos);
        if (tracker.stopped()) throw cancelled(); // asked at the very end: still nothing at the destination
        std::error_code ec;
        // std::filesystem::rename replaces an existing destination file; the error_code form
        // reports failure instead of throwing.
        std::filesystem::rename(QFile::encodeName(part).toStdString(),
                                QFile::encodeName(destination).toStdString(), ec);
        if (ec)
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveExport", "Impossible d'écrire %1 : %2")
                    .arg(destination, QString::fromStdString(ec.message()))};
        // Full progress is told only after the rename has succeeded.
        tracker.tell(1.0);
    } catch (const Failure& f) {
        // Failures and store errors become false with their message; partDir removes the written
        // part on the way out.
        if (error) *error = f.message;
        return false;
    } catch (const store::StoreError& e) {
        if (error) *error = e.message();
        return false;
    }
    // The counts reach the caller only when the export has succeeded.
    if (countsOut) *countsOut = counts;
    return true;
}

} // namespace exchange
