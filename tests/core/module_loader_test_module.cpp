// A tiny module for the loader tests: two exported functions.
extern "C" __attribute__((visibility("default"))) int VornelTestAnswer() {
    return 42;
}
extern "C" __attribute__((visibility("default"))) int VornelTestOther() {
    return 7;
}
