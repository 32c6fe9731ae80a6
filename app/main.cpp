// pelta99: the practice program.
#include "startup.h"

int main(int argc, char** argv) {
    // The engine library takes the practice home at its first call, which comes after the start-up has
    // named it (PELTA_HOME): a home given with --home needs nothing more here.
    return pelta::runPelta(argc, argv);
}
