/* A Python interpreter for the machine the tests are built for: Python's own entry point over
 * that architecture's libpython (Debian's libpython3.x for armel, which scripts/deps.sh unpacks
 * for the cross build; Debian's python3 program is for one architecture at a time). The Python
 * tests of a cross build run in it under the emulator, so that ctypes loads the library built
 * for that machine. */

/* Declared as Python.h declares it; the development headers of the target's Python are not
 * needed for this one call. */
int Py_BytesMain(int argc, char** argv);

int main(int argc, char** argv) { return Py_BytesMain(argc, argv); }
