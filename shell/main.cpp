#include "app/run.h"

int main(int argc, char** argv) {
    return orvane::run_shell(argc, argv);
}
