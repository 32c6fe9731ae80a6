/*
 * Builds the data and the zip files of the archive tests. fillSample() writes rows that point at
 * each other, so it creates each referenced row before the rows that hold its key, and it writes
 * seeded video files. databaseChecksum() and moviesChecksum() reduce a home to two hashes, so a
 * test can prove that a refused import changed nothing. readZip() and writeZip() move a whole
 * archive in and out of memory, entry by entry. The rewrite helpers run those two around a store
 * connection opened on a scratch copy of the archive's tables file.
 */
#include "archive_fixtures.h"

#include "paradox_practice.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/table.h"
#include "testbackend.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <zip.h>

namespace archivetest {
namespace {

// Seeded bytes: the same seed always gives the same `size` bytes, each from 0 to 255. Records and
// videos written twice therefore match byte for byte, and different seeds give different content.
QByteArray bytes(quint32 seed, int size) {
    QRandomGenerator g(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char& c : b)
        c = char(g.bounded(256));
    return b;
}

// Counter that makes each scratch alias name distinct within the process, so a rewrite never
// reuses an alias registered by an earlier one.
int g_aliases = 0;

} // namespace

// Each row is added before any row that stores its key: profession, pathology and prescriber
// first, then the patient and the examinations, then records before the measurements that name
// them. Every addRow returns the new key, and that key is used directly as the next row's foreign
// key.
Sample fillSample(importtest::TargetHome& h, int videoBytes) {
    using importtest::addRow;
    store::Database& db = *h.db;
    Sample s;
    const int prof =
        addRow(db, QStringLiteral("Prof"), {{QStringLiteral("Nom"), QStringLiteral("Boulanger")}});
    const int path =
        addRow(db, QStringLiteral("Path"), {{QStringLiteral("NOM"), QStringLiteral("Hallux valgus")}});
    const int pres = addRow(db, QStringLiteral("Pres"),
                            {{QStringLiteral("NOM"), QStringLiteral("Martin")},
                             {QStringLiteral("PRENOM"), QStringLiteral("Anne")},
                             {QStringLiteral("ADRESSE"), QStringLiteral("1 place Bellecour")},
                             {QStringLiteral("CP"), QStringLiteral("69002")},
                             {QStringLiteral("VILLE"), QStringLiteral("Lyon")},
                             {QStringLiteral("TEL"), QStringLiteral("0478000000")}});
    // Rows the archive must not drag along: the keys of the sample point past them.
    addRow(db, QStringLiteral("Norme"), {{QStringLiteral("NOM"), QStringLiteral("Enfant")}});
    // The only norm row named by the sample: every "Posturo" row stores this key in FK_NORM.
    const int norme =
        addRow(db, QStringLiteral("Norme"),
               {{QStringLiteral("NOM"), QStringLiteral("Adulte")}, {QStringLiteral("SURF_Min"), 1.5}});
    // FLAG1 7 and FLAG2 9 are the markers the archive tests use to find this patient again in
    // another home, since keys change on import.
    s.patient = addRow(db, QStringLiteral("Patient"),
                       {{QStringLiteral("NOM"), QStringLiteral("DURAND")},
                        {QStringLiteral("PRENOM"), QStringLiteral("Élise")},
                        {QStringLiteral("BIRTHDT"), QDate(1980, 1, 31)},
                        {QStringLiteral("BIRTHPLACE"), QStringLiteral("Vienne")},
                        {QStringLiteral("SEXE"), QStringLiteral("F")},
                        {QStringLiteral("ADRESSE"), QStringLiteral("3 rue des Lilas")},
                        {QStringLiteral("CP"), QStringLiteral("69003")},
                        {QStringLiteral("VILLE"), QStringLiteral("Lyon")},
                        {QStringLiteral("TELOFF"), QStringLiteral("0400000000")},
                        {QStringLiteral("TELPRV"), QStringLiteral("0600000000")},
                        {QStringLiteral("FK_PRO"), prof},
                        {QStringLiteral("NOTE"), QStringLiteral("Première ligne\nseconde ligne")},
                        {QStringLiteral("POINTURE"), QStringLiteral("38")},
                        {QStringLiteral("POIDS"), QStringLiteral("61")},
                        {QStringLiteral("TAILLE"), QStringLiteral("168")},
                        {QStringLiteral("FLAG"), QStringLiteral("M")},
                        {QStringLiteral("FLAG1"), 7},
                        {QStringLiteral("FLAG2"), 9},
                        {QStringLiteral("CLASSE"), 0},
                        {QStringLiteral("DATE_PAT"), QDate(2020, 5, 4)},
                        {QStringLiteral("DOSSIER"), QStringLiteral("D-17")},
                        {QStringLiteral("FK_USE"), 1}});
    // The two examinations differ in day, title, weight text ("60" and "61"), FichierDataDos and
    // FLAG2, so a swap between them would show in a comparison.
    for (int i = 0; i < 2; ++i)
        s.exams << addRow(db, QStringLiteral("Examen"),
                          {{QStringLiteral("FK_PAT"), s.patient},
                           {QStringLiteral("DATE_EXA"), QDate(2021, 3, 10 + i)},
                           {QStringLiteral("INTITULE"), QStringLiteral("Bilan %1").arg(i + 1)},
                           {QStringLiteral("POIDS"), QStringLiteral("6%1").arg(i)},
                           {QStringLiteral("TAILLE"), QStringLiteral("168")},
                           {QStringLiteral("POINTURE"), QStringLiteral("38")},
                           {QStringLiteral("FK_PRE"), pres},
                           {QStringLiteral("PRESCDT"), QDate(2021, 2, 1)},
                           {QStringLiteral("PRESC"), QStringLiteral("Semelles")},
                           {QStringLiteral("NOTE"), QStringLiteral("Note %1").arg(i)},
                           {QStringLiteral("FK_PTH"), path},
                           {QStringLiteral("FichierDataDos"), QStringLiteral("F%1").arg(i)},
                           {QStringLiteral("FLAG1"), 3},
                           {QStringLiteral("FLAG2"), 4 + i},
                           {QStringLiteral("VP"), 11},
                           {QStringLiteral("CLASSE"), 1},
                           {QStringLiteral("FK_USE"), 1}});
    // The folder must exist before the lambda below opens files in it.
    QDir().mkpath(h.home + QStringLiteral("/movies"));
    // Writes `videoBytes` seeded bytes under movies/, records the name in the sample and returns
    // it, so a call can be passed directly as a Video_left or Video_right value.
    auto video = [&](const QString& name, quint32 seed) {
        QFile f(h.home + QStringLiteral("/movies/") + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes(seed, videoBytes));
        s.videos << name;
        return name;
    };
    // A force-platform row with a 4000-byte seeded blob, always pointing at the "Adulte" norm.
    auto posturo = [&](quint32 seed) {
        return addRow(db, QStringLiteral("Posturo"),
                      {{QStringLiteral("TypeAcq"), 4},
                       {QStringLiteral("ID_Pla"), 3},
                       {QStringLiteral("CodeType"), QStringLiteral("ROMBERG")},
                       {QStringLiteral("Duree"), 51},
                       {QStringLiteral("Frequence"), 40},
                       {QStringLiteral("TypePatient"), 1},
                       {QStringLiteral("Situation"), QStringLiteral("YO")},
                       {QStringLiteral("Data"), bytes(seed, 4000)},
                       {QStringLiteral("Pointure"), QStringLiteral("38")},
                       {QStringLiteral("FK_NORM"), norme},
                       {QStringLiteral("TAILLE"), QStringLiteral("168")}});
    };
    // A "Data" row with a 9000-byte blob. I1..I8 are seed × 10 + i, so seed 3 gives 31 to 38. `vp`
    // is the key of a coupled "Posturo" row, or 0 for none.
    auto record = [&](int type, quint32 seed, int vp, int zipped) {
        QVariantMap v{{QStringLiteral("TypeAcq"), type},
                      {QStringLiteral("NbImages"), 12},
                      {QStringLiteral("Frequence"), 50},
                      {QStringLiteral("DimImage"), 4096},
                      {QStringLiteral("ID_Pla"), 5},
                      {QStringLiteral("Poids"), 61.5},
                      {QStringLiteral("Data"), bytes(seed, 9000)},
                      {QStringLiteral("VP"), vp},
                      {QStringLiteral("Zipped"), zipped}};
        // Stores each of the eight offsets under its own field name, built from the index.
        for (int i = 1; i <= 8; ++i)
            v.insert(QStringLiteral("I%1").arg(i), int(seed) * 10 + i);
        return addRow(db, QStringLiteral("Data"), v);
    };
    // `n` makes each measurement distinct: minute 10 + n, DIAGONALE true for even n, FLAG1 n and
    // FLAG2 2n. For example, n = 3 gives 9:13:05, false, 3 and 6.
    auto measurement = [&](int exam, const QString& type, int fkDat, const QString& left,
                           const QString& right, int n) {
        return addRow(db, QStringLiteral("Mesure"),
                      {{QStringLiteral("HEURE"), QTime(9, 10 + n, 5)},
                       {QStringLiteral("NOTE"), QStringLiteral("Mesure %1").arg(type)},
                       {QStringLiteral("TYPE"), type},
                       {QStringLiteral("NBIMAGE"), 12},
                       {QStringLiteral("DUREE"), 2.5},
                       {QStringLiteral("FREQUENCE"), 50.0},
                       {QStringLiteral("FK_EXA"), exam},
                       {QStringLiteral("FK_USE"), 1},
                       {QStringLiteral("FK_DAT"), fkDat},
                       {QStringLiteral("DIAGONALE"), n % 2 == 0},
                       {QStringLiteral("FLAG1"), n},
                       {QStringLiteral("FLAG2"), 2 * n},
                       {QStringLiteral("Video_left"), left},
                       {QStringLiteral("Video_right"), right}});
    };
    // "S": a record of type 0 with seed 1 and one left video, media1.avi.
    s.measurements << measurement(s.exams[0], QStringLiteral("S"), record(0, 1, 0, 1),
                                  video(QStringLiteral("media1.avi"), 91), QString(), 1);
    s.measurements << measurement(s.exams[0], QStringLiteral("D"), record(1, 2, 0, 1), QString(), QString(),
                                  2);
    // "P" is the only record with Zipped 0.
    s.measurements << measurement(s.exams[0], QStringLiteral("P"), record(2, 3, 0, 0), QString(), QString(),
                                  3);
    // The coupled force-platform row is created first, because its key becomes the VP of the "C"
    // record.
    const int coupled = posturo(4);
    s.measurements << measurement(s.exams[0], QStringLiteral("C"), record(4, 5, coupled, 1),
                                  video(QStringLiteral("media2.avi"), 92),
                                  video(QStringLiteral("media3.mp4"), 93), 4);
    // "W" goes into the second examination. Its FK_DAT holds a "Posturo" key, not a "Data" key.
    s.measurements << measurement(s.exams[1], QStringLiteral("W"), posturo(6), QString(), QString(), 5);
    return s;
}

// Tables are sorted case-insensitively and their names lowercased, so the hash does not depend on
// the order or case in which a backend lists them. Rows are taken in the table's own first-to-next
// order.
QByteArray databaseChecksum(store::Database& db) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList tables = db.tableNames();
    std::sort(tables.begin(), tables.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& name : std::as_const(tables)) {
        hash.addData(name.toLower().toUtf8());
        store::Table t(db, name);
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            for (const store::FieldDef& f : t.definition().fields) {
                // BLOBs are hashed as raw bytes and other fields as their text. The 0x1f separator
                // after each field keeps "ab","c" and "a","bc" from hashing alike.
                hash.addData(f.type == store::FieldType::Blob ? t.asBlob(f.name)
                                                              : t.value(f.name).toString().toUtf8());
                hash.addData(QByteArrayView("\x1f", 1));
            }
        }
        t.close();
    }
    return hash.result().toHex();
}

// Files are taken in name order, including hidden and system ones, and each name is hashed before
// its bytes. An added, removed, renamed or changed file therefore changes the result.
QByteArray moviesChecksum(const QString& home) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QDir movies(home + QStringLiteral("/movies"));
    for (const QString& name : movies.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        hash.addData(name.toUtf8());
        QFile f(movies.filePath(name));
        f.open(QIODevice::ReadOnly);
        hash.addData(f.readAll());
    }
    return hash.result().toHex();
}

// Reads every entry whole into memory. When the file cannot be opened as a zip, the list is empty.
QList<ZipEntry> readZip(const QString& path) {
    QList<ZipEntry> entries;
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        ZipEntry e;
        e.name = QString::fromUtf8(st.name);
        // Kept so tests can check that videos were stored without compression.
        e.stored = st.comp_method == ZIP_CM_STORE;
        // The buffer is sized from the entry's declared size before the read fills it.
        e.bytes.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, e.bytes.data(), st.size);
            zip_fclose(f);
        }
        entries << e;
    }
    // Closes the archive without writing anything back.
    zip_discard(z);
    return entries;
}

// ZIP_TRUNCATE replaces any existing file at `path`.
bool writeZip(const QString& path, const QList<ZipEntry>& entries) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return false;
    for (const ZipEntry& e : entries) {
        // The buffer is not copied and is not freed by libzip (freep 0). Entry bytes are read at
        // zip_close, so `entries` must outlive that call, which it does here.
        zip_source_t* src = zip_source_buffer(z, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
        const zip_int64_t index = zip_file_add(z, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        // When adding fails, the source still belongs to the caller and is freed here. The archive
        // is discarded, so no file is written.
        if (index < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        // Compression is set per entry after it is added. Entries not marked keep libzip's default
        // method.
        if (e.stored) zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
        // The upper 16 bits of Unix external attributes hold the file mode. S_IFLNK marks the
        // entry as a symbolic link whose target is the entry's bytes.
        if (e.link)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // libzip writes the file at zip_close, so its result is the real success of the whole write.
    return zip_close(z) == 0;
}

namespace {

// Opens the tables file of `entries` through the store, runs `change`, and gives the scratch folder back.
bool changeTables(QList<ZipEntry>& entries, QTemporaryDir& dir,
                  const std::function<void(store::Database&)>& change,
                  const std::function<void(store::Database&, const QString&)>& after) {
    // Only an entry named exactly "TmpExchange.sqlite" is taken. Without one, nothing is changed.
    auto it = std::find_if(entries.begin(), entries.end(),
                           [](const ZipEntry& e) { return e.name == QLatin1String("TmpExchange.sqlite"); });
    if (it == entries.end()) return false;
    // The bytes are written under the store's own database file name, because the alias below
    // opens a folder, not a file.
    QFile f(dir.filePath(QLatin1String(store::kDatabaseFileName)));
    if (!f.open(QIODevice::WriteOnly) || f.write(it->bytes) != it->bytes.size()) return false;
    f.close();
    // A fresh alias per call, so a registration from an earlier rewrite cannot be picked up.
    const QString alias = QStringLiteral("ARCHIVE_REWRITE_%1").arg(++g_aliases);
    store::aliases::add(alias, dir.path());
    {
        store::Database db(alias, alias);
        db.connect();
        if (change) change(db);
        // `after` runs while the connection is still open, and it receives the scratch folder.
        if (after) after(db, dir.path());
        db.disconnect();
    }
    store::aliases::remove(alias);
    // The changed file replaces the entry's bytes through the iterator, in the caller's own list.
    QFile back(dir.filePath(QLatin1String(store::kDatabaseFileName)));
    if (!back.open(QIODevice::ReadOnly)) return false;
    it->bytes = back.readAll();
    return true;
}

} // namespace

// The tables are changed first, then the manifest is dropped if asked. All other entries are
// written back as read, including their stored flag.
bool rewriteTables(const QString& from, const QString& to,
                   const std::function<void(store::Database&)>& change, bool keepManifest) {
    QList<ZipEntry> entries = readZip(from);
    QTemporaryDir dir;
    if (!changeTables(entries, dir, change, {})) return false;
    if (!keepManifest)
        entries.removeIf([](const ZipEntry& e) { return e.name == QLatin1String("manifest.json"); });
    return writeZip(to, entries);
}

// `written` is set inside the callback, so a failed Paradox write also makes the whole rewrite
// fail.
bool rewriteAsParadox(const QString& from, const QString& to,
                      const std::function<void(store::Database&)>& change) {
    QList<ZipEntry> entries = readZip(from);
    QTemporaryDir dir;
    QTemporaryDir paradox;
    bool written = false;
    if (!changeTables(entries, dir, change,
                      [&](store::Database& db, const QString&) {
                          written = importtest::writeAsParadox(db, paradox.path());
                      }) ||
        !written)
        return false;
    // Both files go, so the Paradox tables are the only form of the tables in the new archive.
    entries.removeIf([](const ZipEntry& e) {
        return e.name == QLatin1String("TmpExchange.sqlite") || e.name == QLatin1String("manifest.json");
    });
    // Each Paradox file becomes an entry under its bare name, with the default compression.
    for (const QString& name : QDir(paradox.path()).entryList(QDir::Files)) {
        QFile f(QDir(paradox.path()).filePath(name));
        f.open(QIODevice::ReadOnly);
        entries << ZipEntry{name, f.readAll()};
    }
    return writeZip(to, entries);
}

// The copy is built beside the old table as "<table>_reshaped" with the same primary key. Rows are
// copied, then the old table is dropped and the copy takes its name.
void reshapeTable(store::Database& db, const QString& table, const QStringList& drop,
                  const QHash<QString, QString>& renames) {
    const store::TableDef old = db.tableDef(table);
    store::TableDef def;
    def.name = table + QStringLiteral("_reshaped");
    def.primaryKey = old.primaryKey;
    // `f` is a copy, so renaming it leaves `old.fields` with the old names that the row copy
    // reads.
    for (store::FieldDef f : old.fields) {
        if (drop.contains(f.name, Qt::CaseInsensitive)) continue;
        f.name = renames.value(f.name, f.name);
        def.fields << f;
    }
    db.createTable(def);
    {
        store::Table from(db, table), to(db, def.name);
        from.open();
        to.open();
        for (from.first(); !from.eof(); from.next()) {
            to.append();
            for (const store::FieldDef& f : old.fields) {
                // Keys are given again in the same order: the scratch tables number their rows from 1.
                if (f.type == store::FieldType::AutoInc || drop.contains(f.name, Qt::CaseInsensitive) ||
                    from.isNull(f.name))
                    continue;
                // Values are read under the old name and written under the new one. BLOBs go
                // through asBlob so their bytes are copied as they are.
                to.setValue(renames.value(f.name, f.name), f.type == store::FieldType::Blob
                                                               ? QVariant(from.asBlob(f.name))
                                                               : from.value(f.name));
            }
            to.post();
        }
    }
    // The drop comes first because the copy can only take the old name once it is free.
    db.dropTable(table);
    db.renameTable(def.name, table);
}

} // namespace archivetest
