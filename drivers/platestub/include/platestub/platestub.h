/* platestub: board-driver functions of the older interface boards, on a simulated 40 x 40 plate.
 *
 * Frames are 1600 bytes (40 rows of 40 one-byte values, row after row) written into caller memory; the
 * library keeps no pointer to it. The plate is drawn by the patient model; its settings file is
 * $PLATESTUB_CONFIG, else $XDG_CONFIG_HOME/pelta/platestub.ini, section [Plate]:
 *   Scene = patient | standing | walking | left | right | empty
 *                                        patient (the default): what the engine asks of the simulated patient
 *                                        (its script in the practice home); another name pins that scene
 *   Seed = 1                             the model's seed
 *   Frequency = 100                      frames per second; acquisitions are paced to it and follow the
 *                                        patient clock that every simulated device shares (0 = no pacing:
 *                                        frames 0, 1, 2 … of the scene); a late read gets the next period's
 *                                        frame (missed frames are lost)
 *   PitchMm = 10                         sensor pitch
 *   LoseInitAfter = 0                    > 0: after that many frames the board loses its initialisation and
 *                                        every acquisition answers -2 until the next initialisation
 * The settings are read at each initialisation. All functions are thread-safe and never throw.
 */
#ifndef PLATESTUB_PLATESTUB_H
#define PLATESTUB_PLATESTUB_H

#include <stdint.h>

#ifdef __cplusplus
#define PLATESTUB_API extern "C" __attribute__((visibility("default")))
#define PLATESTUB_NOEXCEPT noexcept
#else
#define PLATESTUB_API __attribute__((visibility("default")))
#define PLATESTUB_NOEXCEPT
#endif

#define PLATESTUB_COLUMNS 40
#define PLATESTUB_ROWS 40

/* Initialises the board (reads the settings; a pinned scene that has a beginning, as a walk, begins now). 0 =
 * ready, < 0 = failure
 * (-1: the settings name an unknown scene). */
PLATESTUB_API int32_t init_interface_trellis(int32_t board) PLATESTUB_NOEXCEPT;
/* Fills frame (1600 bytes) with the next frame. 0 = filled; -2 = the board lost (or never had) its
 * initialisation, frame untouched; -1 = frame is null. */
PLATESTUB_API int32_t acquisition_image_trellis4040(int32_t board, uint8_t* frame) PLATESTUB_NOEXCEPT;
/* The same acquisition for the boards of the other plate kinds (same frame, same results). */
PLATESTUB_API int32_t acquisition_image_trellis(int32_t board, uint8_t* frame) PLATESTUB_NOEXCEPT;
/* The QOR38 board: initialisation and acquisition behave as the two above; the output voltage is kept only.
 */
PLATESTUB_API int32_t init_interface_qor38(int32_t board) PLATESTUB_NOEXCEPT;
PLATESTUB_API int32_t reglage_tension_sortie_qor38(int32_t setting) PLATESTUB_NOEXCEPT;
PLATESTUB_API int32_t acquisition_image_qor38(int32_t board, uint8_t* frame) PLATESTUB_NOEXCEPT;

#endif /* PLATESTUB_PLATESTUB_H */
