// Stands for an X library: the test installs the module that needs it, and not it.
extern "C" int X11TestGoneLibrary() { return 1; }
