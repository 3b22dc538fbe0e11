// A shared library that is no plug-in: it lacks "CreateObject".
extern "C" __attribute__((visibility("default"))) int NotAPlugin() { return 7; }
