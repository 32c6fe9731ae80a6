// The store's failure tests, run once per backend; non-zero when any failed.
#pragma once

int runStoreFaultTests(int argc, char** argv);
