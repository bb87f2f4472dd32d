// The render tests open the same GL driver as the executable, so they take its leak-check
// settings for sanitizer builds from the one place that holds them.
#include "app/LeakCheck.cpp"
