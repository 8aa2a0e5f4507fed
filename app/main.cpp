// Entry point of PG-7700AX.
#include "app/startup.h"

int main(int argc, char* argv[]) { return RunProgram(argc, argv); }
