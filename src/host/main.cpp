/*
 * Passes the command line to hostMain and returns its exit status.
 */
#include "host/host.h"

int main(int argc, char** argv) { return qt1cv::host::hostMain(argc, argv); }
