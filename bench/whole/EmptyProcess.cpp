// The anchor of the executable's start-up figure: a process that does nothing, linked with the same libraries as
// runway, so the loader's and the C++ runtime's share of a start is measured beside it.
int main() { return 0; }
