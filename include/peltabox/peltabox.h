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

/* Stores the window and the rectangle that pictures are drawn into (and that PBGetValue reads).  This build
 * only stores them: painting comes with the drawing layer. */
PB_EXPORT void PBInitDraw(PBWindow window, int16_t top, int16_t left, int16_t bottom, int16_t right);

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

#ifdef __cplusplus
}
#endif

#endif
