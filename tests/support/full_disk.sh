#!/bin/sh
# Runs a test program as on a disk that fills: no file may grow past 1 MB (kFullDiskLimit
# of full_disk.h), and a write past that fails (EFBIG) instead of ending the program with
# SIGXFSZ. The arguments are the command, such as wine and the program.
trap '' XFSZ
ulimit -f 1024
exec "$@"
