/* A plain C host of the engine: starts it on a practice home made by basetool, stores measurements
 * through it and reads every result back; prints "stored record ID" for the recording it keeps.
 * "c_client seen ID SECONDS": starts the engine on another home, checks that the recording ID stored from
 * the first one is there and keeps the engine started for SECONDS; "c_client hold SECONDS" only keeps the
 * engine started (two workstations working at once on one database server).  Exits non-zero when a check
 * failed. */
#include <peltabox/peltabox.h>

#include <math.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int failures = 0;

#define CHECK(cond)                                                                                          \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                         \
            ++failures;                                                                                      \
        }                                                                                                    \
    } while (0)

#define CHECK_INT(expr, expected)                                                                            \
    do {                                                                                                     \
        long got_ = (long)(expr);                                                                            \
        if (got_ != (long)(expected)) {                                                                      \
            fprintf(stderr, "%s:%d: %s = %ld, expected %ld\n", __FILE__, __LINE__, #expr, got_,              \
                    (long)(expected));                                                                       \
            ++failures;                                                                                      \
        }                                                                                                    \
    } while (0)

static int near(double a, double b) {
    return fabs(a - b) <= 1e-4 * (fabs(b) + 1.0);
}

/* The recording kept by a first run, read from a second home (id 0: none): 100 images at 50 Hz stored as
 * 50.  The engine stays started for `hold` seconds. */
static int seen(int32_t id, unsigned hold) {
    CHECK_INT(PBCheckDBVersion("PELTAQOR", 1), 1);
    CHECK_INT(PBInit(NULL, NULL, "PELTAQOR", 0), -5);
    if (id > 0) {
        CHECK_INT(PBType(id), 1);
        CHECK_INT(PBNbImg(id), 50);
        CHECK_INT(PBGetFreq(id), 50);
    }
    sleep(hold);
    CHECK_INT(PBExit(), 1);
    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    else
        printf("C client: record %ld seen\n", (long)id);
    return failures ? 1 : 0;
}

int main(int argc, char** argv) {
    char text[32];
    /* Two clients started together by the test driver are joined by a pipe (the first one's output feeds the
     * second's input); the one that ends last must not die of writing its last line into a closed pipe. */
    signal(SIGPIPE, SIG_IGN);
    if (argc == 4 && strcmp(argv[1], "seen") == 0)
        return seen((int32_t)atol(argv[2]), (unsigned)atoi(argv[3]));
    if (argc == 3 && strcmp(argv[1], "hold") == 0) return seen(0, (unsigned)atoi(argv[2]));
    PBResultValues v;
    PBDistributionRecord first, second;

    CHECK_INT(PBGetVersionInt(), 227);
    CHECK_INT(PBCheckDBVersion("PELTAQOR", 1), 1);
    CHECK_INT(PBInit(NULL, NULL, "PELTAQOR", 0), -5); /* no plate driver: no frame */
    CHECK_INT(PBInit(NULL, NULL, "PELTAQOR", 0), -2);

    /* Units: the format follows a unit change only at the next unit computation. */
    CHECK_INT(PBGetPressureFormat(text, sizeof text), 5);
    CHECK(strcmp(text, "%5.0f") == 0);
    CHECK_INT(PBSetUnitPressure(1), 1);
    PBGetPressureFormat(text, sizeof text);
    CHECK(strcmp(text, "%5.0f") == 0);
    CHECK_INT(PBTranslate(0), 1);
    PBGetPressureFormat(text, sizeof text);
    CHECK(strcmp(text, "%4.1f") == 0);
    CHECK_INT(PBGetPressureFormat(text, 3), 5); /* cut, full length returned */
    CHECK(strcmp(text, "%4") == 0);
    PBSetUnitPressure(0);
    CHECK_INT(PBSetConfiguration(PB_CONFIG_LANGUAGE, 0), 1);
    CHECK_INT(PBConfig(29, 1), -1);
    CHECK_INT(PBConfig(PB_CONFIG_UNUSED_21, 1), 1);
    CHECK_INT(PBSetConfiguration(PB_CONFIG_SHOW_IMAGE_LABEL, 256), 1);
    CHECK_INT(PBGetConfiguration(PB_CONFIG_VERSION), 227);
    CHECK_INT(PBGetConfiguration(PB_CONFIG_USB_FILTER), 5);
    /* The plate device settings cannot be applied without a device. */
    CHECK_INT(PBSetConfiguration(PB_CONFIG_USB_PARAM1, 3), -1);
    CHECK_INT(PBSetConfiguration(PB_CONFIG_USB_PARAM2, 3), -1);
    CHECK_INT(PBSetPhasePas(30, 30, 30), 1);

    /* A static image on the 64 x 64 plate (6 mm): 20 sensors of 100 and one of 200. */
    {
        static uint8_t image[64 * 64];
        memset(image, 0, sizeof image);
        for (int i = 0; i < 20; ++i)
            image[(10 + i / 5) * 64 + 8 + i % 5] = 100;
        image[12 * 64 + 10] = 200; /* replaces one of the 100s */
        const int32_t id = PBAppendRecord(0, 1, 0, 9, 70.0, image, (int32_t)sizeof image);
        CHECK(id > 0);
        CHECK_INT(PBType(id), 0);
        CHECK_INT(PBSize(id), 4096);
        CHECK_INT(PBNbImg(id), 1);
        CHECK_INT(PBResult(id, 1, 0, &v), 1);
        /* 20 sensors x 0.36 cm2 = 7.2 -> 7; total 2100; peak 200; factor 70 x 100000 / 36. */
        CHECK(v.Surface == 7.0f);
        CHECK(near(v.PMax, 200.0 * (float)(70.0 * 100000 / 36) / 2100));
        CHECK(near(v.PMoy, 70.0 * 2100000 / (double)(float)(20 * 36 * 0.01) / 2100));
        CHECK_INT(PBResult(id, 2, 0, &v), -5);
        CHECK(v.Surface == 0.0f && v.PMax == 0.0f);
        CHECK_INT(PBResult(id, 1, 2, &v), -2); /* nothing on the right half */
        CHECK_INT(PBResult(id, 1, 7, &v), -5);
        CHECK_INT(PBResultDet(id, 1, 0, &first, &second), 1);
        CHECK(first.LoadPercent == 100.0f && second.LoadPercent == 0.0f);
        CHECK(first.PressureShare == 100.0f);
        CHECK_INT(PBResultRepart(id, 1, 1, 0.5f, &first, &second), 1);
        CHECK_INT(PBResultRepart(id, 1, 1, NAN, &first, &second), -5);
        CHECK_INT(PBGetPlateAcq(), 9);

        CHECK(PBGetValue(id, 1, 0, 0, 0) == -1.0f); /* no drawing area yet */
        PBInitDraw(NULL, 0, 0, 640, 640);           /* 10 pixels per sensor */
        CHECK(near(PBGetValue(id, 1, 0, 105, 125), 200.0 * (float)(70.0 * 100000 / 36) / 2100));
        CHECK(PBGetValue(id, 1, 0, 5, 5) == 0.0f);
        CHECK(PBGetValue(id, 1, 0, 5000, 5) == -1.0f);

        uint8_t copy[64 * 64];
        int32_t imageBytes = -1, forceBytes = -1;
        CHECK_INT(PBGetDataSizes(id, &imageBytes, &forceBytes), 1); /* the buffers of the two loads */
        CHECK_INT(imageBytes, (long)sizeof copy);
        CHECK_INT(forceBytes, 0);
        CHECK_INT(PBLoadData(id, copy), 0); /* already the current measurement */
        CHECK(memcmp(copy, image, sizeof image) == 0);
        CHECK_INT(PBGetTime(id, 1), 0);
        CHECK_INT(PBDelete(id), 1);
        CHECK_INT(PBType(id), -1);
        CHECK_INT(PBResult(id, 1, 0, &v), -1);
    }

    /* A dynamic recording of 100 images on the 48 x 48 mat: stored compressed, read back per foot. */
    {
        const int n = 100, dim = 48 * 48;
        uint8_t* images = calloc((size_t)n * dim, 1);
        for (int k = 0; k < n; ++k)
            for (int r = 5; r < 25; ++r)
                for (int c = 2 + k % 20; c < 8 + k % 20; ++c)
                    images[(size_t)k * dim + r * 48 + c] = (uint8_t)(60 + k);
        const int32_t id = PBAppendRecord(1, n, 50, 7, 80.0, images, n * dim);
        CHECK(id > 0);
        CHECK_INT(PBNbImg(id), 50);
        CHECK_INT(PBGetFreq(id), 50);
        CHECK(PBGetDuree(id) == 2.0);
        int32_t imageBytes = -1;
        CHECK_INT(PBGetDataSizes(id, &imageBytes, NULL), 1); /* both feet: 2 x PBNbImg images */
        CHECK_INT(imageBytes, n * dim);
        CHECK_INT(PBLoadData(id, images), n); /* loaded now */
        CHECK(PBGetDelaiImage(id) == 20.0);
        CHECK_INT(PBGetTime(id, 500), 1000);
        CHECK_INT(PBResult(id, 3, 2, &v), 1);  /* image 53 */
        CHECK_INT(PBResult(id, 51, 1, &v), 1); /* left maximum */
        CHECK_INT(PBResult(id, 103, 0, &v), -5);
        CHECK_INT(PBSetTimeDyn(id, 1, 1, 120), 1);
        int32_t t1 = 0, t2 = 0, t3 = 0, t4 = 0;
        CHECK_INT(PBGetTimeDyn(id, 1, &t1, &t2, &t3, &t4), 1);
        CHECK_INT(t1, 120);
        PBResultValues zone[60];
        CHECK_INT(PBResultZone(id, 1, 1, 1, 48, 48, zone, 60), 50);
        CHECK_INT(PBResultZone(id, 2, 1, 1, 48, 48, zone, 10), 10);
        /* The sensor mat's measurements use the USB threshold. */
        CHECK_INT(PBSetFilter(30, 70), n);
        CHECK_INT(PBGetUsbFilter(), 70);
        CHECK_INT(PBResult(id, 1, 0, &v), -2); /* image 1 holds 60: now below the threshold */
        CHECK_INT(PBSetFilter(30, 5), n);
        CHECK_INT(PBSaveModif(), 1);
        printf("stored record %ld\n", (long)id);
        free(images);
    }

    PBSaveIni();
    CHECK_INT(PBExit(), 1);
    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    else
        printf("C client: all checks passed\n");
    return failures ? 1 : 0;
}
