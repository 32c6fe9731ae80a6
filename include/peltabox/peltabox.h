/* The measurement engine's C interface.
 *
 * Every function has C linkage and never lets an exception out: failures come back as the result codes
 * listed with each function (positive = success, 0 = nothing done where stated, negative = error).
 * Texts in are UTF-8.  Texts out go into the caller's (buffer, capacity) and the function returns the full
 * length, as snprintf does.  Buffers and records passed in belong to the caller and must be large enough for
 * what is written into them.  Nothing returned here needs to be freed by the caller.
 * Images are one byte per sensor, row after row; image numbers are 1-based.
 * All functions run on the caller's thread; the engine keeps one current measurement that the functions
 * taking a measurement identifier ("id", the ID_Acq of the measurement table) load first when needed.
 */
#ifndef PELTABOX_PELTABOX_H
#define PELTABOX_PELTABOX_H

#include <stdint.h>

#if defined(PELTABOX_BUILDING)
#define PB_EXPORT __attribute__((visibility("default")))
#else
#define PB_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void* PBWindow; /* a QWidget* of the host, or NULL */
typedef void* PBCanvas; /* a QPainter* of the caller, active on its paint device */

/* Results of one image: surface (surface unit), peak and mean pressure (pressure unit). */
typedef struct PBResultValues {
    float Surface;
    float PMax;
    float PMoy;
} PBResultValues;

/* One part of a load distribution: surface (surface unit), share of the image's load in %, share of the
 * two parts' mean pressures in %. */
typedef struct PBDistributionRecord {
    float Surface;
    float LoadPercent;
    float PressureShare;
} PBDistributionRecord;

/* ---- Session ---------------------------------------------------------------------------------------- */

/* Starts the engine on the database alias: opens the engine tables, reads PELTABOX.INI in the practice home,
 * selects the plate and scans its frame rate.  instance is not used.  flags: bit 0 dynamic windows, 1 posture
 * window, 3–7 curve-window options, 9 context menus, 10 coupled force platform.
 * 1 ok; 2 ok, force platform answered 2; -1 other process; -2 already started; -3 start failed (closed
 * again); -5 started but the plate delivers no frame; -6 started, force platform absent. */
PB_EXPORT int32_t PBInit(void* instance, PBWindow host, const char* alias, int32_t flags);
/* Closes the engine tables.  1, or -1 while an acquisition runs. */
PB_EXPORT int32_t PBExit(void);
/* Always 227 (engine 2.27). */
PB_EXPORT int32_t PBGetVersionInt(void);
/* Shows (command 5) or hides an engine window by code (12, 13, 24, 34, 35, 36); nothing when it does not
 * exist. */
PB_EXPORT void PBShowDlgbox(int32_t window, int32_t command);
/* Selects the language of the engine's texts and recomputes the unit labels.  Always 1. */
PB_EXPORT int32_t PBTranslate(int32_t language);
/* Checks the database behind alias (redefine != 0: first points the alias at DATA in the practice home).
 * 1 complete at 2.3; -1 alias unreadable; -2 no version table; -3 no "Data" row; -4 other version;
 * -5 a listed table is missing. */
PB_EXPORT int32_t PBCheckDBVersion(const char* alias, uint8_t redefine);

/* ---- Measurement records ---------------------------------------------------------------------------- */

/* Loads id when it is not the current measurement: N, 0 when it already was, or a load error (-1 no record,
 * -2 unknown plate, -3 corrupt images, -4 empty images, -5 missing force record).  When the result is >= 0
 * and buffer is not NULL, copies the N recorded images (N x image size bytes) into buffer. */
PB_EXPORT int32_t PBLoadData(int32_t id, uint8_t* buffer);
/* As PBLoadData for the coupled force samples (32 bytes per image); -2 when the current measurement holds
 * an out-of-range force coordinate.  buffer receives the whole coupled data. */
PB_EXPORT int32_t PBLoadDataPost(int32_t id, uint8_t* buffer);
/* Stores the current measurement's images and metadata back.  1, -1 no identifier or record gone. */
PB_EXPORT int32_t PBSaveModif(void);
/* Deletes a measurement (and its force record in a coupled session).  1, -1 absent. */
PB_EXPORT int32_t PBDelete(int32_t id);
/* Images per foot of a dynamic measurement (N div 2), else N; -1 absent. */
PB_EXPORT int32_t PBNbImg(int32_t id);
/* Kind: 0 static, 1 dynamic, 2 posture, 4 coupled; -1 absent. */
PB_EXPORT int32_t PBType(int32_t id);
/* Bytes per image; -1 absent. */
PB_EXPORT int32_t PBSize(int32_t id);
/* Images per second; 0 absent. */
PB_EXPORT int16_t PBGetFreq(int32_t id);
/* Duration in seconds (0 for static); -1 absent. */
PB_EXPORT double PBGetDuree(int32_t id);
/* Milliseconds between images; -1 when the measurement cannot be loaded. */
PB_EXPORT double PBGetDelaiImage(int32_t id);
/* Time of an image in ms (the number limited to the foot's or the recording's length, halves to even);
 * 0 for static; -1 when the measurement cannot be loaded. */
PB_EXPORT int32_t PBGetTime(int32_t id, int32_t image);
/* Sets phase time index (1–4) of a foot (1 left, other right) and stores the times.  1, or 0 on failure. */
PB_EXPORT int32_t PBSetTimeDyn(int32_t id, int32_t foot, int32_t index, int32_t value);
/* The four phase times of a foot (1 left, other right).  1, or 0 on failure. */
PB_EXPORT int32_t PBGetTimeDyn(int32_t id, int32_t foot, int32_t* t1, int32_t* t2, int32_t* t3, int32_t* t4);
/* Step phase shares; the third becomes 100 - first - second unless the three add up to 100.  1. */
PB_EXPORT int32_t PBSetPhasePas(int32_t first, int32_t second, int32_t third);

/* Stores a measurement given by the caller (an addition of this engine, for tools and tests that have no
 * acquisition): kind 0/1/2/4, N recorded images of the plate kind's sensor count, rate, weight in kg.
 * images holds the N recorded images (length = N x sensors; the summary images are computed) or the whole
 * stream.  The current measurement is not changed.  Returns the new id; -1 engine not started; -2 unknown
 * plate kind; -3 wrong length or kind. */
PB_EXPORT int32_t PBAppendRecord(int32_t kind, int32_t nbImages, int32_t rate, int32_t plateKind,
                                 double weight, const uint8_t* images, int32_t length);

/* ---- Settings and units ----------------------------------------------------------------------------- */

/* Sets a display option from the low byte of value.  1 for codes 1–28, -1 otherwise. */
PB_EXPORT int32_t PBConfig(uint8_t code, int32_t value);
/* 0–28: PBConfig; 38 language; 40 USB threshold (reloads the current measurement); 41, 42 plate settings;
 * 43 video frame rate; 44 640-pixel capture.  1, or -1 for an unknown code. */
PB_EXPORT int32_t PBSetConfiguration(int16_t code, int32_t value);
/* 39: 227; 40: the USB threshold; -1 otherwise. */
PB_EXPORT int32_t PBGetConfiguration(int32_t code);
/* Writes Dynamic/Freq, Config/UnitPressure, Config/MesureSystem and Main/LastUser into PELTABOX.INI. */
PB_EXPORT void PBSaveIni(void);
/* Saves / restores the one saved copy of the drawing options. */
PB_EXPORT void PBSaveConfig(void);
PB_EXPORT void PBRestoreConfig(void);
/* Pressure unit: 0 g/cm2, 1 kPa, 2 psi.  Setting takes effect at the next unit computation. */
PB_EXPORT int32_t PBGetUnitPressure(void);
PB_EXPORT int32_t PBSetUnitPressure(int32_t value);
/* printf formats of pressures, surfaces and path fields; return the full length. */
PB_EXPORT int32_t PBGetPressureFormat(char* buffer, int32_t capacity);
PB_EXPORT int32_t PBGetSurfFormat(char* buffer, int32_t capacity);
PB_EXPORT int32_t PBGetPathFieldFormat(char* buffer, int32_t capacity);
/* Measurement system: 0 or 2 metric, 1 imperial.  Setting takes effect at the next unit computation. */
PB_EXPORT int32_t PBGetMesureSystem(void);
PB_EXPORT int32_t PBSetMesureSystem(int32_t value);
PB_EXPORT int32_t PBSetLastUser(int32_t user);
PB_EXPORT int32_t PBGetLastUser(void);

/* ---- Plate -------------------------------------------------------------------------------------------- */

/* Sets both noise thresholds, chooses the active one by the current measurement's plate kind and reloads
 * it; returns the reload's result (N, or a load error). */
PB_EXPORT int32_t PBSetFilter(uint8_t filter, uint8_t usbFilter);
PB_EXPORT uint8_t PBGetFilter(void);
PB_EXPORT uint8_t PBGetUsbFilter(void);
/* Plate kind (1–9) of the current measurement; 0 when none is loaded. */
PB_EXPORT int32_t PBGetPlateAcq(void);

/* ---- Drawing area ---------------------------------------------------------------------------------------
 */

/* Stores the window and the rectangle that pictures are drawn into (and that PBGetValue reads).  The
 * window is not owned; it must outlive the drawings into it (the engine keeps a child surface on it that
 * shows the last picture). */
PB_EXPORT void PBInitDraw(PBWindow window, int16_t top, int16_t left, int16_t bottom, int16_t right);

/* ---- Colours --------------------------------------------------------------------------------------------
 */

/* Colours are Windows colour values 0x00BBGGRR.  37 slots: 0 background, 1-20 pressure levels, 21 texts,
 * 22 axes, 23 outlines, 24-26 iso zones, 27-30 curves, 31 gait line, 32 line of maxima, 33 background
 * footprint, 34 cell outline, 35 controls, 36 positioner. */
PB_EXPORT void PBInitColors(void);
/* Stores the colour; returns the slot, or -1 (nothing stored) for a slot above 36. */
PB_EXPORT int32_t PBSetColor(uint8_t slot, uint32_t colour);
/* The colour of the slot in the low byte of the argument; 0 for a slot above 36. */
PB_EXPORT uint32_t PBGetColor(int32_t slot);
/* The colour legend (20 boxes, horizontal when wider than high, every step-th box labelled; step 0: no
 * labels) on a window, on a caller's painter, or into a new bitmap file of right x bottom pixels with black
 * on white.  Nothing is reported; nothing is drawn for an empty rectangle. */
PB_EXPORT void PBColorSample(PBWindow window, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             int16_t step, uint8_t transparent);
PB_EXPORT void PBColorSampleDC(PBCanvas canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int16_t step, uint8_t transparent);
PB_EXPORT void PBColorSampleToFile(int32_t left, int32_t top, int32_t right, int32_t bottom, int16_t step,
                                   uint8_t transparent, const char* file);

/* ---- Pictures -------------------------------------------------------------------------------------------
 */

/* Paints image `image` (1-based; with foot 2 the same image of the right foot of a dynamic measurement,
 * numbers above N/2 the foot's summary) in mode 0 preview, 1 normal, 2 iso-pressure, 3 outlines, 4
 * percentages, 5 duration x pressure, 6 contact duration (5 and 6 dynamic only; above 6 nothing) into the
 * drawing rectangle.  1; -2 no PBInitDraw; -1 the measurement cannot be loaded (the rectangle is cleared);
 * -5 invalid image number; -4 nothing drawn because the host created a plain QCoreApplication (no GUI
 * application to draw with). */
PB_EXPORT int32_t PBDraw(int32_t id, int32_t image, int32_t foot, int32_t mode);
/* Mosaic of images first..last.  1; -3 static measurement; -2 no PBInitDraw; -1 cannot load; -5 unless
 * 1 <= first < last <= N; -4 nothing to draw on. */
PB_EXPORT int32_t PBDrawMulti(int32_t id, int16_t first, int16_t last);
/* The mosaic in black on white into a width x height bitmap file (file NULL: the clipboard).  Always 1; the
 * drawing target is left as it was. */
PB_EXPORT int32_t PBDrawMultiSave(int32_t id, int16_t first, int16_t last, int16_t height, int16_t width,
                                  const char* file);
/* The picture of PBDraw, in print colours, for a rectangle of that size, into a file (BMP when the name ends
 * in ".bmp" in any case, JPEG otherwise; grey levels when the grey-save option is on) or onto the clipboard.
 * The current measurement is not changed.  1; 0 when the measurement cannot be loaded, the image number is
 * invalid, the rectangle is empty or the file cannot be written. */
PB_EXPORT int32_t PBSaveToFile(int32_t id, int32_t image, int32_t foot, int32_t mode, int32_t left,
                               int32_t top, int32_t right, int32_t bottom, const char* file);
PB_EXPORT int32_t PBCopyToClipBoard(int32_t id, int32_t image, int32_t foot, int32_t mode, int32_t left,
                                    int32_t top, int32_t right, int32_t bottom);
/* Edits of the current measurement's recorded images (range 0 all, 1 left half, 2 right half; direction 0
 * left, 1 up, 2 right, 3 down).  -1 when no measurement is loaded, or when a loaded sensor would be pushed
 * out (nothing changes); else 1.  PBCenter always returns 1. */
PB_EXPORT int32_t PBMove(int32_t range, int32_t direction);
PB_EXPORT int32_t PBRotateLeft(int32_t range);
PB_EXPORT int32_t PBRotateRight(int32_t range);
PB_EXPORT int32_t PBCenter(int32_t range);
/* The three iso-pressure levels in percent of an image's highest value (in memory only). */
PB_EXPORT void PBIsoSetPc(uint8_t pc1, uint8_t pc2, uint8_t pc3);
PB_EXPORT void PBIsoGetPc(uint8_t* pc1, uint8_t* pc2, uint8_t* pc3);
/* Prepares the force-platform view of a coupled measurement for the next pictures: last sample (0: all),
 * pan, zoom, placement 0-4; output 1 sends the following pictures to "_kinora.bmp" in the practice
 * home, 2 to the clipboard, other values to the window.  1; -2 no PBInitDraw; -1 cannot load. */
PB_EXPORT int32_t PBDrawCG(int32_t id, int16_t sample, uint16_t panX, uint16_t panY, float zoom,
                           uint8_t placement, uint8_t output);
/* Optional parts of the force-platform view: bit 0 ellipse, 1 grid, 2 sample boxes, 3 axes, 4 target. */
PB_EXPORT void PBSetOutilsDraw(int32_t flags);

/* ---- Pressure results ------------------------------------------------------------------------------------
 */

/* Surface and pressures of an image (foot 0 both, 1 left, 2 right).  1; -1 cannot load; -2 no load on the
 * image or half (values zero); -5 invalid image number or foot. */
PB_EXPORT int32_t PBResult(int32_t id, int32_t image, int32_t foot, PBResultValues* values);
/* Load distribution: foot 0 left half against right half; 1 / 2 that half cut at the middle row.
 * 1; -1 cannot load; -5 invalid image number or foot. */
PB_EXPORT int32_t PBResultDet(int32_t id, int32_t image, int32_t foot, PBDistributionRecord* first,
                              PBDistributionRecord* second);
/* As PBResultDet, cut at round(rows x split).  -5 also for a NaN split. */
PB_EXPORT int32_t PBResultRepart(int32_t id, int32_t image, int32_t foot, float split,
                                 PBDistributionRecord* first, PBDistributionRecord* second);
/* Results of a 1-based sensor rectangle for each image of a foot (1: the first half of the images, else
 * the second) of the current measurement (id is not used); surfaces in cm².  Writes at most capacity
 * records and returns the number written. */
PB_EXPORT int32_t PBResultZone(int32_t id, int32_t foot, int32_t firstRow, int32_t firstColumn,
                               int32_t rowCount, int32_t columnCount, PBResultValues* out, int32_t capacity);
/* Pressure under pixel (x, y) of the drawing area; 0 below the threshold; -1 no drawing area, cannot load,
 * or a point beyond the plate; -5 invalid image number or foot. */
PB_EXPORT float PBGetValue(int32_t id, int32_t image, int32_t foot, int32_t x, int32_t y);

/* ---- Walking steps
 * ----------------------------------------------------------------------------------------- While a
 * continuous acquisition runs, each step (one foot contact) is recorded, turned so that the walk points up,
 * labelled left (1) or right (2) and kept in the engine's step table until PBInit empties it. Step
 * identifiers are not measurement identifiers: a step in the current measurement is never taken for the
 * stored measurement of the same number.
 */

/* Records one step: first = 1 for the first step of a session (parameter window, scale of all steps).
 * weight in kg.  Writes the foot, and one record per image of the contact (at most capacity; *count says
 * how many).  The step's identifier (> 0); -1 parameter window cancelled; -6 platform not of kind 7 or 9,
 * or no continuous acquisition running; -9 no contact recorded (no step is kept). */
PB_EXPORT int32_t PBCreateStepDyn(uint8_t first, double weight, uint8_t* foot, PBResultValues* values,
                                  int32_t capacity, int32_t* count);
/* Operation on a step: 0 delete, 1 make it right, 2 make it left, 3 load it as the current measurement,
 * 4 combine step (left) and secondStep (right) into a dynamic measurement of the measurement table.
 * 1 (operations 0-3) or the new measurement's identifier (4); -1 missing step, missing second step (with a
 * message), unknown operation. */
PB_EXPORT int32_t PBModifyStepDyn(int32_t operation, int32_t step, int32_t secondStep);
/* Draws a step's summary image: kind 1 preview, 2 into "_system.bmp" in the current directory, others
 * normal with overlays.  1; -2 no PBInitDraw; -1 step unreadable (picture cleared); -4 not dynamic; -3
 * drawing failed. */
PB_EXPORT int32_t PBDrawStepDyn(uint8_t kind, int32_t step);
/* Active length of a half (1 left, 2 right) of the current dynamic measurement; -1 otherwise. */
PB_EXPORT int32_t PBGetLastValidImgDyn(int32_t half);
/* Writes the current measurement's images as text to a file chosen in the save dialog (without a display:
 * the file named by the environment variable PELTABOX_SAVE_FILE).  1; -1 no identifier; -2 coupled
 * measurement; -3 cancelled; -4 the file cannot be written. */
PB_EXPORT int32_t PBExportMatrixDyn(int32_t ignored);
/* Centre of pressure of one frame of the configured platform, in sensor units.  1, or -1 when no frame
 * could be read. */
PB_EXPORT int32_t PBReadKiroCG(double* x, double* y);

#ifdef __cplusplus
}
#endif

#endif
