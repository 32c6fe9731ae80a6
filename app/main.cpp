// pelta99: the practice program.
#include "startup.h"

int main(int argc, char** argv) {
    return pelta::runPelta(argc, argv);
}
