/*
 * Writes a measurement's picture for an outside imaging application, with a patient INI file
 * beside it and, when an imaging program is configured, a "param.txt" for that program, which it
 * then starts. exportPictures reads the patient, exam and measurement rows and picks the output
 * folder: the exchange directory, or a per-patient subfolder inside it when a program is
 * configured. It then saves the front picture through the engine, and for a 3D pair a grey back
 * picture, writes INF_<patient>.ini, and finally writes the parameter file and launches the
 * program through the given starter. Each failing step appends a translated message to the outcome
 * and stops there, and `files` grows in the order the files are written.
 */
#include "picture_export.h"

#include "app_settings.h"
#include "data_module.h"
#include "engine_api.h"
#include "record_rules.h"
#include "store/database.h"
#include "store/query.h"
#include "store_guard.h"

#include <practice/ini_file.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QSaveFile>

namespace pelta::link {

namespace {

// The side in pixels of the square area passed to saveToFile for every picture, front and back
// alike.
constexpr int kPictureSize = 500;

// Case and surrounding spaces are ignored, and only "jpg" gives ".jpg": " JPG " gives ".jpg",
// while "png" or an empty setting gives ".bmp".
QString extensionOf(const QString& imageFormat) {
    const QString f = imageFormat.trimmed().toLower();
    return f == QLatin1String("jpg") ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
}

// `path` lies inside `folder` (both cleaned; no link on the way from folder to path).
bool inside(const QString& folder, const QString& path) {
    // Both sides are made absolute and cleaned, so "x/./a/../b" compares as "x/b".
    const QString f = QDir::cleanPath(QDir(folder).absolutePath());
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The '/' after the folder keeps a sibling such as "link2" from passing as inside "link", and
    // the folder itself is not inside itself; the path must also not be a symbolic link.
    return p.startsWith(f + QLatin1Char('/')) && !QFileInfo(p).isSymLink();
}

struct PatientInfo {
    QString name, firstName, examTitle, type;
    QDate birthDate;
    int externalKey = 0;
};

// The three lookups are independent: a missing patient, exam or measurement row leaves its fields
// empty (externalKey 0) instead of failing, and the type is trimmed so pictureName can match it.
PatientInfo readInfo(DataModule& data, const PictureSource& s) {
    PatientInfo info;
    store::Query pat = data.db().query(
        QStringLiteral("SELECT NOM, PRENOM, BIRTHDT, FLAG1 FROM Patient WHERE PK_PAT=?"), {s.patient});
    if (pat.next()) {
        info.name = pat.value(0).toString().trimmed();
        info.firstName = pat.value(1).toString().trimmed();
        info.birthDate = pat.value(2).toDate();
        info.externalKey = pat.value(3).toInt();
    }
    store::Query exa =
        data.db().query(QStringLiteral("SELECT INTITULE FROM Examen WHERE PK_EXA=?"), {s.exam});
    if (exa.next()) info.examTitle = exa.value(0).toString();
    store::Query mes = data.db().query(QStringLiteral("SELECT TYPE FROM Mesure WHERE PK_MES=?"), {s.measure});
    if (mes.next()) info.type = mes.value(0).toString().trimmed();
    return info;
}

// QSaveFile writes to a temporary file and replaces the target only at commit(), so a failed write
// leaves an existing file as it was; the lines are joined with '\n', a final newline is added, and
// the text is written as UTF-8.
bool writeLines(const QString& path, const QStringList& lines) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return f.commit();
}

} // namespace

// Each value falls back to its default when the key is absent; an ImagingProgram of only spaces
// becomes empty, meaning no program.
ExchangeSettings ExchangeSettings::fromSettings(const AppSettings& settings) {
    ExchangeSettings s;
    s.directory = settings.text("External", "Dir", QStringLiteral("c:\\pelta\\link"));
    s.imageFormat = settings.text("External", "img_format", QStringLiteral("bmp"));
    s.resolution = settings.integer("External", "resolution", 3);
    s.imagingProgram = settings.text("External", "ImagingProgram").trimmed();
    return s;
}

// Example: type " s", patient 12, exam 3, measure 7, back, "jpg" gives "STA_12_3_7_back.jpg"; type
// "X" without back and with "bmp" gives "no12_3_7.bmp", since "no" carries no underscore.
QString pictureName(const QString& type, int patient, int exam, int measure, bool back,
                    const QString& imageFormat) {
    const QString t = type.trimmed().toUpper();
    const QString prefix = t == QLatin1String("S")   ? QStringLiteral("STA_")
                           : t == QLatin1String("D") ? QStringLiteral("DYN_")
                           : t == QLatin1String("P") ? QStringLiteral("POS_")
                                                     : QStringLiteral("no");
    return prefix + QStringLiteral("%1_%2_%3").arg(patient).arg(exam).arg(measure) +
           (back ? QStringLiteral("_back") : QString()) + extensionOf(imageFormat);
}

// Name and first name are joined with no separator and cut to 100 characters before replacing.
// Example: "O/Brien" + "Ann" gives "O_BrienAnn". Dots become "_", so "." and ".." cannot come out,
// and "..." with an empty first name gives "___", which is all underscores and falls back to
// "patient_42" for key 42.
QString patientFolderName(const QString& name, const QString& firstName, int patientKey) {
    QString out;
    for (QChar c : (name.trimmed() + firstName.trimmed()).left(100)) {
        const bool plain = c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
                           c == QLatin1Char('_') || c == QLatin1Char('\'');
        out.append(plain ? c : QLatin1Char('_'));
    }
    out = out.trimmed();
    if (out.isEmpty() || out.count(QLatin1Char('_')) == out.size())
        out = QStringLiteral("patient_%1").arg(patientKey);
    return out;
}

// The first five lines are the same for both cases. A pair lists the back picture first with its
// own closing fields, then the front picture after "iap: 1". The trailing empty string, together
// with the newline writeLines adds, ends the file with a blank line.
QStringList parameterLines(int resolution, const QString& picture, const QString& backPicture) {
    QStringList lines{QStringLiteral("OUVERTURE STENZA PARAMETREE"), QStringLiteral("V1.1"),
                      QStringLiteral("wsp: 1200"), QStringLiteral("hsp: 1200"),
                      QStringLiteral("res: %1").arg(resolution)};
    if (backPicture.isEmpty()) {
        lines << QStringLiteral("fil: ") + picture << QStringLiteral("wpi: 1150")
              << QStringLiteral("hpi: 1150") << QStringLiteral("cen: 1") << QStringLiteral("iap: 1");
    } else {
        lines << QStringLiteral("fil: ") + backPicture << QStringLiteral("wpi: 1150")
              << QStringLiteral("hpi: 1150") << QStringLiteral("cen: 1") << QStringLiteral("hmm: ")
              << QStringLiteral("alt: ") << QStringLiteral("ndl: ") << QStringLiteral("eoo: ")
              << QStringLiteral("iap: 1") << QStringLiteral("fil: ") + picture;
    }
    lines << QStringLiteral("ndl: ") << QStringLiteral("eoo: ") << QStringLiteral("eof: ") << QString();
    return lines;
}

ProgramStarter detachedStarter() {
    return [](const QString& program, const QStringList& arguments, const QString& folder) {
        return QProcess::startDetached(program, arguments, folder);
    };
}

PictureOutcome exportPictures(DataModule& data, EngineApi& engine, const QString& home,
                              const ExchangeSettings& settings, const PictureSource& source, bool pair3D,
                              const ProgramStarter& start) {
    PictureOutcome out;
    // A failure inside readInfo becomes the only message, and nothing is written.
    const Result<PatientInfo> read = attempt([&] { return readInfo(data, source); });
    if (!read) {
        out.messages << read.message();
        return out;
    }
    const PatientInfo& info = read.value();
    // The configured directory is used only when it exists as a directory; otherwise the home is
    // used.
    const QString exchange =
        QDir(QFileInfo(settings.directory).isDir() ? settings.directory : home).absolutePath();
    const bool withProgram = !settings.imagingProgram.isEmpty();
    out.folder = exchange;
    if (withProgram) {
        const QString folder =
            QDir(exchange).filePath(patientFolderName(info.name, info.firstName, source.patient));
        // The subfolder must lie inside the exchange directory before it is created. mkpath also
        // succeeds when the folder already exists, and isDir confirms the result.
        if (inside(exchange, folder) && QDir().mkpath(folder) && QFileInfo(folder).isDir()) {
            out.folder = folder;
        } else {
            // The pictures still go out, into the exchange directory itself.
            out.messages << QCoreApplication::translate("pelta::link::Pictures",
                                                        "Directory création error: ") +
                                QDir::toNativeSeparators(folder);
        }
        // With a program configured the picture is saved without overlays; they are turned back on
        // after both saves, before any return.
        engine.config(PB_CONFIG_SHOW_OVERLAYS, 0);
    }
    const auto save = [&](bool back) {
        const QString path = QDir(out.folder)
                                 .filePath(pictureName(info.type, source.patient, source.exam, source.measure,
                                                       back, settings.imageFormat));
        // The back picture alone is saved in grey; the flag is reset right after the save,
        // whatever its result.
        if (back) engine.config(PB_CONFIG_GREY_SAVE, 1);
        const int written = engine.saveToFile(source.record, source.image, source.foot, source.mode,
                                              QRect(0, 0, kPictureSize, kPictureSize), path);
        if (back) engine.config(PB_CONFIG_GREY_SAVE, 0);
        // A non-positive return or a file that is absent afterwards both count as a failure, and
        // the lambda then returns an empty path.
        if (written <= 0 || !QFileInfo(path).isFile()) {
            out.messages << QCoreApplication::translate("pelta::link::Pictures",
                                                        "Impossible d'écrire l'image %1")
                                .arg(QDir::toNativeSeparators(path));
            return QString();
        }
        out.files << path;
        return path;
    };
    const QString picture = save(false);
    // The back picture is only tried when the front one was written and a 3D pair was asked for.
    const QString back = picture.isEmpty() || !pair3D ? QString() : save(true);
    if (withProgram) engine.config(PB_CONFIG_SHOW_OVERLAYS, 1);
    // A missing front or back picture ends here: no patient file is written and no program is
    // started, and the pictures already written stay in `files`.
    if (picture.isEmpty() || (pair3D && back.isEmpty())) return out;

    // The patient file beside the pictures.
    practice::IniFile patientFile;
    const QString patientPath = QDir(out.folder).filePath(QStringLiteral("INF_%1.ini").arg(source.patient));
    // The file is loaded first, so an existing INF file is updated rather than started anew; each
    // exam's title goes under a section named by its key, e.g. [3].
    patientFile.load(patientPath);
    patientFile.setInteger(QStringLiteral("Patient"), QStringLiteral("CleUnique"), info.externalKey);
    patientFile.setText(QStringLiteral("Patient"), QStringLiteral("Nom"), info.name);
    patientFile.setText(QStringLiteral("Patient"), QStringLiteral("Prenom"), info.firstName);
    patientFile.setText(QStringLiteral("Patient"), QStringLiteral("DateNaissance"),
                        displayDate(info.birthDate));
    patientFile.setText(QString::number(source.exam), QStringLiteral("TitreExamen"), info.examTitle);
    QString error;
    // On a save failure the pictures are still listed in `files`, but the outcome is not ok()
    // because of the message.
    if (!patientFile.save(&error)) {
        out.messages << error;
        return out;
    }
    out.files << patientPath;
    if (!withProgram) return out;

    const QFileInfo program(settings.imagingProgram);
    // param.txt goes into the program's own folder, not into the exchange folder.
    const QString parameters = program.absoluteDir().filePath(QStringLiteral("param.txt"));
    // The program is checked only after the patient file, so the pictures and the INF file are
    // kept even when the program is missing.
    if (!program.isFile() || !program.isExecutable()) {
        out.messages << QCoreApplication::translate("pelta::link::Pictures",
                                                    "L'application d'imagerie est introuvable : %1")
                            .arg(QDir::toNativeSeparators(settings.imagingProgram));
        return out;
    }
    if (!writeLines(parameters, parameterLines(settings.resolution, picture, back))) {
        out.messages << QCoreApplication::translate("pelta::link::Pictures",
                                                    "Impossible d'écrire le fichier %1")
                            .arg(QDir::toNativeSeparators(parameters));
        return out;
    }
    out.files << parameters;
    // The relative argument "param.txt" resolves because the working folder is the program's
    // folder, where the file was just written.
    out.programStarted =
        start(program.absoluteFilePath(), {QStringLiteral("param.txt")}, program.absolutePath());
    if (!out.programStarted)
        out.messages << QCoreApplication::translate("pelta::link::Pictures",
                                                    "L'application d'imagerie ne peut pas être lancée : %1")
                            .arg(QDir::toNativeSeparators(settings.imagingProgram));
    return out;
}

// An empty setting gets the same "not found" message as a missing or non-executable file; an empty
// return means the program started.
QString startImagingProgram(const ExchangeSettings& settings, const ProgramStarter& start) {
    const QFileInfo program(settings.imagingProgram);
    if (settings.imagingProgram.isEmpty() || !program.isFile() || !program.isExecutable())
        return QCoreApplication::translate("pelta::link::Pictures",
                                           "L'application d'imagerie est introuvable : %1")
            .arg(QDir::toNativeSeparators(settings.imagingProgram));
    if (!start(program.absoluteFilePath(), {}, program.absolutePath()))
        return QCoreApplication::translate("pelta::link::Pictures",
                                           "L'application d'imagerie ne peut pas être lancée : %1")
            .arg(QDir::toNativeSeparators(settings.imagingProgram));
    return {};
}

} // namespace pelta::link
