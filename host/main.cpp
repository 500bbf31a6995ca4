/*
 * Hands the command line to run, which never returns.
 */
#include "host/run.h"

int main(int argc, char** argv) { kobu::host::run(argc, argv); }
