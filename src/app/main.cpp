/*
 * Hands the command line to the shell's startup and returns its result.
 */
#include "shell/startup.h"

int main(int argc, char** argv) {
    return bw::shell::StartProgram(argc, argv);
}
