// The pictures of a measurement written for an outside imaging application: the picture on display (and for
// the 3D pair its back picture) at 500 × 500, a small patient file beside them, and "param.txt" for the
// application, which is then started on it. No widgets: the detail page calls it and shows the messages.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace pelta {
class AppSettings;
class DataModule;
class EngineApi;
} // namespace pelta

namespace pelta::link {

// What [External] of PELTA.INI says about the exchange (see fromSettings()).
struct ExchangeSettings {
    QString directory;      // [External] Dir: the exchange directory (the home when it does not exist)
    QString imageFormat;    // [External] img_format: "bmp" or "jpg"; anything else writes ".bmp"
    int resolution = 3;     // [External] resolution, passed on in "param.txt"
    QString imagingProgram; // [External] ImagingProgram (ours): the imaging application's program; empty:
                            // none is configured
    static ExchangeSettings fromSettings(const AppSettings& settings);
};

// The measurement on display, as the picture is to show it.
struct PictureSource {
    int record = 0; // the engine's record (FK_DAT)
    int image = 1, foot = 0, mode = 1;
    int patient = 0, exam = 0, measure = 0; // PK_PAT, PK_EXA, PK_MES
};

// The file names of the pictures: prefix after the measurement's type ("STA_", "DYN_", "POS_" or "no"),
// the keys, "_back" for the back picture, the extension of `imageFormat`.
QString pictureName(const QString& type, int patient, int exam, int measure, bool back,
                    const QString& imageFormat);
// A patient's folder name made of name and first name: path separators, dots, control characters and
// anything a file name cannot hold become "_"; never empty, never "." or "..", at most 100 characters.
QString patientFolderName(const QString& name, const QString& firstName, int patientKey);
// The lines of "param.txt" for the picture, and for the 3D pair its back picture first.
QStringList parameterLines(int resolution, const QString& picture, const QString& backPicture);

struct PictureOutcome {
    QString folder;       // where the pictures went
    QStringList files;    // the files written, pictures first
    QStringList messages; // translated, to show in order
    bool programStarted = false;
    bool ok() const { return !files.isEmpty() && messages.isEmpty(); }
};

// Starts `program` with `arguments` in `folder`, detached; false when it cannot be started.
using ProgramStarter =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;
ProgramStarter detachedStarter();

// Writes the pictures of `source` and the patient file; with an imaging program configured into the
// patient's folder of the exchange directory, then "param.txt" into the program's folder and the program
// started on it. `pair3D`: the back picture too. Nothing is written outside the exchange directory and the
// program's folder; a picture that cannot be written stops there (no patient file, no program started).
PictureOutcome exportPictures(DataModule& data, EngineApi& engine, const QString& home,
                              const ExchangeSettings& settings, const PictureSource& source, bool pair3D,
                              const ProgramStarter& start);

// "Apri DTM Imago": the imaging program started with no arguments in its own folder. Empty when it started,
// else the message to show.
QString startImagingProgram(const ExchangeSettings& settings, const ProgramStarter& start);

} // namespace pelta::link
