// Stands for an X library: the test installs the module that needs it, and not it.
extern "C" int x11_test_gone_library() { return 1; }
