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

/* ---- Named codes ------------------------------------------------------------------------------------ */

/* PBInit flags (bits of its flags argument). */
enum {
    PB_INIT_DYNAMIC = 1 << 0,     /* dynamic windows */
    PB_INIT_POSTURE = 1 << 1,     /* posture window */
    PB_INIT_SPEED_CURVE = 1 << 3, /* curve-window options, bits 3-7 */
    PB_INIT_ROTATION_CURVE = 1 << 4,
    PB_INIT_CURVE_LABELS = 1 << 5,
    PB_INIT_REFERENCE_CURVES = 1 << 6,
    PB_INIT_CURVE_SELECT = 1 << 7,
    PB_INIT_POPUP_MENUS = 1 << 9, /* context menus */
    PB_INIT_COUPLING = 1 << 10    /* coupled force platform */
};

/* PBShowDlgbox windows and commands. */
enum {
    PB_WINDOW_DISTRIBUTION = 12, /* weight distribution */
    PB_WINDOW_3D = 13,
    PB_WINDOW_DYNAMIC_CURVES = 24,
    PB_WINDOW_STABILOGRAM = 34,
    PB_WINDOW_POSTURE_TRACE = 35,
    PB_WINDOW_SPECTRUM = 36,
    PB_DLGBOX_SHOW = 5 /* any other command hides */
};

/* Display modes of PBDraw, PBSaveToFile and PBCopyToClipBoard. */
enum {
    PB_MODE_PREVIEW = 0,
    PB_MODE_NORMAL = 1,
    PB_MODE_ISO = 2,
    PB_MODE_ISO_OUTLINE = 3,
    PB_MODE_PERCENTAGES = 4,
    PB_MODE_DURATION_PRESSURE = 5, /* dynamic only */
    PB_MODE_CONTACT_DURATION = 6   /* dynamic only */
};

/* Display options of PBConfig and PBSetConfiguration codes 1-28 (value non-zero: on). */
enum {
    PB_CONFIG_SMOOTH_2 = 1, /* smoothing 2, 4 or 8 (off: none) */
    PB_CONFIG_SMOOTH_4 = 2,
    PB_CONFIG_SQUARE_CELLS = 3,
    PB_CONFIG_FULL_CELLS = 4,
    PB_CONFIG_SHOW_CG = 5,
    PB_CONFIG_SHOW_CG_LEFT = 6,
    PB_CONFIG_SHOW_CG_RIGHT = 7,
    PB_CONFIG_SHOW_MAX_POS = 8,
    PB_CONFIG_SHOW_GAIT_LINE = 9,
    PB_CONFIG_SHOW_TRACE_LEFT = 10,
    PB_CONFIG_SHOW_TRACE_RIGHT = 11,
    PB_CONFIG_SHOW_MAX_LINE = 12,
    PB_CONFIG_SHOW_ISO_DIGITS = 13,
    PB_CONFIG_SHOW_ISO_CONTOURS = 14,
    PB_CONFIG_SHOW_IMAGE_LABEL = 15,
    PB_CONFIG_SHOW_OVERLAYS = 16,
    PB_CONFIG_SHOW_AXES = 17,
    PB_CONFIG_SHOW_BACKGROUND = 18,
    PB_CONFIG_OUTLINE_CELLS = 19,
    PB_CONFIG_SHOW_MEASURES = 20,
    PB_CONFIG_UNUSED_21 = 21, /* accepted, changes nothing */
    PB_CONFIG_SHOW_LENGTH_GAUGE = 22,
    PB_CONFIG_SHOW_POSITIONER = 23,
    PB_CONFIG_SHOW_PERCENTAGES = 24,
    PB_CONFIG_SMOOTH_8 = 25,
    PB_CONFIG_SHOW_COUPLED_TRACE = 26,
    PB_CONFIG_SHOW_PHASES = 27,
    PB_CONFIG_GREY_SAVE = 28
};

/* Further PBSetConfiguration / PBGetConfiguration codes. */
enum {
    PB_CONFIG_LANGUAGE = 38,   /* set: the interface language (as PBTranslate) */
    PB_CONFIG_VERSION = 39,    /* get: 227 */
    PB_CONFIG_USB_FILTER = 40, /* set and get: the threshold of plate kinds 7 and 9 */
    PB_CONFIG_USB_PARAM1 = 41, /* set: plate device settings (fail while no device is bound) */
    PB_CONFIG_USB_PARAM2 = 42,
    PB_CONFIG_VIDEO_FRAME_RATE = 43, /* set */
    PB_CONFIG_CAPTURE_640 = 44       /* set: 640-pixel capture */
};

/* Measurement kinds: PBType results and PBCreate types (PB_TYPE_SNAPSHOT: PBCreate only, the platform
 * test's single image). */
enum {
    PB_TYPE_STATIC = 0,
    PB_TYPE_DYNAMIC = 1, /* left foot, then right foot */
    PB_TYPE_POSTURE = 2,
    PB_TYPE_SNAPSHOT = 3,
    PB_TYPE_COUPLED = 4 /* pressure and force platform */
};

/* Feet of PBDraw, PBResult, PBResultDet, PBGetValue, PBShow3D and the like (PB_FOOT_BOTH: the whole image),
 * also the ranges of PBMove, PBRotateLeft, PBRotateRight and PBCenter. */
enum { PB_FOOT_BOTH = 0, PB_FOOT_LEFT = 1, PB_FOOT_RIGHT = 2 };

/* PBMove directions. */
enum { PB_MOVE_LEFT = 0, PB_MOVE_UP = 1, PB_MOVE_RIGHT = 2, PB_MOVE_DOWN = 3 };

/* PBModifyStepDyn operations. */
enum {
    PB_STEP_DELETE = 0,
    PB_STEP_MAKE_RIGHT = 1,
    PB_STEP_MAKE_LEFT = 2,
    PB_STEP_LOAD = 3,
    PB_STEP_COMBINE = 4 /* step (left) and secondStep (right) into a dynamic measurement */
};

/* PBDrawStepDyn kinds (other values draw as PB_STEP_DRAW_NORMAL). */
enum { PB_STEP_DRAW_PREVIEW = 1, PB_STEP_DRAW_SYSTEM_BMP = 2, PB_STEP_DRAW_NORMAL = 3 };

/* Colour slots of PBSetColor and PBGetColor. */
enum {
    PB_COLOR_BACKGROUND = 0,
    PB_COLOR_LEVEL_FIRST = 1, /* pressure levels 1-20 */
    PB_COLOR_LEVEL_LAST = 20,
    PB_COLOR_TEXT = 21,
    PB_COLOR_AXES = 22,
    PB_COLOR_OUTLINE = 23,
    PB_COLOR_ISO_1 = 24, /* the three iso-pressure zones */
    PB_COLOR_ISO_2 = 25,
    PB_COLOR_ISO_3 = 26,
    PB_COLOR_CURVE_FIRST = 27, /* curves 27-30 */
    PB_COLOR_CURVE_LAST = 30,
    PB_COLOR_GAIT_LINE = 31,
    PB_COLOR_MAX_LINE = 32,
    PB_COLOR_FOOTPRINT_BACKGROUND = 33,
    PB_COLOR_CELL_OUTLINE = 34,
    PB_COLOR_CONTROLS = 35,
    PB_COLOR_POSITIONER = 36,
    PB_COLOR_COUNT = 37
};

/* Curve kinds of PBGraphDynInit. */
enum {
    PB_CURVE_SURFACE = 0,
    PB_CURVE_MEAN_PRESSURE = 1,
    PB_CURVE_PEAK_PRESSURE = 2,
    PB_CURVE_SPEED = 3,
    PB_CURVE_ROTATION = 4
};

/* ---- Session ---------------------------------------------------------------------------------------- */

/* Starts the engine on the database alias: opens the engine tables, reads PELTABOX.INI in the practice home,
 * selects the plate and scans its frame rate.  instance is not used.  flags: PB_INIT_* bits.  With host NULL
 * the engine shows no dialog during the start (a missing PELTABOX.INI or an unknown plate is logged and the
 * defaults apply); it never changes the caller's CPU affinity and never asks the host to quit.
 * 1 ok; 2 ok, force platform answered 2; -1 other process; -2 already started; -3 start failed (closed
 * again); -5 started but the plate delivers no frame; -6 started, force platform absent. */
PB_EXPORT int32_t PBInit(void* instance, PBWindow host, const char* alias, int32_t flags);
/* Closes the engine tables.  1, or -1 while an acquisition runs. */
PB_EXPORT int32_t PBExit(void);
/* Always 227 (engine 2.27). */
PB_EXPORT int32_t PBGetVersionInt(void);
/* Shows (command PB_DLGBOX_SHOW) or hides an engine window by code (PB_WINDOW_*); nothing when it does
 * not exist. */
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
 * and buffer is not NULL, copies the N recorded images, N x PBSize bytes, into buffer (the summary images
 * are not copied).  N is the record's own count: 1 for a static measurement, PBNbImg for a posture or
 * coupled one, and for a dynamic one both feet, left then right: 2 x PBNbImg (plus one image when a stored
 * count is odd).  PBGetDataSizes gives the exact number of bytes. */
PB_EXPORT int32_t PBLoadData(int32_t id, uint8_t* buffer);
/* As PBLoadData for the force record of a coupled measurement; -2 when the current measurement holds an
 * out-of-range force coordinate.  buffer receives the whole force record: one 32-byte record per frame
 * recorded, and the frames were recorded at the measurement's rate while the images were kept at 5 per
 * second, so a record made at 10 Hz holds 2 x PBNbImg records, at 20 Hz 4 x, at 40 Hz 8 x (plus the frames
 * past the last kept image).  Nothing is written for a measurement of another kind.  PBGetDataSizes gives
 * the exact number of bytes. */
PB_EXPORT int32_t PBLoadDataPost(int32_t id, uint8_t* buffer);
/* Stores the current measurement's images and metadata back.  1, -1 no identifier or record gone. */
PB_EXPORT int32_t PBSaveModif(void);
/* Deletes a measurement (and its force record in a coupled session), both or neither.  1, -1 absent,
 * PB_DELETE_FAILED the database refused (nothing deleted; PBGetStoreError gives its message). */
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

/* The sizes of the buffers of PBLoadData and PBLoadDataPost for id (an addition of this engine): into
 * *imageBytes the bytes PBLoadData copies, into *forceBytes those PBLoadDataPost copies (0 for a measurement
 * that is not coupled, or whose force record cannot be read in this session); either pointer may be NULL.
 * The current measurement is not changed.  1; -1 no record; -2 a size beyond 2^31 - 1 (no such record
 * loads).  On an error both sizes are 0. */
PB_EXPORT int32_t PBGetDataSizes(int32_t id, int32_t* imageBytes, int32_t* forceBytes);

/* ---- Settings and units ----------------------------------------------------------------------------- */

/* Sets a display option from the low byte of value.  1 for codes 1–28, -1 otherwise. */
PB_EXPORT int32_t PBConfig(uint8_t code, int32_t value);
/* 0–28: PBConfig (PB_CONFIG_SMOOTH_2 …); PB_CONFIG_LANGUAGE; PB_CONFIG_USB_FILTER (reloads the current
 * measurement); PB_CONFIG_USB_PARAM1/2 plate device settings (-1 while no device is bound);
 * PB_CONFIG_VIDEO_FRAME_RATE; PB_CONFIG_CAPTURE_640.  1, or -1 for an unknown code or a failed setting. */
PB_EXPORT int32_t PBSetConfiguration(int16_t code, int32_t value);
/* PB_CONFIG_VERSION: 227; PB_CONFIG_USB_FILTER: the USB threshold; -1 otherwise. */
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
 * numbers above N/2 the foot's summary) in a PB_MODE_* display mode (0 preview, 1 normal, 2 iso-pressure,
 * 3 outlines, 4 percentages, 5 duration x pressure, 6 contact duration; 5 and 6 dynamic only; above 6
 * nothing) into the
 * drawing rectangle.  1; -2 no PBInitDraw; -1 the measurement cannot be loaded (the rectangle is cleared);
 * -5 invalid image number; -4 nothing drawn because the host created a plain QCoreApplication (no GUI
 * application to draw with). */
PB_EXPORT int32_t PBDraw(int32_t id, int32_t image, int32_t foot, int32_t mode);
/* Mosaic of images first..last.  1; -3 static measurement; -2 no PBInitDraw; -1 cannot load; -5 unless
 * 1 <= first < last <= N; -4 nothing to draw on. */
PB_EXPORT int32_t PBDrawMulti(int32_t id, int16_t first, int16_t last);
/* The mosaic in black on white into a width x height bitmap file (file NULL: the clipboard).  Always 1; the
 * drawing target is left as it was.  A record other than the current measurement is drawn without
 * becoming the current one. */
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
 * pan, zoom, placement 0-4 (the way the feet stand on the platform: the reference axes go to the origin it
 * gives, 1-3 by the measurement's shoe size, 4 by the pressure plate's width; placement 4 also moves every
 * trace with it); output 1 sends the following pictures to "_kinora.bmp" in the practice home, 2 to the
 * clipboard, other values to the window.  1; -2 no PBInitDraw; -1 cannot load. */
PB_EXPORT int32_t PBDrawCG(int32_t id, int16_t sample, uint16_t panX, uint16_t panY, float zoom,
                           uint8_t placement, uint8_t output);
/* Optional parts of the force-platform view: bit 0 the confidence ellipse of the samples drawn (factor
 * 4.6) with its major axis, 1 grid, 2 sample boxes, 3 reference axes, 4 target. */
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

/* ---- Force platform
 * ---------------------------------------------------------------------------------------- The force platform
 * on its serial line, started by PBInit with the coupling flag.  Both calls run on the caller's thread and
 * wait for the platform (at most about a second per command).  Results: 1 success; -2 the coupling flag was
 * not given to PBInit; -3 the port is not open or cannot be opened (also while an acquisition runs); -4 a
 * reply longer than 254 bytes; -5 no reply; -6 a reply not understood.
 */

/* Tares the platform: its current raw values become the cells' offsets.  1 empty and tared; 2 a load is on
 * the platform (some offset above 10000; the offsets are kept); or an error code. */
PB_EXPORT int32_t PBTestPFVide(void);
/* Reads the calibration from the platform's memory and writes it to PELTABOX.INI ([PlatePosturo]
 * CCalibration0..2, in thousandths).  The three coefficients as they stand after the attempt are copied to
 * coefficients[0..2] (the caller's array of three; null: not copied).  Returns the result of the reading. */
PB_EXPORT int32_t PBReadCoefCalibration(float* coefficients);

/* ---- Acquisition -------------------------------------------------------------------------------------
 */

/* Frames per second the live plate delivers, counted over half a second (the host's events are processed
 * meanwhile); 0 when the plate does not answer or a run goes on. */
PB_EXPORT uint16_t PBScanSpeed(void);
/* Runs an acquisition of type 0 static, 1 dynamic (left foot then right foot), 2 posture or 3 snapshot: a
 * preview in the PBInitDraw target until PBValidate (PBCancel ends it), the parameters (the engine's window
 * when a display exists, else the settings' values), the timed reading, the corrections, and the storing of
 * a new measurement, which becomes the current one; weight in kilograms.  Returns the new identifier, or:
 * -1 parameters cancelled or refused; -2 no PBInitDraw; -3 another run goes on, or the preview was
 * cancelled; -5 no valid measurement (cancelled during the reading, no contact, the plate stopped
 * answering); -6 the multiplexer plate did not start; -7 PBInit has not run; PB_NOT_STORED the recording
 * was made but the database refused it: it is kept in the practice home's rescue folder (see PBRescueStore;
 * PBGetStoreError gives the database's message); PB_NOT_KEPT refused and not even kept.  *videoFlag (may
 * be NULL) receives 0 when a measurement is stored.  A measurement is stored whole or not at all. */
PB_EXPORT int32_t PBCreate(uint8_t type, double weight, int16_t* videoFlag);
/* Toggles the pause of the preview; returns 1 when paused. */
PB_EXPORT int32_t PBPause(void);
/* Ends the running preview or reading. */
PB_EXPORT void PBCancel(void);
/* Validates the preview: the recording starts. */
PB_EXPORT void PBValidate(void);
/* Starts the host's continuous reading of the plate: 1, or -6 when the multiplexer plate does not start. */
PB_EXPORT int32_t PBStartAcqContinue(void);
/* Ends the continuous reading: 1. */
PB_EXPORT int32_t PBStopAcqContinue(void);

/* ---- Stabilometry ----------------------------------------------------------------------------------------
 * Force samples of a coupled measurement: SampleCount = round(images x Frequence x 0.2) records (limited to
 * the records stored), x lateral and y antero-posterior in mm.  Lengths are mm, speeds mm/s, surfaces mm²
 * unless stated.  The records are the caller's; each function fills them whole (zeros where nothing is
 * computed). */

/* The eighteen parameters of the centre-of-pressure trace of a posture or coupled measurement. */
typedef struct PBPostureParameters {
    float PathLength;     /* mm x length factor */
    float SurfaceColumns; /* columns of the trace (mm-wide) x their extents */
    float MeanSpeed;      /* sqrt(MeanSpeedX² + MeanSpeedY²) */
    float MeanSpeedX;     /* mm/s x length factor */
    float SpeedVarianceX; /* over m - 1 steps, (mm/s)² */
    float DeviationX;     /* over n - 1 images */
    float RangeX;
    float MeanSpeedY;
    float SpeedVarianceY;
    float DeviationY;
    float RangeY;
    float MeanX; /* cm from the plate centre x length factor */
    float MeanY;
    float FirstX;
    float FirstY;
    float SurfaceRectangle;
    float SurfaceCircle; /* sensor units² */
    float SurfaceEnvelope;
} PBPostureParameters;

/* Statistics of the force samples (120 bytes). */
typedef struct PBForceStatistics {
    float PathLength;     /* J, the sum of the steps between samples */
    float EllipseSurface; /* pi a b, semi-axes sqrt(4.6 x principal variance over m) */
    float MeanSpeed;      /* (|first sample| + J) / T, T = m / Frequence */
    float Reserved3[8];
    float MeanX;
    float MeanY; /* after the placement offset */
    float Reserved13[5];
    float MaxX;
    float MaxY;
    float MinX;
    float MinY;
    float DeviationX; /* over m */
    float DeviationY;
    float SpeedDispersion; /* VFY: sigma of the step speeds less the reference polynomial of MeanY */
    float LengthRatio;     /* LFS: J / the reference length of the ellipse surface */
    float SpeedDeviation;  /* sigma of the step speeds */
    float SemiAxisA;       /* along the principal direction */
    float SemiAxisB;       /* across it */
    float Angle;           /* radians in [0, pi): direction of SemiAxisA from the x axis */
} PBForceStatistics;

typedef struct PBSpectralPeak {
    float Frequency; /* Hz */
    float Value;     /* in the output kind of PBSetParamFFT */
} PBSpectralPeak;

/* Spectral summary (168 bytes): for X then Y, the percentage of the 0.04–0.6 Hz band that lies in
 * 0.16–0.24 Hz (Hamming window), then the first ten peaks by frequency, zeros where peaks are missing. */
typedef struct PBSpectralSummary {
    float RatioX;
    PBSpectralPeak PeaksX[10];
    float RatioY;
    PBSpectralPeak PeaksY[10];
} PBSpectralSummary;

#ifdef __cplusplus
static_assert(sizeof(PBPostureParameters) == 72, "72-byte parameter record");
static_assert(sizeof(PBForceStatistics) == 120, "120-byte statistics record");
static_assert(sizeof(PBSpectralSummary) == 168, "168-byte spectral summary");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(PBPostureParameters) == 72, "72-byte parameter record");
_Static_assert(sizeof(PBForceStatistics) == 120, "120-byte statistics record");
_Static_assert(sizeof(PBSpectralSummary) == 168, "168-byte spectral summary");
#endif

/* Reloads id and computes the parameters of its centre-of-pressure trace (one point per image) in the
 * units in force.  1; -1 when the measurement does not load (record zeroed). */
PB_EXPORT int32_t PBResultPost(int32_t id, PBPostureParameters* parameters);
/* Reloads id (a coupled measurement); the force statistics and the spectral summary with the origin of
 * placement 0–3 (1–3 after the shoe-size table; 0, 4 and others: no offset).  1; -1 when the measurement
 * does not load (records zeroed).  A record without force samples or rate gives zeros and 1. */
PB_EXPORT int32_t PBCalculPost(int32_t id, uint8_t placement, PBForceStatistics* statistics,
                               PBSpectralSummary* summary);
/* Reloads id and writes two curves of the force samples into the caller's buffers (capacity floats each;
 * *count receives the length of the curve, which may exceed the capacity: only capacity values are
 * written).  Graph kinds (F the rate, m samples, y after the placement offset):
 *   0 stabilogram: first x (mm) of samples 0 … m-1 (sample k at k / F s), second y (mm);
 *   1 axis speeds: first |x_k - x_(k-1)| x F, second |y_k - y_(k-1)| x F (mm/s), k = 1 … m-1;
 *   2 confidence ellipse of PBCalculPost: first x, second y (mm) of 73 outline points, every 5°, closed;
 *   3 spectra: first that of x, second that of y (output and window kinds of PBSetParamFFT; value p
 *     stands for the frequency (p - 1) x F / n, n the transform size, the power of two nearest m);
 *   4 speed: first the times k / F (s), second |p_k - p_(k-1)| x F (mm/s), k = 1 … m-1;
 *   5 distance from the mean point: first the times k / F (s), second |p_k - mean| (mm), k = 0 … m-1.
 * 1 (counts 0 when there are no samples); -1 the measurement does not load; -5 graph kind above 5. */
PB_EXPORT int32_t PBGraphPost(int32_t id, uint8_t kind, uint8_t placement, float* first,
                              int32_t firstCapacity, int32_t* firstCount, float* second,
                              int32_t secondCapacity, int32_t* secondCount);
/* Spectral parameters kept in the current measurement for PBCalculPost and graph kind 3: output 0
 * amplitude, 1 power, 2 real part, 3 imaginary part (above 3: no spectrum values); window (low byte) 0
 * rectangular, 1 ramp, 2 Blackman, 3 tapered tenths, 4 sine, 5 Hann, 6 Parzen, 7 Hamming, 8 Hann (above
 * 8: no spectrum values). */
PB_EXPORT void PBSetParamFFT(uint8_t output, int32_t window);

/* Stores a coupled measurement given by the caller (an addition of this engine, for tools and tests that
 * have no acquisition), in a session started with the coupling option: the force record into the posture
 * table and the measurement (images as PBAppendRecord, plate kind 1–9) into the measurement table, linked
 * by its VP.  forceXY holds x then y (mm) of sampleCount samples; rate is the sample rate (1–32767), which
 * the measurement keeps as its Frequence.  codeType (at most 30 characters) and situation (at most 10; its
 * digit, first or else second, is the situation code; none: 0) may be NULL (empty).  Returns the new id;
 * -1 engine not started with the coupling option; -2 unknown plate kind; -3 wrong length, count or text
 * (nothing stored). */
PB_EXPORT int32_t PBAppendCoupledRecord(int32_t nbImages, int32_t rate, int32_t plateKind, double weight,
                                        const uint8_t* images, int32_t length, const float* forceXY,
                                        int32_t sampleCount, const char* codeType, const char* situation,
                                        uint8_t patientType, int16_t shoeSize);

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
 * message), unknown operation; for 4 also PB_NOT_STORED / PB_NOT_KEPT as PBCreate (the steps stay). */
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
/* Centre of pressure (sensor units) of one frame of the configured platform, read now: during the host's
 * continuous reading its next frame, otherwise the plate is started for one read and stopped again.  The
 * current measurement is not changed.  1; -1 the plate gave no frame (PBInit has not run, no plate driver,
 * the plate is not answering); -3 a run, a live view or a step recording holds the plate; -4 nothing is
 * on the plate (no sensor above the noise threshold: there is no centre of pressure).  x and y are 0 unless
 * the result is 1. */
PB_EXPORT int32_t PBReadKiroCG(double* x, double* y);

/* ---- Dynamic curves ------------------------------------------------------------------------------------
 * Curves over time of dynamic measurements in three engine windows: the comparison window (created by
 * PBInit with PB_INIT_DYNAMIC; one curve kind for up to four measurements, left foot and right foot
 * charts), the left/right window and the single-foot window (each created by its export, one at a time).
 * Curve kinds: 0 surface, 1 mean pressure, 2 peak pressure, 3 speed, 4 rotation.  Windows are shown
 * modally only for a host that gave PBInit a window; otherwise they are shown without a modal loop.
 * Pictures: bitmap = BMP, metafile = SVG, written through a temporary file (a failed save keeps the old
 * file).
 */

/* Prepares the comparison window for a new set of measurements (kind above 4: nothing). */
PB_EXPORT void PBGraphDynInit(const char* title, uint8_t kind, uint8_t diagonal);
/* Adds a dynamic measurement under legend (it becomes the current measurement).  1; -1 window not
 * prepared, four measurements shown already, the measurement does not load or is not dynamic. */
PB_EXPORT int32_t PBGraphDynAdd(const char* legend, int32_t id);
/* Number of measurements shown (0 without the window). */
PB_EXPORT int32_t PBGraphDynCount(void);
/* Legend of measurement index 1-4 (empty when fewer are shown); returns the full length.  Other indexes:
 * -1, buffer unchanged. */
PB_EXPORT int32_t PBGraphDynGetLegend(char* buffer, int32_t capacity, int32_t index);
/* Renders chart 1 (left foot) or 2 (right foot) at width x height into file.  1; 0 other chart, no window,
 * empty size or file not written. */
PB_EXPORT int32_t PBGraphDynSaveToFile(int32_t chart, const char* file, int32_t ignored1, int32_t ignored2,
                                       int32_t width, int32_t height, uint8_t metafile);
/* Shows the comparison window when it holds at least one measurement. */
PB_EXPORT void PBGraphDynShow(void);
PB_EXPORT void PBGraphDynClose(void);
/* Opens the left/right window of a dynamic measurement (it becomes the current one) with its cursor on
 * image (1-based within a foot; past the foot: the maximum images; below 1: image 1); option is the
 * display mode of its pictures.  1 opened; 0 the measurement does not load, is not dynamic or carries no
 * load (no window). */
PB_EXPORT int32_t PBGraphDynLR(int32_t id, int32_t image, uint8_t option, const char* title, uint8_t modal);
/* Chart 1 surface, 2 mean pressure, other: peak pressure.  1; 0 no window, empty size or not written. */
PB_EXPORT int32_t PBGraphDynLRSaveToFile(int32_t chart, const char* file, int32_t ignored1, int32_t ignored2,
                                         int32_t width, int32_t height, uint8_t metafile);
PB_EXPORT void PBCloseGraphDynLR(void);
/* Opens the single-foot window (foot 1 left, 2 right).  1 opened; 0 as PBGraphDynLR. */
PB_EXPORT int32_t PBGraphDynSP(int32_t id, int32_t foot, const char* title, uint8_t modal);
/* 1; 0 no window, empty size or not written. */
PB_EXPORT int32_t PBGraphDynSPSaveToFile(const char* file, int32_t ignored1, int32_t ignored2, int32_t width,
                                         int32_t height, uint8_t metafile);
PB_EXPORT void PBGraphDynSPClose(void);
/* ---- Weight distribution and measuring tool ----------------------------------------------------------
 * Both run windows: they need a host running a QApplication (the engine creates one, offscreen without a
 * display, when the host has none). */

/* PBRepart when the host's application cannot show windows (a plain QCoreApplication). */
enum { PB_REPART_NO_WINDOW = -4 };

/* Opens the weight-distribution window (modal) on image `image` (1-based; on a dynamic measurement a number
 * above N div 2 shows the foot's summary image) of id for foot (0 both, 1 left, 2 right) and returns once it
 * is closed: 1; -1 the measurement cannot be loaded; -5 the number names no image of it;
 * PB_REPART_NO_WINDOW; 0 a distribution window is already open.  The engine's current measurement is not
 * changed. */
PB_EXPORT int32_t PBRepart(const char* caption, int32_t id, uint16_t image, uint8_t foot);
/* Saves a picture of the open distribution window (called while it is open, e.g. from the host's handling of
 * its print request): 1 the footprint with the cursor cross (BMP), 2 the left pie, 3 the column profile, 4
 * the left row profile, 5 the right row profile, 6 the right pie (BMP, or SVG when metafile is non-zero).
 * The rectangle is not used.  1 when written; 0 for another kind, when no window is open, or when the file
 * cannot be written (a file already there is kept). */
PB_EXPORT int32_t PBRepartSaveToFile(uint8_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     const char* fileName, int32_t metafile);

/* The measuring tool.  Points are pixels of the host window given here (16-bit, signed), measured on the
 * picture of the current measurement in the drawing rectangle of PBInitDraw.  Every change of the item list
 * posts PB_MSG_MEASURE_CHANGED (0x7F12) to the host window given to PBInit.  Nothing happens before
 * PBMesureInit; the colour is not used. */
PB_EXPORT void PBMesureInit(PBWindow host, uint32_t colour);
/* Shows the tool window; fresh != 0 first deletes every item and ends a measurement in progress. */
PB_EXPORT void PBMesureShow(int32_t fresh);
/* Hides the tool window and ends a measurement in progress (the items stay). */
PB_EXPORT void PBMesureHide(void);
/* Ends a measurement in progress and deletes every item. */
PB_EXPORT void PBMesureClear(void);
/* Places the next point of the measurement in progress: the number of points still to place, 0 when it is
 * finished (an item was added) or none is in progress. */
PB_EXPORT uint16_t PBMesureSet(int32_t x, int32_t y);
/* Follows the pointer: coordinates, live result and rubber band. */
PB_EXPORT void PBMesureMove(int32_t x, int32_t y);

/* ---- Coupled acquisition: the pressure plate and the force platform recorded together. ----
 * Both need an engine started with PB_INIT_COUPLING (bit 10) and a live pressure plate; they run on the
 * caller's thread, which they keep alive by processing its events, while a worker thread reads the plates. */

/* Records for `duration` ms (1 ... 102400) at `frequency` images per second (5, 10, 20 or 40): a preview
 * until PBValidate (as PBCreate), then the run with its progress window.  The pressure frames are kept at 5
 * images per second; the force record (one 32-byte record per recorded frame, as PBLoadDataPost gives it: the
 * frame's centres of pressure, whole, left, right, in sensor units, then the force platform's x and y in
 * mm) goes into the posture table with codeType (30 characters), situation (10), patientType and shoeSize,
 * linked by the new measurement's VP.  Returns the new measurement's identifier, which becomes the current
 * measurement; -1 when situation is "TEST" (the run is recorded and shown, nothing is stored); otherwise the
 * codes of PBCreate (-2 no drawing target, -3 busy or preview cancelled, -5 nothing valid recorded, -6 the
 * multiplexer did not start, PB_NOT_STORED the database refused the force record or the measurement:
 * neither is stored and the whole recording, force samples included, is kept as for PBCreate,
 * PB_NOT_KEPT).  A failure of the run shows its message ("Erreur Paramètres incorrects",
 * "Erreur init plate KIRO", "Erreur init plate POSTURO", "Erreur traitement data") and stores nothing. */
PB_EXPORT int32_t PBCreateCouplage(int32_t duration, int32_t frequency, const char* codeType,
                                   const char* situation, uint8_t patientType, int16_t shoeSize);
/* Measures the pace of a coupled run: 10 s at `frequency` (5 or 40) with the frames read back to back.
 * Returns the measured milliseconds per frame; -1 another frequency, -2 no force platform (no coupling
 * flag), -3 a plate does not start, -4 the force platform's halt failed, -8 an acquisition runs. */
PB_EXPORT int32_t PBScanCouplageSpeed(int32_t frequency);
/* ---- Posture windows: spectrum, stabilogram, comparison ------------------------------------------------
 * Windows on posture measurements of the pressure platform (TypeAcq 2).  They work on their own copies of
 * the measurements.  Like the curve windows they are shown modally only for a host that gave PBInit a
 * window; for another host they are shown without a modal loop and stay open until closed.  They need a
 * host running a QApplication (the engine creates one, offscreen without a display, when the host has
 * none).  "&Imprimer" sends the host PB_MSG_PRINT_REQUEST synchronously: kind 7 (spectrum, argument 0),
 * kind 1 (stabilogram, the measurement's identifier), kind 8 (comparison, 0); the host may call the save
 * exports meanwhile.  Pictures: bitmap = BMP, metafile = SVG, written through a temporary file (a failed
 * save keeps the old file).
 */

/* Opens the spectrum window on the current measurement when it is a loaded posture measurement (otherwise
 * nothing): the power spectra of the antero-posterior (upper chart) and lateral (lower chart) displacement
 * of the centre of pressure from image 0, 1024-point transform of at most the first 1024 images. */
PB_EXPORT void PBGraphFFT(const char* caption);
/* Chart 0 (antero-posterior) or 1 (lateral) of the open spectrum window at width x height.  1 written; 0
 * another chart, no window, empty size or not written. */
PB_EXPORT int32_t PBGraphFFTSaveToFile(uint8_t chart, const char* file, int32_t ignored1, int32_t ignored2,
                                       int32_t width, int32_t height, uint8_t metafile);
/* Opens the stabilogram window of posture measurement id (the current measurement is not changed); with
 * show == 0 it stays hidden for PBStabiloSaveToFile until PBStabiloClose.  1; -1 the measurement does not
 * load or is not a posture measurement (no window). */
PB_EXPORT int32_t PBStabilo(const char* caption, int32_t id, uint8_t show);
/* Chart 0 (antero-posterior), 1 (lateral) or 2 (instability) of the stabilogram window at width x height.
 * 1 written; 0 another chart, no window, empty size or not written. */
PB_EXPORT int32_t PBStabiloSaveToFile(uint8_t chart, const char* file, int32_t ignored1, int32_t ignored2,
                                      int32_t width, int32_t height, uint8_t metafile);
/* Closes (releases) the stabilogram window; nothing without one. */
PB_EXPORT void PBStabiloClose(void);
/* Compares posture measurements id1 (eyes closed) and id2 (eyes open) under the headings caption1 and
 * caption2, with the ratios id1 / id2 x 100 ("#" where a divisor is 0).  1 after the window was shown (and,
 * for a host with a window, closed); -1 either measurement does not load or is not a posture measurement. */
PB_EXPORT int32_t PBPostComp(const char* caption1, const char* caption2, int32_t id1, int32_t id2);

/* ---- Posture trace and 3D view -------------------------------------------------------------------------
 * The trace window of a posture measurement and the 3D relief of a pressure image.  Both windows work on
 * their own copy of the measurement: the engine's current measurement is not changed.  Pictures: bitmap =
 * BMP, metafile = SVG, written through a temporary file (a failed save keeps the old file).
 */

/* Modes of PBManagePosturo and PBManage3D. */
enum {
    PB_MANAGE_CLOSE = 0, /* closes and releases the window */
    PB_MANAGE_CREATE = 4 /* creates and prepares the window */
};
/* PBTracePost and PBManagePosturo when the host's application cannot show windows (a plain
 * QCoreApplication). */
enum { PB_TRACE_NO_WINDOW = -4 };
/* The 3D exports when no OpenGL context can be had (no display, or the offscreen platform): nothing shown. */
enum { PB_3D_NO_OPENGL = -6 };

/* Opens the trace window of a posture measurement (modal; the data panel with the trace parameters only
 * when showData is non-zero) and returns once it is closed: 1; -1 the measurement is not a posture one or
 * cannot be loaded (no window); PB_TRACE_NO_WINDOW. */
PB_EXPORT int32_t PBTracePost(const char* caption, int32_t id, uint8_t showData);
/* PB_MANAGE_CREATE: creates the trace window hidden (replacing one already there) on id with its data
 * panel and the opening view, for PBTracePostSaveToFile: 1; -2 the measurement cannot be loaded (no
 * window); PB_TRACE_NO_WINDOW.  PB_MANAGE_CLOSE: closes it: 1, 0 when none was open.  Other modes: -1. */
PB_EXPORT int32_t PBManagePosturo(const char* caption, int32_t id, int32_t mode);
/* Writes the trace of the open trace window in print colours (black on white) as a BMP file of the trace
 * area's size; the rectangle is not used.  1 when written; 0 without a window or when the file cannot be
 * written. */
PB_EXPORT int32_t PBTracePostSaveToFile(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                        const char* fileName);

/* Opens the 3D window (modal) on the summary image of foot (dynamic: 1 left, other right) of id, its images
 * turned half a turn; image (1-based) is only checked.  Returns once the window is closed: 1; -1 the
 * measurement cannot be loaded; -5 the number names no image of it; PB_3D_NO_OPENGL.  On an error no
 * window is shown. */
PB_EXPORT int32_t PBShow3D(const char* caption, int32_t id, uint16_t image, uint8_t foot);
/* PB_MANAGE_CREATE: prepares the 3D window as PBShow3D does and shows it without waiting: the result of
 * the preparation, or PB_3D_NO_OPENGL.  PB_MANAGE_CLOSE: closes it: 1, 0 when none was open.  Other modes:
 * -1. */
PB_EXPORT int32_t PBManage3D(const char* caption, int32_t id, uint16_t image, uint8_t foot, int32_t mode);
/* Renders the open 3D window's graph at width x height (its own size when either is not positive; at most
 * 8192 each) as a BMP file, or an SVG file when metafile is non-zero.  1 when written; 0 without a window,
 * for a size too large, or when the file cannot be written. */
PB_EXPORT int32_t PB3DSaveToFile(int32_t left, int32_t top, int32_t width, int32_t height,
                                 const char* fileName, int32_t metafile);
/* ---- Live views ------------------------------------------------------------------------------------------
 * Three modal engine windows read the live plate continuously and store nothing: the centre-of-pressure
 * trace "Centres de gravité", the electro-stabilogram and the sensor maintenance grid "Maintenance".  They
 * need a host running a QApplication (the engine creates one, offscreen without a display, when the host
 * has none).  While the trace or the electro-stabilogram reads, PBCreate answers -3 and PBExit -1.  Each
 * returns once its window is closed. */
enum { PB_LIVE_BUSY = -3, PB_LIVE_NO_WINDOW = -4 };

/* The live trace: 1 closed with "&Fermer", 0 closed otherwise; PB_LIVE_BUSY when a run, the continuous
 * reading or another live view holds the plate (no window); PB_LIVE_NO_WINDOW; -1 an unexpected error. */
PB_EXPORT int32_t PBLive(void);
/* The electro-stabilogram with a history of `points` values per chart (below 1: 1); results as PBLive. */
PB_EXPORT int32_t PBElectroPosturo(int16_t points);
/* The maintenance grid of the 48 x 48 sensor mat (kind 7), read every half second while it is open; on any
 * other plate the message "Uniquement pour Pelta" and an empty grid.  1 closed with its OK button, 0
 * closed otherwise; PB_LIVE_BUSY, PB_LIVE_NO_WINDOW, -1 as PBLive. */
PB_EXPORT int32_t PBSavWizard(void);

/* ---- Recordings kept when storing fails -------------------------------------------------------------
 * A recording that PBCreate, PBCreateCouplage or PBModifyStepDyn (operation 4) made but the database refused
 * to store is never dropped: the export writes it whole (images, force samples, posture data, the
 * database's message and the host's note) into a new file of the practice home's "rescue" folder and
 * returns PB_NOT_STORED.  The host shows PBGetStoreError's message, may store the recording again at once
 * with PBRescueStore (a retry), and finds the kept recordings again at its next start (PBRescueCount,
 * PBGetRescueName).  A kept recording stays until PBRescueDiscard. */
enum {
    PB_NOT_STORED = -10,  /* recorded, refused by the database, kept in the rescue folder */
    PB_NOT_KEPT = -11,    /* recorded, refused, and the rescue file could not be written either: lost */
    PB_DELETE_FAILED = -2 /* PBDelete: the database refused the deletion; nothing was deleted */
};

/* A text of the host's (UTF-8, one line is best) written into every recording kept from now on, for the
 * host to know later where the recording belongs; NULL or "" clears it.  Always 1. */
PB_EXPORT int32_t PBSetRescueNote(const char* note);
/* The database's message of the last store or deletion it refused (PB_NOT_STORED, PB_NOT_KEPT,
 * PB_DELETE_FAILED); empty before any.  Text out. */
PB_EXPORT int32_t PBGetStoreError(char* buffer, int32_t capacity);
/* Number of kept recordings in the rescue folder (0 when none). */
PB_EXPORT int32_t PBRescueCount(void);
/* Name of kept recording `index` (0-based, oldest first), or with index -1 of the one the last PB_NOT_STORED
 * of this session kept (empty when none).  Text out; -1 for another index (buffer unchanged). */
PB_EXPORT int32_t PBGetRescueName(int32_t index, char* buffer, int32_t capacity);
/* What kept recording `name` holds, as lines "Key=value\n" (UTF-8; "%", CR and LF of a value written %25,
 * %0D, %0A): Created (ISO 8601 local time with offset), TypeAcq, NbImages (N), DimImage, Frequence, ID_Pla,
 * Poids, for a coupled recording CodeType, Situation, TypePatient, Pointure, Duree, PostureFrequence, then
 * Error (the database's message), Note (the host's note), Images, Samples (byte counts) and Sha256.  Text
 * out; -1 no kept recording of that name or not readable (buffer unchanged). */
PB_EXPORT int32_t PBGetRescueInfo(const char* name, char* buffer, int32_t capacity);
/* Stores kept recording `name` as a new measurement (with its force record for a coupled one), which becomes
 * the current measurement.  The file stays: the host discards it with PBRescueDiscard once its own records
 * point at the new measurement.  The new identifier; -1 no kept recording of that name; -3 the file is cut
 * or damaged, its plate kind no longer matches, or an acquisition runs (the file stays); -7 PBInit has not
 * run; PB_NOT_STORED the database refused again (PBGetStoreError; the message is also written into the
 * file). */
PB_EXPORT int32_t PBRescueStore(const char* name);
/* Deletes kept recording `name`: 1; -1 no kept recording of that name or it cannot be removed. */
PB_EXPORT int32_t PBRescueDiscard(const char* name);

#ifdef __cplusplus
}
#endif

#endif
