// A shared library that loads but offers none of the driver functions.
extern "C" __attribute__((visibility("default"))) int acq_nosymbol_driver_marker() {
    return 42;
}
